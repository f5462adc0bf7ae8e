// The steps that turn one recording run (samples of lift against rotation)
// into a lobe: when a run has enough, the lift zero, the base-circle and gap
// checks, the encoder conversion of another rotating component, the TDC
// arithmetic, the points at whole cam degrees and the comparison with
// cylinder 1. Pure functions: samples in, numbers and texts out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/cam_test.h"
#include "model/test_facts.h"

namespace lobrix {

inline constexpr int kMaxRunSamples = 4990;
inline constexpr int kMaxRecordedPoints = 400;
// A run on the cam or the crank ends once it has turned this far from its start.
inline constexpr double kEnoughRotation = 400;

struct RecordedSample {
  double lift = 0;
  double rotation = 0;  // cam degrees
  double time = 0;      // seconds since the run started
  std::string raw;      // the raw bytes as text
};
using SampleRun = std::vector<RecordedSample>;

// Spec (3, 35).
enum class TdcMethod { Centerline = 0, LiftAtTdc = 1, EventAt050 = 2, EncoderZero = 3, UserFindsTdc = 4, Sensor = 5 };
TdcMethod TdcMethodOf(const CamTest& test);
bool IsKeyTdcMethod(TdcMethod method);  // TDC found with the keys before recording

// Specs (6, 0) and (6, 1), written "~~ n".
enum class LinearDirection { Normal = 0, Reversed = 1 };
enum class EncoderMount { Camshaft = 0, Crankshaft = 1, OtherComponent = 2 };
LinearDirection LinearDirectionOf(const CamTest& test);
EncoderMount EncoderMountOf(const CamTest& test);
std::string TildeText(int index);  // "~~ 1"

// The rotation counts the other way when the two direction settings of the
// cam layout are both 1 or both not 1.
bool RotationNegated(const CamTest& test);

// ---- End of a run ----------------------------------------------------------

enum class RunProgress { Going, Enough, TooLong };
// Cam or crank mount: enough once the last two samples both lie more than
// 400 degrees from the first; too long at 4990 samples without that.
RunProgress CamRunProgress(const SampleRun& run);

// Another rotating component: enough once the lift has passed over the nose
// twice.
class NosePassCounter {
 public:
  explicit NosePassCounter(double u) : u_(u) {}
  RunProgress Add(double lift, int samples);
  // Sample number (0-based) where the first nose was passed.
  int FirstNose() const { return firstNose_; }

 private:
  double u_;
  double base_ = 0, top_ = 0;
  bool started_ = false;
  int passes_ = 0;
  bool high_ = false;
  bool fell_ = false;
  int firstNose_ = -1;
  int count_ = 0;
};

// Sample i gets (i - 1) x total / count.
void SpaceTimesEvenly(SampleRun& run, double totalSeconds);
// "/springdata.txt": one line per sample.
std::string SpringDataText(const SampleRun& run, bool metric);
std::string LiftText(double lift, bool metric);  // the readout's lift

// ---- Encoder on another rotating component -----------------------------------

enum class ConversionResult { Converted, InsufficientLift, TooSlow, CrossingMissing };
// Scales the rotation so that one cam turn reads 360 and cuts the run after
// it passed 400 from its start. Lifts are taken as they are.
ConversionResult FindDegreesConversion(SampleRun& run);

// ---- Lift zero and checks ------------------------------------------------------

struct LiftRange {
  double lowest = 0;
  double highest = 0;  // after the zero: the lobe lift
  int nose = 0;        // index of the nose sample
};
// Lowers every lift by the base circle's lift.
LiftRange ZeroLifts(SampleRun& run);
// The run began or ended off the base circle.
bool StartsOffBaseCircle(const SampleRun& run, const LiftRange& range);

struct Gaps {
  double rotationStep = 0;  // the largest, whichever way the cam turned
  double liftStep = 0;
};
Gaps MeasureGaps(const SampleRun& run, double lobeLift);
bool GapsTooLarge(const Gaps& gaps, double lobeLift);

// ---- TDC -------------------------------------------------------------------

// Midpoint of two piston stops; stops more than 90 degrees apart lie either
// side of the turn, so TDC is a quarter turn back.
double TdcFromStops(double first, double second);

// Where the first lobe is placed by the cam timing value. Nothing when the
// run never crosses the target lift.
std::optional<double> FirstLobeIndex(const SampleRun& run, TdcMethod method, LobeKind kind, double timing, double u,
                                     bool exhaustEvents);

// ---- Points ------------------------------------------------------------------

struct GeneratedPoints {
  std::vector<LobePoint> points;
  double maxError = 0;
  double liftAtMaxError = 0;
  bool tooSlow = false;
};
// Lift at whole cam degrees from the samples, at most 400 points, then
// moved by whole turns towards the usual nose position of the lobe's kind.
GeneratedPoints GeneratePoints(const SampleRun& run, LobeKind kind);

// Cam degree where an intake or exhaust nose is expected.
double UsualNose(LobeKind kind);

// "Max Gaps: Deg = ..." comment of the summary.
std::string GapComment(const Gaps& gaps, const GeneratedPoints& points, const std::string& driftError);

// ---- Comparison with cylinder 1 -----------------------------------------------

// Preferences item 22: 5 %, 2.5 %, 10 %, 15 %, none.
std::optional<double> CylinderDifferenceLimit(int preferenceItem);
// Names of the summary items further than the limit (twice it for the
// accelerations) from the reference lobe's. A zero on either side counts as
// outside.
std::vector<std::string> DifferingItems(const LobeSummary& lobe, const LobeSummary& reference, double limit);
std::string DifferenceQuestion(const std::vector<std::string>& items, double limit);

}  // namespace lobrix
