// Lobes created from cam specs: the first generation of the model and the
// corrections that bring the analysed lobe to the specs.
#include "analysis/spec_lobes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/analysis_fixture.h"
#include "analysis/cam_timing.h"
#include "base/text.h"
#include "model/test_facts.h"

namespace lobrix {
namespace {

using testing::AnalysisFixture;

// Baseline request shared by the generation tests; each test changes only the field under test.
SpecLobeRequest Hydraulic300() {
  SpecLobeRequest r;
  r.lift = 0.300;
  r.opening = 45;
  r.closing = 45;
  r.duration = 270;
  r.centerline = 90;
  r.step = 2;
  r.height = 0.002;
  r.lash = 0.006;
  r.profile = 0;  // "Hydraulic Flat Tappet, Mild"
  return r;
}

TEST(GenerateSpecLobe, FirstGenerationOfAHydraulicLobe) {
  const SpecLobe lobe = GenerateSpecLobe(Hydraulic300());
  ASSERT_TRUE(lobe.ok) << lobe.problem;
  // The peak is read from the generated points rather than the requested lift: 0.300 asked comes
  // out near 0.2944 on the first generation.
  const double peak = *std::max_element(lobe.lift.begin(), lobe.lift.end());
  const auto atOrAbove = std::count_if(lobe.lift.begin(), lobe.lift.end(), [](double v) { return v >= 0.05; });
  EXPECT_NEAR(peak, 0.2944, 0.0005);
  // 132 points at or above the 0.05 checking height; with one point per cam degree this is the
  // width of the lobe at .050 before any correction.
  EXPECT_EQ(atOrAbove, 132);
  // a(0) on the base circle, the 187 points of the curve from a(1), then
  // the ramp-off value.
  EXPECT_EQ(lobe.lift.size(), 187u + 2) << "span " << lobe.span;
  // The span is checked next to the point count so a failure prints both.
  EXPECT_EQ(lobe.span, 371);
  EXPECT_EQ(lobe.lift.front(), 0);
  // The last point is the ramp-off value, not zero, while the first sits on the base circle.
  EXPECT_DOUBLE_EQ(lobe.lift.back(), 0.001);
}

TEST(GenerateSpecLobe, ModelFactsHold) {
  // The aggressiveness is cut at 0.12; the curve is the model's polynomial.
  EXPECT_DOUBLE_EQ(ProfileAggressiveness(0, 1.0), 0.12);
  EXPECT_DOUBLE_EQ(ProfileAggressiveness(3, 0.1), 0);
  EXPECT_DOUBLE_EQ(ProfileAggressiveness(9, 0.2), -0.02);
  EXPECT_NEAR(SpecLobeCurve(0), 0.184 - 0.018 * std::sin(2 * 3.1416 * 0.35 / 0.8), 1e-12);
  // A lift above half an inch uses 0.5 in the duration correction, so the
  // lobe stays a lobe.
  SpecLobeRequest big = Hydraulic300();
  // A lift above half an inch must still generate, since the duration correction caps the lift it
  // uses at 0.5.
  big.lift = 0.7;
  EXPECT_TRUE(GenerateSpecLobe(big).ok);
}

TEST(GenerateSpecLobe, RefusesInputsThatMakeNoLobe) {
  // Captureless lambdas convert to plain function pointers, so each row can carry the one change
  // it makes to the baseline.
  struct Row {
    const char* label;
    void (*change)(SpecLobeRequest&);
  };
  const Row rows[] = {
      {"lift at the checking height", [](SpecLobeRequest& r) { r.lift = 0.05; }},
      {"height at the checking height", [](SpecLobeRequest& r) { r.height = 0.05; }},
      {"no duration", [](SpecLobeRequest& r) { r.duration = 0; }},
      {"lift below the height", [](SpecLobeRequest& r) { r.height = 0.4; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    SpecLobeRequest r = Hydraulic300();
    row.change(r);
    const SpecLobe lobe = GenerateSpecLobe(r);
    EXPECT_FALSE(lobe.ok);
    EXPECT_FALSE(lobe.problem.empty());
    // A refused request leaves no points behind, so callers cannot write a partial lobe.
    EXPECT_TRUE(lobe.lift.empty());
  }
}

// Intake 45/45 at .300 and exhaust 55/35 at .320, both 270 degrees; tests override single specs on
// top of this.
struct SpecTestFixture : AnalysisFixture {
  SpecTestFixture() {
    CamTest& t = ctx.test;
    t.SetSpec(kDataType, "1");
    t.SetSpec(kLifterType, "1");
    t.SetSpec(kSpecOpen, "45");
    t.SetSpec(kSpecClose, "45");
    t.SetSpec(kMaxLift, ".300");
    t.SetSpec(kSpecOpen.Exhaust(), "55");
    t.SetSpec(kSpecClose.Exhaust(), "35");
    t.SetSpec(kMaxLift.Exhaust(), ".320");
  }
};

TEST(CreateLobesFromSpecs, PassesBringTheLobesToTheSpecs) {
  SpecTestFixture f;
  SpecLobesResult r = CreateLobesFromSpecs(f.ctx);
  ASSERT_TRUE(r.ok) << (r.problems.empty() ? "" : r.problems[0]);
  EXPECT_TRUE(f.dialogs.Messages().empty());
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    SCOPED_TRACE(KindName(kind));
    // Passes are counted per lobe kind, indexed by the enum value.
    const int passes = r.passes[static_cast<size_t>(kind)];
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, 4);
    const KindResults& k = f.ctx.analysis.Kind(kind);
    EXPECT_FALSE(k.failed);
    EXPECT_NEAR(k.maxLift, kind == LobeKind::Intake ? 0.300 : 0.320, 0.002);
  }
  // Intake centerline 90 ATDC; exhaust 180 - (270/2 - 55) = 100 BTDC.
  EXPECT_NEAR(f.ctx.analysis.Kind(LobeKind::Intake).centerline, 450, 0.6);
  EXPECT_NEAR(f.ctx.analysis.Kind(LobeKind::Exhaust).centerline, 260, 0.6);
  // After creation the degree step spec is expected to read "0".
  EXPECT_EQ(f.ctx.test.Spec(kDegreeStep), "0");
  EXPECT_GT(f.ctx.test.Lobe(0).pointCount, 100);
  // The last point of the created intake lobe is expected to be on the base circle.
  EXPECT_EQ(f.ctx.test.Lobe(0).Point(f.ctx.test.Lobe(0).pointCount).lift, ".0000");
}

// Each lobe's analysed lift, centerline and duration at .050 end within the
// tolerances the passes work to, whatever the events (the same events on
// both lobes once left the exhaust 1.6 degrees off its centerline).
TEST(CreateLobesFromSpecs, BothLobesLandOnTheirEvents) {
  struct Row {
    const char* label;
    const char* lift;
    double opening, closing;
    const char* lifter;
  };
  const Row rows[] = {
      {"hydraulic .300 45/45", ".300", 45, 45, "1"}, {"hydraulic .250 20/40", ".250", 20, 40, "1"},
      {"hydraulic .420 62/18", ".420", 62, 18, "0"}, {"hydraulic .550 35/71", ".550", 35, 71, "2"},
      {"solid .420 45/62", ".420", 45, 62, "5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    SpecTestFixture f;
    CamTest& t = f.ctx.test;
    t.SetSpec(kLifterType, row.lifter);
    for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
      t.SetSpec(ForKind(kSpecOpen, kind), ShortNumber(row.opening));
      t.SetSpec(ForKind(kSpecClose, kind), ShortNumber(row.closing));
      t.SetSpec(ForKind(kMaxLift, kind), row.lift);
      // A .020 event height on both lobes, so the events are read there rather than at the
      // fixture's default height.
      t.SetSpec(ForKind(kSpecHeight, kind), ".020");
    }
    SpecLobesResult r = CreateLobesFromSpecs(f.ctx);
    ASSERT_TRUE(r.ok) << (r.problems.empty() ? "" : r.problems[0]);
    // Duration is 180 plus both events, e.g. 20/40 gives 240, so the intake centerline is 120 - 20
    // = 100 ATDC and the exhaust 120 - 40 = 80 BTDC.
    const double duration = 180 + row.opening + row.closing;
    // Intake centerline after TDC, exhaust before TDC, on the wheel of the
    // analysis: intake at 360 + centerline, exhaust at 360 - centerline.
    const double intakeCenter = duration / 2 - row.opening, exhaustCenter = duration / 2 - row.closing;
    for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
      SCOPED_TRACE(KindName(kind));
      const KindResults& k = f.ctx.analysis.Kind(kind);
      ASSERT_FALSE(k.failed);
      EXPECT_LE(r.passes[static_cast<size_t>(kind)], 4);
      EXPECT_NEAR(k.maxLift, ParseLeadingNumber(row.lift), 0.002);
      // The extra 1e-9 keeps a miss of exactly half a degree from failing on floating-point
      // rounding.
      EXPECT_NEAR(k.centerline, kind == LobeKind::Intake ? 360 + intakeCenter : 360 - exhaustCenter, 0.5 + 1e-9);
      // Indices count cam degrees, one point each, so doubling gives crank degrees; the exhaust is
      // held to 0.1 while the intake gets 0.5.
      EXPECT_NEAR(2 * (k.closeIndex - k.openIndex), duration, kind == LobeKind::Intake ? 0.5 : 0.1);
    }
  }
}

TEST(CreateLobesFromSpecs, MillimetreLiftsAreWrittenInMillimetres) {
  SpecTestFixture f;
  // In metric mode the lift specs are read as millimetres: 7.62 mm is .300 in and 8.128 mm is .320
  // in.
  f.ctx.prefs.metric = true;
  f.ctx.test.SetSpec(kMaxLift, "7.62");
  f.ctx.test.SetSpec(kMaxLift.Exhaust(), "8.128");
  ASSERT_TRUE(CreateLobesFromSpecs(f.ctx).ok);
  // The tolerance is the inch tolerance of 0.002 converted to millimetres, about 0.051.
  EXPECT_NEAR(f.ctx.analysis.Kind(LobeKind::Intake).maxLift, 7.62, 0.002 * 25.4);
}

TEST(CreateLobesFromSpecs, RefusesABlankLiftAndAHeightAtTheCheckingHeight) {
  struct Row {
    const char* label;
    void (*change)(CamTest&);
    const char* message;
  };
  const Row rows[] = {
      {"blank lift", [](CamTest& t) { t.SetSpec(kMaxLift, ""); },
       "The Intake lobe can not be created from the cam specs: the lobe lift is blank."},
      {"height at .050",
       [](CamTest& t) {
         // The exhaust keeps a valid .020 height so only the intake is refused.
         t.SetSpec(kLifterType, "4");
         t.SetSpec(kSpecHeight, ".050");
         t.SetSpec(kSpecHeight.Exhaust(), ".020");
       },
       "The Intake lobe can not be created from the cam specs: the height of the events is the checking height of "
       ".050."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    SpecTestFixture f;
    // One marker point on the intake lobe shows whether a refused lobe was overwritten.
    f.ctx.test.Lobe(0).SetPointCount(1);
    f.ctx.test.Lobe(0).Point(1) = {"1", ".1"};
    row.change(f.ctx.test);
    SpecLobesResult r = CreateLobesFromSpecs(f.ctx);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(f.dialogs.Messages(), std::vector<std::string>{row.message});
    // A refusal leaves the intake lobe untouched, while the exhaust is still created; one bad lobe
    // does not stop the other.
    EXPECT_EQ(f.ctx.test.Lobe(0).pointCount, 1);    // the intake lobe kept its point
    EXPECT_GT(f.ctx.test.Lobe(1).pointCount, 100);  // the exhaust lobe was made
  }
}

TEST(CreateLobesFromSpecs, RefusesEveryStepButTwo) {
  // The analysis reads a created lobe's points one cam degree apart: a
  // lobe written every 4 degrees came out 218.5 wide for 270 asked.
  for (int step : {1, 4, 5}) {
    SCOPED_TRACE(step);
    SpecTestFixture f;
    f.ctx.test.Lobe(0).SetPointCount(1);
    f.ctx.test.Lobe(0).Point(1) = {"1", ".1"};
    SpecLobesResult r = CreateLobesFromSpecs(f.ctx, step);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(f.dialogs.Messages(),
              std::vector<std::string>{"The lobes can not be created from the cam specs: the degree step must be 2: "
                                       "a lobe made from cam specs has one point per cam degree (2 crank degrees), "
                                       "which is how the analysis reads it."});
    // The marker point survives, so the step is checked before either lobe is changed.
    EXPECT_EQ(f.ctx.test.Lobe(0).pointCount, 1);
  }
}

// Specs the model cannot meet within four passes end with a warning that
// names the miss; specs it meets say nothing.
TEST(CreateLobesFromSpecs, ALobeThatMissesItsSpecsIsNamedInAWarning) {
  struct Row {
    const char* label;
    const char* lift;
    double opening, closing;
    bool misses;
  };
  const Row rows[] = {
      {".300 for 270", ".300", 45, 45, false},
      {"duration 80 at .200", ".200", -50, -50, true},
      {"lift .051 for 270", ".051", 45, 45, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    SpecTestFixture f;
    for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
      f.ctx.test.SetSpec(ForKind(kSpecOpen, kind), ShortNumber(row.opening));
      f.ctx.test.SetSpec(ForKind(kSpecClose, kind), ShortNumber(row.closing));
      f.ctx.test.SetSpec(ForKind(kMaxLift, kind), row.lift);
    }
    SpecLobesResult r = CreateLobesFromSpecs(f.ctx);
    ASSERT_TRUE(r.ok) << (r.problems.empty() ? "" : r.problems[0]);
    if (!row.misses) {
      EXPECT_TRUE(r.misses.empty()) << r.misses[0];
      EXPECT_TRUE(f.dialogs.Messages().empty());
      continue;
    }
    ASSERT_FALSE(r.misses.empty());
    // Each miss is also shown as a dialog message, in the same order.
    EXPECT_EQ(f.dialogs.Messages(), r.misses);
    // The exhaust warning is expected first, so the intake warning follows it.
    EXPECT_TRUE(StartsWith(r.misses[0], "The Exhaust lobe created from the cam specs misses them: ")) << r.misses[0];
  }
}

TEST(CreateLobesFromSpecs, WarningNamesWhatIsMissedAndByHowMuch) {
  SpecTestFixture f;
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    f.ctx.test.SetSpec(ForKind(kSpecOpen, kind), "-50");
    f.ctx.test.SetSpec(ForKind(kSpecClose, kind), "-50");
    f.ctx.test.SetSpec(ForKind(kMaxLift, kind), ".200");
  }
  SpecLobesResult r = CreateLobesFromSpecs(f.ctx);
  // Both lobes miss, so there are two warnings, the intake one second.
  ASSERT_EQ(r.misses.size(), 2u);
  const KindResults& k = f.ctx.analysis.Kind(LobeKind::Intake);
  const double duration = 2 * (k.closeIndex - k.openIndex);
  // The duration and its excess over 80 are formatted to two places with a sign, e.g. an analysed
  // 95 reads "duration @ .050 95.00 for 80.00 (+15.00)".
  EXPECT_NE(r.misses[1].find("duration @ .050 " + FormatPattern(duration, "###0.00") + " for 80.00 (+" +
                             FormatPattern(duration - 80, "###0.00") + ")"),
            std::string::npos)
      << r.misses[1];
}

TEST(CreateLobesFromSpecs, SeatEventsAreMeasuredAtTheSeat) {
  // Type 3 gives the events at the seat: the passes measure there (a
  // hydraulic lifter at .006), not at .050.
  SpecTestFixture f;
  // Data type 3 makes the events seat events, so 30/70 asks for 180 + 30 + 70 = 280 degrees
  // measured at the seat.
  f.ctx.test.SetSpec(kDataType, "3");
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    f.ctx.test.SetSpec(ForKind(kRockerRatio, kind), "1");
    f.ctx.test.SetSpec(ForKind(kSpecOpen, kind), "30");
    f.ctx.test.SetSpec(ForKind(kSpecClose, kind), "70");
  }
  SpecLobesResult r = CreateLobesFromSpecs(f.ctx);
  ASSERT_TRUE(r.ok) << (r.problems.empty() ? "" : r.problems[0]);
  EXPECT_TRUE(r.misses.empty()) << r.misses[0];
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    SCOPED_TRACE(KindName(kind));
    LobeAnalysisRequest a;
    a.lobeIndex = kind == LobeKind::Intake ? 0 : 1;
    a.kind = kind;
    a.messages = DataMessages::Quiet;
    // The standard heights are built first, then the standard slot is replaced with .006 so the
    // open and close indices are read at the seat.
    a.heights = BuildCheckingHeights(f.ctx.test, nullptr, LiftUnit::Inches, HeightSet::Standard);
    a.heights.height[static_cast<size_t>(kStandardSlot)] = .006;
    const LobeResults lobe = AnalyzeLobe(f.ctx.test, f.dialogs, a);
    // Half-index spacing doubled to crank degrees should match the 280 asked within one degree.
    EXPECT_NEAR(2 * (lobe.closeIndex[kStandardSlot] - lobe.openIndex[kStandardSlot]), 280, 1);
  }
}

TEST(CreateLobesFromSpecs, CreatedTestHasTheSpecsOfAHandTest) {
  // Centerlines, advance and the duration of the events, as the analysis
  // writes them for a hand test.
  SpecTestFixture f;
  ASSERT_TRUE(CreateLobesFromSpecs(f.ctx).ok);
  const CamTest& t = f.ctx.test;
  // The analysis centerlines are turned back into ATDC for the intake and BTDC for the exhaust
  // before comparing with the written specs.
  const double intake = f.ctx.analysis.Kind(LobeKind::Intake).centerline - 360;
  const double exhaust = 360 - f.ctx.analysis.Kind(LobeKind::Exhaust).centerline;
  EXPECT_EQ(t.Spec(kCenterline), FormatPattern(intake, "####.0"));
  EXPECT_EQ(t.Spec(kCenterline.Exhaust()), FormatPattern(exhaust, "####.0"));
  EXPECT_NEAR(t.SpecNumber(kCenterline), 90, 0.6);
  EXPECT_NEAR(t.SpecNumber(kCenterline.Exhaust()), 100, 0.6);
  // The advance is written from the intake centerline and the lobe separation of the two
  // centerlines.
  EXPECT_EQ(t.Spec(kAdvance), AdvanceText(intake, LobeSeparation(intake, exhaust)));
  // Both durations are written with one decimal from the fixture's 45/45 and 55/35 events, 270
  // each.
  EXPECT_EQ(t.Spec(kSpecDuration), "270.0");
  EXPECT_EQ(t.Spec(kSpecDuration.Exhaust()), "270.0");
}

}  // namespace
}  // namespace lobrix
