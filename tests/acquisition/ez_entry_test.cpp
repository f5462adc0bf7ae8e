// EZ Data Entry: the increment, nudging, the estimate of the next lift, the
// check of a typed lift and the rows the grid shows.
#include "acquisition/ez_entry.h"

#include <gtest/gtest.h>

namespace lobrix {
namespace {

// Builds a lobe whose points, numbered from 1, take the given degree and lift text in order.
LobeData Lobe(std::vector<std::pair<const char*, const char*>> points) {
  LobeData lobe;
  lobe.SetPointCount(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    lobe.Point(static_cast<int>(i + 1)).degree = points[i].first;
    lobe.Point(static_cast<int>(i + 1)).lift = points[i].second;
  }
  return lobe;
}

TEST(EzEntry, IncrementBySettingAndUnit) {
  // Settings 0 to 3 choose the increment, in inches, or in millimetres when the second argument is
  // true.
  const double inches[] = {.001, .0005, .0002, .0001};
  const double mm[] = {.025, .02, .01, .005};
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    EXPECT_DOUBLE_EQ(EzIncrement(s, false), inches[s]);
    EXPECT_DOUBLE_EQ(EzIncrement(s, true), mm[s]);
  }
  // A setting outside 0 to 3 falls back to .001 inches.
  EXPECT_DOUBLE_EQ(EzIncrement(9, false), .001);
}

TEST(EzEntry, EstimatesTheNextLift) {
  struct Case {
    const char* label;
    LobeData lobe;
    int row;
    double increment;
    const char* expected;
  };
  // In the rising case, rows 1 and 2 hold .010 and .014, so the estimate continues the change:
  // .014 + (.014 - .010) = .018; in the falling case, .006 - .004 = .002.
  const Case cases[] = {
      {"first row: one increment", Lobe({{"300", ""}, {"310", ""}}), 1, .001, ".001"},
      {"second row, 10 degree step", Lobe({{"300", ".001"}, {"310", ""}}), 2, .001, ".004"},
      {"second row, 4 degree step", Lobe({{"300", ".001"}, {"304", ""}}), 2, .001, ".002"},
      {"rising", Lobe({{"300", ".010"}, {"302", ".014"}, {"304", ""}}), 3, .001, ".018"},
      {"falling", Lobe({{"300", ".010"}, {"302", ".006"}, {"304", ""}}), 3, .001, ".002"},
      {"never below 0", Lobe({{"300", ".004"}, {"302", ".001"}, {"304", ".5"}}), 3, .001, ".000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EzEstimate e = EstimateNextLift(c.lobe, c.row, c.increment);
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(e.text, c.expected);
  }
  // With row 2 blank, row 3 has only one previous lift, so no estimate is made and the message
  // says why.
  EzEstimate none = EstimateNextLift(Lobe({{"300", ".010"}, {"302", ""}, {"304", ""}}), 3, .001);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message,
            "Both of the 2 previous rows must be filled for the program to be able to estimate the Next Lift.");
}

TEST(EzEntry, NudgesByTheIncrement) {
  struct Case {
    const char* label;
    const char* lift;
    double increment;
    NudgeDirection direction;
    const char* expected;
    bool beep;
  };
  // .0123 + .0005 = .0128 keeps four decimals; a blank lift counts as 0; going down past 0 stops
  // at .000 and beeps, but landing on exactly 0 does not beep.
  const Case cases[] = {
      {"up", ".0123", .0005, NudgeDirection::Up, ".0128", false},
      {"up from blank", "", .001, NudgeDirection::Up, ".001", false},
      {"down", ".0123", .0005, NudgeDirection::Down, ".0118", false},
      {"down to exactly 0", ".0005", .0005, NudgeDirection::Down, ".000", false},
      {"down below 0 stops at 0 and beeps", ".0003", .0005, NudgeDirection::Down, ".000", true},
      {"millimetres", "1.25", .025, NudgeDirection::Up, "1.275", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EzLift r = NudgeLift(c.lift, c.increment, c.direction);
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.beep, c.beep);
  }
}

TEST(EzEntry, TypedLiftIsRangeChecked) {
  struct Case {
    const char* label;
    const char* typed;
    bool metric;
    bool accepted;
    const char* text;
    const char* warning;
  };
  // Inches accept 0 to 3 and millimetres 0 to 60; a rejected value puts back the previous text and
  // the warning quotes the value as typed.
  const Case cases[] = {
      {"blank is ignored", "", false, true, "", ""},
      {"formatted", ".25", false, true, ".250", ""},
      {"the maximum", "3", false, true, "3.000", ""},
      {"above 3 inches", "3.5", false, false, ".100", "Valve Lift = 3.5.  Value must be between  0 and  3 ."},
      {"negative", "-.01", false, false, ".100", "Valve Lift = -.01.  Value must be between  0 and  3 ."},
      {"12 mm", "12", true, true, "12.000", ""},
      {"above 60 mm", "61", true, false, ".100", "Valve Lift = 61.  Value must be between  0 and  60 ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // ".100" is the lift the cell held before the edit, and it is what a rejected entry falls back
    // to.
    LeaveCheckResult r = CheckEzLift(c.typed, c.metric, ".100");
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.warning, c.warning);
  }
}

TEST(EzEntry, RowMovesKeepTheRowInSight) {
  struct Case {
    const char* label;
    int to, top;
    bool moved, beep;
    int newTop;
  };
  // With 20 points, the top row stays while the target is at most eight rows below it, so row 10
  // from top 1 moves the top to 2; moving above the top puts the top at the target row; rows 0 and
  // 21 are refused with a beep and the top stays.
  const Case cases[] = {
      {"inside the view", 5, 1, true, false, 1},        {"eight below the top", 9, 1, true, false, 1},
      {"nine below the top", 10, 1, true, false, 2},    {"above the top", 3, 6, true, false, 3},
      {"before the first point", 0, 1, false, true, 1}, {"past the last point", 21, 12, false, true, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EzRowMove m = MoveEzRow(c.to, 20, c.top);
    EXPECT_EQ(m.moved, c.moved);
    EXPECT_EQ(m.beep, c.beep);
    EXPECT_EQ(m.topRow, c.newTop);
  }
}

TEST(EzEntry, PointListAndWrittenLift) {
  CamTest test;
  test.Current() = Lobe({{"320", ""}, {"322", ".001"}});
  // The degrees 320 and 322 are listed as 40 and 38 before TDC, each after its point number.
  EXPECT_EQ(EzPointEntries(test.Current(), 1), (std::vector<std::string>{"1    40 BTDC", "2    38 BTDC"}));
  EXPECT_TRUE(WriteEzLift(test, 2, ".002"));
  EXPECT_EQ(test.Current().Point(2).lift, ".002");
  EXPECT_TRUE(test.changed);
  // Row 3 is past the last point, so the write fails and the lobe does not grow.
  EXPECT_FALSE(WriteEzLift(test, 3, ".003"));
  EXPECT_EQ(test.Current().pointCount, 2);
}

}  // namespace
}  // namespace lobrix
