#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

struct Screen {
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeClock clock;
  AppContext ctx{ProgramFolder(dir.Root()), dialogs, clock};
  MainScreenState screen;

  // A hand test with fixed 4-degree steps on a 0-360 wheel.
  Screen(int points = 3, const char* step = "1", const char* wheel = "0") {
    CamTest& t = ctx.test;
    t.SetSpec(3, 0, "0");
    t.SetSpec(3, 1, step);
    t.SetSpec(3, 23, wheel);
    t.SetLobeCount(2);
    NameHandLobes(t);
    t.Lobe(0).SetPointCount(points);
    for (int i = 1; i <= points; ++i) {
      t.Lobe(0).Point(i).degree = std::to_string(300 + 4 * i);
      t.Lobe(0).Point(i).lift = ".0" + std::to_string(i);
    }
    ctx.run.testLoaded = true;
  }
  CommitResult Edit(int row, int column, const std::string& text, char key) {
    BeginCellEdit(ctx.test, screen, row, column);
    return CommitCellEdit(ctx, screen, text, key);
  }
};

TEST(Grid, CellsShowPointNumberWheelReadingAndLift) {
  Screen s;
  EXPECT_EQ(GridRowCount(s.ctx.test.Current()), 8);
  EXPECT_EQ(GridCellText(s.ctx.test, 1, 0), "1");
  EXPECT_EQ(GridCellText(s.ctx.test, 2, 1), "308");
  EXPECT_EQ(GridCellText(s.ctx.test, 3, 2), ".03");
  EXPECT_EQ(GridCellText(s.ctx.test, 4, 2), "");
}

TEST(Grid, LiftIsFormattedStoredAndMovesDown) {
  Screen s;
  CommitResult r = s.Edit(2, kLiftColumn, "0.0456789", 'R');
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(s.ctx.test.Current().Point(2).lift, ".04568");
  EXPECT_TRUE(s.ctx.test.changed);
  EXPECT_TRUE(s.screen.specsChanged);
  EXPECT_TRUE(r.beginNext);
  EXPECT_EQ(r.nextRow, 3);
  EXPECT_EQ(r.nextColumn, kLiftColumn);
  EXPECT_EQ(r.boxText, ".03");
}

TEST(Grid, UnchangedTextIsNotAChange) {
  Screen s;
  EXPECT_TRUE(s.Edit(3, kLiftColumn, ".03", 'D').stored);  // becomes ".030"
  s.ctx.test.changed = false;
  CommitResult r = s.Edit(3, kLiftColumn, "0.03", 'D');
  EXPECT_FALSE(r.stored);
  EXPECT_FALSE(s.ctx.test.changed);
}

TEST(Grid, OutOfRangeLiftIsRefusedAndKeepsEditing) {
  Screen s;
  CommitResult r = s.Edit(1, kLiftColumn, "3.5", 'R');
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.boxText, ".01");
  EXPECT_EQ(s.ctx.test.Current().Point(1).lift, ".01");
  EXPECT_TRUE(s.screen.editCell.active);
  EXPECT_EQ(s.dialogs.MessageTitles()[0], "Warning");
  EXPECT_EQ(s.dialogs.Messages()[0], "Tappet Lift = 3.5.  Value must be between  0 and  3 .");

  s.ctx.prefs.metric = true;
  EXPECT_TRUE(s.Edit(1, kLiftColumn, "35", 'R').stored);
}

TEST(Grid, FocusLossAfterEnterDoesNotCommitTwice) {
  Screen s;
  s.Edit(1, kLiftColumn, ".5", 'X');
  EXPECT_FALSE(s.screen.editCell.active);
  s.ctx.test.changed = false;
  CommitResult again = CommitCellEdit(s.ctx, s.screen, "2", 'X');
  EXPECT_FALSE(again.stored);
  EXPECT_EQ(s.ctx.test.Current().Point(1).lift, ".500");
  EXPECT_FALSE(s.ctx.test.changed);
}

TEST(Grid, EmptyBoxClearsTheReading) {
  Screen s;
  EXPECT_TRUE(s.Edit(2, kLiftColumn, "  ", 'X').stored);
  EXPECT_EQ(s.ctx.test.Current().Point(2).lift, "");
}

TEST(Grid, LiftInRowAfterLastPointAddsAPoint) {
  Screen s;
  CommitResult r = s.Edit(4, kLiftColumn, ".1", 'R');
  EXPECT_TRUE(r.extended);
  EXPECT_EQ(s.ctx.test.Current().pointCount, 4);
  EXPECT_EQ(s.ctx.test.Current().Point(4).degree, "316.0");
  EXPECT_EQ(s.ctx.test.Current().Point(4).lift, ".100");
  EXPECT_EQ(r.nextRow, 5);
}

TEST(Grid, MovesStayInsideTheRows) {
  Screen s;
  EXPECT_EQ(s.Edit(1, kLiftColumn, ".01", 'U').nextRow, 1);
  EXPECT_EQ(s.Edit(4, kLiftColumn, "", 'D').nextRow, 4);
}

TEST(Grid, NeverGrowsPast421Points) {
  Screen s(kMaxPoints);
  CommitResult r = s.Edit(kMaxPoints, kLiftColumn, ".2", 'D');
  EXPECT_EQ(r.nextRow, kMaxPoints);
  EXPECT_EQ(AddDegreeRows(s.ctx.test, 5), 0);
  EXPECT_EQ(s.ctx.test.Current().pointCount, kMaxPoints);
  Screen t(kMaxPoints - 2);
  EXPECT_EQ(AddDegreeRows(t.ctx.test, 30), 2);
}

TEST(Grid, UserEnteredReadingsByWheelType) {
  struct Case {
    const char* text;
    int wheel;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"123.4", 0, 123.4},      {"TDC", 1, 0},       {"bdc", 1, 180},    {"20 ATDC", 1, 20},      {"20 BBDC", 1, 160},
      {"20 ABDC", 1, 200},      {"20 BTDC", 1, 340}, {"20btdc", 1, 340}, {"20", 1, std::nullopt}, {"0", 1, 0},
      {"xyz", 1, std::nullopt}, {"200", 2, 160},     {"0", 2, 0},        {"45", 2, 45},
  };
  for (const auto& c : cases) EXPECT_EQ(UserEnteredDegree(c.text, c.wheel), c.expected) << c.text;
}

TEST(Grid, UserEnteredOnMarkedWheel) {
  Screen s(0, "9", "1");
  // Exhaust lobe: stored as typed by the wheel.
  s.ctx.test.SetCurrentLobe(1);
  CommitResult r = s.Edit(1, kDegreeColumn, "20 BTDC", 'R');
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(s.ctx.test.Lobe(1).Point(1).degree, "340.");
  EXPECT_EQ(r.nextColumn, kLiftColumn);
  EXPECT_EQ(r.nextRow, 1);
  // From the lift column Enter goes to the degree column of the next row.
  r = CommitCellEdit(s.ctx, s.screen, ".001", 'R');
  EXPECT_EQ(r.nextColumn, kDegreeColumn);
  EXPECT_EQ(r.nextRow, 2);

  // Intake lobe: the first-lobe unwrap.
  s.ctx.test.SetCurrentLobe(0);
  s.Edit(1, kDegreeColumn, "20 BTDC", 'R');
  EXPECT_EQ(s.ctx.test.Lobe(0).Point(1).degree, "340.");
  s.Edit(2, kDegreeColumn, "TDC", 'R');
  EXPECT_EQ(s.ctx.test.Lobe(0).Point(2).degree, "360.");
  s.Edit(3, kDegreeColumn, "10 ATDC", 'R');
  EXPECT_EQ(s.ctx.test.Lobe(0).Point(3).degree, "370.");

  // A bare number is refused visibly, never stored as -999.
  r = s.Edit(3, kDegreeColumn, "25", 'R');
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(s.ctx.test.Lobe(0).Point(3).degree, "370.");
  EXPECT_EQ(s.dialogs.Messages().back(), MarkedWheelWarning("25"));
}

TEST(Grid, ZeroOnAZeroToOneEightyWheelIsTdc) {
  Screen s(0, "9", "2");
  s.ctx.test.SetCurrentLobe(1);
  EXPECT_TRUE(s.Edit(1, kDegreeColumn, "0", 'X').stored);
  EXPECT_EQ(s.ctx.test.Lobe(1).Point(1).degree, "0.");
}

TEST(GridClick, Rules) {
  Screen s;
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 0, 1).action, GridClick::EditColumn);
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 2, 0).action, GridClick::EditRow);
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 2, 2).action, GridClick::BeginEdit);
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 2, 1).action, GridClick::None);
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 6, 2).action, GridClick::None);

  s.dialogs.ExpectQuestion("Do you want to add more valve lift points", Answer::Yes);
  s.dialogs.ExpectInput("How many extra rows", "0");
  s.dialogs.ExpectInput("How many extra rows", "31");
  s.dialogs.ExpectInput("How many extra rows", "2");
  GridClickResult r = ClickGrid(s.ctx, s.screen, 5, 1);
  EXPECT_EQ(r.rowsAdded, 2);
  EXPECT_EQ(s.ctx.test.Current().pointCount, 5);
  EXPECT_EQ(s.ctx.test.Current().Point(5).degree, "320.0");
  EXPECT_TRUE(s.dialogs.AllAnswered());

  s.dialogs.ExpectQuestion("add more", Answer::Yes);
  s.dialogs.ExpectInput("How many", "");
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 7, 1).rowsAdded, 0);

  Screen empty(0);
  EXPECT_EQ(ClickGrid(empty.ctx, empty.screen, 1, 1).action, GridClick::GenerateReadings);
  EXPECT_EQ(empty.dialogs.Messages()[0], "You must first Generate Degree Wheel readings before entering Lift data.");

  Screen electronics;
  electronics.ctx.test.SetSpec(3, 0, "14");
  for (int i = 0; i < 6; ++i) ClickGrid(electronics.ctx, electronics.screen, 1, 2);
  EXPECT_EQ(electronics.dialogs.Messages().size(), 4u);
}

TEST(Tabs, HandTestCaptionsNameTheLobes) {
  Screen s;
  s.ctx.test.SetSpec(3, 3, "2");
  NameHandLobes(s.ctx.test);
  auto tabs = LobeTabs(s.ctx.test, s.screen);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].caption, "Intake #3");
  EXPECT_TRUE(tabs[0].intake);
  EXPECT_TRUE(tabs[0].current);
  EXPECT_EQ(tabs[1].caption, "Exhaust #3");
  EXPECT_FALSE(tabs[1].intake);
  EXPECT_EQ(s.ctx.test.Lobe(1).name, "Exhaust #3");
}

TEST(Tabs, TwentyLobesShowSeventeenTabsThatFollowTheCurrentLobe) {
  Screen s;
  CamTest& t = s.ctx.test;
  t.SetSpec(3, 0, "14");
  t.SetLobeCount(20);
  for (int i = 0; i < 20; ++i) t.Lobe(i).name = (i % 2 ? "E " : "I ") + std::to_string(i / 2 + 1);
  EXPECT_TRUE(ShowTabNavigation(t));
  EXPECT_EQ(LobeTabs(t, s.screen).size(), 17u);
  EXPECT_EQ(LastLobeButtonCaption(t), ">| E 10");
  t.SetCurrentLobe(18);
  KeepCurrentTabVisible(s.screen, t);
  EXPECT_EQ(s.screen.firstTabLobe, 2);
  EXPECT_EQ(LobeTabs(t, s.screen).front().lobe, 2);
  ClickTab(t, s.screen, 0);
  EXPECT_EQ(t.currentLobe, 2);
  t.SetCurrentLobe(0);
  KeepCurrentTabVisible(s.screen, t);
  EXPECT_EQ(s.screen.firstTabLobe, 0);
}

TEST(LobeStep, F9OnTheLastLobeStaysAndIsNotRepeated) {
  Screen s;
  MainScreenHooks none;
  s.ctx.test.SetCurrentLobe(1);
  s.screen.lobeStep = 2;
  RefreshMainScreen(s.ctx, s.screen, none);
  EXPECT_EQ(s.ctx.test.currentLobe, 1);
  EXPECT_EQ(s.screen.lobeStep, 0);
  s.screen.lobeStep = -2;
  RefreshMainScreen(s.ctx, s.screen, none);
  RefreshMainScreen(s.ctx, s.screen, none);
  EXPECT_EQ(s.ctx.test.currentLobe, 0);
}

TEST(Refresh, GeneratesSpecsAndWritesCurrentTestOnlyAfterAChange) {
  Screen s;
  int generated = 0, written = 0;
  MainScreenHooks h;
  h.generateSpecs = [&](AppContext&) { ++generated; };
  h.writeCurrentTest = [&](AppContext&) {
    ++written;
    return std::string();
  };
  h.lobeSummary = [](AppContext& ctx, int lobe) {
    LobeSummary sum;
    sum[0] = ctx.test.Lobe(lobe).Point(2).lift;
    return sum;
  };
  RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_EQ(generated, 0);
  s.Edit(2, kLiftColumn, ".25", 'X');
  RefreshResult r = RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_TRUE(r.busy);
  EXPECT_EQ(generated, 1);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(s.screen.shownSummary[0], ".250");
  EXPECT_TRUE(s.ctx.test.Current().summary[0].empty());
  RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_EQ(generated, 1);
}

TEST(Refresh, NoTestShowsTheStartMessage) {
  Screen s;
  s.ctx.run.testLoaded = false;
  RefreshResult r = RefreshMainScreen(s.ctx, s.screen, {});
  EXPECT_FALSE(r.testShown);
  EXPECT_EQ(r.startMessage.rfind("Click on 'File' in the upper left corner", 0), 0u);
}

TEST(SummaryLine, LabelsAndLongEntriesLeftOut) {
  LobeSummary sum;
  EXPECT_TRUE(SummaryLine(sum).empty());
  sum[0] = ".4500";
  sum[1] = "108.50";
  sum[5] = "123456789";
  auto items = SummaryLine(sum);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0].label, "Lift: ");
  EXPECT_EQ(items[0].value, ".4500");
  EXPECT_EQ(items[4].label, "Close: ");
  EXPECT_EQ(items[5].label, "PkOpen: ");
  EXPECT_EQ(items.back().tip, "Minimum Flat Tappet follower diameter required for this cam lobe.");
}

TEST(InfoFrame, ValveTrainFollowsLobeKindAndLifter) {
  Screen s;
  CamTest& t = s.ctx.test;
  t.testTime = "2:02 pm";
  t.testDate = "12-12-26";
  t.SetSpec(3, 4, "1.5");
  t.SetSpec(3, 14, "1.6");
  t.SetSpec(3, 15, ".022");
  t.SetSpec(3, 2, "4");
  t.SetSpec(3, 34, "-9999");
  t.SetCurrentLobe(1);
  InfoFrame f = BuildInfoFrame(s.ctx);
  EXPECT_EQ(f.timeDate, "2:02 pm  12-12-26");
  EXPECT_EQ(f.valveTrain, "1.6  /  .022");
  EXPECT_EQ(f.camNumber, "");
  t.SetSpec(3, 2, "1");
  t.SetCurrentLobe(0);
  EXPECT_EQ(BuildInfoFrame(s.ctx).valveTrain, "1.5  /  Hyd.");
}

TEST(LobeGraph, ScaleWidensToNinetyDegreesAndGapsAtBlankReadings) {
  Screen s;
  s.ctx.test.Lobe(0).Point(2).degree = "";
  s.ctx.test.Lobe(0).SetPointCount(3);
  s.ctx.test.Lobe(1).SetPointCount(1);
  s.ctx.test.Lobe(1).Point(1) = {"100", ".02"};
  LobeGraph g = BuildLobeGraph(s.ctx, s.screen);
  ASSERT_EQ(g.curves.size(), 2u);
  EXPECT_EQ(g.curves.back().lobe, 0);
  EXPECT_TRUE(g.curves.back().current);
  ASSERT_EQ(g.curves.back().points.size(), 2u);
  EXPECT_TRUE(g.curves.back().points[1].gap);
  EXPECT_EQ(g.scale.minX, 90);
  EXPECT_EQ(g.scale.maxX, 360);
  EXPECT_EQ(g.scale.labels.back().second, "TDC");
  EXPECT_EQ(g.scale.labels[1].second, "BDC");
}

TEST(CamSketch, LayoutItemsAndFindNextLobe) {
  Screen s;
  CamTest& t = s.ctx.test;
  t.SetSpec(3, 0, "14");
  t.SetSpec(8, 8, "f-j-i1-e1-j-i2-e2-g-x-j");
  t.SetSpec(6, 1, "~~1 crank");
  t.SetLobeCount(4);
  const char* names[] = {"Int #1", "Exh #1", "Int #2", "Exh #2"};
  for (int i = 0; i < 4; ++i) t.Lobe(i).name = names[i];
  CamSketch sk = DrawCam(t);
  EXPECT_EQ(sk.lobeShapes, 4);
  EXPECT_EQ(sk.items.size(), 9u);  // "x" skipped
  EXPECT_EQ(sk.encoderLabel, "Encoder on Crank");
  EXPECT_EQ(sk.cylinders, (std::vector<int>{1, 2}));
  EXPECT_EQ(sk.items[2].label, "1");
  EXPECT_LT(sk.items.back().x + sk.items.back().width, 1.0);
  EXPECT_TRUE(FindNextLobe(t, s.screen, sk, 3));
  EXPECT_EQ(t.currentLobe, 3);
  EXPECT_EQ(CurrentLobeShape(t, s.screen, sk), 3);

  // Stepping along the sketch when the preferences say so.
  s.ctx.prefs.SetItem(Preferences::NextLobeIs, 1);
  s.screen.lobeStep = 2;
  ApplyLobeStep(s.ctx, s.screen);
  EXPECT_EQ(t.currentLobe, 0);  // wrapped to the first shape
}

}  // namespace
}  // namespace lobrix
