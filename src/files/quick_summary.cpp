/*
 * Computes each lobe's maximum lift and its duration at the standard checking height, and stores
 * them as formatted quick-summary specs. ComputeQuickSummary passes each lobe to OneLobe. Even
 * lobes feed "first" and odd lobes "second", so the last lobe of each kind decides the values.
 * RefreshQuickSummary writes the four strings into the test, and SetUnitMarker records the lift
 * unit.
 */
#include "files/quick_summary.h"
#include "model/test_facts.h"

#include "base/text.h"
#include "model/unit_conversion.h"

namespace lobrix {

namespace {

struct LobeQuick {
  double maxLift = 0;
  double duration = 0;
};

// Gives the degree where lift crosses height between two readings. For example, (10, .04) to (12,
// .06) at height .05 gives 11. A flat pair returns d1 to avoid dividing by zero.
double Interpolate(double d0, double l0, double d1, double l1, double height) {
  if (l1 == l0) return d1;
  return d0 + (height - l0) * (d1 - d0) / (l1 - l0);
}

LobeQuick OneLobe(const LobeData& lobe, double factor, double height) {
  LobeQuick q;
  double opening = 0, closing = 0;
  bool opened = false, closed = false;
  // Before the first reading the lobe stands at degree 0, lift 0.
  double prevDeg = 0;
  double prevLift = 0;
  for (int j = 1; j <= lobe.pointCount; ++j) {
    const LobePoint& p = lobe.Point(j);
    double deg = ParseLeadingNumber(p.degree);
    double lift = ParseLeadingNumber(p.lift);
    if (lift > q.maxLift) q.maxLift = lift;
    // Opening is the first crossing above height. Closing is the first drop below height after it,
    // but only when opening is above 0. If the crossing falls at or before 0 degrees, closing is
    // never taken and the duration stays 0.
    if (!opened && lift > height) {
      opening = Interpolate(prevDeg, prevLift, deg, lift, height);
      opened = true;
    } else if (opened && opening > 0 && !closed && lift < height) {
      closing = Interpolate(prevDeg, prevLift, deg, lift, height);
      closed = true;
    }
    prevDeg = deg;
    prevLift = lift;
  }
  // A lobe that never opens or never closes again has no duration.
  q.duration = opened && closed ? factor * (closing - opening) : 0;
  return q;
}

}  // namespace

QuickSummary ComputeQuickSummary(const CamTest& test, bool metric) {
  // Doubles durations when the readings hold cam degrees.
  const double factor = HoldsCamDegrees(test) ? 2 : 1;
  const double height = StandardCheckingHeight(LiftUnitOf(metric));
  LobeQuick first, second;
  // Lobes past kMaxLobes are never read, even when lobeCount is larger.
  for (int i = 0; i < test.lobeCount && i < kMaxLobes; ++i) {
    LobeQuick q = OneLobe(test.Lobe(i), factor, height);
    (i % 2 == 0 ? first : second) = q;
  }
  QuickSummary s;
  // A test with no odd lobe leaves "second" at zero, formatted like any other value.
  s.intakeLift = FormatPattern(first.maxLift, "##.000");
  s.intakeDuration = FormatPattern(first.duration, "#####.0");
  s.exhaustLift = FormatPattern(second.maxLift, "##.000");
  s.exhaustDuration = FormatPattern(second.duration, "#####.0");
  return s;
}

void RefreshQuickSummary(CamTest& test, bool metric) {
  QuickSummary s = ComputeQuickSummary(test, metric);
  test.SetSpec(kQuickIntakeLift, s.intakeLift);
  test.SetSpec(kQuickIntakeDuration, s.intakeDuration);
  test.SetSpec(kQuickExhaustLift, s.exhaustLift);
  test.SetSpec(kQuickExhaustDuration, s.exhaustDuration);
}

void SetUnitMarker(CamTest& test, bool metric) { test.SetSpec(kUnitMarker, metric ? "5001" : "1"); }

}  // namespace lobrix
