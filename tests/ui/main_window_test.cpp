// Widget tests of the main window on the offscreen platform: the start-up
// questions, the grid's commit rules, the tabs, the title and the exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include "app/wiring/standard_hooks.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "support/temp_dir.h"
#include "ui/main_screen_widgets.h"
#include "ui/main_window.h"

// Qt and fontconfig keep some process-wide allocations until exit; they are
// not leaks of ours. (The ctest environment carries only its first entry.)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace lobrix {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) app_ = new QApplication(argc, argv);
  }

 private:
  QApplication* app_ = nullptr;
};
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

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
};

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
  // The summary line of a hand test is computed for the current lobe.
  EXPECT_TRUE(d.window->SummaryText().startsWith("Lift: ")) << d.window->SummaryText().toStdString();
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
  QString before = w.SummaryText();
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
  EXPECT_NE(w.SummaryText(), before);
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
