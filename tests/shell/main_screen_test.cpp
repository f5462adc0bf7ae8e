/*
 * Exercises the main screen's logic without a window: grid cell texts, the begin/commit editing
 * cycle, grid clicks, lobe tabs, lobe stepping, screen refresh, the summary line, the info frame,
 * the lobe graph and the cam sketch. Each test builds a Screen fixture, which ties a temporary
 * program folder, scripted dialogs and a fake clock into one AppContext holding a two-lobe test.
 * Cell edits always run BeginCellEdit before CommitCellEdit, because the commit acts on the cell
 * the begin step made active. RefreshMainScreen receives hooks that tests replace with counters,
 * to see when specs are generated, the current test written and summaries computed. What the user
 * is told is read back from the scripted dialogs.
 */
#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include <set>

#include "base/scripted_dialogs.h"
#include "files/test_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Fixture shared by nearly every test; each test builds its own, so no state leaks between them or
// between loop iterations that construct one.
struct Screen {
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeClock clock;
  // ctx is built from dir, dialogs and clock, so those three must stay declared above it: members
  // are initialized in declaration order.
  AppContext ctx{ProgramFolder(dir.Root()), dialogs, clock};
  MainScreenState screen;

  // A hand test with fixed 4-degree steps on a 0-360 wheel.
  Screen(int points = 3, const char* step = "1", const char* wheel = "0") {
    // The constructor arguments give the point count of lobe 0 and the spec texts used for the
    // step and the wheel; the grid and click tests depend on these values.
    CamTest& t = ctx.test;
    t.SetSpec(3, 0, "0");
    t.SetSpec(3, 1, step);
    t.SetSpec(3, 23, wheel);
    t.SetLobeCount(2);
    NameHandLobes(t);
    t.Lobe(0).SetPointCount(points);
    // Point i gets degree 300 + 4i and lift ".0i", so the default three points are 304/.01,
    // 308/.02 and 312/.03, the values the grid tests read back.
    for (int i = 1; i <= points; ++i) {
      t.Lobe(0).Point(i).degree = std::to_string(300 + 4 * i);
      t.Lobe(0).Point(i).lift = ".0" + std::to_string(i);
    }
    // Without this flag a refresh shows the start message instead of the test, as the
    // NoTestShowsTheStartMessage test checks.
    ctx.run.testLoaded = true;
  }
  // Discards the text BeginCellEdit shows; tests that need that text call the two steps
  // themselves.
  CommitResult Edit(int row, int column, const std::string& text, MoveKey key) {
    BeginCellEdit(ctx.test, screen, row, column);
    return CommitCellEdit(ctx, screen, text, key);
  }
};

// With three points the grid has 8 rows. Row 1 column 0 holds the point number, column 1 the
// degree (row 2 is 300 + 8 = 308), and column 2 the lift. Row 4 is past the last point, so its
// lift cell is blank.
TEST(Grid, CellsShowPointNumberWheelReadingAndLift) {
  Screen s;
  EXPECT_EQ(GridRowCount(s.ctx.test.Current()), 8);
  EXPECT_EQ(GridCellText(s.ctx.test, 1, 0), "1");
  EXPECT_EQ(GridCellText(s.ctx.test, 2, 1), "308");
  EXPECT_EQ(GridCellText(s.ctx.test, 3, 2), ".03");
  EXPECT_EQ(GridCellText(s.ctx.test, 4, 2), "");
}

// "0.0456789" is stored reformatted as ".04568". The edit marks both the test and the screen's
// specs as changed. Next then moves down one row in the same column, and the box is preloaded with
// point 3's lift.
TEST(Grid, LiftIsFormattedStoredAndMovesDown) {
  Screen s;
  CommitResult r = s.Edit(2, kLiftColumn, "0.0456789", MoveKey::Next);
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(s.ctx.test.Current().Point(2).lift, ".04568");
  EXPECT_TRUE(s.ctx.test.changed);
  EXPECT_TRUE(s.screen.specsChanged);
  EXPECT_TRUE(r.beginNext);
  EXPECT_EQ(r.nextRow, 3);
  EXPECT_EQ(r.nextColumn, kLiftColumn);
  EXPECT_EQ(r.boxText, ".03");
}

// The first edit does store, because ".030" differs from the fixture's ".03". The comparison is
// made after formatting, so "0.03" counts as no change.
TEST(Grid, UnchangedTextIsNotAChange) {
  Screen s;
  EXPECT_TRUE(s.Edit(3, kLiftColumn, ".030", MoveKey::Down).stored);
  s.ctx.test.changed = false;
  CommitResult r = s.Edit(3, kLiftColumn, "0.03", MoveKey::Down);  // formats to the ".030" it holds
  EXPECT_FALSE(r.stored);
  EXPECT_FALSE(s.ctx.test.changed);
}

// Moving through cells with the keys commits what the box holds; a cell
// that was not typed in keeps its text exactly and the test stays unchanged.
TEST(Grid, BrowsingLeavesCellsAsTheyAre) {
  // Each key gets a fresh fixture. ".0670" is a text that formatting could alter, so a commit that
  // reformatted untyped cells would show up here.
  for (MoveKey key : {MoveKey::Down, MoveKey::Up, MoveKey::Next, MoveKey::Stay}) {
    SCOPED_TRACE(static_cast<int>(key));
    Screen s;
    s.ctx.test.Lobe(0).Point(2).lift = ".0670";
    std::string shown = BeginCellEdit(s.ctx.test, s.screen, 2, kLiftColumn);
    CommitResult r = CommitCellEdit(s.ctx, s.screen, shown, key);
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(s.ctx.test.Lobe(0).Point(2).lift, ".0670");
    EXPECT_FALSE(s.ctx.test.changed);
    EXPECT_FALSE(s.screen.specsChanged);
  }
}

// Extending a "User Entered" lobe past its last point: the new point holds
// what was typed and nothing else, whatever the slots past the last point
// held before (readings of deleted rows, the analysis' working copy).
TEST(Grid, RowsPastTheLastPointStartBlank) {
  // Covers both ways into the row after the last point (a click first, or a direct commit) in both
  // columns, with and without stale data in the slots past the end.
  enum class Way { ClickThenCommit, CommitOnly };
  struct Case {
    const char* label;
    Way way;
    int column;
    bool staleSlots;
  };
  const Case cases[] = {
      {"click, lift", Way::ClickThenCommit, kLiftColumn, false},
      {"click, degree", Way::ClickThenCommit, kDegreeColumn, false},
      {"commit, lift", Way::CommitOnly, kLiftColumn, false},
      {"commit, degree", Way::CommitOnly, kDegreeColumn, false},
      {"click, lift, after analysis", Way::ClickThenCommit, kLiftColumn, true},
      {"click, degree, after analysis", Way::ClickThenCommit, kDegreeColumn, true},
      {"commit, lift, after analysis", Way::CommitOnly, kLiftColumn, true},
      {"commit, degree, after analysis", Way::CommitOnly, kDegreeColumn, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // With step "9" an added point gets no degree of its own. This differs from the default step,
    // where the LiftInRowAfterLastPointAddsAPoint test gets 316.0.
    Screen s(3, "9");
    LobeData& lobe = s.ctx.test.Lobe(0);
    if (c.staleSlots) {
      // What a longer lobe or the analysis leaves past the last point: a
      // copy of the last reading.
      lobe.SetPointCount(6);
      for (int i = 4; i <= 6; ++i) lobe.Point(i) = lobe.Point(3);
      lobe.SetPointCount(3);
      for (int i = 4; i <= 6; ++i) lobe.Point(i) = {"312", ".03"};
    }
    // In the commit-only way no click happens, so the click outcome is taken to be BeginEdit.
    GridClick click =
        c.way == Way::ClickThenCommit ? ClickGrid(s.ctx, s.screen, 4, c.column).action : GridClick::BeginEdit;
    ASSERT_EQ(click, GridClick::BeginEdit);
    // The box for a row past the end must open empty, not with a stale slot's reading.
    EXPECT_EQ(BeginCellEdit(s.ctx.test, s.screen, 4, c.column), "");
    // A lift is stored as ".050" and a degree as "320.", and the other field of the new point must
    // stay blank.
    CommitResult r = CommitCellEdit(s.ctx, s.screen, c.column == kLiftColumn ? ".05" : "320", MoveKey::Stay);
    EXPECT_TRUE(r.extended);
    ASSERT_EQ(lobe.pointCount, 4);
    EXPECT_EQ(lobe.Point(4).lift, c.column == kLiftColumn ? ".050" : "");
    EXPECT_EQ(lobe.Point(4).degree, c.column == kDegreeColumn ? "320." : "");

    // Saving and reading back must keep exactly the four in-memory points. The set then checks
    // that no two non-blank degrees repeat: a stale "312" left in point 4 would collide with point
    // 3.
    std::string path = s.dir.Path("EXTENDED");
    ASSERT_TRUE(WriteTest(s.ctx, WriteTarget::SaveAs, path).ok);
    CamTest saved = s.ctx.test;
    ASSERT_TRUE(ReadTest(s.ctx, ReadMode::Named, path).Ok());
    const LobeData& back = s.ctx.test.Lobe(0);
    ASSERT_EQ(back.pointCount, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(back.Point(i), saved.Lobe(0).Point(i)) << "point " << i;
    std::set<std::string> degrees;
    for (int i = 1; i <= 4; ++i) {
      if (!back.Point(i).degree.empty()) {
        EXPECT_TRUE(degrees.insert(back.Point(i).degree).second) << "point " << i;
      }
    }
  }
}

// A click a few rows below the last point followed by Escape adds nothing.
TEST(Grid, ClickPastTheEndAndEscapeLeavesTheLobe) {
  // With three points, row 6 is two rows past the end. The click still opens an edit there under
  // step "9", but committing the unchanged empty text must add nothing.
  Screen s(3, "9");
  ASSERT_EQ(ClickGrid(s.ctx, s.screen, 6, kLiftColumn).action, GridClick::BeginEdit);
  std::string old = BeginCellEdit(s.ctx.test, s.screen, 6, kLiftColumn);
  CommitResult r = CommitCellEdit(s.ctx, s.screen, old, MoveKey::Stay);
  EXPECT_FALSE(r.extended);
  EXPECT_EQ(s.ctx.test.Lobe(0).pointCount, 3);
  EXPECT_FALSE(s.ctx.test.changed);
}

// 3.5 is above the allowed 0 to 3. The commit is refused, the box goes back to the stored ".01",
// editing stays active and a warning dialog is shown. After prefs.metric is set, "35" is accepted.
TEST(Grid, OutOfRangeLiftIsRefusedAndKeepsEditing) {
  Screen s;
  CommitResult r = s.Edit(1, kLiftColumn, "3.5", MoveKey::Next);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.boxText, ".01");
  EXPECT_EQ(s.ctx.test.Current().Point(1).lift, ".01");
  EXPECT_TRUE(s.screen.editCell.active);
  EXPECT_EQ(s.dialogs.MessageTitles()[0], "Warning");
  EXPECT_EQ(s.dialogs.Messages()[0], "Tappet Lift = 3.5.  Value must be between  0 and  3 .");

  s.ctx.prefs.metric = true;
  EXPECT_TRUE(s.Edit(1, kLiftColumn, "35", MoveKey::Next).stored);
}

// Stay stores ".500" and ends the edit. A second commit with no BeginCellEdit in between, as a
// focus loss would send, must store nothing and leave the changed flag clear.
TEST(Grid, FocusLossAfterEnterDoesNotCommitTwice) {
  Screen s;
  s.Edit(1, kLiftColumn, ".5", MoveKey::Stay);
  EXPECT_FALSE(s.screen.editCell.active);
  s.ctx.test.changed = false;
  CommitResult again = CommitCellEdit(s.ctx, s.screen, "2", MoveKey::Stay);
  EXPECT_FALSE(again.stored);
  EXPECT_EQ(s.ctx.test.Current().Point(1).lift, ".500");
  EXPECT_FALSE(s.ctx.test.changed);
}

// A box holding only spaces counts as an emptied cell, so the lift is stored as "".
TEST(Grid, EmptyBoxClearsTheReading) {
  Screen s;
  EXPECT_TRUE(s.Edit(2, kLiftColumn, "  ", MoveKey::Stay).stored);
  EXPECT_EQ(s.ctx.test.Current().Point(2).lift, "");
}

// A lift typed one row past the last of three points adds point 4. Point 4 continues the 4-degree
// steps, 312 + 4 = 316, and Next moves on to row 5.
TEST(Grid, LiftInRowAfterLastPointAddsAPoint) {
  Screen s;
  CommitResult r = s.Edit(4, kLiftColumn, ".1", MoveKey::Next);
  EXPECT_TRUE(r.extended);
  EXPECT_EQ(s.ctx.test.Current().pointCount, 4);
  EXPECT_EQ(s.ctx.test.Current().Point(4).degree, "316.0");
  EXPECT_EQ(s.ctx.test.Current().Point(4).lift, ".100");
  EXPECT_EQ(r.nextRow, 5);
}

// Up from row 1 stays at row 1. Down from the blank row 4 with an empty box adds no point, so it
// stays at row 4.
TEST(Grid, MovesStayInsideTheRows) {
  Screen s;
  EXPECT_EQ(s.Edit(1, kLiftColumn, ".01", MoveKey::Up).nextRow, 1);
  EXPECT_EQ(s.Edit(4, kLiftColumn, "", MoveKey::Down).nextRow, 4);
}

// At the point cap, Down from the last row stays put and AddDegreeRows adds nothing. Two points
// short of the cap, a request for 30 rows adds only 2; the return value is the number of rows
// actually added.
TEST(Grid, NeverGrowsPast421Points) {
  Screen s(kMaxPoints);
  CommitResult r = s.Edit(kMaxPoints, kLiftColumn, ".2", MoveKey::Down);
  EXPECT_EQ(r.nextRow, kMaxPoints);
  EXPECT_EQ(AddDegreeRows(s.ctx.test, 5), 0);
  EXPECT_EQ(s.ctx.test.Current().pointCount, kMaxPoints);
  Screen t(kMaxPoints - 2);
  EXPECT_EQ(AddDegreeRows(t.ctx.test, 30), 2);
}

// On Quadrants wheels, TDC is 0 and BDC is 180. ATDC and ABDC add the number to those, while BBDC
// and BTDC subtract it from 180 and 360; for example 20 BBDC = 180 - 20 = 160. Case and spacing do
// not matter. A bare number other than 0, or any other text, gives nullopt. On BothWays, 200 reads
// as 360 - 200 = 160.
TEST(Grid, UserEnteredReadingsByWheelType) {
  struct Case {
    const char* text;
    WheelType wheel;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"123.4", WheelType::Degrees360, 123.4},
      {"TDC", WheelType::Quadrants, 0},
      {"bdc", WheelType::Quadrants, 180},
      {"20 ATDC", WheelType::Quadrants, 20},
      {"20 BBDC", WheelType::Quadrants, 160},
      {"20 ABDC", WheelType::Quadrants, 200},
      {"20 BTDC", WheelType::Quadrants, 340},
      {"20btdc", WheelType::Quadrants, 340},
      {"20", WheelType::Quadrants, std::nullopt},
      {"0", WheelType::Quadrants, 0},
      {"xyz", WheelType::Quadrants, std::nullopt},
      {"200", WheelType::BothWays, 160},
      {"0", WheelType::BothWays, 0},
      {"45", WheelType::BothWays, 45},
  };
  for (const auto& c : cases) EXPECT_EQ(UserEnteredDegree(c.text, c.wheel), c.expected) << c.text;
}

TEST(Grid, UserEnteredOnMarkedWheel) {
  // No points, step "9" and wheel "1", so every degree comes from what is typed.
  Screen s(0, "9", "1");
  // Exhaust lobe: stored as typed by the wheel.
  s.ctx.test.SetCurrentLobe(1);
  // 20 BTDC becomes 360 - 20 = 340, stored as "340.". Next from a degree cell goes to the lift
  // cell of the same row.
  CommitResult r = s.Edit(1, kDegreeColumn, "20 BTDC", MoveKey::Next);
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(s.ctx.test.Lobe(1).Point(1).degree, "340.");
  EXPECT_EQ(r.nextColumn, kLiftColumn);
  EXPECT_EQ(r.nextRow, 1);
  // From the lift column Enter goes to the degree column of the next row.
  r = CommitCellEdit(s.ctx, s.screen, ".001", MoveKey::Next);
  EXPECT_EQ(r.nextColumn, kDegreeColumn);
  EXPECT_EQ(r.nextRow, 2);

  // Intake lobe: the first-lobe unwrap.
  s.ctx.test.SetCurrentLobe(0);
  // On the intake lobe the readings continue past 360 instead of wrapping back to 0: after 340,
  // TDC is stored as 360 and 10 ATDC as 370.
  s.Edit(1, kDegreeColumn, "20 BTDC", MoveKey::Next);
  EXPECT_EQ(s.ctx.test.Lobe(0).Point(1).degree, "340.");
  s.Edit(2, kDegreeColumn, "TDC", MoveKey::Next);
  EXPECT_EQ(s.ctx.test.Lobe(0).Point(2).degree, "360.");
  s.Edit(3, kDegreeColumn, "10 ATDC", MoveKey::Next);
  EXPECT_EQ(s.ctx.test.Lobe(0).Point(3).degree, "370.");

  // A bare number is refused visibly, never stored as -999.
  r = s.Edit(3, kDegreeColumn, "25", MoveKey::Next);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(s.ctx.test.Lobe(0).Point(3).degree, "370.");
  EXPECT_EQ(s.dialogs.Messages().back(), MarkedWheelWarning("25"));
}

TEST(Grid, ZeroOnAZeroToOneEightyWheelIsTdc) {
  // Wheel "2": on the exhaust lobe, "0" is accepted and stored as "0.".
  Screen s(0, "9", "2");
  s.ctx.test.SetCurrentLobe(1);
  EXPECT_TRUE(s.Edit(1, kDegreeColumn, "0", MoveKey::Stay).stored);
  EXPECT_EQ(s.ctx.test.Lobe(1).Point(1).degree, "0.");
}

// Row 0 opens a column edit, column 0 opens a row edit and a lift cell opens a cell edit. A degree
// cell within the points, or a lift cell two rows past the end, does nothing under the default
// step.
TEST(GridClick, Rules) {
  Screen s;
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 0, 1).action, GridClick::EditColumn);
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 2, 0).action, GridClick::EditRow);
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 2, 2).action, GridClick::BeginEdit);
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 2, 1).action, GridClick::None);
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 6, 2).action, GridClick::None);

  // All three answers get consumed, yet only 2 rows are added, so "0" and "31" must each be
  // refused and the question asked again. The new point 5 gets degree 312 + 2 × 4 = 320.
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
  // An empty answer to the row-count question adds no rows.
  s.dialogs.ExpectInput("How many", "");
  EXPECT_EQ(ClickGrid(s.ctx, s.screen, 7, 1).rowsAdded, 0);

  // A test with no points answers a click with a request to generate wheel readings first, and
  // explains why.
  Screen empty(0);
  EXPECT_EQ(ClickGrid(empty.ctx, empty.screen, 1, 1).action, GridClick::GenerateReadings);
  EXPECT_EQ(empty.dialogs.Messages()[0], "You must first Generate Degree Wheel readings before entering Lift data.");

  Screen electronics;
  electronics.ctx.test.SetSpec(3, 0, "14");
  // Six clicks on a lift cell of this test, with its data-type spec set to "14", produce only four
  // messages.
  for (int i = 0; i < 6; ++i) ClickGrid(electronics.ctx, electronics.screen, 1, 2);
  EXPECT_EQ(electronics.dialogs.Messages().size(), 4u);
}

TEST(Tabs, HandTestCaptionsNameTheLobes) {
  Screen s;
  // NameHandLobes is rerun after the spec change, and it writes the new names into the lobes
  // themselves, not only into the tab captions.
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

// With 20 lobes only 17 tabs are shown. Selecting lobe 18 moves the first tab to lobe 2, so lobes
// 2 to 18 are visible. Tab indexes are relative to firstTabLobe: clicking tab 0 selects lobe 2.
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

// A step of +2 from the last of two lobes leaves the current lobe in place and resets lobeStep to
// 0. A step of -2 moves to lobe 0 once; the second refresh does not move again.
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

// A refresh with nothing changed generates nothing. After an edit, one refresh generates once,
// writes once and reports busy, and it fills no summary for this hand test. The next refresh finds
// the change already handled.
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
  s.Edit(2, kLiftColumn, ".25", MoveKey::Stay);
  RefreshResult r = RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_TRUE(r.busy);
  EXPECT_EQ(generated, 1);
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(s.ctx.test.Current().summary[0].empty());
  RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_EQ(generated, 1);
}

// The summary line belongs to electronics tests; a summary computed for a
// lobe without one is computed once per lobe and change, so a message of
// the analysis is not repeated at every refresh or tab click.
TEST(Refresh, SummaryLineOnlyForElectronicsAndComputedOncePerChange) {
  Screen s;
  int computed = 0;
  MainScreenHooks h;
  h.lobeSummary = [&](AppContext& ctx, int) {
    ++computed;
    ctx.dialogs.Message("Only-12 Degrees on Exhaust Lobe.");
    LobeSummary sum;
    sum[LobeSummary::LobeLift] = ".300";
    return sum;
  };
  RefreshMainScreen(s.ctx, s.screen, h);
  s.Edit(2, kLiftColumn, ".25", MoveKey::Stay);
  RefreshMainScreen(s.ctx, s.screen, h);
  ClickTab(s.ctx.test, s.screen, 1);
  RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_EQ(computed, 0);
  EXPECT_TRUE(SummaryLine(s.screen.shownSummary).empty());

  s.ctx.test.SetSpec(kDataType, "14");
  s.ctx.test.SetSpec(kLayoutText, "");
  s.ctx.test.SetCurrentLobe(0);
  RefreshMainScreen(s.ctx, s.screen, h);
  RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_EQ(computed, 1);
  EXPECT_EQ(s.screen.shownSummary[LobeSummary::LobeLift], ".300");
  ClickTab(s.ctx.test, s.screen, 1);
  RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_EQ(computed, 2);
  s.ctx.test.MarkChanged();
  s.screen.specsChanged = true;
  RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_EQ(computed, 3);
  EXPECT_EQ(s.dialogs.Messages().size(), 3u);

  // A lobe with its own summary shows it as it is.
  s.ctx.test.Lobe(1).summary[LobeSummary::LobeLift] = ".410";
  RefreshMainScreen(s.ctx, s.screen, h);
  EXPECT_EQ(s.screen.shownSummary[LobeSummary::LobeLift], ".410");
  EXPECT_EQ(computed, 3);
}

// Three edit-and-refresh rounds, each write failing, must show the error message only once.
TEST(Refresh, CurrentTestWriteProblemIsToldOnce) {
  Screen s;
  MainScreenHooks h;
  h.writeCurrentTest = [](AppContext&) { return std::string("The program folder cannot be written."); };
  for (int row = 1; row <= 3; ++row) {
    s.Edit(row, kLiftColumn, ".2" + std::to_string(row), MoveKey::Stay);
    RefreshMainScreen(s.ctx, s.screen, h);
  }
  EXPECT_EQ(s.dialogs.Messages(), std::vector<std::string>{"The program folder cannot be written."});
}

TEST(Refresh, NoTestShowsTheStartMessage) {
  Screen s;
  s.ctx.run.testLoaded = false;
  RefreshResult r = RefreshMainScreen(s.ctx, s.screen, {});
  EXPECT_FALSE(r.testShown);
  // rfind with position 0 checks that startMessage begins with this text.
  EXPECT_EQ(r.startMessage.rfind("Click on 'File' in the upper left corner", 0), 0u);
}

// An empty summary gives no items. Once some entries are filled, ten items come back, each with a
// label, a value and a tip.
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

// Time and date are joined by two spaces, and "-9999" leaves the cam number blank. For lobe 1 both
// spec values are shown; for lobe 0, with spec (3, 2) set to "1", the second value is shown as
// "Hyd.".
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

// The curve of lobe 0 has three points, one with a blank degree, and comes out with two entries,
// the second marked as a gap. The current lobe's curve is last in the list. The scale reaches from
// 90 to 360 and carries BDC and TDC labels.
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

// A cam-file lobe is drawn at twice its file degrees plus the start
// offset its centerline gives, where the timing puts it.
TEST(LobeGraph, CamFileLobeStartsAtItsTimingOffset) {
  Screen s;
  CamTest& t = s.ctx.test;
  t.SetSpec(kDataType, "4");
  t.SetSpec(kCenterline, "106");
  t.SetSpec(kCamFileFirstDegree, "10");
  t.Lobe(0).SetPointCount(2);
  t.Lobe(0).Point(1) = {"10", ".001"};
  t.Lobe(0).Point(2) = {"11", ".002"};
  t.SetCurrentLobe(0);
  LobeGraph g = BuildLobeGraph(s.ctx, s.screen);
  ASSERT_FALSE(g.curves.empty());
  const GraphCurve& intake = g.curves.back();
  ASSERT_EQ(intake.points.size(), 2u);
  // 2 x 10 + (360 + 106 - 2 x 10)
  EXPECT_DOUBLE_EQ(intake.points[0].x, 466);
  // File degree 11 gives 2 × 11 + 446 = 468, so one file degree is drawn as two graph degrees.
  EXPECT_DOUBLE_EQ(intake.points[1].x, 468);
}

// One rule names the lobes of a hand test, whoever asks: opening a test and
// refreshing the screen agree even when the cylinder choice is blank.
TEST(Divergence, BlankHandCylinderNamesTheFirstCylinderOnOpenAndRefresh) {
  Screen s;
  // "-9999" leaves the hand cylinder blank. Both reading the saved test back and refreshing must
  // name the first cylinder.
  s.ctx.test.SetSpec(kHandCylinder, "-9999");
  std::string path = s.dir.Path("BLANKCYL");
  ASSERT_TRUE(WriteTest(s.ctx, WriteTarget::SaveAs, path).ok);
  s.ctx.test = CamTest();
  ASSERT_TRUE(ReadTest(s.ctx, ReadMode::Named, path).Ok());
  EXPECT_EQ(s.ctx.test.Lobe(0).name, "Intake #1");
  RefreshMainScreen(s.ctx, s.screen, {});
  EXPECT_EQ(s.ctx.test.Lobe(0).name, "Intake #1");
  EXPECT_EQ(s.ctx.test.Lobe(1).name, "Exhaust #1");
  EXPECT_EQ(LobeTabs(s.ctx.test, s.screen)[0].caption, "Intake #1");
}

// A layout entry whose number no cam can have draws nothing; it used to
// overflow a float-to-int conversion (the sanitizer build stops on that).
TEST(Divergence, LayoutEntryWithHugeNumberDrawsNoLobe) {
  Screen s;
  CamTest& t = s.ctx.test;
  t.SetSpec(kDataType, "14");
  // Upper and lower case layouts with cylinder numbers of 1e99, 1e400 and 9e18 must leave only the
  // E1 shape and cylinder 1.
  for (const char* layout : {"F-I1e99-E1-J", "f-i1e99-e1-j", "F-I1e400-E1-J", "F-I9e18-E1-J"}) {
    SCOPED_TRACE(layout);
    t.SetSpec(kLayoutText, layout);
    CamSketch sk = DrawCam(t);
    EXPECT_EQ(sk.lobeShapes, 1);
    EXPECT_EQ(sk.cylinders, std::vector<int>{1});
    EXPECT_EQ(CurrentLobeShape(t, sk), -1);  // "Intake #1" has no shape left
  }
}

// First and last point of an electronics lobe come from summary texts a
// damaged file can fill with anything; the graph stays within the points.
TEST(LobeGraph, DamagedFirstAndLastPointTextsStayWithinThePoints) {
  struct Case {
    const char* label;
    const char* first;
    const char* last;
    size_t points;
  };
  // Each case lists how many entries the current curve may have for the given first and last point
  // texts; beyond-range and non-numeric texts must not yield more entries than the in-range cases.
  const Case cases[] = {
      {"huge last", "1", "1e300", 3},     {"huge first", "1e300", "3", 0}, {"negative huge", "-1e300", "-1e300", 0},
      {"beyond double", "1", "1e400", 3}, {"in range", "2", "3", 2},       {"not a number", "abc", "xyz", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Screen s;
    s.ctx.test.SetSpec(kDataType, "14");
    s.ctx.test.SetSpec(kLayoutText, "");
    LobeSummary& sum = s.ctx.test.Lobe(0).summary;
    sum[LobeSummary::FirstPoint] = c.first;
    sum[LobeSummary::LastPoint] = c.last;
    LobeGraph g = BuildLobeGraph(s.ctx, s.screen);
    EXPECT_EQ(g.curves.back().points.size(), c.points);
  }
}

TEST(LobeGraph, EveryDivisionIsLabelledUnlessLabelsWouldOverlap) {
  struct Case {
    double division, widest;
    int stride;
  };
  // In these cases the stride is the smallest one whose span, division × stride, reaches 30 for a
  // 24-wide label: 29 gives 58, 12 gives 36 and 5 gives 30. A division of 0 falls back to 1.
  const Case cases[] = {{60, 24, 1}, {30, 24, 1}, {29, 24, 2}, {12, 24, 3}, {5, 24, 6}, {0, 24, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.division << " / " << c.widest);
    EXPECT_EQ(DivisionLabelStride(c.division, c.widest), c.stride);
  }
}

TEST(LobeGraph, LineWeightFollowsThePreferences) {
  Screen s;
  // Preference items 0, 1 and 2 map to these three weights in this order.
  const LineWeight expected[] = {LineWeight::Thin, LineWeight::Thick, LineWeight::Thicker};
  for (int item = 0; item < 3; ++item) {
    s.ctx.prefs.SetItem(Preferences::MainGraphLines, item);
    EXPECT_EQ(BuildLobeGraph(s.ctx, s.screen).lines, expected[item]) << item;
  }
}

TEST(CamSketch, LayoutItemsAndFindNextLobe) {
  Screen s;
  CamTest& t = s.ctx.test;
  t.SetSpec(3, 0, "14");
  // Of the layout's ten dash-separated tokens, "x" yields no item, which leaves 9. The i1/e1/i2/e2
  // tokens give cylinders 1 and 2, and the third token, i1, is labelled "1".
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
  // Item positions and widths are fractions of the sketch width, so the last item must end before
  // 1.0.
  EXPECT_LT(sk.items.back().x + sk.items.back().width, 1.0);
  // FindNextLobe makes lobe 3 current, and its shape is the fourth one on the sketch.
  EXPECT_TRUE(FindNextLobe(t, s.screen, sk, 3));
  EXPECT_EQ(t.currentLobe, 3);
  EXPECT_EQ(CurrentLobeShape(t, sk), 3);

  // Stepping along the sketch when the preferences say so.
  s.ctx.prefs.SetItem(Preferences::NextLobeIs, 1);
  // With NextLobeIs set to 1, a step of 2 from the last shape wraps to the first shape instead of
  // stopping as the tab order does.
  s.screen.lobeStep = 2;
  ApplyLobeStep(s.ctx, s.screen);
  EXPECT_EQ(t.currentLobe, 0);  // wrapped to the first shape
}

}  // namespace
}  // namespace lobrix
