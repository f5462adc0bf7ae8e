// The quick summary (menu 2 items 2 to 5): maximum lift and duration at the
// standard height of the last "first" and the last "second" lobe of the
// test, refreshed before every save and every history update.
#pragma once

#include <string>

#include "model/cam_test.h"

namespace lobrix {

struct QuickSummary {
  std::string intakeLift;       // menu 2 item 2, "##.000"
  std::string intakeDuration;   // menu 2 item 3, "#####.0"
  std::string exhaustLift;      // menu 2 item 4, "##.000"
  std::string exhaustDuration;  // menu 2 item 5, "#####.0"
};

// `metric`: the test's lifts are in millimetres (standard height 1 mm,
// else .050 inch).
QuickSummary ComputeQuickSummary(const CamTest& test, bool metric);

// Writes the quick summary into menu 2 items 2 to 5.
void RefreshQuickSummary(CamTest& test, bool metric);

// Spec (3, 39): "1" for inches, "5001" for millimetres.
void SetUnitMarker(CamTest& test, bool metric);

}  // namespace lobrix
