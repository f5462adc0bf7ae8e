// Widget tests of the Edit menu and the Edit Test Data window on the
// offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "app/wiring/standard_hooks.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "ui/editing/edit_test_data_window.h"
#include "ui/main_window.h"

namespace lobrix {
namespace {

// The main window with the delivered hand example loaded.
struct HandExample {
  // The members are destroyed in reverse order, so window goes before ctx, and ctx goes before the
  // dialogs, clock and folder it was built on; reordering these fields would leave references to
  // destroyed objects.
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<ui::MainWindow> window;

  HandExample() {
    // An empty string is the only result accepted here; any other text fails the test with that
    // text shown.
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    // The question is scripted before the context and window exist because building and activating
    // them is where it can be asked; the Yes answer is what gives every test below its loaded
    // example.
    dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    ctx->run.speedCount = 1;
    window = std::make_unique<ui::MainWindow>(*ctx, StandardTestFileHooks(), StandardMainScreenHooks());
    window->SetStartupWindowsEnabled(false);
    window->resize(1024, 740);
    window->show();
    // Activation is run directly instead of waiting for window events, so the example is loaded
    // before the constructor returns.
    window->HandleActivation();
    // Clearing drops the startup script, so each test's ExpectInput and ExpectQuestion calls and
    // AllAnswered checks see only their own dialogs.
    dialogs.Clear();
  }
  QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
  QMenu* EditMenu() { return window->menuBar()->findChild<QMenu*>("mnuEdit"); }
  // The row is 1-based like Point numbers and the column is 0-based: Cell(10, 2) reads grid item
  // (9, 2), the row that the tests pair with Point(10) of lobe 0.
  QString Cell(int row, int column) { return window->Grid()->item(row - 1, column)->text(); }
};

TEST(EditMenu, HoldsTheEntriesInOrder) {
  HandExample h;
  QStringList captions;
  // Separators are skipped so that only the captions are compared, in menu order.
  for (QAction* a : h.EditMenu()->actions())
    if (!a->isSeparator()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"&Undo", "&Redo", "Copy or Swap Lobes", "Add/Delete Rows of Data",
                                   "Adv/Ret/Delete Deg Wheel Readings", "Copy/Delete/Paste Tappet Lifts",
                                   "Convert Lift Inches to Millimeters", "Convert Lift Millimeters to Inches",
                                   "Multiply Lift by a Factor", "Add to/Subtract from Lift", "Round Off Lift",
                                   "Make Centerlines Equal (0 advance)", "Make Mirror Image"}));
  EXPECT_EQ(h.Action("mnuUndo")->shortcut(), QKeySequence("Ctrl+Z"));
  EXPECT_EQ(h.Action("mnuRedo")->shortcut(), QKeySequence("Ctrl+Y"));
}

TEST(EditMenu, MultiplyShowsInTheGridAndUndoNamesIt) {
  HandExample h;
  const QString before = h.Cell(10, 2);
  const std::string lift = h.ctx->test.Lobe(0).Point(10).lift;
  // Answers are queued in the order the command asks: the factor first, then the lobe.
  h.dialogs.ExpectInput("What factor", "2");
  h.dialogs.ExpectInput("Which lobe", "I");
  h.Action("mnuMultiply")->trigger();
  EXPECT_TRUE(h.dialogs.AllAnswered());
  // The model keeps lifts as text, so the expected value is rebuilt the same way: parse the
  // leading number of the old text, double it and format it with the same pattern.
  EXPECT_EQ(h.ctx->test.Lobe(0).Point(10).lift, FormatPattern(2 * ParseLeadingNumber(lift), "####.000##"));
  EXPECT_NE(h.Cell(10, 2), before);

  // Emitting aboutToShow runs the menu's refresh of captions and enabled states without opening
  // the menu.
  emit h.EditMenu()->aboutToShow();
  EXPECT_EQ(h.Action("mnuUndo")->text(), "&Undo Multiply Lift");
  EXPECT_TRUE(h.Action("mnuCopySwap")->isEnabled());  // the EDIT menu
  h.Action("mnuUndo")->trigger();
  // Undo restores both the grid text and the model's text.
  EXPECT_EQ(h.Cell(10, 2), before);
  EXPECT_EQ(h.ctx->test.Lobe(0).Point(10).lift, lift);

  bool opened = false;
  // The handler is replaced, and the menu is refreshed again before the trigger, so the enabled
  // state is current when the action fires.
  h.window->SetCopyOrSwapLobes([&] { opened = true; });
  emit h.EditMenu()->aboutToShow();
  h.Action("mnuCopySwap")->trigger();
  EXPECT_TRUE(opened);
}

TEST(EditTestData, HeaderClickOpensTheLiftModeAndCancelLeavesTheLobe) {
  HandExample h;
  QStringList captions;
  QString help;
  // The timer is queued before the click because the click opens a modal window whose event loop
  // blocks; the timer fires inside that loop. An ASSERT in the lambda returns only from the
  // lambda.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<ui::EditTestDataWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    // The enabled state is folded into each caption, so one list comparison checks both text and
    // state.
    for (QPushButton* b : w->Buttons()) captions << b->text() + (b->isEnabled() ? "" : " (off)");
    help = w->HelpLabel()->text();
    // Rejecting closes the window as Cancel, which must leave the test's changed flag false.
    w->reject();
  });
  h.window->ClickCell(0, 2);
  EXPECT_EQ(captions, (QStringList{"Erase Column", "Copy to Clipboard", "Paste from Clipboard (off)",
                                   "Paste from Another Program"}));
  EXPECT_TRUE(help.startsWith("'Copy to Clipboard' lets you copy"));
  EXPECT_FALSE(h.ctx->test.changed);
}

TEST(EditTestData, PastedColumnReplacesTheLiftsAndClosesTheWindow) {
  HandExample h;
  ui::EditTestDataWindow w(*h.ctx, h.ctx->run.mainScreen, EditTarget::LiftColumn, 0, h.window.get());
  w.show();
  EXPECT_FALSE(w.PasteBox()->isVisible());
  // Index 3 is "Paste from Another Program", the fourth caption in the previous test's list.
  w.Buttons()[3]->click();
  EXPECT_TRUE(w.PasteBox()->isVisible());
  // A heading line and a blank line come before 11 values, which is the count and the range of 0
  // to .3 that the question below quotes.
  w.PasteBox()->setPlainText("Lobe 1\n\n.000\n.010\n.120\n.300\n.120\n.010\n.000\n.000\n.000\n.000\n.000\n");
  h.dialogs.ExpectQuestion("Are you sure you want to use these 11 lifts, which range from 0 to  .3", Answer::Yes);
  w.UseThisData()->click();
  EXPECT_TRUE(h.dialogs.AllAnswered());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Points are 1-based: the fourth pasted value, .300, lands on Point(4). Point(12), past the 11
  // pasted values, is left empty.
  EXPECT_EQ(h.ctx->test.Lobe(0).Point(4).lift, ".300");
  EXPECT_EQ(h.ctx->test.Lobe(0).Point(12).lift, "");
  EXPECT_TRUE(h.ctx->test.changed);
}

TEST(EditTestData, PointOneOffersTheInsert) {
  HandExample h;
  ui::EditTestDataWindow w(*h.ctx, h.ctx->run.mainScreen, EditTarget::Point, 1, h.window.get());
  ASSERT_EQ(w.Buttons().size(), 4u);
  const int points = h.ctx->test.Current().pointCount;
  // The third button inserts a point, so the count grows by one and the new Point(1) has an empty
  // lift.
  w.Buttons()[2]->click();
  EXPECT_EQ(h.ctx->test.Current().pointCount, points + 1);
  EXPECT_EQ(h.ctx->test.Current().Point(1).lift, "");
}

}  // namespace
}  // namespace lobrix
