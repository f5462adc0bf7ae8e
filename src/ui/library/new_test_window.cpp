/*
 * Runs the "Starting a New Test" dialog. It gathers the folder, file name, grind, cam number,
 * operator, electronics specs, and whether to keep the current setup and comments, then hands them
 * as a NewTestRequest to StartNewTest. StartNewTest's outcome decides whether the dialog closes or
 * which field is reset or focused. Refresh fills the folder list on every call but fills the other
 * lists only while the grind box is empty, so edits survive later refreshes. UpdateElectronics
 * keeps the electronics group, the encoder warning and the timing field in step, and runs after
 * each change that can affect them. RunNewTest settles unsaved changes first and routes Assign to
 * the cam number screen.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/text.h"
#include "files/cam_numbers.h"
#include "forms/install_data.h"
#include "model/test_facts.h"
#include "setup/cam_layouts.h"
#include "shell/library_flow.h"
#include "ui/acquisition/tester_specs_window.h"
#include "ui/calc/calc_menu_dialog.h"
#include "ui/help/help_window.h"
#include "ui/help/tip_window.h"
#include "ui/library/library_windows.h"
#include "ui/qt_text.h"
#include "ui/setup/test_setup_window.h"

namespace lobrix::ui {

namespace {

// The cylinder box holds "All" at index 0 and then 1 to 16, so its index equals the number of
// cylinders chosen, with 0 meaning all.
constexpr int kMaxCylindersToTest = 16;

const char* const kPickText =
    "In previous versions, you had to click on this button, to open another screen to change the Operator's Name.  "
    "Now you can just type in a new name or pick from the list of saved Operators.";
// This text is shown the first time the user tries to uncheck Test Setup.
const char* const kKeepSetupText =
    "You must keep the current Test Setup checked, as the program does need some settings for the new test.  If "
    "these settings are not correct, click on See Specs and change them.";

// Signals are blocked while the box is refilled, so clearing and adding items send no index-change
// signals to connected slots.
void FillCombo(QComboBox* box, const std::vector<std::string>& entries) {
  QSignalBlocker block(box);
  box->clear();
  for (const auto& e : entries) box->addItem(QString::fromStdString(e));
}

}  // namespace

// Refresh must run after Build, because it fills the widgets that Build creates.
NewTestWindow::NewTestWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName("frmNewTest");
  setWindowTitle("Starting a New Test");
  Build();
  resize(820, 600);
  Refresh();
}

// When the DirectCamNumber preference item is 0, the cam number is typed into camBox_. Otherwise
// it shows read-only in camLabel_ and changes only through Assign.
bool NewTestWindow::EnterCamDirectly() const { return ctx_.prefs.Item(Preferences::DirectCamNumber) == 0; }

void NewTestWindow::Build() {
  const std::string term = FolderTerm(ctx_);
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  connect(bar->addAction("Start New Test    "), &QAction::triggered, this, &NewTestWindow::Start);
  connect(bar->addAction("Cancel (don't start new test)    "), &QAction::triggered, this, &QDialog::reject);
  QAction* help = bar->addAction("Help    ");
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] { ShowHelp(ctx_.folder, 572); });
  outer->setMenuBar(bar);

  encoderWarning_ = new QLabel(QString(kNoEncoderSpecsMessage) +
                                   "\nOpen the Tester Calibration screen, enter the specs of your encoder and save "
                                   "them as your Master Encoder Specs.",
                               this);
  encoderWarning_->setObjectName("lblEncoderWarning");
  encoderWarning_->setStyleSheet("color: darkred; font-weight: bold");
  encoderWarning_->setWordWrap(true);
  outer->addWidget(encoderWarning_);
  // This window is modal: the way to the encoder specs is from here.
  encoderButton_ = new QPushButton("Tester Calibration", this);
  encoderButton_->setObjectName("cmdTesterCalibration");
  // After the calibration screen (the hook, or RunTesterSpecsForNewTest), UpdateElectronics checks
  // the master encoder specs again, so the warning goes away once they are saved.
  connect(encoderButton_, &QPushButton::clicked, this, [this] {
    if (encoderHook_) {
      encoderHook_();
    } else {
      RunTesterSpecsForNewTest(this, ctx_);
    }
    UpdateElectronics();
  });
  outer->addWidget(encoderButton_, 0, Qt::AlignLeft);

  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QString::fromStdString(term + " Name for New Test"), this), 0, 0);
  folders_ = new QComboBox(this);
  folders_->setObjectName("cboFolder");
  g->addWidget(folders_, 0, 1);
  auto* add = new QPushButton("Add", this);
  g->addWidget(add, 0, 2);
  g->addWidget(new QLabel("File Name for New Test", this), 1, 0);
  fileName_ = new QLineEdit(this);
  fileName_->setObjectName("txtFileName");
  g->addWidget(fileName_, 1, 1);
  g->addWidget(new QLabel("Cam/Grind # for New Test", this), 2, 0);
  grind_ = new QComboBox(this);
  grind_->setEditable(true);
  grind_->setObjectName("cboGrind");
  g->addWidget(grind_, 2, 1);
  auto* assign = new QPushButton("Assign", this);
  g->addWidget(assign, 2, 2);
  camLabel_ = new QLabel(this);
  camLabel_->setObjectName("lblCamNumber");
  camBox_ = new QLineEdit(this);
  camBox_->setObjectName("txtCamNumber");
  // camLabel_ and camBox_ share one grid cell; Refresh shows only the one that the preference
  // selects.
  g->addWidget(new QLabel("Cam #", this), 3, 0);
  g->addWidget(camLabel_, 3, 1);
  g->addWidget(camBox_, 3, 1);
  g->addWidget(new QLabel("Operator for New Test", this), 4, 0);
  operator_ = new QComboBox(this);
  operator_->setEditable(true);
  operator_->setObjectName("cboOperator");
  g->addWidget(operator_, 4, 1);
  auto* pick = new QPushButton("Pick", this);
  g->addWidget(pick, 4, 2);
  outer->addLayout(g);

  electronics_ = new QCheckBox("Record this test with the electronics", this);
  electronics_->setObjectName("chkElectronics");
  outer->addWidget(electronics_);
  elecGroup_ = new QGroupBox("Specs for Electronics", this);
  auto* eg = new QGridLayout(elecGroup_);
  eg->addWidget(new QLabel("Cam Design", elecGroup_), 0, 0);
  design_ = new QComboBox(elecGroup_);
  eg->addWidget(design_, 0, 1);
  eg->addWidget(new QLabel("TDC Method", elecGroup_), 1, 0);
  tdc_ = new QComboBox(elecGroup_);
  eg->addWidget(tdc_, 1, 1);
  timingLabel_ = new QLabel("Cam Timing Value", elecGroup_);
  eg->addWidget(timingLabel_, 2, 0);
  timing_ = new QLineEdit(elecGroup_);
  eg->addWidget(timing_, 2, 1);
  eg->addWidget(new QLabel("Number of  Cyls to Test", elecGroup_), 3, 0);
  cylinders_ = new QComboBox(elecGroup_);
  cylinders_->addItem("All");
  for (int i = 1; i <= kMaxCylindersToTest; ++i) cylinders_->addItem(QString::number(i));
  eg->addWidget(cylinders_, 3, 1);
  outer->addWidget(elecGroup_);

  keepGroup_ = new QGroupBox(this);
  auto* kg = new QGridLayout(keepGroup_);
  keepSetup_ = new QCheckBox("Test Setup", keepGroup_);
  keepSetup_->setObjectName("chkKeepSetup");
  keepSetup_->setChecked(true);
  kg->addWidget(keepSetup_, 0, 0);
  setupLine_ = new QLabel(keepGroup_);
  kg->addWidget(setupLine_, 0, 1);
  auto* seeSpecs = new QPushButton("See Specs", keepGroup_);
  kg->addWidget(seeSpecs, 0, 2);
  keepComments_ = new QCheckBox("Test Comments", keepGroup_);
  keepComments_->setObjectName("chkKeepComments");
  kg->addWidget(keepComments_, 1, 0);
  outer->addWidget(keepGroup_);
  comments_ = new QPlainTextEdit(this);
  comments_->setObjectName("txtComments");
  comments_->setTabChangesFocus(true);
  outer->addWidget(comments_, 1);

  auto* buttons = new QHBoxLayout;
  auto* start = new QPushButton("Start New Test", this);
  start->setObjectName("cmdStart");
  start->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  buttons->addStretch();
  buttons->addWidget(start);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);

  connect(add, &QPushButton::clicked, this, &NewTestWindow::AddFolder);
  connect(assign, &QPushButton::clicked, this, &NewTestWindow::Assign);
  connect(pick, &QPushButton::clicked, this, [this] { ctx_.dialogs.Message(kPickText); });
  connect(electronics_, &QCheckBox::toggled, this, &NewTestWindow::UpdateElectronics);
  connect(tdc_, qOverload<int>(&QComboBox::activated), this, &NewTestWindow::TdcChosen);
  // Test Setup cannot be unchecked: a click that clears it is undone at once. clicked comes only
  // from the user, not from setChecked, so re-checking it does not call this again. The
  // explanation is shown once per window.
  connect(keepSetup_, &QCheckBox::clicked, this, [this](bool on) {
    if (on) return;
    keepSetup_->setChecked(true);
    if (!keepSetupTold_) ctx_.dialogs.Message(kKeepSetupText);
    keepSetupTold_ = true;
  });
  // Checking the box loads the current test's comments into the comments box, and unchecking it
  // empties the box. Either way, text the user typed there is replaced.
  connect(keepComments_, &QCheckBox::toggled, this,
          [this](bool on) { comments_->setPlainText(on ? Q(ctx_.test.comments) : QString()); });
  // After the specs window closes, Refresh rereads the setup summary line and the electronics
  // state from the possibly changed test.
  connect(seeSpecs, &QPushButton::clicked, this, [this] {
    if (seeSpecsHook_)
      seeSpecsHook_();
    else
      RunTestSetup(this, ctx_, ctx_.run.setupFlags);
    Refresh();
  });
  connect(start, &QPushButton::clicked, this, &NewTestWindow::Start);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void NewTestWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  fileName_->setFocus();
  // Once the window is up: which test the new one is patterned on.
  QTimer::singleShot(
      0, this, [this] { MaybeShowTip(this, ctx_, ctx_.run.testLoaded ? kTipNewTestPattern : kTipNewTestNoTest); });
}

void NewTestWindow::Refresh() {
  const std::string term = FolderTerm(ctx_);
  // The folder the user already picked is kept across refreshes. Only the first fill falls back to
  // the default folder for the current test's folder.
  const QString keepFolder = folders_->currentText();
  FillCombo(folders_, ListLibraryFolders(ctx_.folder));
  QString want = keepFolder.isEmpty() ? QString::fromStdString(DefaultNewTestFolder(ctx_.test.testFolder)) : keepFolder;
  // A wanted folder missing from the disk list is added, unless it is an examples folder. In that
  // case findText gives -1 and the box is left with no selection.
  if (folders_->findText(want, Qt::MatchFixedString) < 0 && !IsExamplesFolder(want.toStdString()))
    folders_->addItem(want);  // "My-Tests" is made when the test starts
  folders_->setCurrentIndex(folders_->findText(want, Qt::MatchFixedString));

  // The grind box is normally empty only on the first call. If the recent grinds list is empty,
  // these lists are filled again on every refresh.
  if (grind_->count() == 0) {
    // A blank spec is passed as an empty string, not as the spec's stored text.
    auto current = [this](SpecId id) { return ctx_.test.IsBlankSpec(id) ? std::string() : ctx_.test.Spec(id); };
    FillCombo(grind_, FillRecentList(ctx_.folder, "Grinds", current(kGrind)));
    FillCombo(operator_, FillRecentList(ctx_.folder, "operator", current(kOperator)));
    electronics_->setChecked(IsElectronicsTest(ctx_.test));
    FillCombo(design_, CamDesignEntries(ListLayouts(ctx_.folder)));
    FillCombo(tdc_, ReadListFile(ctx_.folder, kTdcMethod.menu, kTdcMethod.item, ctx_.dialogs).entries);
    // A negative design index is clamped to the first entry.
    design_->setCurrentIndex(std::max(0, ListIndex(ctx_.test, kCamDesign)));
    tdc_->setCurrentIndex(ListIndex(ctx_.test, kTdcMethod));
    timing_->setText(QString::fromStdString(ctx_.test.Spec(kCamTiming)));
    cylinders_->setCurrentIndex(ListIndex(ctx_.test, kCylindersToTest));
  }
  camLabel_->setVisible(!EnterCamDirectly());
  camBox_->setVisible(EnterCamDirectly());
  keepGroup_->setTitle(
      QString::fromStdString("Pick Which Specs to Keep, based on current file [ " + ctx_.test.testName + " ]"));
  setupLine_->setText(QString::fromStdString(SetupSummaryLine(ctx_.test, ctx_.run.testLoaded)));
  UpdateElectronics();
}

void NewTestWindow::UpdateElectronics() {
  elecGroup_->setVisible(electronics_->isChecked());
  // Only a test recorded with the electronics needs the encoder's specs.
  const bool noEncoder = electronics_->isChecked() && !ReadMasterEncoderSpecs(ctx_.folder).has_value();
  encoderWarning_->setVisible(noEncoder);
  encoderButton_->setVisible(noEncoder);
  // A follower-type list index above 1 adds "Using Virtual Follower" to the group title. For
  // example, index 2 does.
  elecGroup_->setTitle(ListIndex(ctx_.test, kFollowerType) > 1 ? "Specs for Electronics - Using Virtual Follower"
                                                               : "Specs for Electronics");
  // A user TDC method hides both the cam timing label and its field.
  const bool user = IsUserTdcMethod(tdc_->currentText().toStdString());
  timingLabel_->setVisible(!user);
  timing_->setVisible(!user);
}

// activated fires only when the user picks an item. Picking a TDC method puts that method's
// default timing, metric or not per preference, over whatever was typed.
void NewTestWindow::TdcChosen(int) {
  timing_->setText(QString::fromStdString(DefaultCamTiming(tdc_->currentText().toStdString(), ctx_.prefs.metric)));
  UpdateElectronics();
}

void NewTestWindow::AddFolder() {
  const std::string term = FolderTerm(ctx_);
  std::string added = AddLibraryFolderNamed(ctx_.folder, term, ctx_.dialogs, "Enter a new " + term + " name",
                                            "This " + term + " Name already exists.  Try another.");
  // An empty name means no folder was added. A new folder is appended at the end of the box and
  // selected.
  if (added.empty()) return;
  folders_->addItem(QString::fromStdString(added));
  folders_->setCurrentIndex(folders_->count() - 1);
}

// Both fields are set, so whichever one is visible shows the number.
void NewTestWindow::SetAssignedCamNumber(const QString& number) {
  camLabel_->setText(number);
  camBox_->setText(number);
}

std::string NewTestWindow::CamNumber() const {
  return (EnterCamDirectly() ? camBox_->text() : camLabel_->text()).toStdString();
}

// RunNewTest installs the hook, so this fallback runs only for windows built without it.
void NewTestWindow::Assign() {
  if (assignHook_) {
    assignHook_(*this);
    return;
  }
  auto records = ReadCamNumbers(ctx_.folder);
  // The next number follows the first record read; with no records, the current test's cam number
  // is offered. Cancelling the input leaves the number as it was, and a typed answer is trimmed.
  const std::string next =
      records && !records->empty() ? IncrementCamNumber(records->front().camNumber) : ctx_.test.Spec(kCamNumber);
  if (auto typed =
          ctx_.dialogs.Input("The next cam number is offered; change it if you like.", "Assign Cam Number", next))
    SetAssignedCamNumber(QString::fromStdString(Trim(*typed)));
}

void NewTestWindow::Start() {
  NewTestRequest r;
  r.subFolder = folders_->currentText().toStdString();
  r.fileName = fileName_->text().toStdString();
  r.camNumber = CamNumber();
  r.operatorName = Trim(operator_->currentText().toStdString());
  r.grind = Trim(grind_->currentText().toStdString());
  r.comments = CrLf(comments_->toPlainText());
  r.setup = keepSetup_->isChecked() ? KeepSetup::Keep : KeepSetup::Blank;
  r.electronics = electronics_->isChecked();
  // Electronics choices go into the request only when the test is recorded with the electronics.
  if (r.electronics) {
    r.choice.camDesign = design_->currentIndex();
    r.choice.camDesignName = design_->currentText().toStdString();
    r.choice.tdcMethod = tdc_->currentIndex();
    r.choice.tdcMethodText = tdc_->currentText().toStdString();
    r.choice.camTiming = timing_->text().toStdString();
    r.choice.cylinders = cylinders_->currentIndex();
  }
  // onlyExamples stays true when every listed folder is an examples folder, and also when the list
  // is empty.
  bool onlyExamples = true;
  for (int i = 0; i < folders_->count(); ++i)
    if (!IsExamplesFolder(folders_->itemText(i).toStdString())) onlyExamples = false;
  // Only Started closes the dialog. ResetDesign moves the design back to its first entry,
  // FocusTiming sends the cursor to the timing field, and StayOpen changes nothing.
  switch (StartNewTest(ctx_, r, onlyExamples)) {
    case NewTestOutcome::Started: accept(); break;
    case NewTestOutcome::ResetDesign: design_->setCurrentIndex(0); break;
    case NewTestOutcome::FocusTiming: timing_->setFocus(); break;
    case NewTestOutcome::StayOpen: break;
  }
}

bool RunNewTest(QWidget* parent, AppContext& ctx) {
  bool savedAs = false;
  // Stop ends with no new test. SaveAsFirst runs Save As and gives up if that is cancelled;
  // otherwise the dialog opens.
  switch (AskBeforeNew(ctx)) {
    case BeforeNew::Stop: return false;
    case BeforeNew::SaveAsFirst:
      if (!RunSaveAs(parent, ctx)) return false;
      savedAs = true;
      break;
    case BeforeNew::OpenWindow: break;
  }
  NewTestWindow w(ctx, parent);
  // "Assign": the cam number screen in its New Test mode.
  w.SetAssignHook([&ctx](NewTestWindow& window) {
    if (auto number = AssignCamNumber(&window, ctx)) window.SetAssignedCamNumber(Q(*number));
  });
  // Saved under a new name first: the main screen shows that name even when
  // the New Test window is then closed.
  return w.exec() == QDialog::Accepted || savedAs;
}

}  // namespace lobrix::ui
