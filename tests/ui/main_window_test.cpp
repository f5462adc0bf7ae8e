// Widget tests of the main window on the offscreen platform: the start-up
// questions, the grid's commit rules, the tabs, the title and the exit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/wiring/standard_hooks.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "files/library.h"
#include "files/test_file.h"
#include "setup/cam_layouts.h"
#include "shell/library_flow.h"
#include "shell/startup.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "ui/main_screen_widgets.h"
#include "ui/library/library_windows.h"
#include "ui/main_window.h"
#include "ui/startup_windows.h"

// Qt and fontconfig keep some process-wide allocations until exit; they are
// not leaks of ours. (The ctest environment carries only its first entry.)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace lobrix {
namespace {

// A program folder populated from the installation data, as on a first start.
struct Desktop {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<ui::MainWindow> window;

  Desktop() { EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), ""); }
  void Start() {
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    ctx->run.speedCount = 1;
    window = std::make_unique<ui::MainWindow>(*ctx, StandardTestFileHooks(), StandardMainScreenHooks());
    window->SetStartupWindowsEnabled(false);
    window->resize(1200, 800);
    window->show();
    window->HandleActivation();
  }
  std::string File(const char* name) { return root + "/" + name; }
  // Starts without the reload and opens a delivered example.
  void StartWith(const char* example) {
    dialogs.ExpectQuestion("Do you want to load the test", Answer::No);
    Start();
    std::string path = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/" + example;
    ASSERT_TRUE(ReadTest(*ctx, ReadMode::Named, path).Ok());
    ctx->run.testLoaded = true;
    window->Refresh();
  }
};

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void Key(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

void Type(QLineEdit* box, const QString& text) {
  box->selectAll();
  box->insert(text);
}

TEST(MainWindowStartup, FirstStartOffersTheDeliveredExampleAndShowsIt) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test which you were running", Answer::Yes);
  d.Start();
  EXPECT_TRUE(d.dialogs.AllAnswered());
  EXPECT_EQ(d.dialogs.Transcript()[0].title, "Load Last Test ?");
  EXPECT_TRUE(d.ctx->run.testLoaded);
  EXPECT_FALSE(FileExists(d.File("~~ok~~.qvx")));
  EXPECT_EQ(d.window->windowTitle(), "  Tervane Lobrix v3.2   [ SBC-HAND ]");
  EXPECT_FALSE(d.window->StartMessage()->isVisible());
  EXPECT_GT(d.window->Grid()->rowCount(), 5);
  EXPECT_EQ(d.window->Grid()->horizontalHeaderItem(2)->text(), "Tappet Lift");
}

TEST(MainWindowStartup, NoAtTheReloadShowsTheStartMessage) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::No);
  d.Start();
  EXPECT_FALSE(d.ctx->run.testLoaded);
  EXPECT_TRUE(d.window->StartMessage()->isVisible());
  EXPECT_TRUE(d.window->StartMessage()->text().startsWith("Click on 'File' in the upper left corner"));
}

TEST(MainWindowStartup, RunKilledAfterStartIsOfferedRecovery) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  // Killed here: no exit, so no marker. The next start:
  Desktop& again = d;
  again.window.reset();
  again.dialogs.Clear();
  ASSERT_EQ(PrepareProgramFolder(d.root, LOBRIX_INSTALL_DATA), "");
  EXPECT_FALSE(FileExists(d.File("~~ok~~.qvx")));
  again.dialogs.ExpectQuestion("Do you want to load the available test data", Answer::Yes);
  again.Start();
  EXPECT_TRUE(again.dialogs.AllAnswered());
  EXPECT_EQ(again.dialogs.Transcript()[0].title, "Load Available Data for Last Test ?");
  EXPECT_TRUE(again.ctx->run.testLoaded);
  EXPECT_TRUE(again.ctx->test.changed);
}

TEST(MainWindowStartup, ReturningFromOwnMessageBoxIsNoNewStartup) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  int count = d.ctx->run.activeCount;
  d.window->HandleActivation();
  EXPECT_EQ(d.ctx->run.activeCount, count + 1);
  EXPECT_TRUE(d.dialogs.AllAnswered());  // nothing asked again
}

TEST(MainWindowStartup, CommaDecimalsOpenTheCriticalWindow) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::No);
  d.ctx = std::make_unique<AppContext>(ProgramFolder(d.root), d.dialogs, d.clock);
  d.ctx->run.speedCount = 1;
  ui::MainWindow w(*d.ctx, StandardTestFileHooks(), StandardMainScreenHooks());
  w.SetNumberFormatter([](double, const std::string&) { return std::string("2,333"); });
  bool stopped = false;
  w.SetStopProgram([&] { stopped = true; });
  QStringList seen;
  std::function<void()> closeModal = [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) {
      QTimer::singleShot(20, closeModal);
      return;
    }
    seen << m->windowTitle();
    if (m->objectName() == "frmCritical") {
      m->findChild<QPushButton*>("cmdStop")->click();
    } else {
      m->close();
      QTimer::singleShot(20, closeModal);
    }
  };
  QTimer::singleShot(20, closeModal);
  w.show();
  w.HandleActivation();
  EXPECT_EQ(seen, (QStringList{"Important Notice", "Critical Problem Encountered"}));
  EXPECT_TRUE(stopped);
}

// ---- Grid ----------------------------------------------------------------

TEST(MainWindowGrid, EnterCommitsMovesDownAndUpdatesSummary) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  ui::MainWindow& w = *d.window;
  int row = 20;
  w.ClickCell(row, kLiftColumn);
  QLineEdit* box = w.EditBox();
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), w.Grid()->item(row - 1, kLiftColumn)->text());
  Type(box, "0.5");
  Key(box, Qt::Key_Return);
  EXPECT_EQ(w.Grid()->item(row - 1, kLiftColumn)->text(), ".500");
  EXPECT_EQ(d.ctx->test.Current().Point(row).lift, ".500");
  EXPECT_TRUE(d.ctx->test.changed);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(w.Screen().editCell.row, row + 1);
  // The refresh wrote the current-test file.
  auto cur = ReadFileBytes(d.File("LXCURDAT.QVX"));
  ASSERT_TRUE(cur);
  EXPECT_NE(cur->find(".500"), std::string::npos);

  // Up goes back; a committed edit is not committed again by the focus loss.
  Key(box, Qt::Key_Up);
  EXPECT_EQ(w.Screen().editCell.row, row);
  Type(box, ".25");
  w.CommitEdit(MoveKey::Stay);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(d.ctx->test.Current().Point(row).lift, ".250");
  Type(box, "2");
  w.CommitEdit(MoveKey::Stay);
  EXPECT_EQ(d.ctx->test.Current().Point(row).lift, ".250");
}

// A new row of a "User Entered" lobe typed as a user does: the degree, Enter
// (the refresh analyses the lobe), then the lift. Both stay, in the test
// and in the current-test file.
TEST(MainWindowGrid, UserEnteredRowKeepsItsDegreeWhenTheLiftFollows) {
  Desktop d;
  d.StartWith("SBC-HAND");
  ui::MainWindow& w = *d.window;
  d.ctx->test.SetSpec(kDegreeStep, "9");
  w.Refresh();
  LobeData& lobe = d.ctx->test.Current();
  const int row = lobe.pointCount + 1;
  w.ClickCell(row, kDegreeColumn);
  ASSERT_TRUE(w.EditBox()->isVisible());
  EXPECT_EQ(w.EditBox()->text(), "");
  Type(w.EditBox(), "300 ATDC");
  Key(w.EditBox(), Qt::Key_Return);
  const std::string degree = lobe.Point(row).degree;
  EXPECT_FALSE(degree.empty());
  EXPECT_EQ(w.Screen().editCell.column, kLiftColumn);
  EXPECT_EQ(w.EditBox()->text(), "");
  Type(w.EditBox(), ".0009");
  Key(w.EditBox(), Qt::Key_Return);
  ASSERT_EQ(lobe.pointCount, row);
  EXPECT_EQ(lobe.Point(row).degree, degree);
  EXPECT_EQ(lobe.Point(row).lift, ".0009");

  CamTest saved;
  ASSERT_TRUE(
      ReadTest(saved, ReadMode::Named, d.File("LXCURDAT.QVX"), ProgramFolder(d.root), d.ctx->prefs, d.dialogs, {})
          .Ok());
  EXPECT_EQ(saved.Lobe(0).pointCount, row);
  EXPECT_EQ(saved.Lobe(0).Point(row), lobe.Point(row));
}

TEST(MainWindowGrid, OutOfRangeShowsWarningAndKeepsEditing) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  ui::MainWindow& w = *d.window;
  w.ClickCell(3, kLiftColumn);
  QString old = w.EditBox()->text();
  Type(w.EditBox(), "3.5");
  Key(w.EditBox(), Qt::Key_Return);
  EXPECT_EQ(d.dialogs.Messages().back(), "Tappet Lift = 3.5.  Value must be between  0 and  3 .");
  EXPECT_TRUE(w.EditBox()->isVisible());
  EXPECT_EQ(w.EditBox()->text(), old);
  EXPECT_EQ(w.Screen().editCell.row, 3);
}

TEST(MainWindowGrid, CtrlXInTheEditBoxIsExitNotCut) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  d.window->ClickCell(2, kLiftColumn);
  QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier, "x");
  over.setAccepted(false);
  QApplication::sendEvent(d.window->EditBox(), &over);
  EXPECT_FALSE(over.isAccepted());  // left to the window's Exit shortcut
  EXPECT_FALSE(d.window->EditBox()->text().isEmpty());
}

TEST(MainWindowTabs, ClickingTheExhaustTabShowsItsLobe) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  ui::MainWindow& w = *d.window;
  ASSERT_EQ(w.Tabs()->Tabs().size(), 2u);
  EXPECT_TRUE(w.Tabs()->Tabs()[0].current);
  EXPECT_EQ(w.Tabs()->Tabs()[1].caption.rfind("Exhaust #", 0), 0u);
  w.ClickTab(1);
  EXPECT_EQ(d.ctx->test.currentLobe, 1);
  EXPECT_TRUE(w.Tabs()->Tabs()[1].current);
  EXPECT_EQ(w.Grid()->item(0, kLiftColumn)->text().toStdString(), d.ctx->test.Lobe(1).Point(1).lift);
  // F9 on the last lobe stays there.
  w.MoveLobe(2);
  EXPECT_EQ(d.ctx->test.currentLobe, 1);
  w.MoveLobe(-2);
  EXPECT_EQ(d.ctx->test.currentLobe, 0);
}

// Typed, Enter, Ctrl+Z: the box of the next cell leaves Ctrl+Z to the Edit
// menu's Undo, which takes the typed lift back. Typing in the box keeps its
// own undo.
TEST(MainWindowGrid, CtrlZAfterEnterUndoesTheTypedLift) {
  Desktop d;
  d.StartWith("SBC-HAND");
  ui::MainWindow& w = *d.window;
  const std::string was = d.ctx->test.Current().Point(20).lift;
  w.ClickCell(20, kLiftColumn);
  Type(w.EditBox(), "0.5");
  Key(w.EditBox(), Qt::Key_Return);
  ASSERT_TRUE(w.EditBox()->isVisible());
  QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier, "z");
  over.setAccepted(false);
  QApplication::sendEvent(w.EditBox(), &over);
  EXPECT_FALSE(over.isAccepted());
  auto* undo = w.findChild<QAction*>("mnuUndo");
  ASSERT_TRUE(undo);
  undo->trigger();
  EXPECT_EQ(d.ctx->test.Current().Point(20).lift, was);

  w.ClickCell(5, kLiftColumn);
  Type(w.EditBox(), "0.1");
  QKeyEvent typed(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier, "z");
  typed.setAccepted(false);
  QApplication::sendEvent(w.EditBox(), &typed);
  EXPECT_TRUE(typed.isAccepted());  // the box's own undo of the typing
}

// The box scrolled away (Page Down) leaves the keys with the grid: typing
// opens a cell again.
TEST(MainWindowGrid, TypingAfterTheBoxScrolledAwayEditsAgain) {
  Desktop d;
  d.StartWith("SBC-HAND");
  ui::MainWindow& w = *d.window;
  w.ClickCell(3, kLiftColumn);
  ASSERT_EQ(w.focusWidget(), w.EditBox());
  w.Grid()->verticalScrollBar()->setValue(w.Grid()->verticalScrollBar()->value() + 10);
  w.CheckScroll();
  EXPECT_FALSE(w.EditBox()->isVisible());
  EXPECT_EQ(w.focusWidget(), w.Grid());
  Key(w.Grid(), Qt::Key_5, "5");
  EXPECT_TRUE(w.EditBox()->isVisible());
  EXPECT_EQ(w.EditBox()->text(), "5");
}

// A long operator name does not take the comment box's room.
TEST(MainWindowLayout, ALongOperatorNameLeavesTheCommentsTheirWidth) {
  Desktop d;
  d.StartWith("SBC-HAND");
  ui::MainWindow& w = *d.window;
  w.resize(1024, 740);
  Settle();
  const int before = w.CommentBox()->width();
  d.ctx->test.SetSpec(kOperator, std::string(60, 'W'));
  w.Refresh();
  Settle();
  EXPECT_GE(w.CommentBox()->width(), before);
}

// A new cam design renames the tabs at once: the V8 example turned into the
// intake cam of a twin-cam four shows eight intake tabs, none red.
TEST(MainWindowTabs, ANewCamDesignRenamesEveryTabAtOnce) {
  Desktop d;
  d.StartWith("SBC-V8");
  ASSERT_EQ(d.window->Tabs()->Tabs().size(), 16u);
  auto layout = FindLayout(d.ctx->folder, "Twin Cam Inline 4, Intake Cam");
  ASSERT_TRUE(layout);
  ApplyLayout(*layout, d.ctx->test);
  d.window->Refresh();
  const auto tabs = d.window->Tabs()->Tabs();
  ASSERT_EQ(tabs.size(), 8u);
  EXPECT_EQ(tabs[0].caption, "Int #1A");
  EXPECT_EQ(tabs[1].caption, "Int #1B");
  EXPECT_EQ(tabs[7].caption, "Int #4B");
  for (const auto& t : tabs) EXPECT_TRUE(t.intake) << t.caption;
}

// Record(F5) and the virtual follower belong to a test measured with the
// electronics; a hand test has one Watch Cam/Follower button, below its grid.
TEST(MainWindowCommands, RecordAndVirtualFollowerOnlyForAnElectronicsTest) {
  for (const char* example : {"SBC-HAND", "SBC-V8"}) {
    SCOPED_TRACE(example);
    const bool electronics = std::string(example) == "SBC-V8";
    Desktop d;
    d.StartWith(example);
    ui::MainWindow& w = *d.window;
    auto* record = w.findChild<QAction*>("mnuRecord");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->isVisible(), electronics);
    EXPECT_EQ(record->isEnabled(), electronics);
    int watchButtons = 0;
    for (auto* b : w.findChildren<QPushButton*>())
      if (b->text() == "Watch Cam/Follower") ++watchButtons;
    EXPECT_EQ(watchButtons, 1);
    auto* watch = w.findChild<QPushButton*>("cmdWatchCam");
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->isVisible(), !electronics);
    auto* follower = w.findChild<QPushButton*>("cmdVirtualFollower");
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->isVisible(), electronics);
  }
}

// ---- Screen size, summary line, keyboard (found trying it as a new user) ---

TEST(MainWindowLayout, FirstSizeFitsA1024By768Screen) {
  const QRect screen(0, 0, 1024, 768);
  QRect first = ui::MainWindow::FirstGeometry(screen);
  EXPECT_TRUE(screen.contains(first)) << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
  EXPECT_GE(first.top(), screen.top() + 24);  // room for the title bar and its close box
  EXPECT_EQ(ui::MainWindow::FirstGeometry(QRect(0, 0, 1920, 1080)).size(), QSize(1180, 760));

  // The screen stays usable at that size, for a hand and an electronics test.
  for (const char* example : {"SBC-HAND", "SBC-V8"}) {
    SCOPED_TRACE(example);
    Desktop d;
    d.StartWith(example);
    QSize least = d.window->minimumSizeHint();
    EXPECT_LE(least.width(), first.width());
    EXPECT_LE(least.height(), first.height());
  }
}

// Every label of the summary line shows its whole text at the usual window
// widths: a line that does not fit wraps.
TEST(MainWindowLayout, SummaryLineNeverCutsANumber) {
  Desktop d;
  d.StartWith("SBC-V8");
  LobeSummary& sum = d.ctx->test.Current().summary;
  const char* values[] = {".4567",   "108.25",  "220.45",  "-1.2345", "41.3456", "12.345",
                          "-1234.5", "-2345.6", "-1234.5", ".00123",  "",        ".688"};
  for (int i = 0; i < 12; ++i) sum[i] = values[i];
  d.window->Refresh();
  for (int width : {800, 1000, 1180}) {
    SCOPED_TRACE(width);
    d.window->resize(width, 700);
    Settle();
    QWidget* line = d.window->SummaryLineWidget();
    auto labels = line->findChildren<QLabel*>("lblSummary");
    ASSERT_EQ(labels.size(), 11);
    for (QLabel* l : labels) {
      SCOPED_TRACE(l->text().toStdString());
      EXPECT_TRUE(l->isVisible());
      EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
      EXPECT_TRUE(line->rect().contains(l->geometry()))
          << l->x() << "," << l->y() << " in " << line->width() << "x" << line->height();
    }
    EXPECT_TRUE(d.window->SummaryText().contains("Dur: 220.45"));
    EXPECT_TRUE(d.window->SummaryText().contains("MinDia: .688"));
  }
}

TEST(MainWindowLayout, HandTestShowsNoSummaryLine) {
  Desktop d;
  d.StartWith("SBC-HAND");
  EXPECT_EQ(d.window->SummaryText(), "");
}

TEST(MainWindowLayout, LobeGraphLabelsEveryDivisionOfTheHandExample) {
  Desktop d;
  d.StartWith("SBC-HAND");
  d.window->resize(1180, 760);
  Settle();
  const ui::LobeGraphWidget* g = d.window->GraphWidget();
  ASSERT_GE(g->Graph().scale.labels.size(), 9u);
  EXPECT_EQ(g->LabelStride(), 1);
}

TEST(MainWindowLayout, HelpLineShowsOneAmpersand) {
  Desktop d;
  d.StartWith("SBC-HAND");
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(d.window->findChild<QLabel*>("lblValveTrain"), &enter);
  QString help = d.window->findChild<QLabel*>("lblHelp")->text();
  EXPECT_TRUE(help.endsWith("This opens up the Test Setyp & Cam Specs menu.")) << help.toStdString();
}

TEST(MainWindowLayout, WarningWindowIs3525TwipsHigh) {
  Desktop d;
  ui::WarningWindow w(ReadWarningText(ProgramFolder(d.root)));
  w.show();
  Settle();
  EXPECT_EQ(w.height(), 235);
}

TEST(MainWindowKeys, CtrlXIsExitInEveryTextBox) {
  Desktop d;
  d.StartWith("SBC-HAND");
  d.window->ClickCell(2, kLiftColumn);
  d.window->CommentBox()->setPlainText("Ground on the old grinder");
  QWidget* boxes[] = {d.window->EditBox(), d.window->CamNumberBox(), d.window->CommentBox()};
  for (QWidget* box : boxes) {
    SCOPED_TRACE(box->objectName().toStdString());
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier, "x");
    over.setAccepted(false);
    QApplication::sendEvent(box, &over);
    EXPECT_FALSE(over.isAccepted());  // left to the window's Exit shortcut
  }
  EXPECT_EQ(d.window->CommentBox()->toPlainText(), "Ground on the old grinder");
}

TEST(MainWindowKeys, CtrlSAndCtrlAWorkRightAfterATestIsOpened) {
  // Save and Save As were enabled only when the File menu opened: after
  // starting without a test and opening one, their keys did nothing until
  // the menu had been looked at.
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::No);
  d.Start();
  auto* file = d.window->findChild<QMenu*>("mnuFile");
  ASSERT_NE(file, nullptr);
  emit file->aboutToShow();  // looked at with no test: nothing to save
  for (const char* name : {"mnuSave", "mnuSaveAs"}) EXPECT_FALSE(d.window->findChild<QAction*>(name)->isEnabled());
  ASSERT_TRUE(ReadTest(*d.ctx, ReadMode::Named, std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-HAND").Ok());
  d.ctx->run.testLoaded = true;
  d.window->Refresh();
  for (const char* name : {"mnuSave", "mnuSaveAs"}) EXPECT_TRUE(d.window->findChild<QAction*>(name)->isEnabled()) << name;
}

// The grid, the cam number, the comments and the tabs without a mouse.
TEST(MainWindowKeys, KeyboardPath) {
  Desktop d;
  d.StartWith("SBC-HAND");
  ui::MainWindow& w = *d.window;
  QTableWidget* grid = w.Grid();
  w.activateWindow();
  Settle();

  struct Opener {
    const char* label;
    int key;
    QString text;
    QString boxText;
  };
  const std::string third = d.ctx->test.Current().Point(3).lift;
  const Opener openers[] = {{"Enter", Qt::Key_Return, "", QString::fromStdString(third)},
                            {"F2", Qt::Key_F2, "", QString::fromStdString(third)},
                            {"typing", Qt::Key_0, "0", "0"}};
  for (const auto& o : openers) {
    SCOPED_TRACE(o.label);
    grid->setFocus();
    grid->setCurrentCell(2, kLiftColumn);
    Key(grid, o.key, o.text);
    ASSERT_TRUE(w.EditBox()->isVisible());
    EXPECT_EQ(w.Screen().editCell.row, 3);
    EXPECT_EQ(w.EditBox()->text(), o.boxText);
    Key(w.EditBox(), Qt::Key_Escape);
    EXPECT_FALSE(w.EditBox()->isVisible());
  }
  // Typing starts the edit with the typed character; Enter stores it.
  grid->setFocus();
  grid->setCurrentCell(2, kLiftColumn);
  Key(grid, Qt::Key_0, "0");
  w.EditBox()->insert(".25");
  Key(w.EditBox(), Qt::Key_Return);
  EXPECT_EQ(d.ctx->test.Current().Point(3).lift, ".250");
  Key(w.EditBox(), Qt::Key_Escape);

  // Tab: grid, cam number, comments, tabs.
  grid->setFocus();
  Settle();
  QWidget* expected[] = {w.CamNumberBox(), w.CommentBox(), w.Tabs()};
  QWidget* from = grid;
  for (QWidget* next : expected) {
    SCOPED_TRACE(next->objectName().toStdString());
    Key(from, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), next);
    from = next;
  }
  // The tab strip switches lobes with the arrows.
  Key(w.Tabs(), Qt::Key_Right);
  EXPECT_EQ(d.ctx->test.currentLobe, 1);
  Key(w.Tabs(), Qt::Key_Left);
  EXPECT_EQ(d.ctx->test.currentLobe, 0);
}

// Switching to another application and back keeps the grid's cell and the
// edit in progress.
TEST(MainWindowKeys, ReturningFromAnotherApplicationKeepsTheEdit) {
  Desktop d;
  d.StartWith("SBC-HAND");
  ui::MainWindow& w = *d.window;
  w.ClickCell(10, kLiftColumn);
  const std::string before = d.ctx->test.Current().Point(10).lift;
  Type(w.EditBox(), ".3");
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(w.EditBox(), &away);
  w.HandleActivation();
  EXPECT_TRUE(w.EditBox()->isVisible());
  EXPECT_EQ(w.EditBox()->text(), ".3");
  EXPECT_EQ(w.Screen().editCell.row, 10);
  EXPECT_EQ(d.ctx->test.Current().Point(10).lift, before);
  Key(w.EditBox(), Qt::Key_Return);
  EXPECT_EQ(d.ctx->test.Current().Point(10).lift, ".300");
}

TEST(ProgramFolderProblem, NamesTheFolderAndTheSystemsReason) {
  EXPECT_EQ(CurrentTestWriteProblem("/nonexistent/lobrix", "write failed"),
            "The program folder /nonexistent/lobrix cannot be written (No such file or directory).  The test you are "
            "working on is not kept in it; save it with File, Save As in a folder you can write to.");
  TempDir dir;
  EXPECT_EQ(CurrentTestWriteProblem(dir.Root(), "write failed"), "write failed");
}

// ---- Exit -----------------------------------------------------------------

TEST(MainWindowExit, CancelKeepsRunningFromCloseBox) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  d.ctx->test.changed = true;
  d.dialogs.ExpectQuestion("Quit Lobrix ?", Answer::Yes);
  d.dialogs.ExpectQuestion("Do you want to save your changes to SBC-HAND", Answer::Cancel);
  EXPECT_FALSE(d.window->close());
  EXPECT_TRUE(d.window->isVisible());
  EXPECT_FALSE(FileExists(d.File("~~ok~~.qvx")));
}

TEST(MainWindowExit, ExitWritesTheFilesAndTheNextStartAsksToReload) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  d.window->ClickCell(4, kLiftColumn);
  Type(d.window->EditBox(), ".123");
  d.dialogs.ExpectQuestion("Quit Lobrix ?", Answer::Yes);
  d.dialogs.ExpectQuestion("Do you want to save your changes", Answer::No);
  EXPECT_TRUE(d.window->RequestExit());  // commits the field being edited first
  EXPECT_EQ(*ReadFileBytes(d.File("~~ok~~.qvx")), "Shutdown OK\r\n");
  EXPECT_NE(ReadFileBytes(d.File("LXCURDAT.QVX"))->find(".123"), std::string::npos);
  Configuration c;
  ReadConfiguration(ProgramFolder(d.root), c);
  EXPECT_TRUE(c.testLoaded);

  d.window.reset();
  d.dialogs.Clear();
  d.dialogs.ExpectQuestion("Do you want to load the test which you were running", Answer::Yes);
  d.Start();
  EXPECT_EQ(d.ctx->test.Current().Point(4).lift, ".123");
}

// Answers the library windows as they come up modally: `steps` in order,
// each getting the window that is then in front (a tip is closed).
void DriveModalWindows(std::vector<std::function<void(QWidget*)>> steps) {
  auto queue = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(steps));
  auto next = std::make_shared<std::function<void()>>();
  auto previous = std::make_shared<QPointer<QWidget>>();
  *next = [queue, next, previous] {
    if (queue->empty()) return;
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m == previous->data()) {
      QTimer::singleShot(10, *next);
      return;
    }
    if (m->objectName() == "frmTip") {  // a one-time tip over the window: passed by
      m->close();
      QTimer::singleShot(10, *next);
      return;
    }
    *previous = m;
    auto step = queue->front();
    queue->erase(queue->begin());
    step(m);
    QTimer::singleShot(10, *next);
  };
  QTimer::singleShot(10, *next);
}

// Saves in the Save a Test File window under `name` in a new folder.
std::function<void(QWidget*)> SaveUnder(ScriptedDialogs& dialogs, const char* name) {
  return [&dialogs, name](QWidget* m) {
    auto* save = qobject_cast<ui::SaveTestWindow*>(m);
    ASSERT_NE(save, nullptr) << m->objectName().toStdString();
    dialogs.ExpectInput("Enter a New Customer Name", std::string("Shop A"));
    save->ChooseFolder(0);
    save->NameBox()->setText(name);
    save->Ok();
  };
}

// Save As reached from the question before another test is opened, or
// before a new test, renames the main window at once, whatever comes next.
TEST(MainWindowTitle, FollowsASaveAsChosenFromTheSaveChangesQuestion) {
  {
    SCOPED_TRACE("Open, Yes to saving the changes first");
    Desktop d;
    d.StartWith("SBC-HAND");
    d.ctx->test.MarkChanged();
    d.dialogs.ExpectQuestion("Save your changes to SBC-HAND ?", Answer::Yes);
    DriveModalWindows({[](QWidget* m) {
                         auto* open = qobject_cast<ui::OpenTestWindow*>(m);
                         ASSERT_NE(open, nullptr) << m->objectName().toStdString();
                         open->Files()->setCurrentRow(0);
                         open->OpenChosen();
                       },
                       SaveUnder(d.dialogs, "MINE")});
    d.window->findChild<QAction*>("mnuOpen")->trigger();
    Settle();
    EXPECT_EQ(d.ctx->test.testName, "MINE");
    EXPECT_EQ(d.window->windowTitle().toStdString(), MainTitle(d.ctx->run, "MINE"));
  }
  {
    SCOPED_TRACE("New on a test never saved, the New Test window then closed");
    Desktop d;
    d.StartWith("SBC-HAND");
    d.ctx->test.testPath.clear();
    d.ctx->test.MarkChanged();
    DriveModalWindows({SaveUnder(d.dialogs, "KEPT"), [](QWidget* m) {
                         EXPECT_NE(qobject_cast<ui::NewTestWindow*>(m), nullptr) << m->objectName().toStdString();
                         m->close();
                       }});
    d.window->findChild<QAction*>("mnuNew")->trigger();
    Settle();
    EXPECT_EQ(d.ctx->test.testName, "KEPT");
    EXPECT_EQ(d.window->windowTitle().toStdString(), MainTitle(d.ctx->run, "KEPT"));
  }
}

TEST(MainWindowExit, ChangedExampleCannotBeSavedAndKeepsRunning) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  d.Start();
  d.ctx->test.changed = true;
  d.dialogs.ExpectQuestion("Quit Lobrix ?", Answer::Yes);
  d.dialogs.ExpectQuestion("save your changes", Answer::Yes);
  EXPECT_FALSE(d.window->RequestExit());
  EXPECT_EQ(d.dialogs.MessageTitles().back(), "Can't Save Changes to Customer Examples");
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

// The receivers of a QAction's triggered signal, as Qt lists them.
bool HasTriggeredHandler(QAction* a) {
  static QString dump;
  dump.clear();
  QtMessageHandler old =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { dump += text + "\n"; });
  a->dumpObjectInfo();
  qInstallMessageHandler(old);
  const qsizetype at = dump.indexOf("signal: triggered(bool)");
  if (at < 0) return false;
  // The line after the signal names a receiver, not the next signal.
  const qsizetype next = dump.indexOf('\n', at);
  return next >= 0 && !dump.mid(next + 1).trimmed().startsWith("signal:") &&
         !dump.mid(next + 1).trimmed().startsWith("SIGNALS IN");
}

void CollectEntries(QMenu* menu, std::vector<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu())
      CollectEntries(a->menu(), out);
    else
      out.push_back(a);
  }
}

TEST(MainWindowMenus, BarFollowsTheProgramsOrderAndEveryEntryHasAHandler) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::No);
  d.Start();
  QStringList bar;
  std::vector<QAction*> entries;
  for (QAction* a : d.window->menuBar()->actions()) {
    bar << a->text();
    if (a->menu())
      CollectEntries(a->menu(), entries);
    else
      entries.push_back(a);
  }
  EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "&Graphs", "&Reports", "&Test/Cam Setup", "Find TDC", "&Settings",
                              "&Help", "Record(F5)"}));
  EXPECT_GT(entries.size(), 30u);
  for (QAction* a : entries) {
    SCOPED_TRACE(a->text().toStdString());
    EXPECT_TRUE(HasTriggeredHandler(a));
  }
  // The commands with keys.
  std::map<QString, QString> keys;
  for (QAction* a : entries)
    if (!a->shortcut().isEmpty()) keys[a->objectName()] = a->shortcut().toString();
  EXPECT_EQ(keys["mnuNew"], "Ctrl+N");
  EXPECT_EQ(keys["mnuOpen"], "Ctrl+O");
  EXPECT_EQ(keys["mnuSave"], "Ctrl+S");
  EXPECT_EQ(keys["mnuSaveAs"], "Ctrl+A");
  EXPECT_EQ(keys["mnuExit"], "Ctrl+X");
  EXPECT_EQ(keys["mnuHelpMain"], "F1");
  EXPECT_EQ(keys["mnuRecord"], "F5");
}

// The File menu's two removable-drive commands name the same drive, or
// both say plainly that none is mounted; with none, each tells so.
TEST(MainWindowMenus, RemovableDriveCommandsAgree) {
  Desktop d;
  d.StartWith("SBC-HAND");
  QMenu* file = d.window->menuBar()->actions().front()->menu();
  ASSERT_NE(file, nullptr);
  auto* open = d.window->findChild<QAction*>("mnuOpenVolume");
  auto* save = d.window->findChild<QAction*>("mnuSaveVolume");
  ASSERT_TRUE(open && save);
  emit file->aboutToShow();
  const std::vector<std::string> volumes = RemovableVolumes();
  const std::string volume = volumes.empty() ? std::string() : volumes.front();
  EXPECT_EQ(open->text().toStdString(), OpenFromVolumeCaption(volume));
  EXPECT_EQ(save->text().toStdString(), SaveToVolumeCaption(volume));
  const QString note = open->text().mid(open->text().indexOf("   ("));
  EXPECT_TRUE(save->text().endsWith(note)) << save->text().toStdString();
  if (!volumes.empty()) return;
  EXPECT_EQ(note, "   (no removable drive mounted)");
  open->trigger();
  save->trigger();
  EXPECT_EQ(d.dialogs.Messages(), (std::vector<std::string>{kNoVolumeMessage, kNoVolumeMessage}));
}

TEST(MainWindowMenus, CamFileWithoutATestSaysWhyAndOpensNothing) {
  Desktop d;
  d.dialogs.ExpectQuestion("Do you want to load the test", Answer::No);
  d.Start();
  auto* camFile = d.window->findChild<QAction*>("mnuCamDrFile");
  ASSERT_NE(camFile, nullptr);
  camFile->trigger();
  EXPECT_EQ(d.dialogs.Messages(),
            (std::vector<std::string>{"The Cam Dr File you create will be wrong if there is no current Cam "
                                      "Measurement data for both lobes on the Main Screen."}));
}

}  // namespace
}  // namespace lobrix
