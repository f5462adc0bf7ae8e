/*
 * Shows one-time tips and the beginners' practice window. ShowTip runs a TipWindow modally,
 * optionally placed under the control it explains, and passes the reply and the Don't-show box to
 * RecordTipReply. MaybeShowTip adds the checks that startup is done and the tip is due.
 * SetupScreenTipWatcher filters a screen's activation, asks OnSetupScreenActivated which tip is
 * due and shows it. Its busy_ flag keeps the tip's own return to the screen from offering another
 * one at once.
 */
#include "ui/help/tip_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>

#include "files/test_file.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

// TipDue and RecordTipReply work on the configuration's own field, so its type has to stay
// TipFlags.
static_assert(std::is_same_v<TipFlags, decltype(Configuration::tipFlags)>, "tip flags are kept in the configuration");

TipWindow::TipWindow(const TipContent& content, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
  setObjectName("frmTip");
  setWindowTitle(Q(content.caption));
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(Q(content.text), this);
  text_->setObjectName("tipText");
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  text_->setMinimumWidth(420);
  text_->setMaximumWidth(560);
  layout->addWidget(text_);
  dontShow_ = new QCheckBox("Don't show this again", this);
  layout->addWidget(dontShow_);
  auto* buttons = new QHBoxLayout;
  // A question tip shows Yes and No; any other tip shows only OK.
  ok_ = new QPushButton(content.asksQuestion ? "Yes" : "OK", this);
  no_ = new QPushButton("No", this);
  no_->setVisible(content.asksQuestion);
  help_ = new QPushButton("Help", this);
  buttons->addWidget(ok_);
  buttons->addWidget(no_);
  buttons->addWidget(help_);
  layout->addLayout(buttons);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { Answer(TipReply::Ok); });
  connect(no_, &QPushButton::clicked, this, [this] { Answer(TipReply::No); });
  // Help shows a message on top and leaves the tip open.
  connect(help_, &QPushButton::clicked, this, [this] { dialogs_.Message(TipHelpMessage()); });
}

// The reply is stored before accept, so it is ready when exec returns. Closing without a button,
// by Escape or the title bar, leaves the reply at its default Ok.
void TipWindow::Answer(TipReply reply) {
  reply_ = reply;
  accept();
}

namespace {

// Beside the control the tip explains, kept on the screen: a tip taller
// than the screen is made wider (its text wraps less) until it fits.
void PlaceBeside(QWidget* window, QWidget* pointAt) {
  // adjustSize first gives the window its natural size, which the loop and TipPlace then work
  // from.
  window->adjustSize();
  // The anchor is the control's lower-left corner plus 8 pixels, in screen coordinates.
  QPoint at = pointAt->mapToGlobal(QPoint(0, pointAt->height() + 8));
  if (QScreen* screen = pointAt->screen()) {
    const QRect area = screen->availableGeometry();
    QLayout* layout = window->layout();
    // Example: on an area 768 high, a window 760 high needs 808 with its frame, so it widens from
    // 560 to 640 and its height is recomputed for that width. This repeats while it is still too
    // tall and 80 more pixels still fit.
    for (int w = window->width(); window->height() + kTipFrameAllowance > area.height() && w + 80 <= area.width() &&
                                  layout && layout->hasHeightForWidth();) {
      w += 80;
      window->resize(w, layout->totalHeightForWidth(w));
    }
    at = TipPlace(area, window->size(), at);
  }
  window->move(at);
}

}  // namespace

QPoint TipPlace(const QRect& area, const QSize& size, QPoint below) {
  // The max keeps clamp's lower bound at or below its upper bound when the window is wider than
  // the area; the window then sits at the left edge. Example: right edge 1919, width 500 and x
  // 1700 give 1920-500-8 = 1412.
  const int x = std::clamp(below.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width() - 8));
  // Same for y, leaving kTipFrameAllowance for the title bar and borders. Example: bottom 1039,
  // height 300 and y 900 give 692, which may cover the control itself.
  const int y = std::clamp(below.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - size.height() - kTipFrameAllowance));
  return {x, y};
}

TipReply ShowTip(QWidget* parent, AppContext& ctx, int n, const TipContent& content, QWidget* pointAt) {
  TipWindow window(content, ctx.dialogs, parent);
  // A hidden control gives no useful position; the window then goes where Qt puts a dialog by
  // default.
  if (pointAt != nullptr && pointAt->isVisible()) PlaceBeside(&window, pointAt);
  window.exec();
  // Recorded after exec, with the reply and the box as they were when the window closed.
  RecordTipReply(ctx.run.config.tipFlags, ctx.run.tips, n, window.Reply(), window.DontShowAgain()->isChecked());
  return window.Reply();
}

bool MaybeShowTip(QWidget* parent, AppContext& ctx, int n, QWidget* pointAt) {
  // The flags mean something only once the configuration has been read.
  if (!ctx.run.startupDone || !TipDue(ctx.run.config.tipFlags, n)) return false;
  std::string name, folder;
  // Only the test's file name goes into the tip.
  SplitTestPath(ctx.test.testPath, name, folder);
  ShowTip(parent, ctx, n, TipFor(n, name), pointAt);
  return true;
}

// ---- The practice window ------------------------------------------------------------

namespace {

QLabel* Note(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

void ShowPracticeWindow(QWidget* parent) {
  QDialog d(parent);
  d.setObjectName("frmPractice");
  d.setWindowTitle("Summary of Windows Commands");
  auto* top = new QVBoxLayout(&d);
  auto* menu = new QMenuBar(&d);
  // Cancel sits on a menu bar, as the closing note tells the user.
  menu->addAction("Cancel", &d, &QDialog::reject);
  top->setMenuBar(menu);
  top->addWidget(Note("Try each kind of input below.  Nothing you do here changes your test.", &d));

  auto* grid = new QGridLayout;
  int row = 0;
  // Each control gets a row, with its explanation in the column beside it.
  auto add = [&](QWidget* control, const char* note) {
    grid->addWidget(control, row, 0);
    grid->addWidget(Note(note, &d), row, 1);
    ++row;
  };
  auto* pick = new QComboBox(&d);
  pick->setObjectName("practicePick");
  pick->addItems({"Use Specs Below", "Pick an Example"});
  add(pick,
      "<-- A drop-down list: click on the arrow (or press Alt+Down) and click on a choice.  You can only pick "
      "what the list holds.");
  auto* typed = new QComboBox(&d);
  typed->setObjectName("practiceTyped");
  typed->setEditable(true);
  typed->addItems({"0 Straight Up", "1 Advance", "2 Advance", "3 Advance", "4 Advance", "5 Advance"});
  typed->setCurrentIndex(3);
  add(typed, "<-- A list you can also type into: pick a choice, or type your own value over it.");
  auto* greyed = new QLineEdit(".028", &d);
  greyed->setObjectName("practiceDisabled");
  greyed->setEnabled(false);
  add(greyed, "<-- A greyed input box: the program fills it in, or it does not apply to this test.");
  auto* box = new QLineEdit("106", &d);
  box->setObjectName("practiceBox");
  add(box,
      "<-- An input box: click in it (or press Enter or the Down arrow to move to it) and type a number.  A value "
      "outside its limits is refused with a message and the old value comes back.");
  top->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  auto* said = Note("Buttons do what they say when you click on them (or press Enter when one is outlined).", &d);
  for (const char* caption : {"OK", "Help", "Get Example"}) {
    auto* b = new QPushButton(caption, &d);
    // With no outlined default, Enter in a box does not click a button.
    b->setAutoDefault(false);
    // The buttons only rewrite the note below them; nothing else happens.
    QObject::connect(b, &QPushButton::clicked, said, [said, caption] {
      said->setText(QString("You clicked on '%1'.  On a real screen, '%1' would act now.").arg(caption));
    });
    buttons->addWidget(b);
  }
  top->addLayout(buttons);
  top->addWidget(said);

  auto* text = new QPlainTextEdit(&d);
  text->setObjectName("practiceText");
  QString sentence;
  // Seven copies of the sentence make the box overflow its 90-pixel height, so it shows its
  // scrolling.
  for (int i = 0; i < 7; ++i) sentence += "You can type most anything into a Text Input box like this.  ";
  text->setPlainText(sentence);
  text->setMaximumHeight(90);
  top->addWidget(Note("A Text Input box holds comments: type freely, it scrolls when the text is long.", &d));
  top->addWidget(text);
  top->addWidget(Note("Click on 'Cancel' at the top when you are done.", &d));
  d.resize(620, d.sizeHint().height());
  d.exec();
}

// ---- Tips of the input screens ------------------------------------------------------

namespace {

// Owned by the screen as its QObject parent, so it is deleted with the screen.
class SetupScreenTipWatcher : public QObject {
 public:
  SetupScreenTipWatcher(QWidget* screen, AppContext& ctx, SetupScreenTipHooks hooks)
      : QObject(screen), screen_(screen), ctx_(ctx), hooks_(std::move(hooks)) {
    screen->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == screen_ && event->type() == QEvent::WindowActivate) {
      // After the activation has run its course, so that the tip window is
      // not opened from inside it.
      QTimer::singleShot(0, this, [this] { Offer(); });
    }
    // Returning false lets the screen handle the event as usual.
    return false;
  }

 private:
  void Offer() {
    // busy_ stops a second offer while a tip or the practice window is open, since closing them
    // activates the screen again.
    if (busy_ || !screen_->isVisible() || !ctx_.run.startupDone) return;
    QWidget* itemOne = hooks_.itemOne ? hooks_.itemOne() : nullptr;
    const SetupScreenActivation at{hooks_.inputScreen, ctx_.run.beginnerMode,
                                   itemOne != nullptr && itemOne->isVisible()};
    const SetupScreenTip tip = OnSetupScreenActivated(ctx_.run.config.tipFlags, ctx_.run.tips, at);
    if (tip == SetupScreenTip::None) return;
    busy_ = true;
    // A screen can be deleted while a modal tip is open. The watcher goes with it, so busy_ is
    // touched only while guard is still set.
    QPointer<QWidget> guard(screen_);
    switch (tip) {
      case SetupScreenTip::InputHelp:
        // The help line gets item one's help first, so the tip points at text already shown.
        // Without a help line, the tip points at item one.
        if (hooks_.helpLine && hooks_.itemOneHelp) hooks_.helpLine->setText(Q(hooks_.itemOneHelp()));
        ShowTip(screen_, ctx_, kTipInputHelp, TipFor(kTipInputHelp, {}, hooks_.wording),
                hooks_.helpLine ? static_cast<QWidget*>(hooks_.helpLine) : itemOne);
        break;
      // The follow-up Offer is deferred, so it runs after busy_ is cleared below. Qt drops the
      // timer if the watcher is deleted first. Any reply other than Yes leaves the screen as it
      // is.
      case SetupScreenTip::IntroQuestion:
        // Yes brings the practice window as soon as the screen is back.
        if (ShowTip(screen_, ctx_, kTipIntroToSpecs, TipFor(kTipIntroToSpecs)) == TipReply::Ok && guard)
          QTimer::singleShot(0, this, [this] { Offer(); });
        break;
      case SetupScreenTip::PracticeWindow: ShowPracticeWindow(screen_); break;
      case SetupScreenTip::None: break;
    }
    if (guard) busy_ = false;
  }

  QWidget* screen_;
  AppContext& ctx_;
  SetupScreenTipHooks hooks_;
  bool busy_ = false;
};

}  // namespace

// Each call adds another watcher and event filter to the screen.
void WatchSetupScreenTips(QWidget* screen, AppContext& ctx, SetupScreenTipHooks hooks) {
  new SetupScreenTipWatcher(screen, ctx, std::move(hooks));
}

}  // namespace lobrix::ui
