// Widget tests of the results window on the offscreen platform: the grid of
// several tests with their differences, the hidden blank rows, the print
// options' notes and switches, the questions before printing and the ASCII
// file window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "analysis/make_output.h"
#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "files/history.h"
#include "files/test_file.h"
#include "shell/startup.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "ui/reports/report_dialogs.h"
#include "ui/reports/results_window.h"

namespace lobrix {
namespace {

// Ends in a slash, so an example test's name can be added straight onto it.
const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

// SBC-HAND is the current test. The first history entry points at it, titled "hand", and the
// second points at SBC-V8, titled "v8", with its graph switch set. Together these two entries give
// the comparison columns.
struct ReportDesk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;

  // The folder comes first, then the context and the read. Clearing the dialogs last means a test
  // sees only the messages its own steps cause.
  ReportDesk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    EXPECT_TRUE(ReadTest(*ctx, ReadMode::Named, kExamples + "SBC-HAND").Ok());
    ctx->run.config.history[0][kHistTestPath] = kExamples + "SBC-HAND";
    ctx->run.config.history[0][kHistGraphTitle] = "hand";
    ctx->run.config.history[1][kHistTestPath] = kExamples + "SBC-V8";
    ctx->run.config.history[1][kHistGraph] = "1";
    ctx->run.config.history[1][kHistGraphTitle] = "v8";
    dialogs.Clear();
  }
};

// Runs `act` on the modal dialog called `name` once it shows.
void WhenShown(const char* name, std::function<void(QWidget*)> act) {
  // A zero timer fires once the modal dialog's event loop is running. The dialog is found among
  // the visible top-level widgets by its object name. The timer fires only once, so a dialog that
  // is not shown by then is never acted on.
  QTimer::singleShot(0, [name, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return act(w);
  });
}

TEST(ResultsWindow, TwoTestsWithDifferencesAndTheStrip) {
  ReportDesk d;
  ui::ResultsWindow w(nullptr, *d.ctx,
                      {{"Int Cam Data", CylinderChoice::First, "", std::nullopt}, ReportTests::Single, ""});
  ASSERT_TRUE(w.Rebuild());
  EXPECT_EQ(w.objectName(), "frmDispGrid");
  // The first strip cell starts with the cylinder heading. The second cell holds the row labels
  // under a blank line, and the third holds the centre-line heading with its intake and exhaust
  // values.
  EXPECT_EQ(w.Strip()[0]->text().left(18), "Report of:  Cyl  1");
  EXPECT_EQ(w.Strip()[1]->text(), "\nInt:\nExh:");
  EXPECT_EQ(w.Strip()[2]->text(), "CLine\n107.6\n115.8");
  EXPECT_EQ(w.Grid()->item(0, 0)->text(), "Cyl 1");
  // The column count of the single-test grid is kept, so it can be compared with the one after
  // switching.
  const int singleColumns = w.Grid()->columnCount();

  // Switching rebuilds the grid with a label column, one column per history test (its title and
  // test name), and a difference column.
  w.SetTests(ReportTests::DataAndDifference);
  QTableWidget* g = w.Grid();
  ASSERT_EQ(g->columnCount(), 4);
  EXPECT_EQ(g->item(0, 1)->text(), "hand SBC-HAND");
  EXPECT_EQ(g->item(0, 2)->text(), "v8 SBC-V8");
  EXPECT_EQ(g->item(0, 3)->text(), "Dif.");
  EXPECT_GT(singleColumns, 1);
  // The comparison leaves one report file per compared test in the program folder.
  for (const char* name : {"compreport0.txt", "compreport1.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FileExists(d.root + "/" + name));
  }
  // The current test is still the one on the main screen, its choices kept.
  EXPECT_EQ(d.ctx->test.testPath, kExamples + "SBC-HAND");
  EXPECT_FALSE(d.ctx->analysis.choices.comparisonOn);
}

// On a 1024-wide screen nothing of the lobe comparison or its summary strip
// is cut: each strip cell and each column is as wide as its text (a heading
// wraps at its blanks).
TEST(ResultsWindow, CompareLobesAndTheStripShowWholeTexts) {
  ReportDesk d;
  // The lobe comparison needs summaries of every lobe. These are made under the summary output's
  // name, and then the output name is set back to the comparison.
  ASSERT_TRUE(ReadTest(*d.ctx, ReadMode::Named, kExamples + "SBC-V8").Ok());
  d.ctx->analysis.currentOutputName = "Int & Exh Lobe Summary";
  SummarizeAllLobes(*d.ctx);
  d.ctx->analysis.currentOutputName = "Compare Lobes";
  ui::ResultsWindow w(nullptr, *d.ctx,
                      {{"Compare Lobes", CylinderChoice::First, "", std::nullopt}, ReportTests::Single, ""});
  // The size is set before Rebuild, so the widths are worked out for a 1024-wide window.
  w.resize(1024, 740);
  ASSERT_TRUE(w.Rebuild());
  // The window is shown and its events run before anything is measured, so that contentsRect holds
  // the width laid out on screen.
  w.show();
  QApplication::processEvents();
  // Cell 0, the heading, is not checked.
  for (size_t c = 1; c < w.Strip().size(); ++c) {
    QLabel* cell = w.Strip()[c];
    for (const QString& line : cell->text().split('\n')) {
      SCOPED_TRACE(line.toStdString());
      EXPECT_LE(cell->fontMetrics().horizontalAdvance(line), cell->contentsRect().width());
    }
  }
  QTableWidget* g = w.Grid();
  // Row 0 is measured in bold and the other rows in the grid's plain font.
  QFont boldFont = g->font();
  boldFont.setBold(true);
  const QFontMetrics plain(g->font()), bold(boldFont);
  for (int c = 0; c < g->columnCount(); ++c) {
    for (int r = 0; r < g->rowCount(); ++r) {
      if (!g->item(r, c)) continue;
      // Headings wrap at blanks, so each word alone must be narrower than its column.
      for (const QString& word : g->item(r, c)->text().split(' ', Qt::SkipEmptyParts)) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_LT((r == 0 ? bold : plain).horizontalAdvance(word), g->columnWidth(c));
      }
    }
  }
}

TEST(ResultsWindow, EventReportHidesRowsBlankAfterTheLabel) {
  ReportDesk d;
  ui::ResultsWindow w(
      nullptr, *d.ctx,
      {{"Int & Exh Duration Report", CylinderChoice::First, "", std::nullopt}, ReportTests::Single, ""});
  ASSERT_TRUE(w.Rebuild());
  const ReportGrid& grid = w.Report().grid;
  int hidden = 0;
  // Row 0 is skipped. A row the report hides has its height set to 1 or less, so the grid's row
  // height must agree with RowShown for each row.
  for (int r = 1; r < grid.RowCount(); ++r) {
    const bool shown = RowShown(grid, r, "Int & Exh Duration Report");
    hidden += shown ? 0 : 1;
    EXPECT_EQ(w.Grid()->rowHeight(r) > 1, shown) << "row " << r;
  }
  EXPECT_GT(hidden, 0);  // the heights above the hand lobes' lift
}

TEST(ResultsWindow, PrintOptionsNotesFollowTheChoicesAndAreKept) {
  PrintOptions options;
  // No actions are passed, so only the notes and the switches are exercised here.
  ui::PrintOptionsDialog dialog(nullptr, options, {2, 4, 5}, 4, "0-360", {});
  EXPECT_EQ(dialog.RowsNote(), "This combination will print 101 rows in the worksheet.");
  EXPECT_EQ(dialog.BasisNote().left(68), "Worksheet will be based on current test, using a '0-360' Degree Whee");
  dialog.findChild<QRadioButton*>("optCam0")->setChecked(true);
  // Choosing the first cam option changes the worksheet's row count from 101 to 76.
  EXPECT_EQ(dialog.RowsNote(), "This combination will print 76 rows in the worksheet.");
  dialog.findChild<QCheckBox*>("chkComments")->setChecked(true);
  // Even when the dialog is rejected, the comment switch, the cam choice and the step are left in
  // options.
  dialog.reject();
  EXPECT_TRUE(options.testComments);
  EXPECT_EQ(options.worksheetCam, WorksheetCam::Stock);
  EXPECT_DOUBLE_EQ(options.worksheetStep, 4);
}

TEST(ResultsWindow, EnterPressesTheFocusedButtonOfThePrintOptions) {
  PrintOptions options;
  int reports = 0, worksheets = 0;
  // The two actions only count their calls, so each press can be checked.
  ui::PrintOptionsDialog dialog(nullptr, options, {2, 4, 5}, 4, "0-360",
                                {[&](QWidget*) { ++reports; }, [&](QWidget*) { ++worksheets; }});
  dialog.show();
  // The dialog is made the active window so the key events reach the focused button on the
  // offscreen platform.
  QApplication::setActiveWindow(&dialog);
  for (const char* name : {"cmdPrintReport", "cmdPrintWorksheet"}) {
    auto* button = dialog.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
  }
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(worksheets, 1);
  // Enter on a switch presses nothing.
  auto* comments = dialog.findChild<QCheckBox*>("chkComments");
  comments->setFocus();
  // Return on a check box toggles nothing and calls neither action, so the count stays at 2.
  QTest::keyClick(comments, Qt::Key_Return);
  EXPECT_EQ(reports + worksheets, 2);
  dialog.reject();
}

TEST(ResultsWindow, LandscapeAskedAndCancelledCommentStopBeforePrinting) {
  ReportDesk d;
  ui::ResultsWindow w(nullptr, *d.ctx,
                      {{"Int Cam Data", CylinderChoice::First, "", std::nullopt}, ReportTests::Single, ""});
  ASSERT_TRUE(w.Rebuild());
  struct Case {
    const char* label;
    int orientation;
    bool requestComment;
  };
  // Landscape pages (orientation 2) bring the stop question, answered Yes. Portrait with a comment
  // request brings the comment input, answered with nothing as a cancel.
  for (const Case& c : {Case{"landscape, stop", 2, false}, Case{"comment cancelled", 1, true}}) {
    SCOPED_TRACE(c.label);
    d.dialogs.Clear();
    // The orientation and the comment request are stored into the config before the dialog opens,
    // because the dialog reads its options from there.
    d.ctx->run.config.pageOrientation = c.orientation;
    PrintOptions o = PrintOptionsOf(d.ctx->run.config);
    o.requestComment = c.requestComment;
    StorePrintOptions(o, d.ctx->run.config);
    // The scripted answer must be queued before OpenPrintOptions, which blocks in the dialog's
    // modal loop.
    if (c.orientation == 2) {
      d.dialogs.ExpectQuestion("Stop printing now?", Answer::Yes);
    } else {
      d.dialogs.ExpectInput("Enter a comment which will be printed at the top of each page of the report.",
                            std::nullopt);
    }
    // The timer presses print and then close inside the modal loop. Without the close,
    // OpenPrintOptions would not return.
    WhenShown("PrntOptns", [](QWidget* dlg) {
      dlg->findChild<QPushButton*>("cmdPrintReport")->click();
      dlg->findChild<QPushButton*>("cmdClose")->click();
    });
    w.OpenPrintOptions();
    // Every queued question or input was asked, so printing stopped at it.
    EXPECT_TRUE(d.dialogs.AllAnswered());
  }
}

// The ASCII export window of the hand example's "Int Cam Data" report.
struct AsciiExport {
  ReportDesk d;
  ui::ResultsWindow w{nullptr, *d.ctx,
                      {{"Int Cam Data", CylinderChoice::First, "", std::nullopt}, ReportTests::Single, ""}};
  bool built = w.Rebuild();
  ui::FileOptionsDialog dialog{
      nullptr, [this](const AsciiOptions& o) { return AsciiLines(w.Report().grid, o); }, d.root, d.dialogs};
};

TEST(ResultsWindow, AsciiFileWrittenIntoTheProgramFolder) {
  AsciiExport a;
  ASSERT_TRUE(a.built);
  auto& d = a.d;
  auto& dialog = a.dialog;
  dialog.NameBox()->setText("hand.txt");
  EXPECT_TRUE(dialog.Save());
  // An unreadable file gives an empty string, so the checks below fail instead of throwing.
  const std::string bytes = ReadFileBytes(d.root + "/hand.txt").value_or("");
  EXPECT_EQ(bytes.substr(0, 18), "300,.0000,.0000,.0");
  // The message lines are separated by carriage returns.
  EXPECT_EQ(d.dialogs.Messages().back().substr(0, 33), "ASCII Data File:\r\r    hand.txt\r\rW");
}

// The name box has the focus when the window opens, and Enter in it saves.
TEST(ResultsWindow, EnterInTheAsciiFileNameSaves) {
  AsciiExport a;
  ASSERT_TRUE(a.built);
  auto& d = a.d;
  auto& dialog = a.dialog;
  dialog.show();
  // The name box holds the focus as soon as the dialog is shown, with no click.
  EXPECT_EQ(dialog.focusWidget(), dialog.NameBox());
  QTest::keyClicks(dialog.NameBox(), "enter.txt");
  // Return in the name box writes the file and accepts the dialog.
  QTest::keyClick(dialog.NameBox(), Qt::Key_Return);
  EXPECT_TRUE(FileExists(d.root + "/enter.txt"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace lobrix
