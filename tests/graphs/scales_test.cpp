/*
 * Checks axis scaling end to end. It covers the ranges and tick counts chosen for crank-degree and
 * data axes, tick labels, fine-grid divisions, zoom and pan steps, and their application with
 * refusals and restored scales. It also checks the scale dialog's range and pair messages.
 * ApplyScales takes the result of StepScales together with the current axes and the data extremes.
 */
#include <gtest/gtest.h>

#include "graphs/scales.h"

namespace lobrix {
namespace {

// Picks which scale function a case runs.
enum class Axis { CrankDegrees, Data };

// The data range lo..hi, then the expected axis minimum, maximum and tick count.
struct ScaleCase {
  const char* label;
  Axis axis;
  double lo, hi;
  double min, max;
  int ticks;
};

TEST(NiceScale, AxisCases) {
  // The tick step is (max − min) / ticks. For example, crank 200..520 widens to 180..540, six
  // steps of 60, and data 0.013..0.412 becomes 0..0.45 in nine steps of .05.
  const ScaleCase cases[] = {
      {"0..720 crank: one step above the last multiple", Axis::CrankDegrees, 0, 720, 0, 810, 9},
      {"350..390 crank: steps of 5", Axis::CrankDegrees, 350, 390, 350, 395, 9},
      {"200..520 crank: steps of 60", Axis::CrankDegrees, 200, 520, 180, 540, 6},
      {"200..520 data: 8 steps of 40", Axis::Data, 200, 520, 200, 520, 8},
      {"0..101: 4 beats the others, halved", Axis::Data, 0, 101, 0, 120, 6},
      {"0..10: 2.5 fits, halved", Axis::Data, 0, 10, 0, 10, 8},
      {"-10..10 straddles zero", Axis::Data, -10, 10, -10, 10, 8},
      {"0.013..0.412: one step more above", Axis::Data, 0.013, 0.412, 0, 0.45, 9},
      {"0..0.25: exact quotient 5", Axis::Data, 0, 0.25, 0, 0.25, 10},
      {"0..1", Axis::Data, 0, 1, 0, 1, 8},
      {"0..7.62 (mm)", Axis::Data, 0, 7.62, 0, 8, 8},
      {"0..10.16 (mm)", Axis::Data, 0, 10.16, 0, 12, 6},
      {"-0.2..0.5: worked out for 0..0.5", Axis::Data, -0.2, 0.5, -0.2, 0.5, 7},
      {"-0.5..0.2: worked out for -0.5..0", Axis::Data, -0.5, 0.2, -0.5, 0.2, 7},
      {"all-zero curve is widened first", Axis::Data, 0, 0, -1, 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Both functions take the high end first.
    AxisScale s = c.axis == Axis::CrankDegrees ? CrankDegreeScale(c.hi, c.lo) : NiceScale(c.hi, c.lo);
    EXPECT_NEAR(s.min, c.min, 1e-9);
    EXPECT_NEAR(s.max, c.max, 1e-9);
    EXPECT_EQ(s.ticks, c.ticks);
  }
}

TEST(NiceScale, DeadCenterLabelsOnTheCrankAxis) {
  // On 0..810 with steps of 90, the labels at 180, 360, 540 and 720 become BDC and TDC only when
  // dead-center labels are on.
  AxisScale x = CrankDegreeScale(720, 0);
  EXPECT_EQ(XTickLabels(x, DeadCenterLabels::On),
            (std::vector<std::string>{"0", "90", "BDC", "270", "TDC", "450", "BDC", "630", "TDC", "810"}));
  EXPECT_EQ(XTickLabels(x, DeadCenterLabels::Off)[4], "360");
  // The second tick of 0..0.45 is .05, printed with no leading zero.
  EXPECT_EQ(YTickLabels(NiceScale(0.412, 0.013), ".00000")[1], ".05000");
}

TEST(FineGrid, DivisionsOfTheTickStep) {
  struct Row {
    double step;
    int ticks;
    int divisions;
  } rows[] = {{90, 9, 3}, {5, 9, 5}, {0.05, 9, 5}, {60, 6, 3}, {1.25, 8, 2}, {1.25, 4, 4}, {2, 10, 2}, {2, 5, 4}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "step " << r.step << " ticks " << r.ticks);
    EXPECT_EQ(FineGridDivisions(r.step, r.ticks), r.divisions);
  }
}

TEST(PanZoom, ZoomOutAndInAroundTheFullCycle) {
  // The X step is 810 / 9 = 90. One zoom step moves each edge by one step: outward to −90..900,
  // inward to 90..720.
  const AxisScale x{0, 810, 9}, y{0, 0.5, 10};
  SavedScales out = StepScales(x, y, {ScaleStepKind::Zoom, ScaleAxis::X, 1});
  EXPECT_DOUBLE_EQ(out.xMax, 900);
  EXPECT_DOUBLE_EQ(out.xMin, -90);
  SavedScales in = StepScales(x, y, {ScaleStepKind::Zoom, ScaleAxis::X, -1});
  EXPECT_DOUBLE_EQ(in.xMax, 720);
  EXPECT_DOUBLE_EQ(in.xMin, 90);
  // From an axis starting before zero the left edge moves 40 times faster.
  SavedScales left = StepScales({-90, 900, 11}, y, {ScaleStepKind::Zoom, ScaleAxis::X, -1});
  EXPECT_NEAR(900 - left.xMax, 4.95, 1e-9);
  EXPECT_NEAR(left.xMin + 90, 198, 1e-9);
  // Zooming in by four steps would leave less than a fifth: half a step.
  SavedScales far = StepScales(x, y, {ScaleStepKind::Zoom, ScaleAxis::X, -4});
  EXPECT_DOUBLE_EQ(far.xMax, 630);
  EXPECT_DOUBLE_EQ(far.xMin, 180);
}

TEST(PanZoom, PanKeepsTheTickStepAndRefusesTheLargerPartBelowZero) {
  DataExtremes data;
  data.Add(0, 0);
  data.Add(720, 0.45);
  const AxisScale x{0, 810, 9}, y{-0.1, 0.3, 8};
  ScaleStep up{ScaleStepKind::Pan, ScaleAxis::Y, 1};
  // The Y step is 0.4 / 8 = .05. Panning up one step moves both ends by .05 and keeps the tick
  // count.
  AppliedScales a = ApplyScales(StepScales(x, y, up), data, x, y, up);
  EXPECT_EQ(a.refusal, ScaleRefusal::None);
  EXPECT_EQ(a.y, (AxisScale{-0.05, 0.35, 8}));

  // Four steps down would give −0.3..0.1, mostly below zero. This is refused: the axes stay as
  // they were and the saved scales return to them.
  ScaleStep down{ScaleStepKind::Pan, ScaleAxis::Y, -4};
  a = ApplyScales(StepScales(x, y, down), data, x, y, down);
  EXPECT_EQ(a.refusal, ScaleRefusal::PanBelowZero);
  EXPECT_EQ(a.y, y);  // the axes stay, and the pan is undone
  EXPECT_NEAR(a.saved.yMin, -0.1, 1e-12);
  EXPECT_NEAR(a.saved.yMax, 0.3, 1e-12);

  // Panning right one X step of 90 gives 90..900.
  ScaleStep right{ScaleStepKind::Pan, ScaleAxis::X, 1};
  a = ApplyScales(StepScales(x, y, right), data, x, y, right);
  EXPECT_EQ(a.x, (AxisScale{90, 900, 9}));
}

TEST(PanZoom, ARangeOfAFewPercentOfTheDataIsRefused) {
  DataExtremes data;
  data.Add(0, 0);
  data.Add(720, 1);
  const AxisScale x{0, 810, 9}, y{0, 1, 8};
  // The saved scales list x max, x min, y max, y min. A Y range of .04 is 4 % of the data's 0..1
  // and is refused, while .05 is accepted. No step is given here.
  AppliedScales a = ApplyScales({720, 0, 0.04, 0}, data, x, y, std::nullopt);
  EXPECT_EQ(a.refusal, ScaleRefusal::TooSmall);
  EXPECT_EQ(a.y, y);
  a = ApplyScales({720, 0, 0.05, 0}, data, x, y, std::nullopt);
  EXPECT_EQ(a.refusal, ScaleRefusal::None);
  EXPECT_NEAR(a.y.max, 0.05, 1e-12);
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

TEST(ScaleDialog, RangeWarningsAndPairChecks) {
  // X values must lie within −1000..1000, while a Y minimum of −12 raises no warning.
  EXPECT_EQ(ScaleBoxWarning(ScaleBoxId::XMax, "1200"),
            "Maximum Degrees, horizontal X axis = 1200.  Value must be between -1000 and  1000 .");
  EXPECT_EQ(ScaleBoxWarning(ScaleBoxId::YMin, "-12"), "");
  // The X pair must differ by at least 60 degrees and the Y pair by at least .1. Each message
  // lists both values and then the rule, using \r as its line break.
  EXPECT_EQ(ScalePairsMessage("400", "350", "1", "0"),
            "Maximum Degrees, horizontal X axis = 400\rMinimum Degrees, horizontal X axis = 350\r\r"
            "Maximum Degrees, horizontal X axis must be at least 60 deg greater than Minimum Degrees, horizontal X "
            "axis");
  EXPECT_EQ(ScalePairsMessage("720", "0", ".45", ".4"),
            "Maximum Data, vertical Y axis = .45\rMinimum Data, vertical Y axis = .4\r\r"
            "Maximum Data, vertical Y axis must be at least .1  greater than Minimum Data, vertical Y axis");
  EXPECT_EQ(ScalePairsMessage("720", "0", ".5", "0"), "");
  // A 20-degree X range is widened by raising the maximum to 280 + 60 = 340.
  SavedScales s{300, 280, 1, 0};
  WidenScaleDialogX(s);
  EXPECT_DOUBLE_EQ(s.xMax, 340);
}

}  // namespace
}  // namespace lobrix
