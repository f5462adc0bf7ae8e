// EZ Data Entry (frmVentrixCam): stepping through the points of the current
// lobe, nudging the lift of a point by a fixed increment, estimating the
// next lift from the two above it, and the check of a typed lift.
#pragma once

#include <string>
#include <vector>

#include "forms/install_data.h"
#include "model/cam_test.h"

namespace lobrix {

// The nudge increment of the Preferences' EZ setting (0 to 3) in the lift
// unit.
double EzIncrement(int setting, bool metric);

// The point list: "<point>    <reading as the grid shows it>" per point.
std::vector<std::string> EzPointEntries(const LobeData& lobe, int wheelType);

// Moving to a row: past the first or last point it only beeps. The grid's
// top row follows so that the row stays in sight (at most 8 rows below the
// top).
struct EzRowMove {
  bool moved = false;
  bool beep = false;
  int row = 0;
  int topRow = 0;
};
EzRowMove MoveEzRow(int toRow, int pointCount, int topRow);

struct EzLift {
  std::string text;  // "##.000##"
  bool beep = false;
};
enum class NudgeDirection { Up, Down };
// A nudge below 0 stops at 0 and beeps.
EzLift NudgeLift(const std::string& lift, double increment, NudgeDirection direction);

struct EzEstimate {
  bool ok = false;
  std::string text;     // the estimate, "##.000##"
  std::string message;  // why there is none
};
// The estimate for row `row` (1-based): one increment on the first row,
// a step-sized guess on the second, the straight line through the two rows
// above it after that; never below 0.
EzEstimate EstimateNextLift(const LobeData& lobe, int row, double increment);

// A typed lift when the box is left: blank is ignored; outside 0 to 3
// inches (0 to 60 mm) the warning and the previous text come back.
LeaveCheckResult CheckEzLift(const std::string& typed, bool metric, const std::string& previous);

// Writes a lift into the current lobe's row and marks the test changed;
// false for a row outside the lobe.
bool WriteEzLift(CamTest& test, int row, const std::string& text);

}  // namespace lobrix
