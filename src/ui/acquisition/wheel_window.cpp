/*
 * A degree wheel dialog with two modes. Generate shows the setup frame, a text preview and an arc
 * on the picture, and OK generates a column. FindTdc shows the step frame, a pointer and turn
 * arrows. The window edits work_, a copy of the test specs, through InputScreenControls, whose
 * changed callback refreshes the preview and the steps. Store copies the wheel specs back into
 * ctx_.test, on OK in both modes and on cancel only in Generate. WheelPicture only paints, and
 * each of its setters stores a value and schedules a repaint.
 */
#include "ui/acquisition/wheel_window.h"
#include "ui/help/help_window.h"
#include "ui/help/tip_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/text.h"
#include "ui/forms/input_screen_widgets.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

constexpr double kPi = 3.14159265358979;

// A point of the wheel at a stored degree (clockwise from the top) and a
// radius in the picture's -1..1 scale.
QPointF OnWheel(const QPointF& centre, double scale, double degree, double radius) {
  // Degrees run clockwise from the top, so x uses sin and y subtracts cos because screen y grows
  // downward. For example, degree 90 at radius 1 lands at (centre.x + scale, centre.y).
  double a = degree * kPi / 180;
  return {centre.x() + scale * radius * std::sin(a), centre.y() - scale * radius * std::cos(a)};
}

// The entries of the setup frame and of the step frame, in screen order.
const SpecId kSetupSpecs[] = {kWheelScreenType, kWheelFirstReading, kWheelSide, kWheelStepChoice, kWheelDuration};

}  // namespace

// ---- The wheel picture ----------------------------------------------------

WheelPicture::WheelPicture(QWidget* parent) : QWidget(parent) {
  setObjectName("picWheel");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Each setter only stores its value and calls update, so several calls in a row cost one repaint.
void WheelPicture::SetWheelType(WheelType type) {
  type_ = type;
  update();
}

void WheelPicture::SetArc(double from, double span) {
  arcFrom_ = from;
  arcSpan_ = span;
  update();
}

void WheelPicture::SetPointer(double degree) {
  pointer_ = degree;
  update();
}

void WheelPicture::SetArrows(TdcArrows arrows, FindTdcMethod method) {
  arrows_ = arrows;
  method_ = method;
  update();
}

void WheelPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), palette().base());
  // radius 1 maps to half the smaller side less a 4 px margin; a 300×200 widget gives scale 96.
  const double scale = std::min(width(), height()) / 2.0 - 4;
  const QPointF c(width() / 2.0, height() / 2.0);
  auto at = [&](double degree, double radius) { return OnWheel(c, scale, degree, radius); };

  // Qt arcs count in sixteenths of a degree, counter-clockwise from 3 o'clock. So the start is 90
  // minus the wheel degree and the span is negative to run clockwise. From 30 with span 100 this
  // gives start 960 and span -1600. Spans above 359.9 are capped, and a span of 0 draws no arc.
  if (arcSpan_ > 0) {
    QPen arcPen(QColor(170, 170, 170), scale * 0.08, Qt::SolidLine, Qt::FlatCap);
    p.setPen(arcPen);
    QRectF box(c.x() - scale * 0.95, c.y() - scale * 0.95, 2 * scale * 0.95, 2 * scale * 0.95);
    double span = std::min(arcSpan_, 359.9);
    p.drawArc(box, static_cast<int>(std::lround((90 - arcFrom_) * 16)), static_cast<int>(std::lround(-span * 16)));
  }

  p.setPen(QPen(palette().text().color(), 1.5));
  p.drawEllipse(c, scale * 0.9, scale * 0.9);
  // A tick is drawn every 10 degrees, longer (from 0.8) at the four quarter marks; the next loop
  // adds the same long ticks at the 45-degree points.
  for (int d = 0; d < 360; d += 10) {
    double inner = d % 90 == 0 ? 0.8 : 0.85;
    p.drawLine(at(d, inner), at(d, 0.9));
  }
  for (int d = 45; d < 360; d += 90) p.drawLine(at(d, 0.8), at(d, 0.9));

  QFont f = font();
  // The label font is 11% of the scale, but never below 9 pixels.
  f.setPixelSize(std::max(9, static_cast<int>(scale * 0.11)));
  p.setFont(f);
  const auto labels = WheelPictureLabels(type_);
  // Label i sits at 45·i degrees at radius 0.7, so the first label is at the top and up to eight
  // go round the wheel.
  for (size_t i = 0; i < labels.size(); ++i) {
    QPointF pos = at(45.0 * static_cast<double>(i), 0.7);
    QRectF box(pos.x() - scale * 0.25, pos.y() - scale * 0.1, scale * 0.5, scale * 0.2);
    p.drawText(box, Qt::AlignCenter, Q(labels[i]));
  }

  if (arrows_ == TdcArrows::Turn) {
    // Which way to turn: the piston-stop method turns both ways to the stop.
    p.setPen(QPen(QColor(0, 110, 0), 2.5));
    QRectF box(c.x() - scale * 0.45, c.y() - scale * 0.45, scale * 0.9, scale * 0.9);
    // The arc runs from wheel degree -40 clockwise to +40 across the top. The head at 40 points
    // clockwise, and the piston-stop method adds a head at -40 pointing the other way.
    p.drawArc(box, (90 + 40) * 16, -80 * 16);
    auto head = [&](double degree, double dir) {
      QPointF tip = at(degree, 0.45);
      QPointF back1 = at(degree - dir * 10, 0.53);
      QPointF back2 = at(degree - dir * 10, 0.37);
      p.drawLine(tip, back1);
      p.drawLine(tip, back2);
    };
    head(40, 1);
    if (method_ == FindTdcMethod::PistonStop) head(-40, -1);
  }

  // A negative pointer means no pointer; UpdatePreview sets -1 in Generate mode.
  if (pointer_ >= 0) {
    p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, at(pointer_, 0.88));
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(c, 4, 4);
  }
}

// ---- The window -----------------------------------------------------------

WheelWindow::WheelWindow(AppContext& ctx, WheelMode mode, QWidget* parent)
    : QDialog(parent), ctx_(ctx), mode_(mode), screen_(WheelScreen()) {
  setObjectName("frmWheel");
  setWindowTitle(mode_ == WheelMode::Generate ? "Generate Degree Wheel Readings" : "Find TDC");
  // work_ starts as a full copy of the test specs, with the screen type item seeded from the
  // test's wheel type.
  work_.specs = ctx_.test.specs;
  work_.SetSpec(kWheelScreenType, ctx_.test.Spec(kWheelType));
  // The definition has to be loaded before Build, because Build takes the captions and editors of
  // screen_'s controls.
  LoadDefinition();
  Build();
  if (mode_ == WheelMode::Generate) {
    // Read back against the step list the screen shows.
    OpenGenerateMode(ctx_.test, StepEntries());
    // The range from the first reading through the screen type is copied again after
    // OpenGenerateMode, so work_ carries what that call left in the test.
    for (int item = kWheelFirstReading.item; item <= kWheelScreenType.item; ++item)
      work_.SetSpec({kWheelFirstReading.menu, item}, ctx_.test.Spec({kWheelFirstReading.menu, item}));
  }
  // The side list is rebuilt before Fill so the side combo has its entries when values are shown.
  UpdateSideList();
  controls_->Fill();
  UpdatePreview();
  UpdateSteps();
  const int side = screen_.IndexOf(kWheelSide);
  WatchSetupScreenTips(this, ctx_,
                       {kWheelInputScreen, TipScreen::DegreeWheel, [this, side] { return controls_->Editor(side); },
                        [this, side] { return screen_.HelpLine(side); }, helpLine_});
}

WheelWindow::~WheelWindow() = default;

std::vector<std::string> WheelWindow::StepEntries() const {
  const auto& entries = screen_.Control(screen_.IndexOf(kWheelStepChoice)).entries;
  // When the definition gave the step choice no entries, the default list is used for the preview
  // and for generating.
  return entries.empty() ? DefaultStepEntries() : entries;
}

void WheelWindow::LoadDefinition() {
  // The second definition is used only in FindTdc mode with the piston-stop method chosen in
  // work_.
  bool second = mode_ == WheelMode::FindTdc && FindTdcMethodOf(work_) == FindTdcMethod::PistonStop;
  InputScreen fresh = WheelScreen(second ? kWheelScreenSecondMethod : kWheelScreen);
  fresh.Load(ctx_.folder, false, ctx_.dialogs);
  // Keep the lists already read when only the definition changes.
  for (int i = 0; i < screen_.Count(); ++i) {
    if (screen_.Control(i).entries.empty()) screen_.Control(i).entries = fresh.Control(i).entries;
    screen_.Control(i).def = fresh.Control(i).def;
  }
  // The ATDC limits depend on the wheel type, so they are reset whenever the definition is
  // replaced.
  SetAtdcLimits(screen_, ScreenType());
}

// Any list index other than the Quadrants or BothWays value, including none chosen, counts as a
// 360-degree wheel.
WheelType WheelWindow::ScreenType() const {
  int index = ListIndex(work_, kWheelScreenType);
  if (index == static_cast<int>(WheelType::Quadrants)) return WheelType::Quadrants;
  if (index == static_cast<int>(WheelType::BothWays)) return WheelType::BothWays;
  return WheelType::Degrees360;
}

void WheelWindow::AddRow(QGridLayout* grid, SpecId spec, int row) {
  int i = screen_.IndexOf(spec);
  grid->addWidget(controls_->Caption(i), row, 0);
  grid->addWidget(controls_->Editor(i), row, 1);
  // The filter lets Enter and the arrow keys move between entries.
  controls_->Editor(i)->installEventFilter(this);
}

QGroupBox* WheelWindow::BuildSetupFrame() {
  auto* frame = new QGroupBox("Degree Wheel Readings", this);
  frame->setObjectName("fraSetup");
  auto* g = new QGridLayout(frame);
  int r = 0;
  for (SpecId spec : kSetupSpecs) AddRow(g, spec, r++);
  g->addWidget(new QLabel("Preview", frame), r, 0);
  preview_ = new QLabel(frame);
  preview_->setObjectName("lblPreview");
  preview_->setWordWrap(true);
  preview_->setMinimumWidth(220);
  g->addWidget(preview_, r, 1);
  return frame;
}

QGroupBox* WheelWindow::BuildStepFrame() {
  auto* frame = new QGroupBox("Find TDC for Degree Wheel", this);
  frame->setObjectName("fraSteps");
  auto* g = new QGridLayout(frame);
  // Step n goes on row n-1, and the midpoint label sits in the third column of row 4.
  for (int step = 1; step <= kTdcSteps; ++step) AddRow(g, TdcStepSpec(step), step - 1);
  midpoint_ = new QLabel(frame);
  midpoint_->setObjectName("lblMidpoint");
  QFont bold = midpoint_->font();
  bold.setBold(true);
  midpoint_->setFont(bold);
  g->addWidget(midpoint_, 4, 2);
  return frame;
}

void WheelWindow::Build() {
  auto* top = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  menu->addAction("Print", this, [this] { Print("Report"); });
  menu->addAction("Print Blank Worksheet", this, &WheelWindow::PrintWorksheet);
  menu->addAction("Windows Printer Setup", this, [this] {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.exec();
  });
  menu->addAction("Help", this, [this] { ShowHelp(ctx_.folder, kSetupScreensHelpTopic, kWheelInputScreen); })
      ->setShortcut(QKeySequence(Qt::Key_F1));
  top->setMenuBar(menu);

  helpLine_ = new QLabel(this);
  helpLine_->setObjectName("helpLine");
  helpLine_->setWordWrap(true);
  helpLine_->setMinimumHeight(44);
  helpLine_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // controls_ must exist before the frames are built, because AddRow takes the captions and
  // editors from it.
  controls_ = std::make_unique<InputScreenControls>(screen_, work_, ctx_.dialogs, helpLine_, this);
  controls_->allowChoice = [this](int control, int from, int to) { return AllowChoice(control, from, to); };
  controls_->changed = [this](int control) { Changed(control); };

  setupFrame_ = BuildSetupFrame();
  stepFrame_ = BuildStepFrame();

  // The operator is typed or picked from the names used before.
  auto* person = new QGroupBox(this);
  auto* pg = new QGridLayout(person);
  int opControl = screen_.IndexOf(kWheelOperator);
  // The screen's own operator editor is hidden and replaced by an editable combo of names used
  // before. NoInsert keeps typed names out of its list.
  controls_->Editor(opControl)->hide();
  operator_ = new QComboBox(person);
  operator_->setObjectName("cboOperator");
  operator_->setEditable(true);
  operator_->setInsertPolicy(QComboBox::NoInsert);
  for (const auto& name : OperatorEntries(ctx_.folder)) operator_->addItem(Q(name));
  operator_->setCurrentText(Q(work_.Spec(kWheelOperator)));
  operator_->installEventFilter(this);
  // The typed name goes straight into work_ and marks it changed, except during a refill or when
  // the text already matches.
  connect(operator_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (controls_->Filling() || text.toStdString() == work_.Spec(kWheelOperator)) return;
    work_.SetSpec(kWheelOperator, text.toStdString());
    work_.MarkChanged();
  });
  pg->addWidget(controls_->Caption(opControl), 0, 0);
  controls_->Caption(opControl)->setBuddy(operator_);
  pg->addWidget(operator_, 0, 1);
  int commentControl = screen_.IndexOf(kWheelComment);
  // The comment entry is limited to 40 characters.
  controls_->Box(commentControl)->setMaxLength(40);
  pg->addWidget(controls_->Caption(commentControl), 1, 0);
  pg->addWidget(controls_->Editor(commentControl), 1, 1);
  controls_->Editor(commentControl)->installEventFilter(this);

  picture_ = new WheelPicture(this);
  picture_->SetWheelType(ScreenType());

  auto* left = new QVBoxLayout;
  left->addWidget(setupFrame_);
  left->addWidget(stepFrame_);
  left->addWidget(person);
  left->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 3);
  columns->addWidget(picture_, 2);
  top->addLayout(columns, 1);

  helpFrame_ = new QGroupBox(mode_ == WheelMode::FindTdc ? " Instructions for Each Step " : "Help", this);
  auto* hl = new QVBoxLayout(helpFrame_);
  hl->addWidget(helpLine_);
  top->addWidget(helpFrame_);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(mode_ == WheelMode::Generate ? "OK (generate degrees)" : "OK (keep data)", this);
  ok_->setObjectName("cmdOK");
  connect(ok_, &QPushButton::clicked, this, &WheelWindow::Ok);
  auto* help = new QPushButton("Help", this);
  connect(help, &QPushButton::clicked, this,
          [this] { ShowHelp(ctx_.folder, mode_ == WheelMode::FindTdc ? 371 : 370); });
  auto* print = new QPushButton("Print", this);
  connect(print, &QPushButton::clicked, this, [this] { Print("Report"); });
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  connect(cancel, &QPushButton::clicked, this, &WheelWindow::reject);
  // No button becomes the default, so Enter in an entry is left to the event filter instead of
  // pressing OK.
  for (auto* b : {ok_, help, print, cancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);

  // Only the frame of the current mode is shown, and the FindTdc window starts wider.
  setupFrame_->setVisible(mode_ == WheelMode::Generate);
  stepFrame_->setVisible(mode_ == WheelMode::FindTdc);
  resize(mode_ == WheelMode::FindTdc ? 900 : 700, 460);
}

void WheelWindow::UpdateSideList() {
  int side = screen_.IndexOf(kWheelSide);
  WheelType type = ScreenType();
  auto& entries = screen_.Control(side).entries;
  // SideEntries rebuilds the side list from the wheel type and the entries already there. The row
  // is shown only in Generate mode and for wheel types other than 360 degrees.
  entries = SideEntries(type, entries);
  bool shown = type != WheelType::Degrees360;
  controls_->Caption(side)->setVisible(shown && mode_ == WheelMode::Generate);
  controls_->Editor(side)->setVisible(shown && mode_ == WheelMode::Generate);
  controls_->RefillList(side);
}

void WheelWindow::Changed(int control) {
  // Any edit drops the kept-as-done state that AskKeepSettings may have set.
  keptAsDone_ = false;
  const SpecId spec = screen_.Control(control).spec;
  // A method change swaps the definition, refills, and recomputes the steps before focusing the
  // zero step. If the order were reversed, the focus would land on a step that is still disabled.
  if (spec == kTdcStepMethod) {
    // The captions, help lines and limits of the method chosen; the next
    // step is enabled before it takes the focus.
    LoadDefinition();
    controls_->Fill();
    UpdateSteps();
    controls_->Editor(screen_.IndexOf(kTdcStepZero))->setFocus();
    return;
  }
  // A type change moves the ATDC limits, the side list and the picture labels before the common
  // refresh below.
  if (spec == kWheelScreenType) {
    SetAtdcLimits(screen_, ScreenType());
    UpdateSideList();
    picture_->SetWheelType(ScreenType());
  }
  UpdatePreview();
  UpdateSteps();
}

bool WheelWindow::AllowChoice(int control, int from, int to) {
  // Only the step method choice can be refused; every other list change is allowed.
  if (screen_.Control(control).spec == kTdcStepMethod) return AllowMethodChange(from, to, ctx_.dialogs);
  return true;
}

void WheelWindow::UpdatePreview() {
  WheelPreview p = ComputePreview(work_, StepEntries());
  preview_->setText(Q(p.text));
  if (mode_ == WheelMode::Generate) {
    // A blank preview gives a span of 0, which hides the arc; the pointer is always hidden while
    // generating.
    picture_->SetArc(p.start, p.blank ? 0 : p.duration);
    picture_->SetPointer(-1);
  }
}

void WheelWindow::UpdateSteps() {
  if (mode_ != WheelMode::FindTdc) return;
  // The state is computed from work_, the wheel type and keptAsDone_. It enables each step row,
  // sets the midpoint text, and places the pointer and arrows, with the arc cleared.
  tdc_ = ComputeTdcState(work_, ScreenType(), keptAsDone_);
  for (int step = 1; step <= kTdcSteps; ++step) {
    int i = screen_.IndexOf(TdcStepSpec(step));
    bool on = tdc_.enabled[static_cast<size_t>(step - 1)];
    controls_->Caption(i)->setEnabled(on);
    controls_->Editor(i)->setEnabled(on);
  }
  midpoint_->setText(Q(tdc_.midpointText));
  picture_->SetArc(0, 0);
  picture_->SetPointer(tdc_.pointer);
  picture_->SetArrows(tdc_.arrows, FindTdcMethodOf(work_));
}

void WheelWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The question is asked once, and only in FindTdc mode. It is queued so the window is already on
  // screen when it appears.
  if (asked_ || mode_ != WheelMode::FindTdc) return;
  asked_ = true;
  QMetaObject::invokeMethod(this, &WheelWindow::AskKeepSettings, Qt::QueuedConnection);
}

void WheelWindow::AskKeepSettings() {
  // Keeping the earlier settings may change the method, so the definition is reloaded. The
  // operator combo is set by hand because Fill does not reach it.
  keptAsDone_ = KeepPreviousTdcSettings(work_, ctx_.dialogs);
  LoadDefinition();
  controls_->Fill();
  operator_->setCurrentText(Q(work_.Spec(kWheelOperator)));
  UpdateSteps();
  if (!keptAsDone_) controls_->Editor(screen_.IndexOf(kTdcStepMethod))->setFocus();
}

// A typed entry counts when the window is left by a key or a button.
void WheelWindow::CommitFocused() {
  QWidget* f = focusWidget();
  if (f && qobject_cast<QLineEdit*>(f)) {
    f->clearFocus();
    setFocus();
  }
}

void WheelWindow::Store() {
  // Every item from the first reading through the comment is copied back. The test is marked
  // changed only when work_ was. A non-empty text from StoreOperator is shown to the user.
  for (int item = kWheelFirstReading.item; item <= kWheelComment.item; ++item) {
    SpecId id{kWheelFirstReading.menu, item};
    ctx_.test.SetSpec(id, work_.Spec(id));
  }
  if (work_.changed) ctx_.test.MarkChanged();
  std::string problem = StoreOperator(ctx_.folder, work_.Spec(kWheelOperator));
  if (!problem.empty()) ctx_.dialogs.Message(problem);
}

void WheelWindow::Ok() {
  CommitFocused();
  Store();
  // FindTdc always closes on OK. Generate closes only when a column was generated, and otherwise
  // stays open with the outcome kept in outcome_.
  if (mode_ == WheelMode::FindTdc) {
    accept();
    return;
  }
  outcome_ = GenerateColumn(ctx_.test, StepEntries(), ctx_.dialogs).outcome;
  if (outcome_ == GenerateOutcome::Generated) accept();
}

void WheelWindow::reject() {
  CommitFocused();
  // Cancel still stores the entries in Generate mode; in FindTdc mode they are dropped.
  if (mode_ == WheelMode::Generate) Store();
  QDialog::reject();
}

bool WheelWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool text = qobject_cast<QLineEdit*>(watched) != nullptr;
    // Enter moves on from any filtered widget. Down and Up move only from line edits, so combos
    // keep their arrow keys for the list.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || (text && k->key() == Qt::Key_Down)) {
      MoveFocus(static_cast<QWidget*>(watched), true);
      return true;
    }
    if (text && k->key() == Qt::Key_Up) {
      MoveFocus(static_cast<QWidget*>(watched), false);
      return true;
    }
  }
  // The operator combo is not managed by controls_, so its help line is set here when it takes the
  // focus.
  if (watched == operator_ && e->type() == QEvent::FocusIn)
    helpLine_->setText(Q(screen_.HelpLine(screen_.IndexOf(kWheelOperator))));
  return QDialog::eventFilter(watched, e);
}

// The entry is checked before the next input is chosen, so a step it
// completes is enabled in time to take the focus.
void WheelWindow::MoveFocus(QWidget* from, bool forward) {
  from->clearFocus();
  // The chain is walked until a visible, enabled, tab-focusable widget inside this dialog is
  // found. Failing that, the walk ends back at the start widget.
  if (from->hasFocus()) return;  // refused: the entry took the focus back
  QWidget* next = from;
  do {
    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
  } while (next != from &&
           !(isAncestorOf(next) && next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)));
  next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void WheelWindow::Print(const char* word) {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QPixmap image = grab();
  QPainter p(&printer);
  QRect page = p.viewport();
  int y = 0;
  // The two title lines and the given word are centred 50 px apart above the image, which is
  // scaled into the rest of the page.
  for (const std::string& line : {ctx_.prefs.titleLine1, ctx_.prefs.titleLine2, std::string(word)}) {
    p.drawText(QRect(0, y, page.width(), 40), Qt::AlignHCenter, Q(line));
    y += 50;
  }
  QSize fit = image.size().scaled(page.width(), page.height() - y, Qt::KeepAspectRatio);
  p.drawPixmap(QRect(QPoint(0, y), fit), image);
}

void WheelWindow::PrintWorksheet() {
  CommitFocused();
  // The entries are stored first because work_ is then replaced with blank specs for printing and
  // restored from ctx_.test, so unstored edits would be lost.
  Store();
  // Blank inputs on paper; the entries come back from the stored specs.
  work_.specs = CamTest().specs;
  controls_->Fill();
  operator_->setCurrentText({});
  preview_->clear();
  Print("Worksheet");
  work_.specs = ctx_.test.specs;
  controls_->Fill();
  operator_->setCurrentText(Q(work_.Spec(kWheelOperator)));
  UpdatePreview();
}

bool RunWheelWindow(QWidget* parent, AppContext& ctx, WheelMode mode) {
  // The changed flag is cleared so the result reflects only this window, then re-marked if it was
  // set before. The caller's earlier state is kept either way.
  bool before = ctx.test.changed;
  ctx.test.ClearChanged();
  WheelWindow w(ctx, mode, parent);
  w.exec();
  bool changed = ctx.test.changed;
  if (before) ctx.test.MarkChanged();
  return changed;
}

}  // namespace lobrix::ui
