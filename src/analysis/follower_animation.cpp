/*
 * Builds the frames of the valve-train animation from a solved lobe. Load resamples the lobe's
 * readings to cam degrees, converts them to the display unit and solves the follower geometry.
 * Only a successful solve replaces the stored readings and solver, and Frame reads both, so frames
 * come only after a load that returned true. Each frame turns the cam profile to the degree and
 * places the contact, the follower or rocker pads, and the valve.
 */
#include "analysis/follower_animation.h"

#include <cmath>

#include "base/text.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"

namespace lobrix {

bool FollowerAnimation::Load(const CamTest& test, int lobeIndex, LiftUnit unit) {
  // Resetting first means any failed load leaves Loaded() false and Frame empty.
  solver_.reset();
  const LobeData& lobe = test.Lobe(lobeIndex);
  const auto& source = lobe.HoldsMeasuredCopy() ? lobe.measured : lobe.points;
  auto values = ResampleToCamDegrees(source, lobe.pointCount, HoldsCamDegrees(test), firstDegree_);
  if (!values) return false;
  // The measured copy is in inches; points of a test without one are in
  // the test's unit already.
  if (lobe.HoldsMeasuredCopy() && unit == LiftUnit::Millimetres)
    for (double& v : *values) v *= kInchToMm;
  const FollowerBlock block = BlockForLobe(test, lobe);
  const FollowerGeometry g = GeometryOf(test, block, unit);
  FollowerSolver solver(g, PointerRadius(g.baseCircleDia, unit));
  if (!solver.Solve(*values)) return false;
  measured_ = *values;
  solver_.emplace(std::move(solver));
  return true;
}

FollowerFrame FollowerAnimation::Frame(int degree) const {
  FollowerFrame f;
  if (!solver_) return f;
  // Wraps any degree, negative ones too: -1 gives 359 and 725 gives 5.
  const int k = ((degree % 360) + 360) % 360;
  const FollowerSolver& s = *solver_;
  const FollowerGeometry& g = s.Geometry();
  const FollowerPose& pose = s.Poses()[static_cast<size_t>(k)];
  f.degree = k;
  f.camLift = measured_[static_cast<size_t>(k)];
  f.valveLift = s.ValveLift()[static_cast<size_t>(k)];
  f.ratio = InstantRatio(f.valveLift, f.camLift);
  f.cls = g.cls;
  f.camCentre = s.CamCentre();
  f.baseRadius = g.baseCircleDia / 2;
  f.outline.reserve(360);
  for (int j = 0; j < 360; ++j) f.outline.push_back(s.ProfilePoint(j, k));
  f.contact = s.ProfilePoint(pose.contact, k);
  f.valveAxis = s.ValveAxis();
  f.valveStemDia = g.valveStemDia;
  // Rockers fill the pad fields and translating followers fill the centre, radius and face fields;
  // the others stay 0.
  if (IsPivoting(g.cls)) {
    f.camPad = s.CamPad(pose.position);
    f.valvePad = s.ValvePad(pose.position);
    f.camPadRadius = g.camPivotRadius;
    f.valvePadRadius = g.valvePivotRadius;
  } else {
    f.followerCentre = {0, pose.position};
    f.followerRadius = g.cls == FollowerClass::Roller ? g.rollerDia / 2 : g.crownRadius;
    f.faceHalfWidth = g.cls == FollowerClass::Roller ? g.rollerDia / 2 : g.followerDia / 2;
  }
  f.texts = {"Deg: " + std::to_string(k), "Cam Lift: " + FormatPattern(f.camLift, "##.0000"),
             "Valve Lift: " + FormatPattern(f.valveLift, "##.0000"),
             "Instaneous RAR: " + FormatPattern(f.ratio, "#####.000")};
  return f;
}

std::string AnimationLobeName(const std::string& name) {
  const size_t blank = name.find(' ');
  if (blank == std::string::npos) return name;
  // Only the first letter decides: "E 2" and "ex 2" become "Exhaust 2", and any other first letter
  // gives "Intake" before the rest.
  return std::string(!name.empty() && (name[0] == 'E' || name[0] == 'e') ? "Exhaust " : "Intake ") +
         name.substr(blank + 1);
}

}  // namespace lobrix
