// The choices MakeOutput reads from the graph and report menus. Every list
// choice is a list index; index 0 (the first entry) is the default, and for
// the include selectors 0 means "include". Smoothing choice 0 runs the
// 16-point smoothing pass.
#pragma once

#include <array>

namespace lobrix {

struct OutputChoices {
  enum Quantity { Lift = 0, Velocity = 1, Acceleration = 2, Jerk = 3 };

  // Graph menu.
  std::array<int, 4> graphInclude{};  // lift, velocity, acceleration, jerk
  std::array<int, 3> graphScale{};    // velocity, acceleration, jerk scale list index
  int graphSmoothing = 0;
  int graphDerivativeSmoothing = 0;  // half-width 3 x index + 1

  // Report menu.
  std::array<int, 4> reportInclude{};
  int reportTrueUnits = 0;     // 1: velocity and up in true units instead of x 1000
  int reportRowStep = 0;       // 1..5: 4, 5, 10, 15, 20 degrees; otherwise 2
  int reportDegreeLabels = 0;  // 0 dead-center labels, 1 wheel readings
  int reportSmoothing = 0;
  int reportDerivativeSmoothing = 0;

  // Cam-file output menu: set while a cam file is being written.
  bool writingCamFile = false;
  int camFileNotSmoothed = 0;  // 1: not smoothed (honoured only when the preference allows it)

  // Report comparison of several tests is on.
  bool comparisonOn = false;

  // First entry of the main screen's cylinder list. The lobe comparison
  // lists lobes by the cylinder numbers written in their names, which already
  // carry this offset, so the comparison does not need it; kept for the
  // screens that show cylinder numbers.
  int firstCylinder = 1;
};

}  // namespace lobrix
