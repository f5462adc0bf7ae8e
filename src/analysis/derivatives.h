// Derivatives of the lift series (velocity, acceleration), the lobe summary
// accelerations, the out-of-line message and the first/last point markers.
#pragma once

#include <string>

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

// Accelerations and minimum flat-tappet diameter of rows first..last into the
// summary; returns the high-acceleration flag.
bool SummarizeLobe(const LobeResults& series, LobeSummary& summary, int first, int last, bool metric);

// Shows the out-of-line message once per file and lobe kind.
void ReportOutOfLinePoints(const CamTest& test, const LobeData& lobe, const OutOfLineList& outOfLine, Dialogs& dialogs,
                           std::string& shownTags);

// First/last point markers, runout and drift error; re-zeroes the lobe.
void FindFirstLastPointGraphMarkers(double maxLift, LobeData& lobe, Dialogs& dialogs);

}  // namespace lobrix
