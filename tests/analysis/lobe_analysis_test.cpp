// AnalyzeLobe on closed-form lobes and its edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/cam_timing.h"
#include "analysis/lobe_analysis.h"
#include "analysis/make_output.h"
#include "analysis_fixture.h"

namespace lobrix::testing {

namespace {

CheckingHeights Heights(const CamTest& t) {
  return BuildCheckingHeights(t, nullptr, LiftUnit::Inches, HeightSet::Standard);
}

LobeAnalysisRequest Request(int lobe, LobeKind kind, HeightScope scope, ExtraSmoothing extra, DataMessages messages,
                            const CheckingHeights& heights, const AnalysisOptions& options) {
  LobeAnalysisRequest request;
  request.lobeIndex = lobe;
  request.kind = kind;
  request.scope = scope;
  request.extraSmoothing = extra;
  request.messages = messages;
  request.heights = heights;
  request.options = options;
  return request;
}

// Symmetric straight-flank lobe about wheel degree 470: 0.004 in per degree
// on the flanks, a flat top of 0.4 in from 450 to 490, base circle beyond 350
// and 590.
double Trapezoid(double d) { return std::clamp(0.004 * (120 - std::fabs(d - 470)), 0.0, 0.4); }

}  // namespace

TEST(CheckingHeights, DefaultsUserAndAdvertised) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  CheckingHeights in = BuildCheckingHeights(t, nullptr, LiftUnit::Inches, HeightSet::Standard);
  EXPECT_DOUBLE_EQ(in[0], 0.003);
  EXPECT_DOUBLE_EQ(in[5], 0.040);
  EXPECT_DOUBLE_EQ(in[6], 0.050);
  EXPECT_NEAR(in[15], 0.500, 1e-12);
  CheckingHeights mm = BuildCheckingHeights(t, nullptr, LiftUnit::Millimetres, HeightSet::Standard);
  EXPECT_DOUBLE_EQ(mm[1], 0.15);
  EXPECT_DOUBLE_EQ(mm[6], 1);
  EXPECT_DOUBLE_EQ(mm[15], 10);
  std::array<double, 6> user = {0.001, 0.002, 0.003, 0.004, 0.005, 0.006};
  EXPECT_DOUBLE_EQ(BuildCheckingHeights(t, &user, LiftUnit::Inches, HeightSet::Standard)[4], 0.005);
  t.SetSpec(3, 2, "1");  // hydraulic below 2: 0.006 / rocker ratio
  t.SetSpec(3, 4, "1.5");
  t.SetSpec(3, 14, "0");
  CheckingHeights adv = BuildCheckingHeights(t, nullptr, LiftUnit::Inches, HeightSet::Advertised);
  EXPECT_DOUBLE_EQ(adv[0], 0.004);
  EXPECT_DOUBLE_EQ(adv[1], 0.006);
  t.SetSpec(3, 2, "4");  // solid: lash / rocker ratio
  t.SetSpec(3, 5, "0.018");
  t.SetSpec(3, 15, "0.020");
  adv = BuildCheckingHeights(t, nullptr, LiftUnit::Inches, HeightSet::Advertised);
  EXPECT_DOUBLE_EQ(adv[0], 0.012);
  EXPECT_DOUBLE_EQ(adv[1], 0.020);
}

TEST(AnalyzeLobe, StraightFlankLobeThroughTheRawRouteGivesExactEvents) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "0");
  t.SetSpec(3, 28, "2");  // smoothing 'None'
  f.Fill(0, 350, 4, 62, Trapezoid);
  AnalysisOptions opt;
  opt.allowNotSmoothingManual = true;
  for (HeightScope scope : {HeightScope::AllHeights, HeightScope::StandardOnly}) {
    SCOPED_TRACE(scope == HeightScope::AllHeights ? "all heights" : "standard height only");
    LobeResults r = AnalyzeLobe(
        t, f.dialogs, Request(0, LobeKind::Intake, scope, ExtraSmoothing::Off, DataMessages::Shown, Heights(t), opt));
    ASSERT_FALSE(r.failed);
    EXPECT_DOUBLE_EQ(r.startDeg, 350);
    EXPECT_EQ(r.pointCount, 123);  // 350 .. 594 every 2 wheel degrees
    EXPECT_EQ(r.spanDeg, 246);
    double area = 0;
    for (int d = 350; d <= 594; d += 2) area += Trapezoid(d);
    EXPECT_NEAR(r.area, area, 1e-9);
    EXPECT_NEAR(r.maxLift, 0.4, 1e-12);
    EXPECT_NEAR(r.openIndex[6], (362.5 - 350) / 2, 1e-9);
    EXPECT_NEAR(r.closeIndex[6], (577.5 - 350) / 2, 1e-9);
    EXPECT_NEAR(r.centerline, 470, 1e-9);  // midpoint of the 85 % crossings

    LobeSummary s;
    LobeSummaryTiming(s, LobeKind::Intake, r);
    EXPECT_EQ(s[LobeSummary::LobeLift], ".4000");
    EXPECT_EQ(s[LobeSummary::CenterLine], "110.00");
    EXPECT_EQ(s[LobeSummary::Duration], "215.00");
    EXPECT_EQ(s[LobeSummary::Open], "-2.50");
    EXPECT_EQ(s[LobeSummary::Close], "37.50");
  }
  EXPECT_TRUE(f.dialogs.Transcript().empty());

  // The nine-point centerline of the same symmetric lobe is the same.
  opt.centerlineMethod = CenterlineMethod::NinePoint;
  LobeResults r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off, DataMessages::Shown, Heights(t), opt));
  EXPECT_NEAR(r.centerline, 470, 1e-9);
}

TEST(AnalyzeLobe, CosLobeDurationsAtEveryCheckingHeight) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "1");  // created from cam specs: direct route, one cam degree a point
  const double lift = 0.45, d0 = 300, dur = 280;
  f.Fill(0, 280, 2, 170, CosLobe(lift, d0, dur));
  AnalysisOptions opt;
  CheckingHeights h = Heights(t);
  LobeResults r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off, DataMessages::Shown, h, opt));
  EXPECT_NEAR(r.maxLift, lift, 1e-6);
  EXPECT_NEAR(r.centerline, d0 + dur / 2, 1e-3);
  EXPECT_NEAR(r.area, lift / 2 * dur / 2, 1e-4);  // lift x cam degrees
  for (int k = 0; k < kEvaluatedSlots; ++k) {
    auto ev = EventAngles(r, k, LobeKind::Intake);
    if (h[k] >= lift) {
      EXPECT_FALSE(ev) << k;  // a height the lobe never reaches has no events
      continue;
    }
    ASSERT_TRUE(ev) << k;
    double expected = CosDuration(lift, dur, h[k]);
    // Linear interpolation on a one-cam-degree series: inside the printed
    // tenth of a degree, except near the base circle where the chord of
    // the curving ramp opens a little early.
    EXPECT_NEAR(ev->duration, expected, h[k] < 0.01 ? 0.15 : 0.05) << "slot " << k;
    // open BTDC + close ABDC = duration - 180, wherever the lobe sits.
    EXPECT_NEAR(ev->open + ev->close, ev->duration - 180, 1e-6) << k;
  }
}

TEST(AnalyzeLobe, SmoothedHandRouteFollowsASmoothLobe) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "0");
  t.SetSpec(3, 28, "0");
  const double lift = 0.42, d0 = 330, dur = 270;
  f.Fill(0, 320, 4, 75, CosLobe(lift, d0, dur));  // 320 .. 616
  AnalysisOptions opt;
  CheckingHeights h = Heights(t);
  LobeResults r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown, h, opt));
  ASSERT_FALSE(r.failed);
  EXPECT_NEAR(r.maxLift, lift, 0.002);
  EXPECT_NEAR(r.centerline, d0 + dur / 2, 0.2);
  auto ev = EventAngles(r, kStandardSlot, LobeKind::Intake);
  ASSERT_TRUE(ev);
  EXPECT_NEAR(ev->duration, CosDuration(lift, dur, 0.05), 0.5);
  EXPECT_EQ(r.outOfLine[0], 0);
  EXPECT_TRUE(f.dialogs.Transcript().empty());
}

TEST(AnalyzeLobe, OutOfLinePointsAreListed) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  f.Fill(0, 320, 4, 75, CosLobe(0.42, 330, 270));
  t.lobes[0].Point(30).lift = "0.3900";  // a bump
  // The last point lies .04 off the base circle: far outside the tolerance
  // of a 4-degree step (.0017), but the last point is never listed.
  t.lobes[0].Point(75).lift = "0.0400";
  LobeResults r = AnalyzeLobe(t, f.dialogs,
                              Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On,
                                      DataMessages::Shown, Heights(t), AnalysisOptions{}));
  EXPECT_NE(std::find(r.outOfLine.begin(), r.outOfLine.end(), 30), r.outOfLine.end());
  EXPECT_EQ(std::find(r.outOfLine.begin(), r.outOfLine.end(), 75), r.outOfLine.end());
  // No point is listed twice in a row.
  for (size_t i = 1; i < r.outOfLine.size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    if (r.outOfLine[i] != 0) {
      EXPECT_NE(r.outOfLine[i], r.outOfLine[i - 1]);
    }
  }
}

TEST(AnalyzeLobe, SpanLimitAndItsMessage) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  f.Fill(1, 100, 1, 100, CosLobe(0.3, 100, 99));  // spans 99 wheel degrees
  LobeResults r = AnalyzeLobe(t, f.dialogs,
                              Request(1, LobeKind::Exhaust, HeightScope::StandardOnly, ExtraSmoothing::On,
                                      DataMessages::Shown, Heights(t), {}));
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(f.dialogs.Messages(), (std::vector<std::string>{" Only 99 Degrees on Exhaust Lobe. "}));
  EXPECT_DOUBLE_EQ(r.startDeg, 180);
  EXPECT_DOUBLE_EQ(r.centerline, 270);
  EXPECT_EQ(r.spanDeg, 0);
  EXPECT_DOUBLE_EQ(r.close050, 0);
  EXPECT_LT(r.closeIndex[6], -900);  // never opened: no closing default

  f.dialogs.Clear();
  f.Fill(1, 100, 1, 101, CosLobe(0.3, 100, 100));  // spans 100
  r = AnalyzeLobe(t, f.dialogs,
                  Request(1, LobeKind::Exhaust, HeightScope::StandardOnly, ExtraSmoothing::On, DataMessages::Shown,
                          Heights(t), {}));
  EXPECT_FALSE(r.failed);
  EXPECT_TRUE(f.dialogs.Transcript().empty());

  // Quiet: no message, and the analysis goes on.
  f.Fill(1, 100, 1, 50, CosLobe(0.3, 100, 49));
  r = AnalyzeLobe(t, f.dialogs,
                  Request(1, LobeKind::Exhaust, HeightScope::StandardOnly, ExtraSmoothing::On, DataMessages::Quiet,
                          Heights(t), {}));
  EXPECT_FALSE(r.failed);
  EXPECT_TRUE(f.dialogs.Transcript().empty());
}

TEST(AnalyzeLobe, BlankLiftsAtTheEndCutTheLobeButInTheMiddleStopIt) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  auto lobe = CosLobe(0.4, 330, 250);
  f.Fill(0, 320, 4, 75, lobe);
  // The follower is back on the base circle: blanks after point 70.
  for (int i = 71; i <= 75; ++i) t.lobes[0].Point(i).lift.clear();
  LobeResults r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown, Heights(t), {}));
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(t.lobes[0].pointCount, 70);
  EXPECT_TRUE(f.dialogs.Transcript().empty());

  // The same blank on the flank stops the analysis; the message shows only
  // when the current output concerns intake lobes.
  f.Fill(0, 320, 4, 75, lobe);
  t.lobes[0].Point(30).lift = " ";
  AnalysisOptions opt;
  opt.currentOutputName = "Exh Cam Data";
  r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown, Heights(t), opt));
  EXPECT_TRUE(r.failed);
  EXPECT_TRUE(f.dialogs.Transcript().empty());
  opt.currentOutputName = "Int & Exh Cam Data";
  r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown, Heights(t), opt));
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(f.dialogs.Messages(),
            (std::vector<std::string>{"One or more Lift Entries are blank for the Intake Lobe."}));
  EXPECT_DOUBLE_EQ(r.centerline, 450);
  EXPECT_DOUBLE_EQ(r.startDeg, 360);
}

// A new hand test is typed in row by row: the rows not measured yet end the
// data, so neither a blank-lift nor a short-span message interrupts the
// typing, and an empty lobe says nothing.
TEST(AnalyzeLobe, RowsNotMeasuredYetEndTheDataWithoutAMessage) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  AnalysisOptions opt;
  opt.currentOutputName = "Int & Exh Cam Data";
  auto analyse = [&] {
    return AnalyzeLobe(t, f.dialogs,
                       Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown,
                               Heights(t), opt));
  };
  const struct {
    int typed;  // rows with a lift, of 75
    bool analysed;
  } cases[] = {{0, false}, {1, false}, {10, false}, {40, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    f.Fill(0, 320, 4, 75, CosLobe(0.4, 330, 250));
    for (int i = c.typed + 1; i <= 75; ++i) t.lobes[0].Point(i).lift.clear();
    f.dialogs.Clear();
    LobeResults r = analyse();
    EXPECT_EQ(r.failed, !c.analysed);
    EXPECT_TRUE(f.dialogs.Transcript().empty());
    EXPECT_EQ(t.lobes[0].pointCount, 75);  // the rows to measure stay
  }
  // An empty new lobe without degrees either.
  t.lobes[0].SetPointCount(4);
  for (int i = 1; i <= 4; ++i) t.lobes[0].Point(i) = {};
  f.dialogs.Clear();
  EXPECT_TRUE(analyse().failed);
  EXPECT_TRUE(f.dialogs.Transcript().empty());
}

TEST(AnalyzeLobe, TrailingBlankDegreesAreDropped) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  f.Fill(0, 320, 4, 75, CosLobe(0.4, 330, 250));
  t.lobes[0].SetPointCount(78);
  t.lobes[0].Point(76).degree = "0";
  AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown, Heights(t), {}));
  EXPECT_EQ(t.lobes[0].pointCount, 75);
}

TEST(AnalyzeLobe, EventEdgeCases) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "1");
  CheckingHeights h = Heights(t);
  // Starts above the low heights and never comes back down.
  f.Fill(0, 300, 2, 60, [](double d) { return 0.01 + 0.004 * (d - 300); });
  LobeResults r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off, DataMessages::Shown, h, {}));
  EXPECT_DOUBLE_EQ(r.openIndex[0], -1);  // already above at index 0: fraction 0
  EXPECT_DOUBLE_EQ(r.areaAtOpen[0], 0);
  EXPECT_DOUBLE_EQ(r.closeIndex[6], r.pointCount - 1);  // opens but never closes
  EXPECT_DOUBLE_EQ(r.areaAtClose[6], r.area);

  // StandardOnly: a jump from .020 to .080 is outside the event window.
  f.Fill(0, 300, 2, 120, [](double d) {
    if (d < 340) return 0.0;
    if (d < 344) return 0.020;
    if (d < 480) return 0.080 + 0.001 * (d - 344);
    return 0.0;
  });
  r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::StandardOnly, ExtraSmoothing::Off, DataMessages::Shown, h, {}));
  EXPECT_LT(r.openIndex[6], -900);
  EXPECT_LT(r.closeIndex[6], -900);  // a height never opened gets no closing default
  r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off, DataMessages::Shown, h, {}));
  EXPECT_NEAR(r.openIndex[6], 21 + 0.5, 1e-9);

  // A top below index 4: centerline = start, maximum lift 0.
  f.Fill(0, 300, 2, 60, [](double d) { return d <= 304 ? 0.3 : 0.0; });
  r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off, DataMessages::Shown, h, {}));
  EXPECT_DOUBLE_EQ(r.centerline, 300);
  EXPECT_DOUBLE_EQ(r.maxLift, 0);
}

TEST(AnalyzeLobe, DirectRouteCutsAtTheSeriesEnd) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "14");
  f.Fill(0, 0, 1, 400, CosLobe(0.4, 100, 300));
  LobeResults r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off, DataMessages::Shown, Heights(t), {}));
  EXPECT_EQ(r.pointCount, kSeriesSlots);
  EXPECT_EQ(r.spanDeg, 2 * (kSeriesSlots - 1));
  EXPECT_DOUBLE_EQ(r.At(kSeriesSlots), 0);
  EXPECT_DOUBLE_EQ(r.At(-1), 0);
}

TEST(AnalyzeLobe, LongHandLobeIsCutAtTheSeriesEnd) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  f.Fill(0, 0, 2, 421, CosLobe(0.4, 200, 300));  // 840 wheel degrees: more than 360 steps
  LobeResults r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown, Heights(t), {}));
  EXPECT_EQ(r.pointCount, kSeriesSlots);
  EXPECT_NEAR(r.centerline, 350, 0.2);
}

TEST(AnalyzeLobe, ExtraSmoothingLeavesASmoothLobeAlone) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "1");
  f.Fill(0, 280, 2, 170, CosLobe(0.45, 300, 280));
  CheckingHeights h = Heights(t);
  LobeResults plain = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off, DataMessages::Shown, h, {}));
  LobeResults smooth = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown, h, {}));
  EXPECT_NEAR(smooth.maxLift, plain.maxLift, 0.002);
  for (int i = 20; i < 150; ++i) EXPECT_NEAR(smooth.At(i), plain.At(i), 0.003) << i;
  // A parabola is reproduced exactly by the 16-point pass.
  f.Fill(0, 0, 2, 100, [](double d) { return 0.3 - 0.00001 * (d - 100) * (d - 100); });
  LobeResults par = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On, DataMessages::Shown, h, {}));
  for (int i = 8; i <= 90; ++i) EXPECT_NEAR(par.At(i), 0.3 - 0.00001 * (2 * i - 100) * (2 * i - 100), 1e-9) << i;
}

}  // namespace lobrix::testing

namespace lobrix::testing {

TEST(AnalyzeLobe, ArithmeticFaultsAreShownAtMostFourTimes) {
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "1");
  f.Fill(0, 300, 2, 60, CosLobe(0.3, 310, 80));
  // An overflowing reading on the nose: the closing crossings after it
  // cannot be interpolated.
  t.lobes[0].Point(26).lift = "1e999";
  t.lobes[0].Point(27).lift = "0.03";
  LobeResults r = AnalyzeLobe(
      t, f.dialogs,
      Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off, DataMessages::Shown, Heights(t), {}));
  EXPECT_EQ(f.dialogs.Messages(), (std::vector<std::string>(4, "Filter Lobe Err =  6")));
  // The faulted closing keeps its absent value and is found at the lobe's
  // real closing further on.
  EXPECT_GT(r.closeIndex[10], 27);
  EXPECT_LT(r.closeIndex[10], 40);

  // The whole summary and a report survive the overflowing value.
  f.dialogs.Clear();
  MakeOutput(f.ctx, OutputMode::IntakeSummary, "", 0);
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Cam Data", 0);
  EXPECT_GT(out.rowCount, 0);
}

}  // namespace lobrix::testing

namespace lobrix::testing {

TEST(AnalyzeLobe, NothingIsWrittenPastTheLastPoint) {
  // Each route reads a copy of the last point after it; the copy stays in
  // the analysis and the lobe keeps exactly its points.
  struct Case {
    const char* label;
    const char* dataType;
    const char* smoothing;
    bool allowNotSmoothing;
  };
  const Case cases[] = {
      {"created from specs", "1", "0", false},   {"recorded", "14", "0", false},
      {"by hand, smoothed", "0", "0", false},    {"by hand, six-point fit", "0", "1", true},
      {"by hand, not smoothed", "0", "2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AnalysisFixture f;
    CamTest& t = f.ctx.test;
    t.SetSpec(3, 0, c.dataType);
    t.SetSpec(3, 28, c.smoothing);
    f.Fill(0, 320, 4, 75, CosLobe(0.42, 330, 270));
    const LobeData before = t.lobes[0];
    AnalysisOptions options;
    options.allowNotSmoothingManual = c.allowNotSmoothing;
    LobeResults r = AnalyzeLobe(t, f.dialogs,
                                Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::On,
                                        DataMessages::Shown, Heights(t), options));
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(t.lobes[0].pointCount, 75);
    EXPECT_TRUE(t.lobes[0].points == before.points);
  }
}

TEST(AnalyzeLobe, NinePointCenterlineKeepsItsSampleStepAndReadsZeroPastTheSeries) {
  // Lobes created from specs (the series is the points, from wheel degree
  // 0) with a flat top of .300 over 19 indices and flanks falling .010 per
  // index: the top zone gives the sample step nearest(18 / 9 + 1) = 3 and
  // the middle index; the nine samples lie 3 indices apart around it,
  // wherever they fall.
  struct Case {
    const char* label;
    int count;     // points; the series holds them and the copy of the last
    int topFirst;  // first and last series index of the flat top
    int topLast;
    int middle;
    std::array<double, 9> samples;
  };
  const Case cases[] = {
      // Samples at 17 .. 41: symmetric, the vertex is the middle.
      {"top inside the series", 60, 20, 38, 29, {0.27, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.27}},
      // Samples at 18 .. 42: index 42 lies past the copy at 40 and reads 0.
      {"top at the end", 40, 21, 39, 30, {0.27, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0}},
      // Samples at -2 .. 22: index -2 lies before the series and reads 0.
      {"top at the start", 60, 1, 19, 10, {0, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.27}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AnalysisFixture f;
    CamTest& t = f.ctx.test;
    t.SetSpec(3, 0, "1");
    f.Fill(0, 0, 2, c.count, [&](double d) {
      const int index = static_cast<int>(std::lround(d / 2));
      const int outside = std::max({c.topFirst - index, index - c.topLast, 0});
      return std::max(0.0, 0.3 - 0.01 * outside);
    });
    AnalysisOptions options;
    options.centerlineMethod = CenterlineMethod::NinePoint;
    LobeResults r = AnalyzeLobe(t, f.dialogs,
                                Request(0, LobeKind::Intake, HeightScope::AllHeights, ExtraSmoothing::Off,
                                        DataMessages::Shown, Heights(t), options));
    std::array<double, 9> x = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ParabolaFit fit = FitParabola(x, c.samples);
    const double vertex = -fit.b / (2 * fit.c);
    EXPECT_NEAR(r.centerline, 2 * (c.middle + (vertex - 5) * 3), 1e-9);
    EXPECT_TRUE(f.dialogs.Transcript().empty());
  }
}

}  // namespace lobrix::testing
