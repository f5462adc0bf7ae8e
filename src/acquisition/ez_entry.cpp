/*
 * Turns actions on the EZ entry grid into results the form applies. It covers the nudge increment
 * per setting, the point list text, row moves with their scroll position, nudged and estimated
 * lifts, and the check of a typed lift when its box is left. Every function except WriteEzLift
 * only computes and returns a value, and leaves beeps, warnings and display to the caller.
 * WriteEzLift is the one that changes the test: it stores into the current lobe and marks the test
 * changed. Lifts travel as text throughout, parsed with ParseLeadingNumber and written back
 * through kLiftPattern.
 */
#include "acquisition/ez_entry.h"

#include <cmath>

#include "base/text.h"
#include "forms/range_warning.h"
#include "model/wheel_reading.h"

namespace lobrix {

namespace {

constexpr const char* kLiftPattern = "##.000##";
// Rows the grid shows below its top row before it scrolls.
constexpr int kRowsBelowTop = 8;
// Above this step (degrees) the second lift is guessed from the step.
constexpr double kSmallStep = 4;

double Lift(const LobeData& lobe, int row) { return ParseLeadingNumber(lobe.Point(row).lift); }
// Blank or whitespace-only lift text counts as not filled, which is how EstimateNextLift decides
// it cannot extrapolate.
bool HasLift(const LobeData& lobe, int row) { return !Trim(lobe.Point(row).lift).empty(); }

}  // namespace

double EzIncrement(int setting, bool metric) {
  switch (setting) {
    case 1: return metric ? .02 : .0005;
    case 2: return metric ? .01 : .0002;
    case 3: return metric ? .005 : .0001;
    default: return metric ? .025 : .001;
  }
}

// Gives one entry per point from 1 to pointCount, so a pointCount of 0 or less gives an empty
// list.
std::vector<std::string> EzPointEntries(const LobeData& lobe, int wheelType) {
  std::vector<std::string> out;
  for (int i = 1; i <= lobe.pointCount; ++i)
    out.push_back(std::to_string(i) + "    " + FormatWheelReading(wheelType, lobe.Point(i).degree));
  return out;
}

// Example: with topRow 5, toRow 15 is past 5 + 8, so topRow becomes 7 and the row sits 8 below the
// top; toRow 3 makes topRow 3. An out-of-range row keeps row at 0 and topRow unchanged.
EzRowMove MoveEzRow(int toRow, int pointCount, int topRow) {
  EzRowMove m;
  m.topRow = topRow;
  if (toRow < 1 || toRow > pointCount) {
    m.beep = true;
    return m;
  }
  m.moved = true;
  m.row = toRow;
  if (toRow < topRow)
    m.topRow = toRow;
  else if (toRow > topRow + kRowsBelowTop)
    m.topRow = toRow - kRowsBelowTop;
  return m;
}

EzLift NudgeLift(const std::string& lift, double increment, NudgeDirection direction) {
  EzLift r;
  double v = ParseLeadingNumber(lift) + (direction == NudgeDirection::Up ? increment : -increment);
  // A rounding rest just below 0 (.0005 less .0005) is 0 without a beep.
  if (v < -1e-9) r.beep = true;
  if (v < 0) v = 0;
  r.text = FormatPattern(v, kLiftPattern);
  return r;
}

// Row 1 (and any row below 1) keeps one increment. On row 2, degrees 10 and 22 give a step of 12,
// which is over 4, so v = increment × (1 + floor(3.96)) = 4 increments; a step of 4 or less gives
// 2 increments.
EzEstimate EstimateNextLift(const LobeData& lobe, int row, double increment) {
  EzEstimate e;
  double v = increment;
  if (row == 2) {
    double step = std::fabs(ParseLeadingNumber(lobe.Point(1).degree) - ParseLeadingNumber(lobe.Point(2).degree));
    v = step > kSmallStep ? increment * static_cast<double>(1 + FloorInt(0.33 * step)) : 2 * increment;
  } else if (row > 2) {
    if (!HasLift(lobe, row - 2) || !HasLift(lobe, row - 1)) {
      e.message = "Both of the 2 previous rows must be filled for the program to be able to estimate the Next Lift.";
      return e;
    }
    // Straight-line extrapolation: a row − 2 lift of .100 and a row − 1 lift of .150 give 2 × .150
    // − .100 = .200. A falling pair can go negative, and the clamp below turns that into 0.
    v = 2 * Lift(lobe, row - 1) - Lift(lobe, row - 2);
  }
  if (v < 0) v = 0;
  e.ok = true;
  e.text = FormatPattern(v, kLiftPattern);
  return e;
}

// Blank text comes back unchanged and accepted. Out-of-range text is rejected and the box gets
// `previous` back. Accepted text is reformatted through kLiftPattern.
LeaveCheckResult CheckEzLift(const std::string& typed, bool metric, const std::string& previous) {
  LeaveCheckResult r;
  r.text = typed;
  if (Trim(typed).empty()) return r;
  const double max = metric ? 60 : 3;
  double v = ParseLeadingNumber(typed);
  if (v < 0 || v > max) {
    r.accepted = false;
    r.warning = RangeWarning("Valve Lift", typed, MessageNumber(0), MessageNumber(max));
    r.text = previous;
    return r;
  }
  r.text = FormatPattern(v, kLiftPattern);
  return r;
}

bool WriteEzLift(CamTest& test, int row, const std::string& text) {
  LobeData& lobe = test.Current();
  // The text is stored as given, with no range check of its own; only the row is checked.
  if (row < 1 || row > lobe.pointCount) return false;
  lobe.Point(row).lift = text;
  test.MarkChanged();
  return true;
}

}  // namespace lobrix
