/*
 * Turns a lobe's lift series into per-row lift, velocity, acceleration and jerk by central
 * differences, and reads a lobe's recorded points for summary figures. DeriveAtIndex is the one
 * differencing step. DeriveRows calls it row by row to fill a report or graph table, then smooths
 * the jerk with SmoothJerk. SummarizeLobe calls it with half-width 7 and no resampling to take the
 * opening, nose and closing accelerations. Both carry a DerivativeState from row to row, so rows
 * must be derived in order from the first. ReportOutOfLinePoints shows its message once per tag
 * kept in a caller-owned string, and FindFirstLastPointGraphMarkers sets the markers, runout and
 * drift and then rewrites every point's lift text.
 */
#include "analysis/derivatives.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/test_facts.h"

#include "base/dialogs.h"
#include "base/text.h"

namespace lobrix {

Derived DeriveAtIndex(const LobeResults& series, int n, int s, int q, double factor, double offset, double blend,
                      DerivativeState& state) {
  // The half-width shrinks to the room on either side: with q = 3, s = 1 and n = 100, p = min(3,
  // 1, 99) = 1.
  int p = q;
  int r = n - s;
  if (s < p) p = s;
  if (r < p) p = r;
  auto val = [&](int i) { return factor * series.At(i) - offset; };
  double v = std::max(0.0, val(s));
  double lm, lp;
  // Near the start the lower sample moves in to s - p while the upper keeps s + q, and near the
  // end the reverse. The divisors keep q either way, so with s = 1 and q = 3 the velocity is 1000
  // x (val(4) - val(0)) / 6.
  if (s < q) {
    lm = val(s - p);
    lp = val(s + q);
  } else if (r < q) {
    lp = val(s + p);
    lm = val(s - q);
  } else {
    lp = val(s + q);
    lm = val(s - q);
  }
  lm = std::max(0.0, lm);
  lp = std::max(0.0, lp);
  double vel = 0;
  double acc = 0;
  // Row 0 has p = 0, so its velocity and acceleration stay 0, and row 1's acceleration is forced
  // to 0 just after.
  if (p > 0 && q > 0) {
    vel = 1000 * (lp - lm) / (2.0 * q);
    acc = 1000 * (lp + lm - 2 * v) / (static_cast<double>(q) * q);
  }
  if (s == 1) acc = 0;

  Derived d;
  d.halfWidth = p;
  // From row 1 on, each output lies `blend` of the way from the previous row's raw values to this
  // row's: blend 1 gives this row alone, 0.5 the midpoint of the two.
  if (s > 0) {
    d.value = state.value + blend * (v - state.value);
    d.velocity = state.velocity + blend * (vel - state.velocity);
    d.acceleration = state.acceleration + blend * (acc - state.acceleration);
  } else {
    d.value = 0;
    d.velocity = vel;
    d.acceleration = acc;
  }
  // The state keeps the raw, unblended values, so the next row blends against these and never
  // against the blended output.
  state = DerivativeState{v, vel, acc};
  return d;
}

namespace {

// Rows of a series: 0 .. nearest(spanDeg / 2).
int LastRow(const LobeResults& series) { return NarrowToInt(RoundHalfEven(series.spanDeg / 2.0)); }

}  // namespace

std::optional<DerivedRows> DeriveRows(const LobeResults& series, const RowRequest& request) {
  const int n = LastRow(series);
  // Rows never exceed maxRows; a negative maxRows gives no rows.
  const int rows = std::clamp(n + 1, 0, std::max(request.maxRows, 0));
  // Rows lie on whole even wheel degrees from the even degree at or below
  // the start; every one of them must be a whole number an int holds.
  const double lowestRow = 2 * std::floor(series.startDeg / 2);
  // The limit leaves room for the rows' degrees, two apart above the first, so Degree(s) stays
  // inside an int.
  const double limit = std::numeric_limits<int>::max() - 2.0 * (rows + 1);
  if (!std::isfinite(lowestRow) || std::fabs(lowestRow) > limit) return std::nullopt;

  DerivedRows out;
  out.firstDegree = 2 * NarrowToInt(FloorInt(series.startDeg / 2));
  // blend lies in (0, 1]: startDeg 101 gives firstDegree 100 and blend (102 - 101) / 2 = 0.5,
  // while startDeg 100 gives blend 1, where no resampling happens.
  const double blend = (out.firstDegree + 2 - series.startDeg) / 2;
  const auto size = static_cast<size_t>(rows);
  out.lift.resize(size);
  out.velocity.resize(size);
  out.acceleration.resize(size);
  std::vector<double> jerk(size, 0.0);
  DerivativeState state;
  bool accelerating = false;  // until the first non-zero acceleration the jerk stays 0
  for (int s = 0; s < rows; ++s) {
    const auto row = static_cast<size_t>(s);
    const Derived d =
        DeriveAtIndex(series, n, s, request.halfWidth, request.lift.factor, request.lift.offset, blend, state);
    out.lift[row] = d.value;
    out.velocity[row] = d.velocity * request.scales.velocity;
    out.acceleration[row] = d.acceleration * request.scales.acceleration;
    if (d.acceleration != 0) accelerating = true;
    if (!accelerating) continue;
    // The jerk is the drop in the already scaled acceleration over two rows; rows 0 and 1 compare
    // against 0.
    const double before = s >= 2 ? out.acceleration[row - 2] : 0;
    const double decrease = (before - out.acceleration[row]) * request.scales.jerk;
    // Graphs write the drop one row up, so the final row's own slot is never written here and row
    // 0's only by row 1.
    if (request.jerkPlacement == JerkPlacement::OwnRow) {
      jerk[row] = decrease;
    } else if (s >= 1) {
      jerk[row - 1] = decrease;
    }
  }
  // On a graph the table's last row is the last jerk row (it holds none of
  // its own), so a one-row graph has no jerk row at all.
  const int firstRowsWithoutJerk = request.jerkPlacement == JerkPlacement::OwnRow ? 0 : 1;
  if (rows > firstRowsWithoutJerk) {
    SmoothJerk(jerk);
    out.jerk = std::move(jerk);
  }
  return out;
}

// Each mean reads the row before after this pass has already replaced it, so the smoothing runs
// forward. With three rows the first pass changes row 1 and the second changes nothing.
void SmoothJerk(std::span<double> jerk) {
  if (jerk.empty()) return;
  const size_t last = jerk.size() - 1;
  jerk[0] = 0;
  jerk[last] = 0;
  for (size_t pass = 0; pass < 2; ++pass)
    for (size_t s = 1; s + 1 + pass <= last; ++s) jerk[s] = 0.33333 * (jerk[s - 1] + jerk[s] + jerk[s + 1]);
}

bool SummarizeLobe(const LobeResults& series, LobeSummary& summary, int first, int last, LiftUnit unit) {
  const int n = LastRow(series);
  // The rows split into thirds at t1 and t2 (first 0 and last 90 give 30 and 60). The opening
  // third keeps its largest acceleration, the middle its most negative, the last its largest.
  const int t1 = NarrowToInt(RoundHalfEven(first + (last - first) / 3.0));
  const int t2 = NarrowToInt(RoundHalfEven(first + 2.0 * (last - first) / 3.0));
  double maxVel = 0, minVel = 0, openAcc = 0, noseAcc = 0, closeAcc = 0;
  double h[4] = {0, 0, 0, 0};
  bool high = false;
  DerivativeState state;
  for (int i = first; i <= last; ++i) {
    // Half-width 7, the lift as it stands and blend 1, so each row is its own value with no
    // resampling.
    Derived d = DeriveAtIndex(series, n, i, 7, 1, 0, 1, state);
    maxVel = std::max(maxVel, d.velocity);
    minVel = std::min(minVel, d.velocity);
    if (i > t2) {
      closeAcc = std::max(closeAcc, d.acceleration);
    } else if (i > t1) {
      noseAcc = std::min(noseAcc, d.acceleration);
    } else {
      openAcc = std::max(openAcc, d.acceleration);
    }
    // h holds the last four accelerations, newest in h[0]; it starts at zeros, so the first rows
    // compare against 0.
    h[3] = h[2];
    h[2] = h[1];
    h[1] = h[0];
    h[0] = d.acceleration;
    // This is a central difference about h[2]. Any step between neighbouring samples more than 20
    // times it flags the lobe, when both samples exceed 0.1 and the jerk exceeds 0.001 in size.
    double jerk = (h[3] - h[1]) / 2;
    if (jerk != 0) {
      for (int k = 0; k <= 2; ++k) {
        double ratio = (h[k + 1] - h[k]) / jerk;
        if (std::fabs(ratio) > 20 && std::fabs(h[k]) > 0.1 && std::fabs(h[k + 1]) > 0.1 && std::fabs(jerk) > 0.001)
          high = true;
      }
    }
    // A jump of more than 0.2 between the newest acceleration and any of the three before it flags
    // the lobe too.
    for (int k = 1; k <= 3; ++k)
      if (std::fabs(h[k] - h[0]) > 0.2) high = true;
  }
  summary[LobeSummary::OpenAccel] = FormatPattern(openAcc, "####.000");
  summary[LobeSummary::NoseAccel] = FormatPattern(noseAcc, "####.000");
  summary[LobeSummary::CloseAccel] = FormatPattern(closeAcc, "####.000");
  // The larger velocity in size, times 0.001 and divided by 0.008726: a peak of 8.726 gives 1.000.
  double dia = std::max(maxVel, std::fabs(minVel)) * 0.001 / 0.008726;
  summary[LobeSummary::MinFlatDia] = FormatPattern(dia, unit == LiftUnit::Millimetres ? "####.00" : "####.000");
  return high;
}

void ReportOutOfLinePoints(const CamTest& test, const LobeData& lobe, const OutOfLineList& outOfLine, Dialogs& dialogs,
                           std::string& shownTags) {
  // Nothing shows when the first two slots both hold 0.
  if (outOfLine[0] == 0 && outOfLine[1] == 0) return;
  bool intake = IsIntakeName(lobe.name);
  std::string upperName = ToUpperAscii(test.testName);
  std::string tag = std::string(intake ? "INT/" : "EXH/") + ToUpperAscii(test.testFolder) + "/" + upperName;
  // Each tag is followed by a blank; folder and file names may hold blanks
  // themselves, so a tag is found as a whole entry, never split at blanks.
  const std::string entry = tag + " ";
  for (size_t pos = shownTags.find(entry); pos != std::string::npos; pos = shownTags.find(entry, pos + 1))
    if (pos == 0 || shownTags[pos - 1] == ' ') return;
  // The tag is recorded before the message shows, so one file and lobe kind is reported once for
  // as long as the caller keeps shownTags.
  shownTags += entry;

  std::string text = "For File:  " + upperName + ", these points seem 'out of line', possibly because of:\r";
  text += "  - An error recording data\r";
  text += "  - An actual defect (bump) in the cam lobe\r";
  text += "  - The file is for 'Millimeters' lift, but Preferences are set to 'Inches' of Tappet Lift\r";
  text += "  - A rapid change in the cam profile that is more 'aggressive'\r";
  text += "    than the Lobrix expected.\r";
  text += "\r";
  // Slots 0 to 6 list their point number and that point's lift text, skipping zeros; a non-zero
  // slot 7 only adds the "more points" line.
  for (size_t i = 0; i < 7; ++i) {
    int p = outOfLine[i];
    if (p == 0) continue;
    text += std::string(intake ? "Intake Lobe, Point #" : "Exhaust Lobe, Point #") + MessageNumber(p) + " at " +
            lobe.Point(p).lift + " cam lift\r";
  }
  if (outOfLine[7] != 0)
    text += std::string(intake ? "And More points on the Intake Lobe" : "And More points on the Exhaust Lobe") + "\r";
  text += "\r";
  text += "Notes:\r";
  text += "  -  This 'bump' may not be obvious in a graph or a report due to the\r";
  text += "     filtering and smoothing done by the program.  Check the 'raw' recorded data\r";
  text += "     on the Main Screen.\r";
  text += "  -  This defect or error may not be at the point reported, but \r";
  text += "     at a nearby point.";
  dialogs.Message(text);
}

void FindFirstLastPointGraphMarkers(double maxLift, LobeData& lobe, Dialogs& dialogs) {
  (void)dialogs;  // every step here is guarded; no fault is left to report
  const int count = lobe.pointCount;
  const double m = maxLift;
  // Readings past the last point (the flat check near the end) read 0.
  auto lift = [&](int i) { return i >= 1 && i <= count ? ParseLeadingNumber(lobe.Point(i).lift) : 0.0; };
  // flatAfter(j, 1) holds when none of the next four readings rises more than 0.1 % of the maximum
  // above reading j; with -1, it holds when none falls that far below it.
  auto flatAfter = [&](int j, double sign) {
    for (int d = 1; d <= 4; ++d)
      if (sign * (lift(j + d) - lift(j)) > 0.001 * m) return false;
    return true;
  };

  // The first marker walks back from the first reading above 20 % of the maximum to the nearest
  // point after which the lift stays flat, or point 1 when there is none.
  int first = 0;
  int last = 0;
  int i = 1;
  for (; i <= count; ++i) {
    if (lift(i) > 0.2 * m) {
      first = 1;
      for (int j = i; j >= 1; --j) {
        if (flatAfter(j, 1)) {
          first = j;
          break;
        }
      }
      // The search for the fall below 20 % resumes 40 points on, past the rise.
      i += 40;
      break;
    }
  }
  if (first > 0) {
    // The last marker walks forward from the first reading below 20 % to a point after which the
    // lift no longer falls, or count when none does. Without any rise the two markers fall back to
    // 1 and count.
    for (; i <= count; ++i) {
      if (lift(i) < 0.2 * m) {
        last = count;
        for (int j = i; j <= count; ++j) {
          if (flatAfter(j, -1)) {
            last = j;
            break;
          }
        }
        break;
      }
    }
  }
  if (first == 0) first = 1;
  if (last == 0) last = count;
  lobe.summary[LobeSummary::FirstPoint] = std::to_string(first);
  lobe.summary[LobeSummary::LastPoint] = std::to_string(last);
  // The markers are already written, so this only makes the runout skip at least point first.
  if (last <= first) last = first;

  // Runout is the spread of the readings outside first..last; with no reading outside, it reads 0.
  double smallest = 0;
  double largest = 0;
  bool any = false;
  for (int a = 1; a <= count; ++a) {
    if (a >= first && a <= last) continue;
    double v = lift(a);
    if (!any) {
      smallest = largest = v;
      any = true;
    } else {
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
    }
  }
  lobe.summary[LobeSummary::Runout] = FormatPattern(largest - smallest, "####.0000");
  // The drift compares the same cam angle one turn apart: it needs a
  // recording of at least 360 + 39 points.
  if (count >= 399) {
    double sum = 0;
    for (int a = 1; a <= 39; ++a) sum += lift(a + 360) - lift(a);
    lobe.summary[LobeSummary::DriftError] = FormatPattern(sum / 39, "####.0000");
  } else {
    lobe.summary[LobeSummary::DriftError].clear();
  }
  // Every point is shifted by the midpoint of that spread: readings of 0.0010 to 0.0030 give
  // 0.0020, so a reading of 0.3020 becomes 0.3000.
  double zero = (smallest + largest) / 2;
  for (int a = 1; a <= count; ++a) {
    // A lift that comes out as exactly 0 is written "0", never as a blank.
    std::string text = FormatPattern(lift(a) - zero, "####.######");
    lobe.Point(a).lift = text.empty() ? "0" : text;
  }
}

}  // namespace lobrix
