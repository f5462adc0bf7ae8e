#include "analysis/virtual_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/derivatives.h"
#include "analysis/make_output.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"

namespace lobrix {

namespace {

// The program has always taken pi as 3.14159; kept so lifts match.
constexpr double kPi = 3.14159;
constexpr double kRad = 2 * kPi / 360;
constexpr int kTurn = 360;
constexpr double kContactTolerance = 1e-5;
constexpr double kStackUpTolerance = 0.0001;
constexpr double kMaxArmTurnDeg = 1000;
constexpr int kMaxArmSteps = 500;
constexpr int kMaxWindowMoves = 60;
constexpr double kNone = -std::numeric_limits<double>::infinity();

int Wrap(int j) { return ((j % kTurn) + kTurn) % kTurn; }

double Inches(LiftUnit unit) { return unit == LiftUnit::Millimetres ? kInchToMm : 1.0; }

struct DefaultRow {
  double endPivot;
  double other;
};
// Items 0 to 14; the follower type (1) has none.
constexpr DefaultRow kDefaults[15] = {{1, 1},         {0, 0},     {0.8, 0.8}, {0.8, 0.8}, {40, 40},
                                      {-14.1, 144.6}, {1.4, 1.4}, {0.9, 0.9}, {2, 10},    {2.4, 1.1},
                                      {0.3, 0.3},     {38, 207},  {1.8, 1.4}, {2.4, 1.1}, {0.23, 0.23}};
bool IsAngleItem(int item) { return item == 5 || item == 8 || item == 11; }

}  // namespace

FollowerClass ClassOfFollowerType(int type) {
  switch (type) {
    case 0:
    case 2: return FollowerClass::Flat;
    case 1:
    case 3: return FollowerClass::Roller;
    case 4: return FollowerClass::CentrePivot;
    default: return type < 0 ? FollowerClass::Flat : FollowerClass::EndPivot;
  }
}

bool ExhaustMatchesIntake(const CamTest& test) { return Trim(test.Spec(kExhaustMatchesIntake)) != "False"; }

FollowerBlock BlockForLobe(const CamTest& test, const LobeData& lobe) {
  if (KindOfLobe(lobe) == LobeKind::Exhaust && !ExhaustMatchesIntake(test)) return FollowerBlock::Exhaust;
  return FollowerBlock::Intake;
}

int FollowerTypeOf(const CamTest& test, FollowerBlock block) {
  return ListIndex(test, FollowerSpec(kFollowerType, block));
}

void DefaultFollowerTypes(CamTest& test, const std::string& lifterTypeText) {
  const std::string type = ToUpperAscii(lifterTypeText).find("ROLL") != std::string::npos ? "1" : "0";
  auto unset = [&](SpecId id) { return test.IsBlankSpec(id) || test.SpecNumber(id) < 0; };
  if (unset(kFollowerType)) test.SetSpec(kFollowerType, type);
  const SpecId exhaust = FollowerSpec(kFollowerType, FollowerBlock::Exhaust);
  if (unset(exhaust)) {
    test.SetSpec(exhaust, type);
    test.SetSpec(kExhaustMatchesIntake, "True");
  }
}

// Length defaults are inch values; a millimetre test gets them in
// millimetres for every class (a 1 mm base circle is no default at all).
std::optional<double> FollowerDefault(int item, FollowerClass cls, LiftUnit unit) {
  if (item < 0 || item > 14 || item == 1) return std::nullopt;
  const DefaultRow& row = kDefaults[item];
  const double value = cls == FollowerClass::EndPivot ? row.endPivot : row.other;
  return IsAngleItem(item) ? value : value * Inches(unit);
}

FollowerGeometry GeometryOf(const CamTest& test, FollowerBlock block, LiftUnit unit) {
  FollowerGeometry g;
  const int type = FollowerTypeOf(test, block);
  g.cls = ClassOfFollowerType(type);
  auto item = [&](SpecId intakeItem) {
    const SpecId id = FollowerSpec(intakeItem, block);
    if (!test.IsBlankSpec(id) && !Trim(test.Spec(id)).empty()) return test.SpecNumber(id);
    return FollowerDefault(intakeItem.item, g.cls, unit).value_or(0);
  };
  g.baseCircleDia = item(kBaseCircleDia);
  g.followerDia = item(kFollowerDia);
  g.rollerDia = item(kRollerDia);
  g.crownRadius = item(kCrownRadius);
  g.camPivotAngle = item(kCamPivotAngle);
  g.camPivotDistance = item(kCamPivotDistance);
  g.camPivotRadius = item(kCamPivotRadius);
  g.valvePivotAngle = item(kValvePivotAngle);
  g.valvePivotDistance = item(kValvePivotDistance);
  g.valvePivotRadius = item(kValvePivotRadius);
  g.camLocationAngle = item(kCamLocationAngle);
  g.camLocationDistance = item(kCamLocationDistance);
  g.valveStemDistance = item(kValveStemDistance);
  g.valveStemDia = item(kValveStemDia);
  g.rotation = ListIndex(test, FollowerSpec(kRotationDirection, block)) == 1 ? -1 : 1;
  return g;
}

double PointerRadius(double baseCircleDia, LiftUnit unit) {
  const double inches = baseCircleDia / Inches(unit);
  const double allowance = inches >= 1.3 ? 0.03 : std::max(0.0, 0.03 - 0.08 * (1.3 - inches));
  return (0.047 + allowance) * Inches(unit);
}

double InstantRatio(double valveLift, double camLift) { return camLift > 0 ? valveLift / camLift : 0; }

// ---- The solver --------------------------------------------------------------
//
// The cam turns about its centre C; its profile point j (one per cam degree)
// lies at radius r_j = base radius + lift_j. With the cam at degree k, point
// j lies in the direction  facing + (j - k) * rotation  (degrees), so point k
// faces the follower: that is how the lift of degree k was measured.
//
// Translating followers (pointer, roller, flat or crowned tappet) move along
// the axis x = 0 through C = (0, 0). A circle of radius R centred on the axis
// at height y touches a profile point p = (px, py), |px| <= R, when
//     y = py + sqrt(R^2 - px^2),
// and rests on the profile at the largest such y over the points it can
// reach. For a roller R is the roller radius and the lift y - (Rb + R); for a
// crowned tappet R is the crown radius, the reach is the face half-width a,
// and the lift y - (Rb + R). A tappet face also rides on its edge: where the
// profile crosses x = +-a between two points p and q at height
//     h = py + (a - px) (qy - py) / (qx - px),
// the crown centre is at h + sqrt(R^2 - a^2).
//
// Rockers turn about their pivot P = (0, 0). The cam sits at C = Dc (cos
// ac, sin ac); the cam pad (radius rp) at A(b) = Dp (cos(ap + b), sin(ap +
// b)) for an arm turned by b. The pad rests on the cam when its nearest
// profile point Q lies at rp: with the penetration e = rp - |A - Q|, the arm
// turns by atan(e / (Dp t.n)), where t = (-sin(ap + b), cos(ap + b)) is the
// pad's direction of travel and n = (A - Q) / |A - Q|, since d|A - Q| / db =
// Dp t.n; repeated until |e| <= 1e-5. The valve pad then sits at V(b) = Dv
// (cos(av + b), sin(av + b)) and the valve moves along the pad's direction of
// travel at rest, t_v = (-sin av, cos av), signed so that a cam lift opens
// it: valve lift = s (V(b) - V(0)).t_v, s the sign of t.n on the base circle.

FollowerSolver::FollowerSolver(const FollowerGeometry& g, double pointerRadius)
    : g_(g), pointer_(pointerRadius), baseRadius_(g.baseCircleDia / 2) {}

double FollowerSolver::Radius(int j) const { return radius_[static_cast<size_t>(Wrap(j))]; }

Point2 FollowerSolver::ProfilePoint(int j, int k) const {
  const double a = facing_ + (j - k) * g_.rotation * kRad;
  const double r = Radius(j);
  return {camCentre_.x + r * std::cos(a), camCentre_.y + r * std::sin(a)};
}

Point2 FollowerSolver::CamPad(double armAngle) const {
  const double a = g_.camPivotAngle * kRad + armAngle;
  return {g_.camPivotDistance * std::cos(a), g_.camPivotDistance * std::sin(a)};
}

Point2 FollowerSolver::ValvePad(double armAngle) const {
  const double a = g_.valvePivotAngle * kRad + armAngle;
  return {g_.valvePivotDistance * std::cos(a), g_.valvePivotDistance * std::sin(a)};
}

double FollowerSolver::StackUpError() const {
  if (!IsPivoting(g_.cls)) return 0;
  const Point2 c{g_.camLocationDistance * std::cos(g_.camLocationAngle * kRad),
                 g_.camLocationDistance * std::sin(g_.camLocationAngle * kRad)};
  const Point2 a = CamPad(0);
  return (g_.camPivotRadius + baseRadius_) - std::hypot(a.x - c.x, a.y - c.y);
}

// Height of the roller or crown centre that point j (or the face edge on
// the segment from j to j + 1) asks for with the cam at degree k.
double FollowerSolver::TranslatingCandidate(int j, int k) const {
  const Point2 p = ProfilePoint(j, k);
  const double r = followerRadius_;
  double best = kNone;
  const double reach = solving_ == FollowerClass::Flat ? g_.followerDia / 2 : r;
  if (std::abs(p.x) <= reach) best = p.y + std::sqrt(r * r - p.x * p.x);
  if (solving_ == FollowerClass::Flat) {
    const Point2 q = ProfilePoint(j + 1, k);
    for (double edge : {-reach, reach}) {
      if ((p.x - edge) * (q.x - edge) > 0 || p.x == q.x) continue;
      const double h = p.y + (edge - p.x) * (q.y - p.y) / (q.x - p.x);
      best = std::max(best, h + std::sqrt(r * r - edge * edge));
    }
  }
  return best;
}

double FollowerSolver::Penetration(int j, int k, double armAngle) const {
  const Point2 a = CamPad(armAngle);
  const Point2 q = ProfilePoint(j, k);
  return followerRadius_ - std::hypot(a.x - q.x, a.y - q.y);
}

// The point that binds the follower, searched in a window around the last
// contact; when the best lies on an edge the window moves that way.
int FollowerSolver::NearestInWindow(int k, int centre, int halfWidth, double position) const {
  auto score = [&](int j) {
    return solving_ == FollowerClass::Flat || solving_ == FollowerClass::Roller ? TranslatingCandidate(j, k)
                                                                                : Penetration(j, k, position);
  };
  int best = centre;
  for (int move = 0; move < kMaxWindowMoves; ++move) {
    double bestScore = kNone;
    for (int j = centre - halfWidth; j <= centre + halfWidth; ++j) {
      const double s = score(j);
      if (s > bestScore) {
        bestScore = s;
        best = j;
      }
    }
    if (bestScore == kNone) return centre;
    if (best != centre - halfWidth && best != centre + halfWidth) break;
    centre = best;
  }
  return best;
}

// The point a roller or a flat face rests on: of every profile point on
// the follower's side of the cam (within a quarter turn of its axis; a
// point beyond lies below the cam centre and can never lift it), the one
// asking for the highest position. A window around the last contact misses
// a contact that jumps far along a flank near the base circle. Of equal
// heights the one nearest the last contact is kept.
int FollowerSolver::HighestContact(int k, int previous) const {
  int best = previous;
  double bestHeight = kNone;
  for (int j = k - kTurn / 4; j <= k + kTurn / 4; ++j) {
    const double h = TranslatingCandidate(j, k);
    if (h > bestHeight || (h == bestHeight && std::abs(j - previous) < std::abs(best - previous))) {
      bestHeight = h;
      best = j;
    }
  }
  return best;
}

bool FollowerSolver::SolveArm(int k, FollowerPose& pose, int halfWidth) {
  double turned = 0;
  for (int step = 0; step < kMaxArmSteps; ++step) {
    pose.contact = NearestInWindow(k, pose.contact, halfWidth, pose.position);
    const double e = Penetration(pose.contact, k, pose.position);
    if (std::abs(e) <= kContactTolerance) return true;
    const Point2 a = CamPad(pose.position);
    const Point2 q = ProfilePoint(pose.contact, k);
    const double d = std::hypot(a.x - q.x, a.y - q.y);
    if (d <= 0) return false;
    const double angle = g_.camPivotAngle * kRad + pose.position;
    double tn = (-std::sin(angle) * (a.x - q.x) + std::cos(angle) * (a.y - q.y)) / d;
    // A pad pushed along its own arm cannot turn it: step as if at a slant.
    if (std::abs(tn) < 0.05) tn = tn < 0 ? -0.05 : 0.05;
    const double turn = std::atan(e / (g_.camPivotDistance * tn));
    pose.position += turn;
    turned += std::abs(turn);
    if (turned / kRad > kMaxArmTurnDeg || !std::isfinite(pose.position)) return false;
  }
  return false;
}

bool FollowerSolver::SolvePose(int k, FollowerPose& pose, int& halfWidth) {
  const int before = pose.contact - k;
  if (solving_ == FollowerClass::Flat || solving_ == FollowerClass::Roller) {
    pose.contact = HighestContact(k, pose.contact);
    pose.position = TranslatingCandidate(pose.contact, k);
    if (!std::isfinite(pose.position)) return false;
  } else if (!SolveArm(k, pose, halfWidth)) {
    return false;
  }
  // The window follows how fast the contact moves over the profile.
  const int change = std::abs(pose.contact - k - before);
  halfWidth = std::clamp(2 * change + 1, 6, 19);
  return true;
}

double FollowerSolver::LiftOf(const FollowerPose& pose) const {
  if (solving_ == FollowerClass::Flat || solving_ == FollowerClass::Roller)
    return pose.position - followerRadius_ - baseRadius_;
  return pose.position;  // the arm angle; turned into valve lift after the pass
}

bool FollowerSolver::TrackPass(std::span<const double> lift, int leadIn, std::vector<FollowerPose>& poses) {
  radius_.assign(kTurn, baseRadius_);
  for (int j = 0; j < kTurn && j < static_cast<int>(lift.size()); ++j)
    radius_[static_cast<size_t>(j)] = baseRadius_ + lift[static_cast<size_t>(j)];
  poses.assign(kTurn, FollowerPose{});
  FollowerPose pose;
  pose.contact = -leadIn;
  pose.position = IsPivoting(solving_) ? 0 : baseRadius_ + followerRadius_;
  int halfWidth = 6;
  for (int k = -leadIn; k < kTurn; ++k) {
    if (!SolvePose(k, pose, halfWidth)) return false;
    if (k >= 0) {
      FollowerPose stored = pose;
      stored.contact = Wrap(pose.contact);
      poses[static_cast<size_t>(k)] = stored;
    }
  }
  return true;
}

bool FollowerSolver::Solve(std::span<const double> profile) {
  std::vector<double> measured(kTurn, 0.0);
  for (int j = 0; j < kTurn && j < static_cast<int>(profile.size()); ++j)
    measured[static_cast<size_t>(j)] = profile[static_cast<size_t>(j)];
  if (!(baseRadius_ > 0)) return false;

  // Pass 1: the pointer was a small roller on the real profile; the profile
  // is taken as the measured lift plus the amount the pointer lost.
  camCentre_ = {0, 0};
  // The axis itself is exact: a follower on it must see point k at x = 0.
  facing_ = std::atan2(1.0, 0.0);
  solving_ = FollowerClass::Roller;
  followerRadius_ = pointer_;
  std::vector<FollowerPose> pointerPoses;
  if (!(pointer_ > 0) || !TrackPass(measured, 20, pointerPoses)) return false;
  corrected_.assign(kTurn, 0.0);
  for (size_t k = 0; k < kTurn; ++k) corrected_[k] = 2 * measured[k] - LiftOf(pointerPoses[k]);

  // Pass 2: the follower on the corrected profile.
  solving_ = g_.cls;
  switch (g_.cls) {
    case FollowerClass::Roller: followerRadius_ = g_.rollerDia / 2; break;
    case FollowerClass::Flat: followerRadius_ = g_.crownRadius; break;
    default: followerRadius_ = g_.camPivotRadius; break;
  }
  double tn0 = 1;
  if (IsPivoting(g_.cls)) {
    camCentre_ = {g_.camLocationDistance * std::cos(g_.camLocationAngle * kRad),
                  g_.camLocationDistance * std::sin(g_.camLocationAngle * kRad)};
    const Point2 a = CamPad(0);
    facing_ = std::atan2(a.y - camCentre_.y, a.x - camCentre_.x);
    const double d = std::hypot(a.x - camCentre_.x, a.y - camCentre_.y);
    const double angle = g_.camPivotAngle * kRad;
    tn0 = d > 0 ? (-std::sin(angle) * (a.x - camCentre_.x) + std::cos(angle) * (a.y - camCentre_.y)) / d : 0;
    if (!(g_.camPivotDistance > 0) || !(g_.valvePivotDistance > 0) || std::abs(tn0) < 1e-9) return false;
  } else {
    if (!(followerRadius_ > 0)) return false;
    if (g_.cls == FollowerClass::Flat && !(g_.followerDia > 0 && g_.crownRadius >= g_.followerDia / 2)) return false;
  }

  // Start far enough back that the first contact no longer depends on it.
  int leadIn = 20;
  std::vector<FollowerPose> trial;
  if (!TrackPass(corrected_, leadIn, poses_)) return false;
  while (leadIn < 80) {
    if (!TrackPass(corrected_, leadIn + 20, trial)) return false;
    const double a = LiftOf(poses_[0]);
    const double b = LiftOf(trial[0]);
    const double scale = std::max({std::abs(a), std::abs(b), 1e-12});
    poses_.swap(trial);
    leadIn += 20;
    if (std::abs(a - b) < 0.03 * scale) break;
  }

  valve_.assign(kTurn, 0.0);
  if (IsPivoting(g_.cls)) {
    const double sign = tn0 < 0 ? -1 : 1;
    const double av = g_.valvePivotAngle * kRad;
    valveAxis_ = {-std::sin(av) * sign, std::cos(av) * sign};
    const Point2 rest = ValvePad(0);
    for (size_t k = 0; k < kTurn; ++k) {
      const Point2 v = ValvePad(poses_[k].position);
      valve_[k] = (v.x - rest.x) * valveAxis_.x + (v.y - rest.y) * valveAxis_.y;
    }
    // The base circle reads 0.
    const double lowest = *std::min_element(valve_.begin(), valve_.end());
    for (double& v : valve_) v -= lowest;
  } else {
    valveAxis_ = {0, 1};
    for (size_t k = 0; k < kTurn; ++k) valve_[k] = LiftOf(poses_[k]);
  }
  for (double v : valve_)
    if (!std::isfinite(v)) return false;
  return true;
}

// ---- Lobes -------------------------------------------------------------------

std::optional<std::vector<double>> ResampleToCamDegrees(const std::vector<LobePoint>& points, int pointCount,
                                                        bool camDegrees, double& firstDegree) {
  std::vector<std::pair<double, double>> given;
  for (int i = 1; i <= pointCount && i < static_cast<int>(points.size()); ++i) {
    const LobePoint& p = points[static_cast<size_t>(i)];
    if (Trim(p.lift).empty() || Trim(p.degree).empty()) continue;
    const double deg = ParseLeadingNumber(p.degree) / (camDegrees ? 1.0 : 2.0);
    if (!given.empty() && deg <= given.back().first) return std::nullopt;
    given.emplace_back(deg, ParseLeadingNumber(p.lift));
  }
  if (given.size() < 6) return std::nullopt;
  firstDegree = std::ceil(given.front().first);
  std::vector<double> values;
  size_t seg = 0;
  for (double d = firstDegree; d <= given.back().first + 1e-9 && values.size() < kTurn; d += 1) {
    while (seg + 2 < given.size() && given[seg + 1].first < d) ++seg;
    const auto& [x0, y0] = given[seg];
    const auto& [x1, y1] = given[seg + 1];
    const double t = std::clamp((d - x0) / (x1 - x0), 0.0, 1.0);
    values.push_back(y0 + t * (y1 - y0));
  }
  if (values.size() < 6) return std::nullopt;
  // A lobe shorter than a turn closes its circle with a straight run from
  // its last lift back to its first.
  const size_t have = values.size();
  const double last = values.back();
  const double first = values.front();
  const double gap = static_cast<double>(kTurn - have + 1);
  for (size_t i = have; i < kTurn; ++i)
    values.push_back(last + (first - last) * static_cast<double>(i - have + 1) / gap);
  return values;
}

namespace {

// The lobe's readings become its measured copy, in inches.
void CopyMeasured(LobeData& lobe, LiftUnit unit) {
  lobe.measured = lobe.points;
  if (unit == LiftUnit::Millimetres)
    for (auto& p : lobe.measured)
      if (!Trim(p.lift).empty()) p.lift = FormatPattern(ParseLeadingNumber(p.lift) / kInchToMm, "###0.000000");
}

}  // namespace

void EnsureMeasuredCopy(CamTest& test, LiftUnit unit) {
  const bool had = HasMeasuredCopy(test);
  for (auto& lobe : test.lobes) {
    if (had && lobe.HoldsMeasuredCopy()) continue;
    CopyMeasured(lobe, unit);
  }
  test.SetSpec(kMeasuredCopy, kMeasuredCopyMarker);
}

void KeepMeasuredCopy(CamTest& test, int lobeIndex, LiftUnit unit) {
  CopyMeasured(test.Lobe(lobeIndex), unit);
  test.SetSpec(kMeasuredCopy, kMeasuredCopyMarker);
}

VirtualLobeOutcome ComputeVirtualLobe(CamTest& test, int lobeIndex, FollowerBlock block, LiftUnit unit) {
  VirtualLobeOutcome out;
  LobeData& lobe = test.Lobe(lobeIndex);
  if (lobe.pointCount <= 5) {
    out.status = VirtualStatus::TooFewPoints;
    return out;
  }
  double first = 0;
  auto measured = ResampleToCamDegrees(lobe.measured, lobe.pointCount, HoldsCamDegrees(test), first);
  if (!measured) {
    out.status = VirtualStatus::NotResampled;
    return out;
  }
  for (double& v : *measured) v *= Inches(unit);
  const FollowerGeometry g = GeometryOf(test, block, unit);
  FollowerSolver solver(g, PointerRadius(g.baseCircleDia, unit));
  out.stackUpError = solver.StackUpError();
  if (!solver.Solve(*measured)) {
    out.status = VirtualStatus::GeometryFailed;
    return out;
  }
  // Each reading takes the lift at its own degree, so degree texts and a
  // step other than one cam degree stay as they were.
  const auto& valve = solver.ValveLift();
  const double perCam = HoldsCamDegrees(test) ? 1.0 : 2.0;
  for (int i = 1; i <= lobe.pointCount; ++i) {
    const LobePoint& m = lobe.MeasuredPoint(i);
    LobePoint& p = lobe.Point(i);
    p.degree = m.degree;
    if (Trim(m.lift).empty() || Trim(m.degree).empty()) {
      p.lift = m.lift;
      continue;
    }
    double x = ParseLeadingNumber(m.degree) / perCam - first;
    x -= kTurn * std::floor(x / kTurn);
    const int i0 = std::clamp(NarrowToInt(FloorInt(x)), 0, kTurn - 1);
    const double t = x - i0;
    const double v = valve[static_cast<size_t>(i0)] * (1 - t) + valve[static_cast<size_t>(Wrap(i0 + 1))] * t;
    p.lift = FormatPattern(v, "###0.000000");
  }
  return out;
}

StackUpFix FixStackUpError(CamTest& test, FollowerBlock block, LiftUnit unit) {
  StackUpFix fix;
  FollowerGeometry g = GeometryOf(test, block, unit);
  if (!IsPivoting(g.cls)) return fix;
  const double nominal = g.camPivotAngle;
  auto errorAt = [&](double angleDeg) {
    FollowerGeometry trial = g;
    trial.camPivotAngle = angleDeg;
    return FollowerSolver(trial, 0).StackUpError();
  };
  const Point2 c{g.camLocationDistance * std::cos(g.camLocationAngle * kRad),
                 g.camLocationDistance * std::sin(g.camLocationAngle * kRad)};
  double correction = 0;
  for (int step = 0; step < 100000; ++step) {
    const double e = errorAt(nominal + correction);
    if (std::abs(e) <= kStackUpTolerance) break;
    const double angle = (nominal + correction) * kRad;
    const Point2 a{g.camPivotDistance * std::cos(angle), g.camPivotDistance * std::sin(angle)};
    const double tn = -std::sin(angle) * (a.x - c.x) + std::cos(angle) * (a.y - c.y);
    correction += (tn < 0 ? -1 : 1) * std::atan(e / g.camPivotDistance) / kRad;
    if (std::abs(correction) > kMaxArmTurnDeg || !std::isfinite(correction) || !(g.camPivotDistance > 0)) {
      fix.failed = true;
      fix.correctionDeg = correction;
      fix.stackUpError = e;
      return fix;
    }
  }
  // Hundredths of a degree move a 1.4 inch arm by 0.00012 inch, more than
  // the tolerance: the angle keeps up to four decimals so the fix holds.
  const double best = RoundDecimal(nominal + correction, 4);
  fix.stackUpError = errorAt(best);
  fix.failed = std::abs(fix.stackUpError) > kStackUpTolerance;
  fix.correctionDeg = best - nominal;
  test.SetSpec(FollowerSpec(kCamPivotAngle, block), FormatPattern(best, "#####.00##"));
  return fix;
}

std::string RecalculationBanner(const CamTest& test) {
  std::string text = "Please wait while program updates the cam lift data";
  if (FollowerTypeOf(test, FollowerBlock::Intake) > 1) text += " (pointer radius = .047)";
  return text;
}

namespace {

void RestoreMeasured(LobeData& lobe, LiftUnit unit) {
  for (int i = 1; i <= lobe.pointCount; ++i) {
    const LobePoint& m = lobe.MeasuredPoint(i);
    LobePoint& p = lobe.Point(i);
    p.degree = m.degree;
    p.lift = unit == LiftUnit::Millimetres && !Trim(m.lift).empty()
                 ? FormatPattern(ParseLeadingNumber(m.lift) * kInchToMm, "0.000#")
                 : m.lift;
  }
}

double LargestLift(const LobeData& lobe) {
  double m = 0;
  for (int i = 1; i <= lobe.pointCount; ++i) m = std::max(m, ParseLeadingNumber(lobe.Point(i).lift));
  return m;
}

}  // namespace

std::vector<int> RecalculateVirtualProfiles(const AnalysisContext& ctx,
                                            const std::function<void(const std::string&)>& progress) {
  CamTest& test = ctx.test;
  const LiftUnit unit = LiftUnitOf(ctx.prefs.metric);
  EnsureMeasuredCopy(test, unit);
  std::vector<int> kept;
  bool geometryShown = false;
  for (int i = 0; i < test.lobeCount; ++i) {
    LobeData& lobe = test.Lobe(i);
    if (progress) progress("Updating " + lobe.name);
    const FollowerBlock block = BlockForLobe(test, lobe);
    if (!IsVirtualFollowerType(FollowerTypeOf(test, block))) {
      RestoreMeasured(lobe, unit);
      continue;
    }
    const VirtualLobeOutcome outcome = ComputeVirtualLobe(test, i, block, unit);
    if (outcome.status == VirtualStatus::NotResampled) {
      kept.push_back(i);
      ctx.dialogs.Message("The readings of " + lobe.name +
                          " can not be turned into one point per cam degree (the degree readings must rise from "
                          "point to point).  Its lift was not recalculated.");
    } else if (outcome.status == VirtualStatus::GeometryFailed) {
      kept.push_back(i);
      // Every lobe of the block would say the same.
      if (!geometryShown) ctx.dialogs.Message(kGeometryErrorText);
      geometryShown = true;
    }
  }
  for (int i = 0; i < test.lobeCount; ++i) {
    LobeData& lobe = test.Lobe(i);
    if (lobe.pointCount <= 0) continue;
    FindFirstLastPointGraphMarkers(LargestLift(lobe), lobe, ctx.dialogs);
    MakeOutput(ctx, KindOfLobe(lobe) == LobeKind::Intake ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary,
               ctx.state.currentOutputName, i);
  }
  test.MarkChanged();
  return kept;
}

}  // namespace lobrix
