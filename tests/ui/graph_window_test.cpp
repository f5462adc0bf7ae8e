// Widget tests of the graph window on the offscreen platform: what the
// toolbar does to the graph, the cursor overlay, the rebuild on activation,
// Analyze and printing to a PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPdfWriter>
#include <QToolButton>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "ui/graphs/graph_window.h"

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
  EXPECT_FALSE(w.Button(ui::GraphButton::BothAdvance)->isHidden());
  GraphChoice intake = LiftAndVelocity();
  intake.graphType = "Int Cam Lift";
  w.SetChoice(intake);
  w.Rebuild();
  EXPECT_TRUE(w.Button(ui::GraphButton::BothAdvance)->isHidden());
  EXPECT_TRUE(w.Button(ui::GraphButton::ExhaustAdvance)->isHidden());
  EXPECT_FALSE(w.Button(ui::GraphButton::IntakeAdvance)->isHidden());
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
  const int draws = w.Canvas()->PictureDraws();
  const double x0 = w.View().cursorX;
  w.Press(ui::GraphButton::CursorRight);
  w.Canvas()->repaint();
  EXPECT_GT(w.View().cursorX, x0);
  EXPECT_EQ(w.Canvas()->PictureDraws(), draws);
  EXPECT_FALSE(w.CurrentLegend().lines[1].readout.empty());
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
}

}  // namespace
}  // namespace lobrix
