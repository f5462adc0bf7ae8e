// The virtual follower: the lift a lobe measured with the tester's pointer
// would give under another follower (a flat or crowned tappet, a roller) or
// an overhead-cam rocker pivoting at its centre or its end. The geometry is
// read from the follower items of the spec table; the lobe's measured copy
// stays as it was read, its points get the new lift.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/lobe_analysis.h"
#include "model/cam_test.h"
#include "model/spec_ids.h"

namespace lobrix {

// The geometry a follower type selects. Types 0 and 1 are the followers as
// measured (no recomputation), 2 a virtual tappet, 3 a virtual roller, 4 a
// centre-pivot rocker, 5 and above an end-pivot rocker.
enum class FollowerClass { Flat, Roller, CentrePivot, EndPivot };
FollowerClass ClassOfFollowerType(int type);
inline bool IsVirtualFollowerType(int type) { return type >= 2; }
inline bool IsPivoting(FollowerClass c) { return c == FollowerClass::CentrePivot || c == FollowerClass::EndPivot; }

// Which block of follower items a lobe uses.
enum class FollowerBlock { Intake, Exhaust };
inline SpecId FollowerSpec(SpecId intakeItem, FollowerBlock block) {
  return block == FollowerBlock::Intake ? intakeItem
                                        : SpecId{intakeItem.menu, intakeItem.item + kExhaustFollowerOffset};
}
// Exhaust lobes use the exhaust block unless the exhaust specs match the
// intake specs.
FollowerBlock BlockForLobe(const CamTest& test, const LobeData& lobe);
bool ExhaustMatchesIntake(const CamTest& test);
int FollowerTypeOf(const CamTest& test, FollowerBlock block);

// A blank or negative follower type becomes 1 (roller as measured) when the
// lifter type's list text holds "ROLL", else 0 (flat as measured); a blank
// exhaust type also ticks "Exhaust Specs Exactly Match Intake Specs".
void DefaultFollowerTypes(CamTest& test, const std::string& lifterTypeText);

// The default of one geometry item (0 to 14) for a class, in the test's
// unit; nullopt for the items without one (the follower type, the rotation).
std::optional<double> FollowerDefault(int item, FollowerClass cls, LiftUnit unit);

// Lengths in the test's unit, angles in degrees.
struct FollowerGeometry {
  FollowerClass cls = FollowerClass::Roller;
  double baseCircleDia = 1;
  double followerDia = 0.8;
  double rollerDia = 0.8;
  double crownRadius = 40;
  double camPivotAngle = 144.6;
  double camPivotDistance = 1.4;
  double camPivotRadius = 0.9;
  double valvePivotAngle = 10;
  double valvePivotDistance = 1.1;
  double valvePivotRadius = 0.3;
  double camLocationAngle = 207;
  double camLocationDistance = 1.4;
  double valveStemDistance = 1.1;
  double valveStemDia = 0.23;
  int rotation = 1;  // +1 clockwise list entry, -1 counterclockwise
};
// Every item read from the block, its default where blank.
FollowerGeometry GeometryOf(const CamTest& test, FollowerBlock block, LiftUnit unit);

// The tester's pointer, a small roller: 0.047 inch plus an allowance that
// shrinks for base circles under 1.3 inch.
double PointerRadius(double baseCircleDia, LiftUnit unit);

struct Point2 {
  double x = 0;
  double y = 0;
};

// How the follower sits at one cam degree.
struct FollowerPose {
  double position = 0;  // translating followers: height of the roller or crown centre; rockers: arm angle (rad)
  int contact = 0;      // index of the profile point in contact
};

// The valve train of one lobe, solved for every cam degree. `profile` is the
// measured lift, one value per cam degree, taken as repeating every 360.
class FollowerSolver {
 public:
  FollowerSolver(const FollowerGeometry& g, double pointerRadius);

  // Solves both passes; false when the geometry cannot be solved.
  bool Solve(std::span<const double> profile);

  // Per cam degree 0..359 after Solve.
  const std::vector<double>& CamLift() const { return corrected_; }
  const std::vector<double>& ValveLift() const { return valve_; }
  const std::vector<FollowerPose>& Poses() const { return poses_; }
  // Pivoting followers: (pad radius + base radius) - (distance from the cam
  // centre to the pad centre) with the arm at its nominal angle; 0 otherwise.
  double StackUpError() const;

  // Where things are at cam degree k (head frame; translating followers
  // have the cam centre at the origin and the follower axis along +y,
  // rockers the pivot at the origin).
  Point2 CamCentre() const { return camCentre_; }
  Point2 ProfilePoint(int j, int k) const;  // profile point j with the cam at degree k
  Point2 CamPad(double armAngle) const;
  Point2 ValvePad(double armAngle) const;
  Point2 ValveAxis() const { return valveAxis_; }
  const FollowerGeometry& Geometry() const { return g_; }

 private:
  double Radius(int j) const;
  double TranslatingCandidate(int j, int k) const;
  int HighestContact(int k, int previous) const;
  bool TrackPass(std::span<const double> lift, int leadIn, std::vector<FollowerPose>& poses);
  bool SolvePose(int k, FollowerPose& pose, int& halfWidth);
  bool SolveArm(int k, FollowerPose& pose, int halfWidth);
  int NearestInWindow(int k, int centre, int halfWidth, double position) const;
  double Penetration(int j, int k, double armAngle) const;
  double LiftOf(const FollowerPose& pose) const;

  FollowerGeometry g_;
  double pointer_ = 0;
  double baseRadius_ = 0;
  double followerRadius_ = 0;  // roller radius, crown radius or pad radius of the class being solved
  FollowerClass solving_ = FollowerClass::Roller;
  Point2 camCentre_{};
  double facing_ = 0;  // direction from the cam centre to the follower (rad)
  Point2 valveAxis_{0, 1};
  std::vector<double> radius_;  // profile radius per cam degree of the pass
  std::vector<double> corrected_;
  std::vector<double> valve_;
  std::vector<FollowerPose> poses_;
  bool failed_ = false;
};

// One point per cam degree from a lobe's readings (degree texts in wheel or
// cam degrees as the test holds them), whatever the step; nullopt when the
// degrees do not rise or fewer than six lifts are given. `firstDegree` gets
// the cam degree of value 0.
std::optional<std::vector<double>> ResampleToCamDegrees(const std::vector<LobePoint>& points, int pointCount,
                                                        bool camDegrees, double& firstDegree);

enum class VirtualStatus { Done, TooFewPoints, NotResampled, GeometryFailed };
struct VirtualLobeOutcome {
  VirtualStatus status = VirtualStatus::Done;
  double stackUpError = 0;
};

// Recomputes the lift texts of one lobe from its measured copy ("###0.000000"
// in the test's unit). A lobe of 5 points or fewer, one whose readings
// cannot be resampled and one whose geometry fails keep their points.
VirtualLobeOutcome ComputeVirtualLobe(CamTest& test, int lobeIndex, FollowerBlock block, LiftUnit unit);

// Rotates the block's cam pad until the stack-up error is within 0.0001 and
// writes the corrected cam pivot angle ("#####.00##"). Fails past 1000 degrees.
struct StackUpFix {
  double correctionDeg = 0;
  double stackUpError = 0;
  bool failed = false;
};
StackUpFix FixStackUpError(CamTest& test, FollowerBlock block, LiftUnit unit);

// Instantaneous rocker ratio: valve lift / cam lift, 0 when the cam lift is
// not above 0.
double InstantRatio(double valveLift, double camLift);

// Makes the measured copy (in inches) of a test without one.
void EnsureMeasuredCopy(CamTest& test, LiftUnit unit);
// A lobe just recorded with the virtual follower in use: its readings, in
// inches, become its measured copy; the other lobes keep theirs.
void KeepMeasuredCopy(CamTest& test, int lobeIndex, LiftUnit unit);

inline constexpr const char* kGeometryErrorText =
    "Valve Train geometry error.  Some settings describing the 'Virtual Follower' system are not accurate or have "
    "not been set.  Calculations can not continue.";

// Every lobe recomputed for its follower (or restored as measured), then
// its markers, runout, drift and summary. `progress` gets each lobe's name
// before it is worked on. Returns the lobes that kept their points.
std::vector<int> RecalculateVirtualProfiles(const AnalysisContext& ctx,
                                            const std::function<void(const std::string&)>& progress = {});

// The "Please wait ..." line shown while the profiles are recomputed.
std::string RecalculationBanner(const CamTest& test);

}  // namespace lobrix
