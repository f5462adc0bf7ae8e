// Converting a test's lifts and lengths between inches and millimetres.
#pragma once

#include <string>

#include "model/cam_test.h"

namespace lobrix {

inline constexpr double kInchToMm = 25.4;
inline constexpr double kMmToInch = 0.03937007874015748;
// The rounded factor the tester's lift calibration has always used; kept so
// that recordings read the same lifts as before.
inline constexpr double kMmToInchTester = 0.03937;

enum class LiftUnit { Inches, Millimetres };
inline LiftUnit LiftUnitOf(bool metric) { return metric ? LiftUnit::Millimetres : LiftUnit::Inches; }

// The standard checking height events are rated at: .050 in, or 1 mm.
inline double StandardCheckingHeight(LiftUnit unit) { return unit == LiftUnit::Millimetres ? 1.0 : 0.05; }

// No cam lifts more than this above (or reads more than this below) its
// base circle. A reading beyond it, or one that is not a number at all,
// comes from a damaged file and is never taken as a result.
inline constexpr double kLiftLimitInches = 10;
inline constexpr double kLiftLimitMm = kLiftLimitInches * kInchToMm;

// A lift reading a cam can have, in the given unit: finite and within the
// limit either way.
bool PlausibleLift(double lift, LiftUnit unit);
// The same for a reading whose unit is not known yet: within the wider
// (millimetre) limit. A unit is only ever guessed from such readings.
bool PlausibleLiftInEitherUnit(double lift);

// Converts every lift of the test (the readings and the measured copy; a
// point whose degree or lift text is blank is left alone), the lash and lift
// items of the Test Options and the follower lengths to the other unit.
// Specs that are blank stay blank. For a test measured with the electronics
// the caller names the lobes again and analyses every lobe afterwards.
void ConvertTestUnits(CamTest& test, bool toMetric);

// The message shown before a test file saved in the other unit is
// converted on opening.
std::string UnitConversionMessage(const std::string& fileName, bool toMetric);

}  // namespace lobrix
