// Andrews cam files: a lobe in two files of one base name, the opening ramp
// (".OPN", read backwards from the nose) and the closing ramp (".CLS"). The
// first number of each is the ramp marker, the same in both.
#pragma once

#include <string_view>

#include "interchange/cam_file.h"

namespace lobrix {

// The opening file holds at most this many numbers that count.
inline constexpr int kAndrewsOpeningNumbers = 151;

CurveRead ReadAndrewsCurve(std::string_view openingBytes, std::string_view closingBytes);

}  // namespace lobrix
