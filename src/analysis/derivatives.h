// Derivatives of the lift series (velocity, acceleration), the lobe summary
// accelerations, the out-of-line message and the first/last point markers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/cam_timing.h"
#include "analysis/lobe_analysis.h"

namespace lobrix {

struct DerivativeState {
  double value = 0;
  double velocity = 0;
  double acceleration = 0;
};

struct Derived {
  double value = 0;
  double velocity = 0;      // x 1000 per cam degree
  double acceleration = 0;  // x 1000 per cam degree squared
  int halfWidth = 0;        // the half-width actually used (p)
};

// Row s of a series of n + 1 rows, central differences of half-width q,
// values converted as factor x lift - offset (negative reads 0), blended
// with the previous row (state) for resampling.
Derived DeriveAtIndex(const LobeResults& series, int n, int s, int q, double factor, double offset, double blend,
                      DerivativeState& state);

// Reports put the jerk of a row on that row, graphs one row earlier (the
// decrease of the acceleration over the two steps before it).
enum class JerkPlacement { OwnRow, RowBefore };

// Factors on the derived columns: velocity and acceleration as computed
// (x 1000) times their scale; the jerk is the decrease of the scaled
// acceleration times `jerk`.
struct RowScales {
  double velocity = 1;
  double acceleration = 1;
  double jerk = 1;
};

struct RowRequest {
  int maxRows = 0;    // rows the table holds; the series gives rows 0 .. nearest(spanDeg / 2)
  int halfWidth = 1;  // q of DeriveAtIndex
  LiftFactor lift;
  RowScales scales;
  JerkPlacement jerkPlacement = JerkPlacement::OwnRow;
};

// The per-degree rows of a report or graph: the series resampled onto even
// wheel degrees, converted to cam or valve lift, with velocity,
// acceleration and the smoothed jerk.
struct DerivedRows {
  int firstDegree = 0;  // wheel degree of row 0; row s lies two degrees on per row
  std::vector<double> lift;
  std::vector<double> velocity;
  std::vector<double> acceleration;
  // Smoothed jerk; empty when the table has no jerk row (a graph of one
  // row, whose only row is the last).
  std::vector<double> jerk;

  int Rows() const { return static_cast<int>(lift.size()); }
  double Degree(int s) const { return firstDegree + 2.0 * s; }
};

// The rows of `request`, or nullopt when the series starts at a degree too
// large for whole wheel degrees (the degree column would overflow).
std::optional<DerivedRows> DeriveRows(const LobeResults& series, const RowRequest& request);

// Jerk rows: the first and the last become 0, then two passes of a
// three-point mean (0.33333 x the sum) replace the rows between, in place;
// the first pass runs over rows 1 .. last - 1, the second stops a row
// earlier.
void SmoothJerk(std::span<double> jerk);

// Accelerations and minimum flat-tappet diameter of rows first..last into the
// summary; returns the high-acceleration flag.
bool SummarizeLobe(const LobeResults& series, LobeSummary& summary, int first, int last, LiftUnit unit);

// Shows the out-of-line message once per file and lobe kind.
void ReportOutOfLinePoints(const CamTest& test, const LobeData& lobe, const OutOfLineList& outOfLine, Dialogs& dialogs,
                           std::string& shownTags);

// First/last point markers, runout and drift error; re-zeroes the lobe.
void FindFirstLastPointGraphMarkers(double maxLift, LobeData& lobe, Dialogs& dialogs);

}  // namespace lobrix
