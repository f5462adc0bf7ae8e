// Widget tests of the test library's windows on the offscreen platform:
// the Open window's lists and preview, Save As, the history grid and the
// New Test window, driven through the scripted Dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "base/scripted_dialogs.h"
#include "files/cam_numbers.h"
#include "shell/library_flow.h"
#include "shell/startup.h"
#include "support/library_shop.h"
#include "support/temp_dir.h"
#include "ui/help/help_window.h"
#include "ui/library/library_windows.h"

namespace lobrix {
namespace {

namespace fs = std::filesystem;

// Lines reads a list's rows as plain strings, so a whole list can be compared in one EXPECT_EQ.
struct Shop : LibraryShop {
  std::vector<std::string> Lines(QListWidget* list) const {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
};

TEST(OpenWindow, ListsTestsInEachStyleAndPreviewsTheChosenOne) {
  Shop s;
  // A hidden folder and a non-test text file are added. Only EXAMPLES is listed as a folder. In
  // the default style readme.txt is still listed and counted, giving 3.
  fs::create_directories(s.root + "/camdata/.hidden-folder");
  std::ofstream(s.root + "/camdata/EXAMPLES/readme.txt") << "not a test\n";
  ui::OpenTestWindow w(*s.ctx);
  EXPECT_EQ(s.Lines(w.Folders()), std::vector<std::string>{"EXAMPLES"});
  EXPECT_EQ(s.Lines(w.Files()), (std::vector<std::string>{"readme.txt", "SBC-HAND", "SBC-V8"}));
  EXPECT_EQ(w.CountLabel()->text().toStdString(), "3 Tests in Library");
  w.SetStyle(ListStyle::FileNameCamNumber);
  // In the file name and cam number style, each row becomes a test with its number, such as
  // "SBC-HAND  (". readme.txt drops out, and the count falls to 2.
  w.FinishFilling();
  ASSERT_EQ(w.Files()->count(), 2) << "what is not a test is left out";
  EXPECT_EQ(w.CountLabel()->text().toStdString(), "2 Tests in Library");
  EXPECT_TRUE(w.Files()->item(0)->text().startsWith("SBC-HAND  ("));
  // Row 1 is now SBC-V8. Choosing it fills the preview with the file type and the intake lift
  // line.
  w.Files()->setCurrentRow(1);
  EXPECT_TRUE(w.PreviewLabel()->text().contains("Cam File Type: Lobrix v3.2"));
  EXPECT_TRUE(w.PreviewLabel()->text().contains("Intake:  Mx Lift: "));
  // Opening accepts the window and loads SBC-V8. It goes to the head of the history, which pushes
  // the previous test, SBC-HAND, to row 1.
  w.OpenChosen();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(s.ctx->test.testName, "SBC-V8");
  EXPECT_EQ(s.ctx->run.config.history[0][kHistTestPath], LibraryPath(s.ctx->folder, "EXAMPLES", "SBC-V8"));
  EXPECT_EQ(s.ctx->run.config.history[1][kHistTestPath], LibraryPath(s.ctx->folder, "EXAMPLES", "SBC-HAND"));
}

TEST(OpenWindow, UnsavedChangesCanBeSavedFirst) {
  Shop s;
  s.ctx->test.MarkChanged();
  ui::OpenTestWindow w(*s.ctx);
  w.Files()->setCurrentRow(1);
  // The current test is marked changed, so opening first asks about saving. Yes makes the window
  // ask for Save As and leaves SBC-HAND loaded.
  s.dialogs.ExpectQuestion("Save your changes to SBC-HAND ?", Answer::Yes);
  w.OpenChosen();
  EXPECT_TRUE(w.WantsSaveAs());
  EXPECT_EQ(s.ctx->test.testName, "SBC-HAND") << "the open does not take place";
}

// In its add-to-graph mode the window adds the chosen test to the graph and
// leaves the current test, changed or not, without asking about it.
TEST(OpenWindow, AddToGraphModeMarksTheTestAndKeepsTheCurrentOne) {
  Shop s;
  s.ctx->test.MarkChanged();
  // A copy is taken before the open so that the test can be compared whole afterwards.
  const CamTest current = s.ctx->test;
  ui::OpenTestWindow w(*s.ctx, nullptr, ui::OpenPurpose::AddToGraph);
  w.Files()->setCurrentRow(1);
  ASSERT_EQ(w.Files()->currentItem()->text().toStdString(), "SBC-V8");
  w.OpenChosen();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(s.dialogs.Messages().empty());
  EXPECT_EQ(s.ctx->test, current);
  const History& h = s.ctx->run.config.history;
  // The added test lands in history row 1 with its graph mark set, and no question or message is
  // raised.
  EXPECT_EQ(h[1][kHistTestPath], LibraryPath(s.ctx->folder, "EXAMPLES", "SBC-V8"));
  EXPECT_TRUE(IsMarked(h[1], kHistGraph));
}

TEST(OpenWindow, FolderMenuAddsAFolderAndRefusesOneOutsideTheLibrary) {
  Shop s;
  ui::OpenTestWindow w(*s.ctx);
  // "../up" would lie outside the library. It is refused, and nothing named up appears beside the
  // library root. The second entry, Acme, is added and listed before EXAMPLES.
  s.dialogs.ExpectInput("Enter a New Customer Name, to be added to this list.", std::string("../up"));
  w.FolderMenu("Add New");
  s.dialogs.ExpectInput("", std::string("Acme"));
  w.FolderMenu("Add New");
  EXPECT_EQ(s.Lines(w.Folders()), (std::vector<std::string>{"Acme", "EXAMPLES"}));
  EXPECT_EQ(s.dialogs.Messages().back(), "Acme Added to end of list.");
  EXPECT_FALSE(fs::exists(s.root + "/up"));
}

TEST(SaveWindow, SavesIntoAFolderAddedFromTheTopEntry) {
  Shop s;
  ui::SaveTestWindow w(*s.ctx);
  EXPECT_EQ(w.FolderBox()->itemText(0).toStdString(), "Add New Customer");
  EXPECT_EQ(w.NameBox()->text().toStdString(), "SBC-HAND");
  // The folder list starts on EXAMPLES, which the OK refuses with a message pointing to the top
  // entry. Choosing entry 0 asks for a name, then adds that folder and selects it.
  w.Ok();  // EXAMPLES is chosen: refused
  ASSERT_EQ(s.dialogs.Messages().size(), 1u);
  EXPECT_NE(s.dialogs.Messages()[0].find("Select 'Add New Customer' from the top of the list"), std::string::npos);
  s.dialogs.ExpectInput("Enter a New Customer Name", std::string("Shop A"));
  w.ChooseFolder(0);
  EXPECT_EQ(w.FolderBox()->currentText().toStdString(), "Shop A");
  w.NameBox()->setText("MINE");
  // Saving writes MINE under the new folder and makes MINE the current test's name.
  w.Ok();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::exists(LibraryPath(s.ctx->folder, "Shop A", "MINE")));
  EXPECT_EQ(s.ctx->test.testName, "MINE");
}

TEST(HistoryWindowTest, ShowsRowsAndTogglesMarks) {
  Shop s;
  // Opening SBC-V8 while SBC-HAND is current puts SBC-V8 in row 0 and SBC-HAND in row 1. Paths are
  // shown in lower case relative to the library.
  ASSERT_TRUE(OpenTestPath(*s.ctx, LibraryPath(s.ctx->folder, "EXAMPLES", "SBC-V8")));
  ui::HistoryWindow w(*s.ctx, false, {});
  QTableWidget* g = w.Grid();
  EXPECT_EQ(g->rowCount(), 25);
  EXPECT_EQ(g->item(0, kColPath)->text().toStdString(), "examples/sbc-v8");
  EXPECT_EQ(g->item(1, kColPath)->text().toStdString(), "examples/sbc-hand");
  EXPECT_EQ(g->item(0, kColGraph)->text().toStdString(), "Yes");
  EXPECT_EQ(g->item(1, kColSave)->text().toStdString(), "No");
  // A click on a Save cell toggles it from No to Yes. A click on row 0's Graph cell raises one
  // message instead.
  w.ClickCell(1, kColSave);
  EXPECT_EQ(g->item(1, kColSave)->text().toStdString(), "Yes");
  w.ClickCell(0, kColGraph);
  EXPECT_EQ(s.dialogs.Messages().size(), 1u);
  bool opened = false;
  ui::HistoryWindow w2(*s.ctx, false, [&opened] { opened = true; });
  // A double click opens that row's test and then calls the given callback.
  w2.DoubleClickRow(1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(s.ctx->test.testName, "SBC-HAND");
}

// Keyboard first: Save As starts in the name box, the history opens the
// current row's test with Enter and closes with Esc.
TEST(SaveWindow, StartsWithTheFocusInTheNameBox) {
  Shop s;
  ui::SaveTestWindow w(*s.ctx);
  w.show();
  // Events are processed so that the show and the first focus have taken place before the focus is
  // read. The whole name starts selected, so typing replaces it.
  QApplication::processEvents();
  EXPECT_EQ(w.focusWidget(), w.NameBox());
  EXPECT_EQ(w.NameBox()->selectedText().toStdString(), "SBC-HAND");
}

TEST(HistoryWindowTest, EnterOpensTheRowAndEscCloses) {
  Shop s;
  ASSERT_TRUE(OpenTestPath(*s.ctx, LibraryPath(s.ctx->folder, "EXAMPLES", "SBC-V8")));
  bool opened = false;
  ui::HistoryWindow w(*s.ctx, false, [&opened] { opened = true; });
  w.show();
  w.Grid()->setCurrentCell(1, kColPath);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Enter on the grid opens the current row, row 1, just as a double click does.
  QApplication::sendEvent(w.Grid(), &enter);
  EXPECT_TRUE(opened);
  EXPECT_EQ(s.ctx->test.testName, "SBC-HAND");

  ui::HistoryWindow again(*s.ctx, false, {});
  again.show();
  ASSERT_TRUE(again.isVisible());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Esc sent to the grid closes the whole window.
  QApplication::sendEvent(again.Grid(), &esc);
  EXPECT_FALSE(again.isVisible());
}

// The help topic the window's help shows now.
int ShownHelpTopic() {
  // Top-level windows are searched first, then every widget, in case the help window is a child.
  // The first visible one found gives the topic, and 0 means none is showing.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* help = qobject_cast<ui::HelpWindow*>(w); help && help->isVisible()) return help->Topic();
  for (QWidget* w : QApplication::allWidgets())
    if (auto* help = qobject_cast<ui::HelpWindow*>(w); help && help->isVisible()) return help->Topic();
  return 0;
}

// Looks through every descendant shortcut for a bare F1.
bool HasF1(QWidget* w) {
  for (auto* sc : w->findChildren<QShortcut*>())
    if (sc->key() == QKeySequence(Qt::Key_F1)) return true;
  return false;
}

// Open (500), Save (400) and the Test History (610, 611 from the graph)
// show their help pages from a Help button or menu, and with F1.
TEST(LibraryHelp, EveryLibraryWindowOpensItsHelpPage) {
  Shop s;
  {
    // Each window lives in its own block, so it is destroyed before the next one is opened.
    ui::OpenTestWindow w(*s.ctx);
    w.show();
    auto* help = w.findChild<QPushButton*>("cmdHelp");
    ASSERT_TRUE(help);
    EXPECT_TRUE(HasF1(&w));
    help->click();
    EXPECT_EQ(ShownHelpTopic(), 500);
  }
  {
    ui::SaveTestWindow w(*s.ctx);
    w.show();
    auto* help = w.findChild<QPushButton*>("cmdHelp");
    ASSERT_TRUE(help);
    EXPECT_TRUE(HasF1(&w));
    help->click();
    EXPECT_EQ(ShownHelpTopic(), 400);
  }
  // The history window's help is a menu action bound to F1 rather than a button. Opened from the
  // graph, it shows 611 instead of 610.
  for (bool fromGraph : {false, true}) {
    ui::HistoryWindow w(*s.ctx, fromGraph, {});
    w.show();
    auto* help = w.findChild<QAction*>("mnuHelp");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    EXPECT_EQ(ShownHelpTopic(), fromGraph ? 611 : 610);
  }
}

TEST(NewTestWindowTest, StartsANewTestInMyTestsWithTheAssignedNumber) {
  Shop s;
  // A cam number entry is stored first. Assign then asks under the title Assign Cam Number, and
  // the scripted answer CR-0100 is taken.
  ASSERT_EQ(AddCamNumber(s.ctx->folder, {"CR-0099", "OLD", "Shop", "1:00 pm", "01/01/2026"}), "");
  ui::NewTestWindow w(*s.ctx);
  EXPECT_EQ(w.FolderBox()->currentText().toStdString(), "My-Tests");
  // isVisibleTo is used because the window is never shown. The encoder warning appears only while
  // the electronics box is ticked.
  EXPECT_FALSE(w.EncoderWarning()->isVisibleTo(&w)) << "a hand test needs no encoder specs";
  w.ElectronicsBox()->setChecked(true);
  EXPECT_TRUE(w.EncoderWarning()->isVisibleTo(&w));
  w.ElectronicsBox()->setChecked(false);
  // With no cam number screen connected, Assign offers the next number.
  s.dialogs.ExpectInput("The next cam number", std::string("CR-0100"));
  w.Assign();
  ASSERT_EQ(s.dialogs.Transcript().size(), 1u);
  EXPECT_EQ(s.dialogs.Transcript()[0].title, "Assign Cam Number");
  // A click toggles the keep-setup box on.
  w.KeepSetupBox()->click();
  EXPECT_TRUE(w.KeepSetupBox()->isChecked());
  w.KeepCommentsBox()->setChecked(true);
  // With keep comments ticked, the box is empty exactly when the current test has no comments.
  EXPECT_EQ(w.CommentsBox()->toPlainText().toStdString().empty(), s.ctx->test.comments.empty());
  w.Start();
  // Start without a file name is refused with a message, and SBC-HAND stays current.
  EXPECT_EQ(s.dialogs.Messages().back(), "You must enter a 'File Name for New Test' before starting a new test.");
  EXPECT_EQ(s.ctx->test.testName, "SBC-HAND");
  w.FileNameBox()->setText("FIRST");
  w.Start();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Once named, the new test is placed under My-Tests with the assigned cam number, and that
  // number heads the stored list.
  EXPECT_EQ(s.ctx->test.testPath, LibraryPath(s.ctx->folder, "My-Tests", "FIRST"));
  EXPECT_EQ(s.ctx->test.Spec(kCamNumber), "CR-0100");
  EXPECT_EQ(ReadCamNumbers(s.ctx->folder)->front().camNumber, "CR-0100");
}

// The modal New Test window reaches the tester specs itself: the warning
// about missing encoder specs comes with the button that opens them, and
// both go once the specs are saved.
TEST(NewTestWindowTest, MissingEncoderSpecsCanBeEnteredFromTheWindow) {
  Shop s;
  ui::NewTestWindow w(*s.ctx);
  int opened = 0;
  // The hook stands in for the tester specs screen. It counts its calls and writes a three-line
  // stdbench.qvx.
  w.SetEncoderSpecsHook([&] {
    ++opened;
    std::ofstream(s.ctx->folder.Path("stdbench.qvx")) << "1\r\n2\r\n1000\r\n";
  });
  w.ElectronicsBox()->setChecked(true);
  ASSERT_TRUE(w.EncoderWarning()->isVisibleTo(&w));
  ASSERT_TRUE(w.EncoderButton()->isVisibleTo(&w));
  // One click runs the hook once. The window then checks again and hides both the warning and the
  // button.
  w.EncoderButton()->click();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(w.EncoderWarning()->isVisibleTo(&w));
  EXPECT_FALSE(w.EncoderButton()->isVisibleTo(&w));
}

}  // namespace
}  // namespace lobrix
