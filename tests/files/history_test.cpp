/*
 * Checks the history of recently opened tests, a table of slots whose fields are reached by kHist*
 * indices. UpdateHistory puts a test's facts into row 0 (Current) or a new row, moving a repeat of
 * the same path instead of adding it and dropping the oldest row not marked Save. ClearHistory,
 * ToggleHistoryMark and EditGraphTitle go through ScriptedDialogs, which answer questions and
 * record messages. The tests also cover cylinder-list validation, the cells and paths shown in the
 * grid, printed columns and the facts taken from a millimetre test.
 */
#include "files/history.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"

namespace lobrix {
namespace {

// The path lies under /lib/camdata/shop, so paths differ only in their last part.
HistoryFacts Facts(const std::string& name, const std::string& cam = "") {
  HistoryFacts f;
  f.testPath = "/lib/camdata/shop/" + name;
  f.testName = name;
  f.camNumber = cam;
  f.handCylinder = "1";
  f.intakeLift = ".400";
  return f;
}

std::string PathAt(const History& h, int slot) { return h[static_cast<size_t>(slot)][kHistTestPath]; }

// The names of the first `n` slots ("" for an empty one).
std::vector<std::string> Names(const History& h, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    std::string p = PathAt(h, i);
    out.push_back(p.empty() ? "" : p.substr(p.find_last_of('/') + 1));
  }
  return out;
}

class HistoryRules : public testing::Test {
 protected:
  // The table has kConfigHistorySlots rows while the calls use 25, so rows past the first 25 show
  // whether anything spills over.
  History h = History(kConfigHistorySlots);
  ScriptedDialogs d;
  void Open(const std::string& name) { ASSERT_TRUE(UpdateHistory(h, 25, HistoryRow::Current, Facts(name))); }
  void Keep(int slot) { h[static_cast<size_t>(slot)][kHistKeep] = "1"; }
};

TEST_F(HistoryRules, OpeningTheSameTestTwiceKeepsOneRowAtTheTop) {
  Open("A");
  Open("B");
  Open("C");
  EXPECT_EQ(Names(h, 4), (std::vector<std::string>{"C", "B", "A", ""}));
  // Reopening A moves its row to the top instead of adding a second row, and the others shift
  // down.
  Open("A");
  EXPECT_EQ(Names(h, 4), (std::vector<std::string>{"A", "C", "B", ""}));
  // The path is compared without regard to case.
  HistoryFacts upper = Facts("C");
  // Only the case of the path differs, yet C is matched and moved up.
  upper.testPath = "/LIB/camdata/shop/C";
  ASSERT_TRUE(UpdateHistory(h, 25, HistoryRow::Current, upper));
  EXPECT_EQ(Names(h, 4), (std::vector<std::string>{"C", "A", "B", ""}));
}

TEST_F(HistoryRules, RefreshingAListedTestKeepsItsMarksAndDropsNoOtherRow) {
  Open("A");
  Open("B");
  Open("C");  // C, B, A
  h[1][kHistGraph] = "1";
  h[1][kHistGraphCylinders] = "1, 3";
  // B again as the row behind the current test: it stays in its row.
  ASSERT_TRUE(UpdateHistory(h, 25, HistoryRow::New, Facts("B", "CR-7"), true));
  // Refreshing B as a new row updates it in place, and its graph title becomes the cam number in
  // lower case.
  EXPECT_EQ(Names(h, 4), (std::vector<std::string>{"C", "B", "A", ""}));
  EXPECT_EQ(h[1][kHistCamNumber], "CR-7");
  EXPECT_EQ(h[1][kHistGraphTitle], "cr-7");
  // Saving the current test again refreshes row 0 only.
  ASSERT_TRUE(UpdateHistory(h, 25, HistoryRow::Current, Facts("C", "NEW-1")));
  EXPECT_EQ(Names(h, 4), (std::vector<std::string>{"C", "B", "A", ""}));
  EXPECT_EQ(h[0][kHistCamNumber], "NEW-1");
  EXPECT_EQ(h[0][kHistGraphTitle], "new-1");
}

TEST_F(HistoryRules, AFullHistoryDropsTheOldestRowNotMarkedSave) {
  // After 25 opens the oldest test, T0, sits in slot 24.
  for (int i = 0; i < 25; ++i) Open("T" + std::to_string(i));
  EXPECT_EQ(PathAt(h, 24), Facts("T0").testPath);
  Keep(24);  // T0 marked Save
  // T1 in slot 23 is the oldest row not marked Save, so it is dropped, and T0 keeps slot 24.
  Open("NEW");
  EXPECT_EQ(Names(h, 2), (std::vector<std::string>{"NEW", "T24"}));
  EXPECT_EQ(PathAt(h, 24), Facts("T0").testPath) << "the kept row stays";
  EXPECT_EQ(PathAt(h, 23), Facts("T2").testPath) << "T1 was dropped";
  EXPECT_TRUE(PathAt(h, 25).empty()) << "nothing spills past the history size";
}

TEST_F(HistoryRules, EveryRowMarkedSaveDropsNothing) {
  for (int i = 0; i < 25; ++i) Open("T" + std::to_string(i));
  for (int i = 1; i < 25; ++i) Keep(i);
  const History before = h;
  // Slots 1..24 are all kept, so a new row has nowhere to go; the call fails and changes nothing.
  EXPECT_FALSE(UpdateHistory(h, 25, HistoryRow::New, Facts("X")));
  EXPECT_EQ(h, before);
  // The current test's own row is refilled; every kept row stays.
  Open("Y");
  // The current test's row 0 can still be refilled without disturbing any kept row.
  EXPECT_EQ(Names(h, 1), std::vector<std::string>{"Y"});
  for (int i = 1; i < 25; ++i) EXPECT_EQ(h[static_cast<size_t>(i)], before[static_cast<size_t>(i)]);
}

TEST_F(HistoryRules, ClearingMovesRowsMarkedSaveToTheTop) {
  // Slot i holds T(9-i), so slots 3 and 7 hold T6 and T2.
  for (int i = 0; i < 10; ++i) Open("T" + std::to_string(i));  // T9 .. T0
  Keep(3);
  Keep(7);
  d.ExpectQuestion("Clear out the History Log of the last 25 tests?", Answer::Yes);
  ASSERT_TRUE(ClearHistory(h, 25, d));
  // Row 0 stays, the two kept rows move up behind it, and the rest are cleared; the message counts
  // the kept rows.
  EXPECT_EQ(Names(h, 5), (std::vector<std::string>{"T9", "T6", "T2", "", ""}));
  EXPECT_EQ(d.Messages(),
            std::vector<std::string>{" 2 Tests were marked 'Save' and were moved to the top of the History Log list."});
  EXPECT_EQ(d.MessageTitles(), std::vector<std::string>{"History Update"});
  d.Clear();
  // A No answer leaves the history untouched and returns false.
  d.ExpectQuestion("", Answer::No);
  EXPECT_FALSE(ClearHistory(h, 25, d));
  EXPECT_EQ(Names(h, 3), (std::vector<std::string>{"T9", "T6", "T2"}));
  EXPECT_EQ(d.Transcript()[0].title, "Clear Out the History Log");
}

TEST_F(HistoryRules, GraphMarksStopAtSixAndSaveMarksAtTen) {
  for (int i = 0; i < 20; ++i) Open("T" + std::to_string(i));
  bool told = false;
  // Row 0 counts as graphed, so slots 1-5 make six, and slot 6 is refused with one message.
  for (int slot = 1; slot <= 5; ++slot) EXPECT_TRUE(ToggleHistoryMark(h, 25, slot, HistoryMark::Graph, d, told));
  EXPECT_FALSE(ToggleHistoryMark(h, 25, 6, HistoryMark::Graph, d, told));
  ASSERT_EQ(d.Messages().size(), 1u);
  EXPECT_EQ(d.Messages()[0],
            "Only up to 6 tests can be selected to be graphed.\r\rClick on a test already marked 'Yes' to de-select "
            "it.  Then you can click on this test to select it for graphing.\r\rIf you do not see all the tests "
            "marked Yes, click the slide bar at the right side of this screen to see all 25 tests.");
  // Turning slot 5 off frees a place for slot 6.
  EXPECT_TRUE(ToggleHistoryMark(h, 25, 5, HistoryMark::Graph, d, told));  // off again
  EXPECT_TRUE(ToggleHistoryMark(h, 25, 6, HistoryMark::Graph, d, told));
  d.Clear();
  for (int slot = 1; slot <= 10; ++slot) EXPECT_TRUE(ToggleHistoryMark(h, 25, slot, HistoryMark::Keep, d, told));
  // Ten Save marks are allowed; the eleventh is refused.
  EXPECT_FALSE(ToggleHistoryMark(h, 25, 11, HistoryMark::Keep, d, told));
  ASSERT_EQ(d.Messages().size(), 1u);
  EXPECT_NE(d.Messages()[0].find("Only up to 10 tests can be selected to be saved."), std::string::npos);
  // The current test's row: always graphed, explained once.
  d.Clear();
  // Row 0 cannot be toggled; `told` limits the explanation to one message.
  EXPECT_FALSE(ToggleHistoryMark(h, 25, 0, HistoryMark::Graph, d, told));
  EXPECT_FALSE(ToggleHistoryMark(h, 25, 0, HistoryMark::Graph, d, told));
  EXPECT_EQ(d.Messages().size(), 1u);
}

TEST_F(HistoryRules, GraphTitleIsOfferedCutToSixteenCharacters) {
  Open("A");
  // A 20-character title is cut to its first 16; declining the cut asks again, and "short" is then
  // stored.
  d.ExpectInput("Edit this Graph Title (16 characters max).", std::string("ABCDEFGHIJKLMNOPQRST"));
  d.ExpectQuestion("The Graph Title had to be shortened to:\r\r   ABCDEFGHIJKLMNOP\r\rIs this name OK?", Answer::No);
  d.ExpectInput("", std::string("short"));
  EXPECT_TRUE(EditGraphTitle(h, 0, d));
  EXPECT_EQ(h[0][kHistGraphTitle], "short");
  // An empty answer leaves the title as it was and returns false.
  d.ExpectInput("", std::string(""));
  EXPECT_FALSE(EditGraphTitle(h, 0, d));
  EXPECT_TRUE(d.AllAnswered());
}

TEST(HistoryCylinders, OnlyCylindersTheTestHasAreStored) {
  struct Case {
    const char* text;
    int cylinders;
    bool valid;
  };
  // Items are split at commas, with or without a following blank, and each must be from 1 up to
  // the cylinder count; an empty item, a trailing comma, a word or an oversized number is refused.
  const Case cases[] = {{"1", 1, true},  {"1, 3, 4", 8, true}, {"1,3,4", 4, true},
                        {"5", 4, false}, {"0", 8, false},      {"1,,2", 8, false},
                        {"a", 8, false}, {"1, 3,", 8, false},  {"99999999999", 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValidGraphCylinders(c.text, c.cylinders), c.valid);
  }
}

TEST(HistoryGrid, CellsAndPathsAsTheWindowShowsThem) {
  History h(kConfigHistorySlots);
  HistoryFacts f = Facts("SBC-HAND", "CR-1");
  f.testPath = "/home/u/.local/share/lobrix/camdata/EXAMPLES/SBC-HAND";
  f.exhaustLift = ".410";
  ASSERT_TRUE(UpdateHistory(h, 25, HistoryRow::Current, f));
  auto cells = HistoryCells(h, 0, "/home/u/.local/share/lobrix/camdata");
  // Inside the library the path is shown relative to it, in lower case; row 0 is shown as graphed,
  // and lifts get an inch mark.
  EXPECT_EQ(cells[kColPath], "examples/sbc-hand");
  EXPECT_EQ(cells[kColGraph], "Yes");
  EXPECT_EQ(cells[kColTitle], "cr-1");
  EXPECT_EQ(cells[kColIntakeLift], ".400\"");
  EXPECT_EQ(cells[kColExhaustLift], ".410\"");
  // An empty slot gives kHistoryColumns empty cells.
  EXPECT_EQ(HistoryCells(h, 1, "/x"), std::vector<std::string>(kHistoryColumns));
  EXPECT_EQ(HistoryPathText("/short/Path", "/lib"), "/short/path");
  // Outside the library a path is shown in lower case, and a long one is shown as "..." followed
  // by its tail.
  EXPECT_EQ(HistoryPathText("/a/very/long/path/outside/the/library/TEST1", "/lib"),
            "...path/outside/the/library/test1");
}

TEST(HistoryPrint, PortraitLeavesOutTheGraphColumnsAndCancelStops) {
  // Portrait prints two fewer columns than landscape, and the graph column is among those left
  // out.
  EXPECT_EQ(PrintedHistoryColumns(PageOrientation::Landscape).size(), 13u);
  auto portrait = PrintedHistoryColumns(PageOrientation::Portrait);
  EXPECT_EQ(portrait.size(), 11u);
  EXPECT_EQ(std::count(portrait.begin(), portrait.end(), kColGraph), 0);
  ScriptedDialogs d;
  d.ExpectQuestion("Stop printing now?", Answer::No);
  d.ExpectInput("Enter a comment which will be printed at the top of each page of the report.", std::string(" hi "));
  // The comment entered is trimmed; cancelling the input returns nullopt.
  EXPECT_EQ(AskHistoryPrint(PageOrientation::Portrait, d), std::optional<std::string>("hi"));
  d.ExpectInput("", std::nullopt);
  EXPECT_EQ(AskHistoryPrint(PageOrientation::Landscape, d), std::nullopt);
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

// The quick summary of a millimetre test is taken at 1 mm, not at .050.
TEST(HistoryFacts, MillimetreTestIsSummarisedAtOneMillimetre) {
  CamTest t;
  t.SetLobeCount(2);
  t.Lobe(0).name = "Int 1";
  t.Lobe(1).name = "Exh 1";
  const LobePoint points[] = {{"0", "0"}, {"10", ".5"}, {"20", "2"}, {"30", ".5"}, {"40", "0"}};
  t.Lobe(0).SetPointCount(5);
  for (int j = 1; j <= 5; ++j) t.Lobe(0).Point(j) = points[j - 1];
  // The expected values match straight-line crossings: at 1 the lift crosses between 10 and 20 at
  // 13.33 and again at 26.67 (13.3 apart); at .050 it crosses at 1 and 39 (38.0 apart).
  EXPECT_EQ(HistoryFactsOf(t, true, "").intakeDuration, "13.3");
  EXPECT_EQ(HistoryFactsOf(t, false, "").intakeDuration, "38.0");
  // When the flag marks a millimetre test, the peak lift of 2 is shown with three decimals.
  EXPECT_EQ(HistoryFactsOf(t, true, "").intakeLift, "2.000");
}

}  // namespace
}  // namespace lobrix
