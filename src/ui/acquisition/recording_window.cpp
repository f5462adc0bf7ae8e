/*
 * Runs the recording window: it opens the test's COM port, drives a SampleStream through a
 * LinkDriver, passes each sample and each function key to the recording session, and redraws the
 * readouts from the session with Bind. Every dialog the window, its session or its link shows goes
 * through HeldDialogs, whose count of open dialogs the stream reads to rest the sample loop. A
 * finished run is handled in Finish, queued on the event loop while finishing_ blocks samples and
 * keys. A lobe move accepts the dialog, and RunRecording opens a new window on the next or
 * previous lobe until no move is asked or the test's end is passed.
 */
#include "ui/acquisition/recording_window.h"
#include "ui/acquisition/wheel_window.h"
#include "ui/help/help_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "acquisition/link_settings.h"
#include "acquisition/sample_stream.h"
#include "base/text.h"
#include "ui/acquisition/link_driver.h"
#include "ui/acquisition/qt_serial_port.h"

namespace lobrix::ui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// While one of the window's own dialogs is open, the sample loop rests:
// what the user answers must act on the samples that follow it.
class RecordingWindow::HeldDialogs : public Dialogs {
 public:
  explicit HeldDialogs(Dialogs& inner) : inner_(inner) {}
  bool Open() const { return open_ > 0; }

  void Message(const std::string& text, const std::string& title) override {
    Hold h(*this);
    inner_.Message(text, title);
  }
  Answer Question(const std::string& text, const std::string& title, QuestionButtons buttons,
                  Answer defaultAnswer, QuestionIcon icon = QuestionIcon::Question) override {
    Hold h(*this);
    return inner_.Question(text, title, buttons, defaultAnswer, icon);
  }
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) override {
    Hold h(*this);
    return inner_.Input(prompt, title, defaultText);
  }
  std::optional<int> PickFromList(const std::string& prompt, const std::string& title,
                                  const std::vector<std::string>& entries) override {
    Hold h(*this);
    return inner_.PickFromList(prompt, title, entries);
  }
  std::optional<std::string> PickFolder(const std::string& prompt, const std::string& startFolder) override {
    Hold h(*this);
    return inner_.PickFolder(prompt, startFolder);
  }

 private:
  // Counts each dialog open through the wrapper, nested ones too, and takes the count back on
  // return or on an exception, so Open() holds while any dialog is up.
  struct Hold {
    explicit Hold(HeldDialogs& d) : d_(d) { ++d_.open_; }
    ~Hold() { --d_.open_; }
    HeldDialogs& d_;
  };
  Dialogs& inner_;
  int open_ = 0;
};

RecordingWindow::RecordingWindow(AppContext& ctx, RecordingRunState& run, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      run_(run),
      dialogs_(std::make_unique<HeldDialogs>(ctx.dialogs)),
      session_({ctx.test, ctx.prefs, ctx.analysis, *dialogs_, ctx.folder, run.memory}) {
  setObjectName("frmVentrix");
  auto* outer = new QVBoxLayout(this);
  outer->setMenuBar(BuildMenus());

  lobe_ = new QLabel(this);
  QFont big = font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  lobe_->setFont(big);
  lobe_->setStyleSheet(session_.LobeIsIntake() ? "color: blue" : "color: red");
  outer->addWidget(lobe_);

  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  QFont readout = font();
  readout.setPointSize(readout.pointSize() * 3);
  readout.setBold(true);
  liftCaption_ = new QLabel(Q(session_.LiftCaption()), this);
  grid->addWidget(liftCaption_, 0, 0);
  grid->addWidget(new QLabel("Rotation, degrees", this), 0, 1);
  lift_ = new QLabel(this);
  lift_->setObjectName("lblLift");
  rotation_ = new QLabel(this);
  rotation_->setObjectName("lblRotation");
  for (QLabel* l : {lift_, rotation_}) {
    l->setFont(readout);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(260);
  }
  grid->addWidget(lift_, 1, 0);
  grid->addWidget(rotation_, 1, 1);
  // The test's degree wheel, its pointer at the rotation.
  wheel_ = new WheelPicture(this);
  wheel_->setObjectName("picWheel");
  wheel_->SetWheelType(WheelTypeOf(ctx_.test));
  // The wheel spans rows 0 to 2 of the third column, beside both readouts.
  grid->addWidget(wheel_, 0, 2, 3, 1);
  backward_ = new QLabel("Backward", this);
  backward_->setStyleSheet("color: red; font-weight: bold");
  backward_->hide();
  outer->addWidget(backward_);
  bottom_ = new QLabel(this);
  bottom_->setWordWrap(true);
  outer->addWidget(bottom_);

  // Each backward turn shows the warning for 200 ms; a new one restarts the timer.
  backwardTimer_ = new QTimer(this);
  backwardTimer_->setSingleShot(true);
  connect(backwardTimer_, &QTimer::timeout, backward_, &QWidget::hide);
  Bind();
}

RecordingWindow::~RecordingWindow() {
  // The link is cancelled before the port it reads is closed and deleted; the port has no Qt
  // parent, so it is deleted here.
  if (driver_) driver_->Cancel();
  if (port_) port_->Close();
  delete port_;
}

QMenuBar* RecordingWindow::BuildMenus() {
  auto* bar = new QMenuBar(this);
  // Each menu key hands its RecordKey to Key, which ignores it while a run is finishing.
  auto addKey = [&](QMenu* menu, const char* text, QList<QKeySequence> keys, RecordKey key) {
    QAction* a = menu->addAction(text);
    a->setShortcuts(keys);
    connect(a, &QAction::triggered, this, [this, key] { Key(key); });
    return a;
  };
  QMenu* rec = bar->addMenu("&Record");
  record_ = addKey(rec, "Record (F1)", {QKeySequence(Qt::Key_F1)}, RecordKey::Record);
  // Stop is no menu item, but added to the window its F2 shortcut still works.
  QAction* stop = new QAction("Stop Recording (F2)", this);
  stop->setShortcut(Qt::Key_F2);
  connect(stop, &QAction::triggered, this, [this] { Key(RecordKey::Stop); });
  addAction(stop);
  // F4, F5 and F6 all set TDC.
  tdc_ = addKey(rec, "Set TDC (F4)", {QKeySequence(Qt::Key_F4), QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_F6)},
                RecordKey::SetTdc);
  addKey(rec, "Previous Lobe (F8)", {QKeySequence(Qt::Key_F8)}, RecordKey::Previous);
  addKey(rec, "Next Lobe (F9)", {QKeySequence(Qt::Key_F9)}, RecordKey::Next);
  QAction* reset = rec->addAction("Reset the Quadrel (F12)");
  reset->setShortcut(Qt::Key_F12);
  connect(reset, &QAction::triggered, this, [this] {
    // On Yes the box counts as not initialised, and the session is told of the reset.
    LinkQuestion q = ResetQuadrelQuestion();
    if (dialogs_->Question(q.text, q.title, q.buttons, q.defaultAnswer, q.icon) == Answer::Yes) {
      run_.link.boxInitialised = false;
      session_.OnBoxReset();
    }
  });
  QAction* rezero = rec->addAction("Rezero Lift Sensor");
  connect(rezero, &QAction::triggered, this, [this] { session_.RezeroLift(); });
  QAction* readings = rec->addAction("Readings for Debugging");
  connect(readings, &QAction::triggered, this, [this] { AskDebugReadings(*dialogs_, ctx_.test.Current().pointCount); });
  QAction* speed = rec->addAction("Display Relative Computer Speed");
  connect(speed, &QAction::triggered, this,
          [this] { AskRelativeSpeed(*dialogs_, TakeComPort(ctx_.test.specs), ctx_.run.speedCount); });

  QMenu* sensor = bar->addMenu("&Linear Sensor");
  auto* dirs = new QActionGroup(this);
  const LinearDirection dirValues[] = {LinearDirection::Normal, LinearDirection::Reversed};
  const char* dirTexts[] = {"Normal (sensor retracting is lift)", "Reversed (sensor extending is lift)"};
  // Each action group is exclusive, and its check starts at the test's current setting.
  for (int i = 0; i < 2; ++i) {
    QAction* a = sensor->addAction(dirTexts[i]);
    a->setCheckable(true);
    a->setChecked(LinearDirectionOf(ctx_.test) == dirValues[i]);
    dirs->addAction(a);
    LinearDirection d = dirValues[i];
    connect(a, &QAction::triggered, this, [this, d] { session_.SetLinearDirection(d); });
  }
  QMenu* mount = bar->addMenu("&Encoder");
  auto* mounts = new QActionGroup(this);
  const EncoderMount mountValues[] = {EncoderMount::Camshaft, EncoderMount::Crankshaft, EncoderMount::OtherComponent};
  const char* mountTexts[] = {"On Camshaft", "On Crankshaft", "Other Rotating Component"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = mount->addAction(mountTexts[i]);
    a->setCheckable(true);
    a->setChecked(EncoderMountOf(ctx_.test) == mountValues[i]);
    mounts->addAction(a);
    EncoderMount m = mountValues[i];
    connect(a, &QAction::triggered, this, [this, m] { session_.SetEncoderMount(m); });
  }
  QAction* close = bar->addAction("&Close");
  connect(close, &QAction::triggered, this, &QDialog::reject);
  // Esc closes the window like "Close", wherever the focus is.
  auto* esc = new QAction(this);
  esc->setShortcut(Qt::Key_Escape);
  esc->setShortcutContext(Qt::WindowShortcut);
  connect(esc, &QAction::triggered, this, &QDialog::reject);
  addAction(esc);
  QAction* help = bar->addAction("&Help");
  connect(help, &QAction::triggered, this, [this] { ShowHelp(ctx_.folder, 510); });
  // Kept inside the window rather than handed to a platform menu bar.
  bar->setNativeMenuBar(false);
  return bar;
}

bool RecordingWindow::StartLink() {
  SpecTable& specs = ctx_.test.specs;
  BoxType box = BoxTypeOf(specs);
  int comPort = TakeComPort(specs);
  // Calibration is allowed only when the configured allowance reads "1" after trimming.
  LiftCalibration calibration =
      Trim(ctx_.run.config.liftCalAllowance) == "1" ? LiftCalibration::Allowed : LiftCalibration::Standard;
  LinkScaling scaling = ScalingOf(specs, box, ctx_.prefs.metric, calibration);
  port_ = new QtSerialPort;
  std::string problem =
      port_->Open(DeviceOfComPort(ctx_.folder, comPort), ParseSerialSettings(SerialSettingsText(box)));
  // On failure the window is never shown: RunRecording returns without exec.
  if (!problem.empty()) {
    dialogs_->Message("Com Port" + MessageNumber(comPort) + " could not be opened: " + problem, "Record");
    return false;
  }
  driver_ = new LinkDriver(*port_, ctx_.clock, *dialogs_, this);
  // The user gave up on a silent box.
  connect(driver_, &LinkDriver::finished, this, [this](LinkEnd) {
    // closing_ is set by reject before it cancels the driver, so this handler does not reject a
    // second time.
    if (!closing_) reject();
  });
  auto stream = std::make_unique<SampleStream>(
      run_.link, SampleReaderSetup{box, comPort, scaling.width}, scaling,
      [this](const LinkSample& s, double) {
        FeedSample(s);
        // A preference slows recording down to one sample per 0.1 s.
        const bool slow = ctx_.prefs.Item(Preferences::PortLengthMethod) == 1;
        return slow && session_.Recording() ? StreamGo::PauseThenContinue : StreamGo::Continue;
      },
      [this] { return finishing_ || dialogs_->Open(); });
  driver_->Run(std::move(stream));
  return true;
}

void RecordingWindow::FeedSample(const LinkSample& sample) {
  if (finishing_) return;
  // dynamic_cast gives null when the running engine is no SampleStream; a lost index is treated as
  // a box reset.
  if (auto* stream = driver_ ? dynamic_cast<SampleStream*>(driver_->Engine()) : nullptr; stream && stream->IndexLost())
    session_.OnBoxReset();
  // OnSample returns true when the run is complete; finishing_ then blocks samples and keys until
  // Finish has run.
  if (session_.OnSample(sample, ctx_.clock.MonotonicSeconds())) {
    finishing_ = true;
    QApplication::beep();
    // Questions of the finished run are asked from the event loop, never
    // from inside the link's own call.
    QTimer::singleShot(0, this, &RecordingWindow::Finish);
  }
  if (session_.TakeBackward()) {
    QApplication::beep();
    backward_->show();
    backwardTimer_->start(200);
  }
  Bind();
}

void RecordingWindow::Key(RecordKey key) {
  if (finishing_) return;
  session_.OnKey(key, ctx_.clock.MonotonicSeconds());
  // A key can end the run too; its end is handled in Finish from the event loop, as for samples.
  if (session_.FinishDue()) {
    finishing_ = true;
    QTimer::singleShot(0, this, &RecordingWindow::Finish);
  }
  Bind();
  // A lobe move closes the window with accept; RunRecording reads Move and opens the next window.
  if (session_.Move() != LobeMove::None) accept();
}

void RecordingWindow::Finish() {
  // A sensor run is finished on its own path; a normal run calls lobeStored only when FinishRun
  // stored something.
  if (session_.SensorFinishDue()) {
    session_.FinishSensorRun();
  } else if (session_.FinishRun(ctx_.clock.MonotonicSeconds()) != RunOutcome::NotStored && lobeStored) {
    lobeStored();
  }
  // Clearing finishing_ lets samples and keys through again.
  finishing_ = false;
  Bind();
  if (session_.Move() != LobeMove::None) accept();
}

void RecordingWindow::Bind() {
  setWindowTitle(Q(session_.Title()));
  lobe_->setText(Q(session_.LobeLabel()));
  lift_->setText(Q(session_.LiftReadout()));
  rotation_->setText(Q(session_.RotationReadout()));
  // fmod keeps the sign, so -30 becomes 330 and 725 becomes 5 before the pointer is set.
  double turn = std::fmod(session_.Rotation(), 360.0);
  if (turn < 0) turn += 360;
  wheel_->SetPointer(turn);
  bottom_->setText(Q(session_.BottomLine()));
  record_->setText(Q(session_.RecordItem()));
  tdc_->setText(Q(session_.TdcItem()));
  tdc_->setVisible(session_.ShowsTdcItem());
}

void RecordingWindow::reject() {
  // Set before Cancel, whose finished signal would otherwise call reject again.
  closing_ = true;
  if (driver_) driver_->Cancel();
  QDialog::reject();
}

void RunRecording(QWidget* parent, AppContext& ctx, RecordingRunState& run, const std::function<void()>& lobeChanged) {
  for (;;) {
    // Each lobe gets a fresh window, port, link and session.
    RecordingWindow w(ctx, run, parent);
    w.lobeStored = lobeChanged;
    w.resize(820, 400);
    if (!w.StartLink()) return;
    w.exec();
    LobeMove move = w.Move();
    // Without a move there is nothing to step to, and lobeChanged is not called here.
    if (move == LobeMove::None) return;
    // With 4 lobes and lobe 3 current, Next gives 4, past the end: the loop stops, yet lobeChanged
    // still runs.
    int next = ctx.test.currentLobe + (move == LobeMove::Next ? 1 : -1);
    // Past the first or the last lobe the window stays closed on the lobe
    // it was recording.
    if (next < 0 || next >= ctx.test.lobeCount) {
      if (lobeChanged) lobeChanged();
      return;
    }
    ctx.test.SetCurrentLobe(next);
    if (lobeChanged) lobeChanged();
  }
}

}  // namespace lobrix::ui
