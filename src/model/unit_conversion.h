// Converting a test's lifts and lengths between inches and millimetres.
#pragma once

#include <string>

#include "model/cam_test.h"

namespace lobrix {

inline constexpr double kInchToMm = 25.4;
inline constexpr double kMmToInch = 0.03937007874015748;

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
