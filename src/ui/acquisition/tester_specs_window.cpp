/*
 * A dialog that edits the tester specs through a TesterSpecsForm, with one editor row per control
 * of the InputScreen built from TesterControls. Typed text and list picks go to the form through
 * Edit. Bind then rewrites every editor, its visibility and the allowance button text from the
 * form, with filling_ set so that the refill is not taken as a new edit. Leaving a line edit runs
 * the screen's leave check, and done runs that check on every control before the form is closed.
 * Find probes serial ports one at a time, and Print grabs the dialog as an image under a temporary
 * heading.
 */
#include "ui/acquisition/tester_specs_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "acquisition/handshake.h"
#include "acquisition/link_runner.h"
#include "acquisition/link_settings.h"
#include "base/serial_port_posix.h"
#include "base/text.h"
#include "ui/forms/field_keys.h"
#include "ui/help/help_window.h"
#include "ui/help/tip_window.h"

namespace lobrix::ui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The position of each entry here is its control index, which editors_, captions_ and the lambdas
// built in the constructor use to find it again.
std::vector<ScreenControl> TesterControls() {
  std::vector<ScreenControl> controls;
  auto add = [&](SpecId spec, ControlKind kind) {
    ScreenControl c;
    c.spec = spec;
    c.kind = kind;
    controls.push_back(c);
  };
  // Items 0, 2 and 4 are carried but never shown; the definition file
  // still holds a block for each.
  add({kTesterSpecMenu, 0}, ControlKind::FreeText);
  add(kLiftPulsesPerMm, ControlKind::Typed);
  add({kTesterSpecMenu, 2}, ControlKind::FreeText);
  add(kEncoderLines, ControlKind::Typed);
  add({kTesterSpecMenu, 4}, ControlKind::FreeText);
  add(kTesterDescription, ControlKind::FreeText);
  add(kComPort, ControlKind::List);
  add(kBoxType, ControlKind::List);
  return controls;
}

}  // namespace

// allowanceValue_ is On only when the trimmed config string is exactly "1"; anything else,
// including an empty string, gives Off.
TesterSpecsWindow::TesterSpecsWindow(AppContext& ctx, TesterValues& master, TesterMode mode, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      allowanceValue_(Trim(ctx.run.config.liftCalAllowance) == "1" ? LiftCalAllowance::On : LiftCalAllowance::Off),
      screen_(kTesterSpecMenu, TesterControls()) {
  setObjectName("frmBench");
  setWindowTitle("Cam Tester Specs");
  // The form is handed allowanceValue_, and the allowance button later writes the config string
  // from that member after the form's toggle.
  form_ = std::make_unique<TesterSpecsForm>(
      TesterSpecsContext{ctx.test, ctx.folder, ctx.dialogs, master, allowanceValue_}, mode);
  screen_.Load(ctx.folder, ctx.prefs.metric, ctx.dialogs);

  auto* outer = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  bar->setNativeMenuBar(false);
  QAction* back = bar->addAction("Back (ok)");
  connect(back, &QAction::triggered, this, &QDialog::accept);
  QMenu* file = bar->addMenu("&File");
  connect(file->addAction("Open My Master Encoder Specs"), &QAction::triggered, this, [this] {
    form_->OpenMaster();
    Bind();
  });
  connect(file->addAction("Save As My Master Encoder Specs"), &QAction::triggered, this, [this] {
    form_->SaveAsMaster();
    Bind();
  });
  connect(file->addAction("Print"), &QAction::triggered, this, &TesterSpecsWindow::Print);
  // The master specs of a new test have help pages of their own.
  const int inputScreen = mode == TesterMode::NewTest ? kMasterSpecsInputScreen : kTesterSpecsInputScreen;
  QAction* help = bar->addAction("Help");
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this,
          [this, inputScreen] { ShowHelp(ctx_.folder, kSetupScreensHelpTopic, inputScreen); });
  outer->setMenuBar(bar);

  heading_ = new QLabel(this);
  heading_->hide();
  outer->addWidget(heading_);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  // Row i of the grid holds control i, so editors_[i] and captions_[i] line up with
  // screen_.Control(i).
  for (int i = 0; i < screen_.Count(); ++i) {
    const ScreenControl& c = screen_.Control(i);
    // The lift pulses spec always gets this fixed caption instead of the name from the definition.
    auto* caption = new QLabel(Q(c.spec == kLiftPulsesPerMm ? "Lift Pulses per mm Travel" : c.def.name), this);
    QWidget* editor;
    if (c.kind == ControlKind::List) {
      auto* box = new QComboBox(this);
      for (const auto& e : c.entries) box->addItem(Q(e));
      // The chosen row index is passed to the form as a decimal string, for example "2" for the
      // third entry, and Bind then shows whatever the form made of it.
      connect(box, &QComboBox::activated, this, [this, i](int index) {
        if (filling_) return;
        form_->Edit(screen_.Control(i).spec.item, std::to_string(index));
        Bind();
      });
      editor = box;
    } else {
      auto* line = new QLineEdit(this);
      // Only free-text entries are capped at 60 characters; typed entries have no length limit
      // here.
      if (c.kind == ControlKind::FreeText) line->setMaxLength(60);
      // Each keystroke goes straight to the form without a Bind, and the full leave check runs
      // only on editingFinished.
      connect(line, &QLineEdit::textEdited, this, [this, i](const QString& t) {
        if (!filling_) form_->Edit(screen_.Control(i).spec.item, t.toStdString());
      });
      connect(line, &QLineEdit::editingFinished, this, [this, i] { Leave(i); });
      editor = line;
    }
    editor->installEventFilter(this);
    grid->addWidget(caption, i, 0);
    grid->addWidget(editor, i, 1);
    captions_.push_back(caption);
    editors_.push_back(editor);
  }
  help_ = new QLabel(this);
  help_->setWordWrap(true);
  outer->addWidget(help_);
  auto* buttons = new QHBoxLayout;
  outer->addLayout(buttons);
  allowance_ = new QPushButton(this);
  connect(allowance_, &QPushButton::clicked, this, [this] {
    form_->ToggleAllowance();
    static const std::string kOn = "1", kOff = "0";
    ctx_.run.config.liftCalAllowance.assign(allowanceValue_ == LiftCalAllowance::On ? kOn : kOff);
    Bind();
  });
  buttons->addWidget(allowance_);
  auto* find = new QPushButton("Find", this);
  connect(find, &QPushButton::clicked, this, &TesterSpecsWindow::Find);
  buttons->addWidget(find);
  // The help line starts on the lift pulses spec, which is the same spec the tip watcher below
  // uses.
  help_->setText(Q(screen_.HelpLine(screen_.IndexOf(kLiftPulsesPerMm))));
  // Enter and Down go to the next spec, Up to the one before.
  new FieldKeys(editors_, this);
  Bind();
  WatchSetupScreenTips(this, ctx_,
                       {inputScreen, TipScreen::Other, [this] { return Editor(kLiftPulsesPerMm); },
                        [this] { return screen_.HelpLine(screen_.IndexOf(kLiftPulsesPerMm)); }, help_});
}

TesterSpecsWindow::~TesterSpecsWindow() = default;

// Returns nullptr when the spec is not one of this screen's controls.
QWidget* TesterSpecsWindow::Editor(SpecId spec) const {
  int i = screen_.IndexOf(spec);
  return i < 0 ? nullptr : editors_[static_cast<size_t>(i)];
}

// filling_ stays true for the whole refill, so the combo and edit handlers, and Leave, ignore the
// signals that setCurrentIndex and setText cause.
void TesterSpecsWindow::Bind() {
  filling_ = true;
  for (int i = 0; i < screen_.Count(); ++i) {
    const ScreenControl& c = screen_.Control(i);
    const std::string value = form_->ShownText(c.spec.item);
    if (auto* box = qobject_cast<QComboBox*>(editors_[static_cast<size_t>(i)]))
      box->setCurrentIndex(screen_.ListChoice(i, value));
    else if (auto* line = qobject_cast<QLineEdit*>(editors_[static_cast<size_t>(i)]))
      line->setText(Q(value));
    // A hidden item hides its caption as well as its editor.
    bool shown = form_->ItemShown(c.spec.item);
    editors_[static_cast<size_t>(i)]->setVisible(shown);
    captions_[static_cast<size_t>(i)]->setVisible(shown);
  }
  allowance_->setText(Q(form_->AllowanceButtonText()));
  filling_ = false;
}

// Leave does nothing for combo boxes, during a refill, for hidden items and for blank text, so
// clearing an entry never triggers the check.
void TesterSpecsWindow::Leave(int control) {
  auto* line = qobject_cast<QLineEdit*>(editors_[static_cast<size_t>(control)]);
  if (!line || filling_) return;
  ScreenControl& c = screen_.Control(control);
  if (!form_->ItemShown(c.spec.item)) return;
  std::string typed = line->text().toStdString();
  if (Trim(typed).empty()) return;
  // The form's current value is stored as the control's previous value before the screen's check
  // sees the typed text.
  c.previous = form_->Value(c.spec.item);
  LeaveCheckResult r = screen_.Leave(control, typed);
  if (!r.warning.empty()) ctx_.dialogs.Message(r.warning, "Warning");
  // The form is edited again only when the check returned different text, for example a value it
  // limited or reformatted.
  if (r.text != typed) form_->Edit(c.spec.item, r.text);
  Bind();
}

// Nothing is probed unless the form's question is answered yes. Ports are tried from 1 upward, and
// the loop stops at the first port where the probe reports a find.
void TesterSpecsWindow::Find() {
  if (!form_->AskFind()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::optional<int> found;
  for (int port = 1; port <= kFindPorts && !found; ++port) {
    PosixSerialPort serial;
    // A port that cannot be opened has nothing on it.
    if (!serial.Open(DeviceOfComPort(ctx_.folder, port), ParseSerialSettings(kQuadrelSettings)).empty()) continue;
    QuadrelProbe probe;
    RunLinkBlocking(probe, serial, ctx_.clock, ctx_.dialogs);
    // Each port is closed before the next one is opened.
    serial.Close();
    if (probe.Found()) found = port;
  }
  QApplication::restoreOverrideCursor();
  // found stays empty when no port answered, and the form is told that as well.
  form_->Found(found);
  Bind();
}

void TesterSpecsWindow::Print() {
  // The default answer is a single space, so pressing OK without typing still prints. Only an
  // empty or absent result aborts.
  auto comment = ctx_.dialogs.Input(
      "Enter a comment which will be printed at the bottom of this menu.\r\n\r\nClick on Cancel to abort "
      "printing.\r\n\r\nClick on OK or just press <Enter> to print no comment.",
      "Printed Comment", " ");
  if (!comment || comment->empty()) return;
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The date format is fixed to the English locale, for example 3/7/24 2:05 pm, whatever the
  // system language.
  QString when = QLocale(QLocale::English).toString(QDateTime::currentDateTime(), "M/d/yy h:mm ap");
  heading_->setText(Q(TesterSpecsForm::PrintHeading(ctx_.test.testName, when.toStdString()) + "\n" + *comment));
  heading_->show();
  // The events are processed so that the shown heading is laid out before grab takes the image.
  // The heading is hidden again right after.
  QApplication::processEvents();
  QPixmap image = grab();
  heading_->hide();
  QPainter painter(&printer);
  QRect page = painter.viewport();
  // The image is scaled to the printer's viewport with its aspect ratio kept and drawn from the
  // top-left corner.
  QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.drawPixmap(QRect(page.topLeft(), size), image);
}

// Every control goes through Leave first, so an entry that is still being typed gets checked
// before the form closes, whether the dialog was accepted or rejected.
void TesterSpecsWindow::done(int result) {
  for (int i = 0; i < screen_.Count(); ++i) Leave(i);
  form_->Close();
  QDialog::done(result);
}

void RunTesterSpecs(QWidget* parent, AppContext& ctx) {
  // Both entry points read the master specs from the folder into a zeroed TesterValues before the
  // modal window opens; only the mode differs.
  TesterValues master{};
  ReadMasterSpecs(ctx.folder, master);
  TesterSpecsWindow w(ctx, master, TesterMode::CurrentTest, parent);
  w.exec();
}

void RunTesterSpecsForNewTest(QWidget* parent, AppContext& ctx) {
  TesterValues master{};
  ReadMasterSpecs(ctx.folder, master);
  TesterSpecsWindow w(ctx, master, TesterMode::NewTest, parent);
  w.exec();
}

}  // namespace lobrix::ui
