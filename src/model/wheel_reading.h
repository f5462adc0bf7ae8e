// A stored degree value written as the reading of a degree wheel.
#pragma once

#include <string>
#include <string_view>

namespace lobrix {

// Wheel type 0: 0..360 ("###0.#"); 1: quadrants ("45 ATDC", "5  BTDC",
// "*   TDC"); 2: 0-180-0. Blank text gives blank.
std::string FormatWheelReading(int wheelType, std::string_view valueText, bool reverse = false);

}  // namespace lobrix
