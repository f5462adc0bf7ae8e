// The virtual follower, checked against geometry with answers in closed
// form: an eccentric disc is a convex symmetric lobe whose lift under any
// in-line roller or flat tappet, and whose contact with a rocker pad, follow
// from the distances between circle centres.
#include "analysis/virtual_follower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/analysis_fixture.h"
#include "base/text.h"
#include "model/test_facts.h"

namespace lobrix {
namespace {

using testing::AnalysisFixture;
using testing::kPi;

// A disc of radius R whose centre lies e from the cam centre: base radius
// R - e, lift 2e, nose at cam degree 180.
struct Disc {
  double radius = 0.65;
  double offset = 0.15;
  double Base() const { return radius - offset; }
  // Radial lift at cam degree k.
  double Lift(double k) const {
    const double t = (k - 180) * kPi / 180;
    return offset * std::cos(t) + std::sqrt(radius * radius - offset * offset * std::sin(t) * std::sin(t)) - Base();
  }
  std::vector<double> Profile() const {
    std::vector<double> p(360);
    for (int k = 0; k < 360; ++k) p[static_cast<size_t>(k)] = Lift(k);
    return p;
  }
};

FollowerGeometry InLine(FollowerClass cls, double size) {
  FollowerGeometry g;
  g.cls = cls;
  g.baseCircleDia = 1.0;
  g.rollerDia = size;
  g.followerDia = size;
  g.crownRadius = 1e5;  // a flat face
  return g;
}

constexpr double kTinyPointer = 1e-7;  // a knife edge: the profile is the measured lift

TEST(FollowerSolver, AllZeroLobeGivesZeroForEveryClass) {
  const std::vector<double> zero(360, 0.0);
  for (FollowerClass cls :
       {FollowerClass::Flat, FollowerClass::Roller, FollowerClass::CentrePivot, FollowerClass::EndPivot}) {
    SCOPED_TRACE(static_cast<int>(cls));
    FollowerGeometry g = InLine(cls, 0.8);
    if (IsPivoting(cls)) {
      for (int item = 0; item <= 14; ++item) ASSERT_TRUE(item == 1 || FollowerDefault(item, cls, LiftUnit::Inches));
      g.camPivotAngle = *FollowerDefault(5, cls, LiftUnit::Inches);
      g.camPivotDistance = *FollowerDefault(6, cls, LiftUnit::Inches);
      g.camPivotRadius = *FollowerDefault(7, cls, LiftUnit::Inches);
      g.valvePivotAngle = *FollowerDefault(8, cls, LiftUnit::Inches);
      g.valvePivotDistance = *FollowerDefault(9, cls, LiftUnit::Inches);
      g.camLocationAngle = *FollowerDefault(11, cls, LiftUnit::Inches);
      g.camLocationDistance = *FollowerDefault(12, cls, LiftUnit::Inches);
    }
    FollowerSolver s(g, PointerRadius(1.0, LiftUnit::Inches));
    ASSERT_TRUE(s.Solve(zero));
    for (double v : s.ValveLift()) ASSERT_NEAR(v, 0, 1e-9);
  }
}

// lift = .15 (1 + cos(2 pi x / 140)) over 140 cam degrees centred on 180:
// near the base circle a flat tappet rests on the flank some 30 degrees
// away, beyond any window round the last contact.
TEST(FollowerSolver, FlatTappetFindsItsContactFarAlongTheFlank) {
  std::vector<double> profile(360, 0.0);
  for (int k = 110; k <= 250; ++k) profile[static_cast<size_t>(k)] = .15 * (1 + std::cos(2 * kPi * (k - 180) / 140));
  FollowerGeometry g;
  g.cls = FollowerClass::Flat;
  g.baseCircleDia = 1.0;
  g.followerDia = 0.8;
  g.crownRadius = 40;
  FollowerSolver s(g, PointerRadius(1.0, LiftUnit::Inches));
  ASSERT_TRUE(s.Solve(profile));
  const std::vector<double>& lift = s.ValveLift();
  const double expected[4] = {.0040, .0094, .0148, .0204};  // cam degrees 106 to 109
  for (int k = 106; k <= 109; ++k) EXPECT_NEAR(lift[static_cast<size_t>(k)], expected[k - 106], .0001) << k;
  // No jump where the window used to find the contact again, and the
  // symmetric lobe gives a symmetric lift.
  for (int k = 1; k < 360; ++k) ASSERT_LT(std::abs(lift[static_cast<size_t>(k)] - lift[static_cast<size_t>(k - 1)]), .01) << k;
  for (int k = 100; k <= 180; ++k)
    EXPECT_NEAR(lift[static_cast<size_t>(k)], lift[static_cast<size_t>(360 - k)], .0002) << k;
}

TEST(FollowerSolver, InLineFollowersOnADiscMatchTheCircleGeometry) {
  const Disc disc;
  for (FollowerClass cls : {FollowerClass::Roller, FollowerClass::Flat}) {
    for (double size : {0.1, 0.5, 0.8, 1.4}) {
      SCOPED_TRACE(std::string(cls == FollowerClass::Roller ? "roller " : "flat ") + std::to_string(size));
      FollowerSolver s(InLine(cls, size), kTinyPointer);
      ASSERT_TRUE(s.Solve(disc.Profile()));
      const auto& v = s.ValveLift();
      for (int k = 0; k < 360; ++k) {
        const double t = (k - 180) * kPi / 180;
        double expected = 0;
        if (cls == FollowerClass::Roller) {
          // The roller centre stays R + r from the disc centre.
          const double r = size / 2;
          const double far = disc.radius + r;
          expected = disc.offset * std::cos(t) +
                     std::sqrt(far * far - disc.offset * disc.offset * std::sin(t) * std::sin(t)) - disc.Base() - r;
        } else {
          // The face lies on the top of the disc while the contact (e sin t
          // from the axis) stays on the face.
          if (std::abs(disc.offset * std::sin(t)) > size / 2 - 0.01) continue;
          expected = disc.offset * (1 + std::cos(t));
        }
        // The profile is a point every cam degree (about 0.01 inch apart
        // here): a roller narrower than a few of those settles a little
        // between two points.
        ASSERT_NEAR(v[static_cast<size_t>(k)], expected, size < 0.2 ? 6e-4 : 2e-4) << "degree " << k;
      }
    }
  }
}

TEST(FollowerSolver, PointerCorrectedFollowersKeepTheLiftAndTheSymmetry) {
  const Disc disc;
  for (FollowerClass cls : {FollowerClass::Roller, FollowerClass::Flat}) {
    for (double size : {0.2, 0.8, 1.2}) {
      SCOPED_TRACE(std::string(cls == FollowerClass::Roller ? "roller " : "flat ") + std::to_string(size));
      FollowerGeometry g = InLine(cls, size);
      g.crownRadius = 40;
      FollowerSolver s(g, PointerRadius(g.baseCircleDia, LiftUnit::Inches));
      ASSERT_TRUE(s.Solve(disc.Profile()));
      const auto& v = s.ValveLift();
      EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 2 * disc.offset, 0.0002);
      for (int d = 1; d < 180; ++d)
        ASSERT_NEAR(v[static_cast<size_t>(180 + d)], v[static_cast<size_t>(180 - d)], 1e-6) << d;
    }
  }
}

FollowerGeometry Rocker(FollowerClass cls) {
  FollowerGeometry g;
  g.cls = cls;
  g.baseCircleDia = 1.0;
  auto def = [&](int item) { return *FollowerDefault(item, cls, LiftUnit::Inches); };
  g.camPivotAngle = def(5);
  g.camPivotDistance = def(6);
  g.camPivotRadius = def(7);
  g.valvePivotAngle = def(8);
  g.valvePivotDistance = def(9);
  g.valvePivotRadius = def(10);
  g.camLocationAngle = def(11);
  g.camLocationDistance = def(12);
  return g;
}

TEST(FollowerSolver, RockerPadsRideOnTheDiscAndTheBaseCircleReadsZero) {
  const Disc disc;
  for (FollowerClass cls : {FollowerClass::CentrePivot, FollowerClass::EndPivot}) {
    SCOPED_TRACE(cls == FollowerClass::EndPivot ? "end pivot" : "centre pivot");
    FollowerSolver s(Rocker(cls), kTinyPointer);
    ASSERT_TRUE(s.Solve(disc.Profile()));
    const auto& v = s.ValveLift();
    EXPECT_EQ(*std::min_element(v.begin(), v.end()), 0.0);
    EXPECT_GT(*std::max_element(v.begin(), v.end()), 0.05);
    // The pad centre keeps R + pad radius from the disc centre, which lies
    // e from the cam centre in the direction of the nose (point 180).
    const double pad = s.Geometry().camPivotRadius;
    for (int k = 0; k < 360; k += 7) {
      const Point2 base = s.ProfilePoint(180, k);
      const Point2 c = s.CamCentre();
      const double r = std::hypot(base.x - c.x, base.y - c.y);
      const Point2 centre{c.x + (base.x - c.x) * disc.offset / r, c.y + (base.y - c.y) * disc.offset / r};
      const Point2 a = s.CamPad(s.Poses()[static_cast<size_t>(k)].position);
      ASSERT_NEAR(std::hypot(a.x - centre.x, a.y - centre.y), disc.radius + pad, 1e-4) << "degree " << k;
    }
  }
}

TEST(FollowerFacts, PointerRadiusAndDefaults) {
  EXPECT_NEAR(PointerRadius(1.0, LiftUnit::Inches), 0.053, 1e-12);
  EXPECT_NEAR(PointerRadius(1.3, LiftUnit::Inches), 0.077, 1e-12);
  EXPECT_NEAR(PointerRadius(2.0, LiftUnit::Inches), 0.077, 1e-12);
  EXPECT_NEAR(PointerRadius(25.4, LiftUnit::Millimetres), 0.053 * 25.4, 1e-9);
  EXPECT_EQ(FollowerDefault(5, FollowerClass::EndPivot, LiftUnit::Inches), -14.1);
  EXPECT_EQ(FollowerDefault(5, FollowerClass::Roller, LiftUnit::Millimetres), 144.6);  // angles stay
  EXPECT_DOUBLE_EQ(*FollowerDefault(9, FollowerClass::CentrePivot, LiftUnit::Millimetres), 1.1 * 25.4);
  EXPECT_FALSE(FollowerDefault(1, FollowerClass::Flat, LiftUnit::Inches));
  EXPECT_EQ(InstantRatio(0.5, 0), 0);
  EXPECT_DOUBLE_EQ(InstantRatio(0.3, 0.2), 1.5);
}

TEST(FollowerFacts, DefaultTypesFollowTheLifterType) {
  struct Row {
    const char* lifter;
    const char* intake;
    const char* exhaust;
    const char* wantIntake;
    const char* wantExhaust;
    const char* wantMatch;
  };
  const Row rows[] = {
      {"Solid Roller, Race", "", "", "1", "1", "True"},
      {"Hydraulic Flat Tappet", "-1", "", "0", "0", "True"},
      {"Hydraulic Roller", "3", "4", "3", "4", "False"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lifter);
    CamTest t;
    t.SetSpec(kFollowerType, row.intake);
    t.SetSpec(FollowerSpec(kFollowerType, FollowerBlock::Exhaust), row.exhaust);
    t.SetSpec(kExhaustMatchesIntake, "False");
    DefaultFollowerTypes(t, row.lifter);
    EXPECT_EQ(t.Spec(kFollowerType), row.wantIntake);
    EXPECT_EQ(t.Spec(FollowerSpec(kFollowerType, FollowerBlock::Exhaust)), row.wantExhaust);
    EXPECT_EQ(t.Spec(kExhaustMatchesIntake), row.wantMatch);
  }
}

// An electronics-style test: one point per cam degree over a turn.
struct FollowerFixture : AnalysisFixture {
  FollowerFixture() {
    ctx.test.SetSpec(kDataType, "14");
    const Disc disc;
    for (int lobe = 0; lobe < 2; ++lobe) Fill(lobe, 0, 1, 361, [&](double d) { return disc.Lift(d); });
  }
  void UseFollower(FollowerBlock block, const char* type) {
    ctx.test.SetSpec(FollowerSpec(kFollowerType, block), type);
  }
};

TEST(FixStackUpError, BringsTheStackUpWithinTolerance) {
  FollowerFixture f;
  f.UseFollower(FollowerBlock::Intake, "5");
  f.ctx.test.SetSpec(kCamPivotAngle, "-20");
  const double before =
      FollowerSolver(GeometryOf(f.ctx.test, FollowerBlock::Intake, LiftUnit::Inches), 0.05).StackUpError();
  ASSERT_GT(std::abs(before), 0.001);
  StackUpFix fix = FixStackUpError(f.ctx.test, FollowerBlock::Intake, LiftUnit::Inches);
  ASSERT_FALSE(fix.failed);
  const FollowerGeometry g = GeometryOf(f.ctx.test, FollowerBlock::Intake, LiftUnit::Inches);
  EXPECT_LE(std::abs(FollowerSolver(g, 0.05).StackUpError()), 0.0001);
  EXPECT_EQ(FormatPattern(g.camPivotAngle, "#####.00##"), f.ctx.test.Spec(kCamPivotAngle));

  // A cam out of reach of the pad cannot be fixed.
  f.ctx.test.SetSpec(kCamLocationDistance, "20");
  EXPECT_TRUE(FixStackUpError(f.ctx.test, FollowerBlock::Intake, LiftUnit::Inches).failed);
}

TEST(ComputeVirtualLobe, ShortLobesAndFailedGeometryKeepTheirPoints) {
  FollowerFixture f;
  f.UseFollower(FollowerBlock::Intake, "2");
  f.ctx.test.SetSpec(kFollowerDia, "0.8");
  f.ctx.test.SetSpec(kCrownRadius, "0.2");  // a crown smaller than the face cannot be
  f.ctx.test.Lobe(1).SetPointCount(5);
  EnsureMeasuredCopy(f.ctx.test, LiftUnit::Inches);
  const CamTest before = f.ctx.test;
  EXPECT_EQ(ComputeVirtualLobe(f.ctx.test, 1, FollowerBlock::Intake, LiftUnit::Inches).status,
            VirtualStatus::TooFewPoints);
  EXPECT_EQ(ComputeVirtualLobe(f.ctx.test, 0, FollowerBlock::Intake, LiftUnit::Inches).status,
            VirtualStatus::GeometryFailed);
  EXPECT_EQ(f.ctx.test.lobes[0].points, before.lobes[0].points);
  EXPECT_EQ(f.ctx.test.lobes[1].points, before.lobes[1].points);

  // The whole recalculation reports it once and keeps both lobes whole.
  std::vector<int> kept = RecalculateVirtualProfiles(f.ctx);
  EXPECT_EQ(kept, std::vector<int>{0});
  EXPECT_EQ(f.dialogs.Messages(), std::vector<std::string>{kGeometryErrorText});
  for (int i = 1; i <= f.ctx.test.Lobe(0).pointCount; ++i) ASSERT_FALSE(f.ctx.test.Lobe(0).Point(i).lift.empty());
}

TEST(ComputeVirtualLobe, AnyStepIsResampledToCamDegrees) {
  // The same disc read every cam degree and every three; a hand test in
  // wheel degrees every six. All give the same roller lift where they meet.
  const Disc disc;
  auto rollerLift = [&](double camStep, bool wheelDegrees) {
    FollowerFixture f;
    if (wheelDegrees) f.ctx.test.SetSpec(kDataType, "0");
    const double toText = wheelDegrees ? 2 : 1;
    const int count = static_cast<int>(360 / camStep) + 1;
    f.Fill(0, 0, camStep * toText, count, [&](double d) { return disc.Lift(d / toText); });
    f.UseFollower(FollowerBlock::Intake, "3");
    EnsureMeasuredCopy(f.ctx.test, LiftUnit::Inches);
    EXPECT_EQ(ComputeVirtualLobe(f.ctx.test, 0, FollowerBlock::Intake, LiftUnit::Inches).status, VirtualStatus::Done);
    std::vector<double> at;  // lift at cam degrees 0, 6, 12, ...
    for (int i = 1; i <= count; ++i) {
      const double cam = ParseLeadingNumber(f.ctx.test.Lobe(0).Point(i).degree) / toText;
      if (std::fmod(cam, 6) == 0 && cam < 360) at.push_back(ParseLeadingNumber(f.ctx.test.Lobe(0).Point(i).lift));
    }
    return at;
  };
  const auto fine = rollerLift(1, false);
  const auto coarse = rollerLift(3, false);
  const auto wheel = rollerLift(3, true);
  ASSERT_EQ(fine.size(), 60u);
  ASSERT_EQ(coarse.size(), fine.size());
  ASSERT_EQ(wheel.size(), fine.size());
  for (size_t i = 0; i < fine.size(); ++i) {
    EXPECT_NEAR(coarse[i], fine[i], 0.002) << i * 6;
    EXPECT_NEAR(wheel[i], coarse[i], 1e-6) << i * 6;
  }

  // Degrees that do not rise are refused with a message; the lobe keeps its points.
  FollowerFixture f;
  f.UseFollower(FollowerBlock::Intake, "3");
  f.UseFollower(FollowerBlock::Exhaust, "3");
  f.ctx.test.Lobe(0).Point(50).degree = "10";
  const auto before = f.ctx.test.Lobe(0).points;
  EXPECT_EQ(RecalculateVirtualProfiles(f.ctx), std::vector<int>{0});
  ASSERT_EQ(f.dialogs.Messages().size(), 1u);
  EXPECT_EQ(f.dialogs.Messages()[0],
            "The readings of Intake #1 can not be turned into one point per cam degree (the degree readings must rise "
            "from point to point).  Its lift was not recalculated.");
}

TEST(RecalculateVirtualProfiles, BlocksFollowTheMatchItemAndMeasuredTypesRestore) {
  FollowerFixture f;
  f.ctx.prefs.metric = true;
  EnsureMeasuredCopy(f.ctx.test, LiftUnit::Inches);  // measured in inches
  f.ctx.test.SetSpec(kExhaustMatchesIntake, "False");
  f.UseFollower(FollowerBlock::Intake, "3");
  f.UseFollower(FollowerBlock::Exhaust, "1");
  EXPECT_EQ(BlockForLobe(f.ctx.test, f.ctx.test.Lobe(1)), FollowerBlock::Exhaust);
  std::vector<std::string> progress;
  RecalculateVirtualProfiles(f.ctx, [&](const std::string& s) { progress.push_back(s); });
  EXPECT_EQ(progress, (std::vector<std::string>{"Updating Intake #1", "Updating Exhaust #1"}));
  // The exhaust type 1 restores the measured lifts in millimetres before the
  // markers re-zero them; the intake was recomputed.
  const LobeData& exhaust = f.ctx.test.Lobe(1);
  EXPECT_NE(f.ctx.test.Lobe(0).Point(181).lift, exhaust.Point(181).lift);
  EXPECT_FALSE(exhaust.summary[LobeSummary::LobeLift].empty());

  // With the match item "True" both lobes use the intake block.
  f.ctx.test.SetSpec(kExhaustMatchesIntake, "True");
  EXPECT_EQ(BlockForLobe(f.ctx.test, f.ctx.test.Lobe(1)), FollowerBlock::Intake);
}

TEST(RecalculateVirtualProfiles, MeasuredTypeOnAMillimetreTestRestoresTimes25_4) {
  FollowerFixture f;
  f.ctx.prefs.metric = true;
  f.ctx.test.Lobe(0).SetPointCount(3);
  f.ctx.test.Lobe(0).Point(1) = {"0", "0.1"};
  f.ctx.test.Lobe(0).Point(2) = {"1", "0.25"};
  f.ctx.test.Lobe(0).Point(3) = {"2", "0"};
  f.ctx.test.MakeMeasuredCopy();  // the copy is in inches
  f.UseFollower(FollowerBlock::Intake, "0");
  f.UseFollower(FollowerBlock::Exhaust, "0");
  f.ctx.test.SetLobeCount(1);
  f.ctx.test.Lobe(0).Point(2).lift = "99";
  RecalculateVirtualProfiles(f.ctx);
  // Restored as 2.54 and 6.35 mm, then re-zeroed by the markers step (the
  // midpoint of the lifts outside the lobe's span).
  const double a = ParseLeadingNumber(f.ctx.test.Lobe(0).Point(1).lift);
  const double b = ParseLeadingNumber(f.ctx.test.Lobe(0).Point(2).lift);
  EXPECT_NEAR(b - a, 6.35 - 2.54, 1e-9);
}

}  // namespace
}  // namespace lobrix
