// The main window's menu bar: File, Edit, Graphs, Reports, Test/Cam Setup,
// Find TDC, Settings, Help and Record(F5), with the keys that have no entry
// of their own. The handlers are short: each hides the cell edit box and
// hands over to the window or engine routine that does the work.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "shell/library_flow.h"
#include "shell/menu_commands.h"
#include "ui/acquisition/electronics_windows.h"
#include "ui/acquisition/recording_window.h"
#include "ui/acquisition/tester_specs_window.h"
#include "ui/analysis/follower_windows.h"
#include "ui/calc/calc_menu_dialog.h"
#include "ui/editing/edit_menu.h"
#include "ui/help/help_menu_actions.h"
#include "ui/help/help_window.h"
#include "ui/help/text_viewer.h"
#include "ui/help/tip_window.h"
#include "ui/library/find_tests_window.h"
#include "ui/library/library_windows.h"
#include "ui/main_window.h"
#include "ui/printing/window_image.h"
#include "ui/qt_text.h"
#include "ui/reports/cam_card_window.h"
#include "ui/setup/preferences_window.h"

namespace lobrix::ui {

namespace {

// One menu entry: its name for tests and scripts, its key, and the handler.
template <typename Handler>
QAction* AddEntry(QWidget* owner, QMenu* menu, const char* text, const char* name, const char* keys,
                  Handler&& handler) {
  QAction* a = menu->addAction(QString::fromUtf8(text));
  a->setObjectName(name);
  if (*keys) {
    a->setShortcut(QKeySequence(QString::fromUtf8(keys)));
    a->setShortcutContext(Qt::WindowShortcut);
  }
  QObject::connect(a, &QAction::triggered, owner, std::forward<Handler>(handler));
  return a;
}

// A command of the menu bar itself (no drop-down).
template <typename Handler>
QAction* AddBarCommand(QMainWindow* owner, const char* text, const char* name, Handler&& handler) {
  QAction* a = owner->menuBar()->addAction(QString::fromUtf8(text));
  a->setObjectName(name);
  QObject::connect(a, &QAction::triggered, owner, std::forward<Handler>(handler));
  return a;
}

}  // namespace

void MainWindow::BuildMenus() {
  BuildFileMenu();
  BuildEditMenu();
  AddBarCommand(this, "&Graphs", "mnuGraphs", [this] { OpenOutputMenu(OutputMenu::Graphs); });
  AddBarCommand(this, "&Reports", "mnuReports", [this] { OpenOutputMenu(OutputMenu::Reports); });
  AddBarCommand(this, "&Test/Cam Setup", "mnuTestSetup", [this] { OpenTestSetup(); });
  AddBarCommand(this, "Find TDC", "mnuFindTDC", [this] {
    HideEditBox();
    FindTdc();
  });
  BuildSettingsMenu();
  BuildHelpMenu();
  QAction* record = AddBarCommand(this, "Record(F5)", "mnuRecord", [this] {
    HideEditBox();
    RunRecording(this, ctx_, recordingRun_, [this] { Refresh(); });
    Refresh();
  });
  record->setShortcut(Qt::Key_F5);
  record->setShortcutContext(Qt::WindowShortcut);

  // Keys without a menu entry: the previous and next lobe.
  auto* lower = new QAction("Move to Lower Port", this);
  lower->setObjectName("mnuLowerPort");
  lower->setShortcut(Qt::Key_F8);
  connect(lower, &QAction::triggered, this, [this] { MoveLobe(-2); });
  auto* higher = new QAction("Move to Higher Port", this);
  higher->setObjectName("mnuHigherPort");
  higher->setShortcut(Qt::Key_F9);
  connect(higher, &QAction::triggered, this, [this] { MoveLobe(2); });
  addAction(lower);
  addAction(higher);

  // Every command first hides the cell edit box; a drop-down does so as it
  // opens.
  for (QMenu* m : menuBar()->findChildren<QMenu*>()) connect(m, &QMenu::aboutToShow, this, [this] { HideEditBox(); });
}

void MainWindow::BuildFileMenu() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  AddLibraryMenuEntries(file);
  AddEntry(this, file, "Create Cam Dr or Comp Cam (tm) File", "mnuCamDrFile", "", [this] {
    HideEditBox();
    if (!MayCreateCamFile(ctx_)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    OpenCalcMenu(CalcMenuNumber::CamDr);
  });
  AddEntry(this, file, "Edit (copy/swap lobes)", "mnuFileEditLobes", "", [this] {
    if (copyOrSwapLobes_) copyOrSwapLobes_();
  });
  file->addSeparator();
  AddEntry(this, file, "Print Main Screen", "mnuPrintMain", "", [this] {
    HideEditBox();
    PrintWindowImage(this);
  });
  AddEntry(this, file, "Print Blank Worksheet", "mnuBlankWorksheet", "", [this] {
    HideEditBox();
    ctx_.dialogs.Message(BlankWorksheetMessage());
  });
  AddEntry(this, file, "Print Cam Card", "mnuCamCard", "", [this] {
    HideEditBox();
    OpenCamCardWindow();
  });
  AddEntry(this, file, "Windows Printer Setup", "mnuPrinterSetup", "", [this] {
    HideEditBox();
    RunPrinterSetup(this, ctx_.run.config.pageOrientation);
  });
  file->addSeparator();
  AddEntry(this, file, "E&xit Program", "mnuExit", "Ctrl+X", [this] { close(); });
}

void MainWindow::BuildSettingsMenu() {
  QMenu* settings = menuBar()->addMenu("&Settings");
  settings->setObjectName("mnuSettings");
  AddEntry(this, settings, "Tester Calibration", "mnuTesterCalibration", "", [this] {
    HideEditBox();
    RunTesterSpecs(this, ctx_);
    Refresh();
  });
  AddEntry(this, settings, "Preferences", "mnuPreferences", "", [this] {
    HideEditBox();
    if (RunPreferences(this, ctx_)) Refresh();
  });
  // Also reached from the setup's "See Plus Version Details"; here so the
  // follower can be changed without passing through the setup.
  AddEntry(this, settings, "Lifter/Follower Details", "mnuFollowerDetails", "", [this] {
    HideEditBox();
    RunLifterDetails(this, ctx_, [this](int pair, double, double) { return AskAngleAndDistance(this, ctx_, pair); });
    Refresh();
  });
}

void MainWindow::BuildHelpMenu() {
  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("mnuHelp");
  AddEntry(this, help, "Help on Main Screen", "mnuHelpMain", "F1", [this] {
    HideEditBox();
    ShowHelp(ctx_.folder, kMainScreenHelpTopic);
  });
  AddEntry(this, help, "Introduction to Basic Windows Commands", "mnuPractice", "", [this] {
    HideEditBox();
    OpenPracticeWindow();
  });
  AddHelpDocumentEntries(help);
  // "Troubleshoot Electronics": the com-port test and the boot message.
  AddElectronicsMenu(menuBar(), {ctx_.folder, ctx_.test.specs, ctx_.dialogs, ctx_.clock, {}});
}

// Graphs and Reports: the outputs start from what the screen shows.
void MainWindow::OpenOutputMenu(OutputMenu which) {
  HideEditBox();
  ctx_.test.comments = CrLf(comments_->toPlainText());
  PrepareOutputMenu(ctx_, which, [this] {
    if (fileHooks_.writeCurrentTest) fileHooks_.writeCurrentTest(ctx_, ctx_.folder.Path(kCurrentTestFileName));
  });
  OpenCalcMenu(which == OutputMenu::Graphs ? CalcMenuNumber::Graph : CalcMenuNumber::Report);
}

void MainWindow::BuildEditMenu() {
  // Copy or swap lobes goes through the EDIT menu as one undoable step.
  copyOrSwapLobes_ = [this] {
    HideEditBox();
    if (!MayCopyOrSwapLobes(ctx_)) return;
    RunRecordedEdit(ctx_, screen_, "Copy or Swap Lobes", [this](CamTest&) { CopyOrSwapLobesMenu(this, ctx_); });
    Refresh();
  };
  AddEditMenu(menuBar(), ctx_, screen_,
              {[this] { HideEditBox(); }, [this] { Refresh(); }, [this] { return copyOrSwapLobes_; }});
}

// The test library's entries of the File menu.
void MainWindow::AddLibraryMenuEntries(QMenu* file) {
  auto entry = [this, file](const char* text, const char* name, const char* keys, auto run) {
    return AddEntry(this, file, text, name, keys, [this, run] {
      HideEditBox();
      ctx_.test.comments = CrLf(comments_->toPlainText());
      if (run()) RefreshAfterLibrary();
      // A cam file of another program was opened: its menu makes it a test.
      if (ctx_.run.pendingCamFile) OpenCalcMenu(CalcMenuNumber::CamFile);
    });
  };
  entry("&New (start new test)", "mnuNew", "Ctrl+N", [this] { return ui::RunNewTest(this, ctx_); });
  entry("&Open (from all saved tests)", "mnuOpen", "Ctrl+O", [this] { return ui::RunOpen(this, ctx_); });
  entry("&Find Tests...", "mnuFindTests", "", [this] { return ui::RunFindTests(this, ctx_); });
  entry("Open from History Log", "mnuHistory", "", [this] {
    ui::RunHistory(this, ctx_, [this] { RefreshAfterLibrary(); });
    return false;
  });
  QAction* save = entry("&Save", "mnuSave", "Ctrl+S", [this] { return ui::RunSave(this, ctx_); });
  QAction* saveAs = entry("Save &As", "mnuSaveAs", "Ctrl+A", [this] { return ui::RunSaveAs(this, ctx_); });
  QAction* openVolume = entry("", "mnuOpenVolume", "", [this] { return ui::RunOpenFromVolume(this, ctx_); });
  QAction* saveVolume = entry("", "mnuSaveVolume", "", [this] {
    ui::RunSaveToVolume(this, ctx_);
    return false;
  });
  file->addSeparator();
  // Opening the menu names the removable drive and enables what a loaded
  // test allows.
  connect(file, &QMenu::aboutToShow, this, [=, this] {
    auto volumes = RemovableVolumes();
    const std::string volume = volumes.empty() ? std::string() : volumes.front();
    openVolume->setText(QString::fromStdString(OpenFromVolumeCaption(volume)));
    saveVolume->setText(QString::fromStdString(SaveToVolumeCaption(volume)));
    for (QAction* a : {save, saveAs, saveVolume}) a->setEnabled(ctx_.run.testLoaded);
  });
}

}  // namespace lobrix::ui

namespace lobrix::ui {

void MainWindow::OpenCamCardWindow() { OpenCamCard(this, ctx_); }
void MainWindow::OpenPracticeWindow() { ShowPracticeWindow(this); }
void MainWindow::AddHelpDocumentEntries(QMenu* help) {
  AddEntry(this, help, "About Lobrix", "mnuAbout", "", [this] { ShowAbout(this); });
  AddEntry(this, help, "Display User's Manual", "mnuManual", "", [this] { OpenUserManual(this, ctx_); });
  AddEntry(this, help, "Display Readme.doc File", "mnuReadme", "", [this] {
    ShowReadme(this, ctx_, [this](const std::string& text, const std::string& name) {
      std::string test, folder;
      SplitTestPath(ctx_.test.testPath, test, folder);
      ShowTextViewer(this, {ctx_.prefs.titleLine1, test}, name, name, text);
    });
  });
  AddEntry(this, help, "Display Version 3.2's New Features", "mnuNewFeatures", "",
           [this] { OpenNewFeatures(this, ctx_); });
  AddEntry(this, help, "Other Tervane Products", "mnuOtherProducts", "", [this] { ShowAbout(this); });
  AddEntry(this, help, "Tervane on the Web", "mnuWeb", "", [this] { OpenWebSite(this, ctx_); });
}

}  // namespace lobrix::ui
