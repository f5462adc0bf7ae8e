// Widget tests of the graph window on the offscreen platform: what the
// toolbar does to the graph, the cursor overlay, the rebuild on activation,
// Analyze and printing to a PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPdfWriter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "graphs/page_layout.h"
#include "graphs/scales.h"
#include "shell/startup.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "ui/graphs/graph_window.h"
#include "ui/library/library_windows.h"

namespace lobrix {
namespace {

const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

struct GraphDesk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;

  GraphDesk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    EXPECT_TRUE(ReadTest(*ctx, ReadMode::Named, kExamples + "SBC-HAND").Ok());
    ctx->run.config.history[0][8] = kExamples + "SBC-HAND";
    ctx->run.config.history[0][11] = "current";
    ctx->run.config.graphDisplay[2] = 1;  // multiple tests
  }
  void Mark(size_t row, const std::string& file, const std::string& title) {
    ctx->run.config.history[row][8] = kExamples + file;
    ctx->run.config.history[row][10] = "1";
    ctx->run.config.history[row][11] = title;
  }
};

GraphChoice LiftAndVelocity() {
  GraphChoice c;
  c.graphType = "Int & Exh Cam Lift";
  c.include = {0, 0, 1, 1};
  return c;
}

TEST(GraphWindow, ToolbarTipsAndShiftButtonsByGraphType) {
  GraphDesk d;
  ui::GraphWindow w(*d.ctx, LiftAndVelocity());
  w.Rebuild();
  EXPECT_EQ(w.objectName(), "frmGraphx");
  EXPECT_EQ(w.Button(ui::GraphButton::IntakeAdvance)->toolTip(), "Shift just Intake Lobe to left (advance).");
  EXPECT_EQ(w.Button(ui::GraphButton::BothRetard)->toolTip(), "Shift both Intake and exhaust Lobes to right (retard).");
  EXPECT_EQ(w.Button(ui::GraphButton::CursorLeft)->toolTip(),
            "Move cursor to left.  Hold down <Shift> key to move faster.");
  // What is shown on the tool bar of the window on the screen.
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(w.Button(ui::GraphButton::BothAdvance)->isVisible());
  GraphChoice intake = LiftAndVelocity();
  intake.graphType = "Int Cam Lift";
  w.SetChoice(intake);
  w.Rebuild();
  QApplication::processEvents();
  EXPECT_FALSE(w.Button(ui::GraphButton::BothAdvance)->isVisible());
  EXPECT_FALSE(w.Button(ui::GraphButton::ExhaustAdvance)->isVisible());
  EXPECT_TRUE(w.Button(ui::GraphButton::IntakeAdvance)->isVisible());
}

TEST(GraphWindow, TwoMarkedTestsShiftedIntakeAndCursor) {
  GraphDesk d;
  d.Mark(1, "SBC-V8", "v8");
  d.Mark(2, "SBC-HAND", "hand again");
  ui::GraphWindow w(*d.ctx, LiftAndVelocity());
  w.resize(1000, 700);
  w.show();
  QApplication::processEvents();  // its first activation builds the graph
  w.Rebuild();
  const Graph& g = w.CurrentGraph();
  ASSERT_EQ(g.groups.size(), 3u);
  EXPECT_EQ(g.setsPerGroup, 4);
  const double before = g.sets[0].x[50];
  for (int i = 0; i < 3; ++i) w.Press(ui::GraphButton::IntakeAdvance, /*fast=*/true);
  EXPECT_DOUBLE_EQ(w.CurrentGraph().sets[0].x[50], before - 12);
  LegendLayout legend = w.CurrentLegend();
  EXPECT_EQ(legend.lines[1].readout, "   12 adv");
  EXPECT_EQ(legend.lines[3].readout, "   0 adv");

  // The cursor moves redraw the overlay, not the cached picture.
  w.Press(ui::GraphButton::CursorOn);
  ASSERT_TRUE(w.View().cursorOn);
  w.Canvas()->repaint();
  w.Legend()->repaint();
  const int draws = w.Canvas()->PictureDraws();
  const int legendDraws = w.Legend()->PictureDraws();
  const double x0 = w.View().cursorX;
  w.Press(ui::GraphButton::CursorRight);
  w.Canvas()->repaint();
  w.Legend()->repaint();
  EXPECT_GT(w.View().cursorX, x0);
  EXPECT_EQ(w.Canvas()->PictureDraws(), draws);
  EXPECT_EQ(w.Legend()->PictureDraws(), legendDraws) << "only the readouts are drawn again";
  EXPECT_FALSE(w.CurrentLegend().lines[1].readout.empty());
  // Back to the original timing the legend's texts are long again: its
  // picture is new.
  w.Press(ui::GraphButton::CursorOff);
  w.MutableShifts().adjusted = false;
  w.RedrawPicture();
  w.Legend()->repaint();
  EXPECT_GT(w.Legend()->PictureDraws(), legendDraws);
  EXPECT_TRUE(d.dialogs.Messages().empty());
}

TEST(GraphWindow, CursorRefusedWhenZoomedAwayFromTheData) {
  GraphDesk d;
  ui::GraphWindow w(*d.ctx, LiftAndVelocity());
  w.Rebuild();
  w.ZoomTo(-900, 50, -800, 40);
  w.MutableView().x = {-900, -800, 10};
  w.Press(ui::GraphButton::CursorOn);
  EXPECT_FALSE(w.View().cursorOn);
  EXPECT_EQ(d.dialogs.Messages(),
            (std::vector<std::string>{
                "No data points appear on graph.  Select Full View from menu before turning on the Cursor."}));
}

TEST(GraphWindow, AnalyzeTwoIdenticalTestsWritesExactMatch) {
  GraphDesk d;
  d.Mark(1, "SBC-HAND", "same");
  ui::GraphWindowHooks hooks;
  std::string caption, path;
  hooks.showText = [&](const std::string& c, const std::string& p) {
    caption = c;
    path = p;
  };
  ui::GraphWindow w(*d.ctx, LiftAndVelocity(), hooks);
  w.Rebuild();
  w.Analyze();
  EXPECT_EQ(caption, "Comparing Cam Differences");
  EXPECT_EQ(path, d.ctx->folder.Path("AnalyzeCam.txt"));
  std::string text = ReadFileBytes(path).value_or("");
  EXPECT_EQ(text.rfind("Comparing Graph Data:\r\n", 0), 0u);
  EXPECT_NE(text.find("Exact Match"), std::string::npos);
  EXPECT_EQ(text.find("Max Difference"), std::string::npos);
}

// Runs `act` on the modal dialog the window opens next, then closes it.
void OnModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    act(dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

// A text report is closed with Esc, and Esc then closes the graph window:
// the keys come back to it.
TEST(GraphWindow, EscClosesTheWindowAfterATextReport) {
  GraphDesk d;
  QWidget main;
  main.show();
  ui::GraphWindow w(*d.ctx, LiftAndVelocity(), {}, &main);
  w.setWindowFlag(Qt::Window);
  w.show();
  w.activateWindow();
  QApplication::processEvents();
  OnModal([](QWidget* viewer) { QTest::keyClick(viewer, Qt::Key_Escape); });
  w.CamSummaries();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &w);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : &w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

// Enter and the down arrow go to the next scale box, the up arrow back;
// Enter never closes the dialog with one value typed.
TEST(GraphWindow, ScaleBoxesWalkWithEnterAndTheArrows) {
  GraphDesk d;
  ui::GraphWindow w(*d.ctx, LiftAndVelocity());
  w.Rebuild();
  w.MutableView().scaling = ScalingMode::Zoomed;
  bool seen = false;
  OnModal([&](QWidget* dialog) {
    const QList<QLineEdit*> boxes = dialog->findChildren<QLineEdit*>();
    ASSERT_EQ(boxes.size(), 4);
    boxes[0]->setFocus();
    QTest::keyClick(boxes[0], Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), boxes[1]);
    QTest::keyClick(boxes[1], Qt::Key_Down);
    EXPECT_EQ(dialog->focusWidget(), boxes[2]);
    QTest::keyClick(boxes[2], Qt::Key_Up);
    EXPECT_EQ(dialog->focusWidget(), boxes[1]);
    seen = true;
  });
  w.Press(ui::GraphButton::Scales);
  EXPECT_TRUE(seen);
}

// Tab leaves the comment boxes of the printed comments instead of typing a
// tab into the comment.
TEST(GraphWindow, TabLeavesTheCommentBoxes) {
  GraphDesk d;
  ui::GraphWindow w(*d.ctx, LiftAndVelocity());
  w.Rebuild();
  QAction* edit = nullptr;
  for (QAction* a : w.findChildren<QAction*>())
    if (a->text() == "Edit Printed Comments and Data Output") edit = a;
  ASSERT_TRUE(edit);
  bool seen = false;
  OnModal([&](QWidget* dialog) {
    for (const char* name : {"txtTestComment", "txtGraphComment"}) {
      SCOPED_TRACE(name);
      auto* box = dialog->findChild<QPlainTextEdit*>(name);
      ASSERT_TRUE(box);
      const QString before = box->toPlainText();
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Tab);
      EXPECT_EQ(box->toPlainText(), before);
      EXPECT_NE(dialog->focusWidget(), box);
    }
    seen = true;
  });
  edit->trigger();
  EXPECT_TRUE(seen);
}

TEST(GraphWindow, RebuildsOnReturnFromAnotherWindowOnly) {
  GraphDesk d;
  QWidget viewer, other;
  ui::GraphWindowHooks hooks;
  // The text viewer of Cam Summaries takes the focus while it shows.
  hooks.showText = [&](const std::string&, const std::string&) {
    viewer.show();
    QApplication::setActiveWindow(&viewer);
    QApplication::processEvents();
  };
  ui::GraphWindow w(*d.ctx, LiftAndVelocity(), hooks);
  w.show();
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  const int rebuilds = w.Rebuilds();
  ASSERT_GE(rebuilds, 1);
  w.CamSummaries();
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  EXPECT_EQ(w.Rebuilds(), rebuilds);  // back from its own window: nothing to rebuild
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::processEvents();
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  EXPECT_EQ(w.Rebuilds(), rebuilds + 1);  // back from another window
}

// The history's "Graph Current Test Only" and "Graph Tests Marked 'Yes'"
// are the graph window's own single and multiple tests modes: the graph
// drawn on return follows them, and so do its menu items.
TEST(GraphWindow, TheHistoryMenuSetsTheTestsModeOfTheGraph) {
  GraphDesk d;
  d.Mark(1, "SBC-V8", "v8");
  std::string item;
  ui::GraphWindowHooks hooks;
  hooks.historyLog = [&](QWidget* parent) {
    ui::HistoryWindow h(*d.ctx, true, {}, parent);
    for (QAction* a : h.menuBar()->actions())
      if (a->text().toStdString() == item) a->trigger();
  };
  ui::GraphWindow w(*d.ctx, LiftAndVelocity(), hooks);
  w.Rebuild();
  const size_t both = w.CurrentGraph().groups.size();
  ASSERT_GT(both, 1u);
  QAction* single = nullptr;
  QAction* multiple = nullptr;
  for (QAction* a : w.menuBar()->actions()) {
    if (a->text() == "&Single Test") single = a;
    if (a->text() == "&Mulitple Tests") multiple = a;
  }
  ASSERT_TRUE(single && multiple);

  item = "Graph Current Test Only   ";
  w.Press(ui::GraphButton::HistoryLog);
  w.Rebuild();  // as on the return from the history
  EXPECT_EQ(w.CurrentGraph().groups.size(), 1u);
  EXPECT_FALSE(single->isVisible());
  EXPECT_TRUE(multiple->isVisible());

  item = "Graph Tests Marked 'Yes'   ";
  w.Press(ui::GraphButton::HistoryLog);
  w.Rebuild();
  EXPECT_EQ(w.CurrentGraph().groups.size(), both);
  EXPECT_TRUE(single->isVisible());

  // And the window's own item is what the history shows next time.
  single->trigger();
  EXPECT_EQ(w.CurrentGraph().groups.size(), 1u);
  EXPECT_EQ(d.ctx->run.config.graphDisplay[2], 0);
}

// The text of one page of a PDF (empty when pdftotext is not there).
std::string PdfPage(const std::string& pdf, int page) {
  return PdfText(pdf, "-f " + std::to_string(page) + " -l " + std::to_string(page));
}

// Kept for a look at the printed page: LOBRIX_KEEP_PRINT names a folder.
void KeepPrint(const std::string& pdf, const char* name) {
  if (const char* keep = std::getenv("LOBRIX_KEEP_PRINT"))
    std::filesystem::copy_file(pdf, std::string(keep) + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

TEST(GraphWindow, PrintsThePageToAPdf) {
  GraphDesk d;
  ui::GraphWindow w(*d.ctx, LiftAndVelocity());
  w.Rebuild();
  w.Press(ui::GraphButton::CursorOn);
  const int background = w.View().display.background;
  QPdfWriter pdf(QString::fromStdString(d.home.Path("g.pdf")));
  EXPECT_TRUE(w.PrintTo(pdf, PrintStyle::BlackAndWhite));
  EXPECT_EQ(w.View().display.background, background);
  EXPECT_GT(ReadFileBytes(d.home.Path("g.pdf")).value_or("").size(), 1000u);
  KeepPrint(d.home.Path("g.pdf"), "portrait.pdf");
}

TEST(GraphWindow, PrintsALandscapePage) {
  GraphDesk d;
  d.Mark(1, "SBC-V8", "v8");
  d.ctx->run.config.graphCommentOptions[0] = 1;  // with the summaries
  ui::GraphWindow w(*d.ctx, LiftAndVelocity());
  w.Rebuild();
  QPdfWriter pdf(QString::fromStdString(d.home.Path("l.pdf")));
  pdf.setPageOrientation(QPageLayout::Landscape);
  EXPECT_TRUE(w.PrintTo(pdf, PrintStyle::Colour));
  KeepPrint(d.home.Path("l.pdf"), "landscape.pdf");
  // The graph alone on page 1, every group's summary from page 2 on.
  if (!PdfToTextInstalled()) GTEST_SKIP() << "pdftotext is not installed";
  const std::string page1 = PdfPage(d.home.Path("l.pdf"), 1), page2 = PdfPage(d.home.Path("l.pdf"), 2);
  ASSERT_FALSE(page1.empty()) << "page 1 holds no text";
  EXPECT_NE(page1.find("Int & Exh Cam Lift"), std::string::npos);
  EXPECT_EQ(page1.find("Test Summary for:"), std::string::npos);
  EXPECT_NE(page2.find("current #1"), std::string::npos);
  EXPECT_NE(page2.find("v8 #1"), std::string::npos);
}

// The words of one page of a PDF with their boxes in points, as
// pdftotext -bbox reads them; empty when pdftotext is not there.
struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};
std::vector<PdfWord> PdfWords(const std::string& pdf, int page) {
  const std::string html = PdfText(pdf, "-bbox -f " + std::to_string(page) + " -l " + std::to_string(page));
  std::vector<PdfWord> words;
  auto number = [](const std::string& tag, const std::string& name) {
    const size_t at = tag.find(name + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + name.size() + 2));
  };
  for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
    const size_t close = html.find('>', at), end = html.find("</word>", at);
    if (close == std::string::npos || end == std::string::npos) break;
    const std::string tag = html.substr(at, close - at);
    words.push_back({number(tag, "xMin"), number(tag, "yMin"), number(tag, "xMax"), number(tag, "yMax"),
                     html.substr(close + 1, end - close - 1)});
  }
  return words;
}

// Every word printed under the header rules stands inside the inner frame,
// clear of its lines, on both page shapes: the Y labels with their minus
// signs, the legend, the last X label and the last summary column
// ("Overlap").
TEST(GraphWindow, PrintedTextStaysInsideThePageFrame) {
  for (QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
    GraphDesk d;
    d.Mark(1, "SBC-V8", "v8");
    d.ctx->run.config.graphCommentOptions[0] = 1;  // with the summaries
    ui::GraphWindow w(*d.ctx, LiftAndVelocity());
    w.Rebuild();
    const std::string file = d.home.Path("framed.pdf");
    double headerLine = 0;
    {
      QPdfWriter pdf(QString::fromStdString(file));
      pdf.setPageSize(QPageSize(QPageSize::Letter));
      pdf.setPageOrientation(orientation);
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      QFont header("DejaVu Sans");
      header.setPointSizeF(11);
      headerLine = QFontMetricsF(header, &pdf).height() * 72 / pdf.resolution();
      ASSERT_TRUE(w.PrintTo(pdf, PrintStyle::Colour));
    }
    KeepPrint(file, orientation == QPageLayout::Portrait ? "framed-portrait.pdf" : "framed-landscape.pdf");
    QSizeF size = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    if (orientation == QPageLayout::Landscape) size.transpose();
    const GraphPage page = LayOutGraphPage(size.width(), size.height(), {}, headerLine);
    const double clear = 1;  // points between a word and a frame line
    std::vector<std::string> inside;
    for (int number : {1, 2}) {
      for (const PdfWord& word : PdfWords(file, number)) {
        if (word.yMin < page.rule2) continue;  // the header
        inside.push_back(word.text);
        EXPECT_GT(word.xMin, page.frames[0].x + clear) << word.text << " on page " << number;
        EXPECT_LT(word.xMax, page.frames[0].Right() - clear) << word.text << " on page " << number;
      }
    }
    if (inside.empty()) GTEST_SKIP() << "pdftotext is not installed";
    for (const char* expected : {"Overlap", "LbSep/Adv", "Crank", "current", "v8"})
      EXPECT_NE(std::find(inside.begin(), inside.end(), expected), inside.end()) << expected;
    // The X labels run to the end of the axis.
    const AxisScale& x = w.View().x;
    const auto labels = XTickLabels(x, w.View().display.deadCenters);
    ASSERT_FALSE(labels.empty());
    EXPECT_NE(std::find(inside.begin(), inside.end(), labels.back()), inside.end()) << labels.back();
  }
}

}  // namespace
}  // namespace lobrix
