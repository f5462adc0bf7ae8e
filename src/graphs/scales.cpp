/*
 * Turns data or chosen ranges into axis scales and their labels. NiceScale runs NicePass, which
 * picks a round step and interval count for a range. It runs once for the whole range and, when
 * the result straddles zero, again for the larger side alone, so zero stays a tick.
 * CrankDegreeScale uses fixed degree steps for X. StepScales turns one pan or zoom press into
 * SavedScales, which ApplyScales checks against the data's extremes and turns back into axes,
 * keeping the current tick step while panning. The dialog helpers check the four typed limits,
 * each against its box's range and then in pairs.
 */
#include "graphs/scales.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text.h"
#include "forms/range_warning.h"

namespace lobrix {

namespace {

// Whole parts of quotients that should be exact multiples: a quotient a hair
// below a whole number (4.9999999 for 0.2 / 0.05) counts as that number.
constexpr double kQuotientTolerance = 1e-7;
double IntOf(double q) { return std::floor(q + kQuotientTolerance); }

struct Pass {
  double step = 1;
  int n = 4;
  double min = 0;
  double max = 1;
};

// Picks a step of a multiplier times 10^(e-1), with e the range's decimal exponent capped at 5,
// that divides the range into 2.5 to 11.5 intervals. The first multiplier in list order giving a
// whole count wins, else the one leaving the largest fractional part. Counts of 3 to 5 are then
// doubled on a half step. For hi 100, lo 0: unit 10, 5 and 10 give 2 and 1 intervals, 2.5 gives
// exactly 4, doubled to 8 steps of 12.5 over 0..100.
Pass NicePass(double hi, double lo) {
  const double range = hi - lo;
  // The sign of the range carries into the step, so a reversed range (hi below lo) gets a negative
  // step.
  const double s = range < 0 ? -1 : 1;
  const double a = std::fabs(range);
  int e = 0;
  // Ranges under 1e-7 keep exponent 0; the small bias guards against log10 landing a hair below a
  // whole exponent.
  if (a >= 1e-7) e = std::min(5, static_cast<int>(std::floor(std::log10(a) + 1e-12)));
  static constexpr std::array<double, 8> kMultipliers{5, 10, 2.5, 2, 4, 8, 3, 6};
  const double unit = std::pow(10.0, e - 1);
  Pass p;
  bool exact = false;
  double bestFraction = -1;
  for (double m : kMultipliers) {
    const double step = s * m * unit;
    const double b = a / std::fabs(step);
    if (!(b > 2.5 && b < 11.5)) continue;
    const double whole = std::round(b);
    if (std::fabs(b - whole) < 0.001) {
      p.step = step;
      p.n = static_cast<int>(whole);  // b within 0.001 of it: the whole number itself
      exact = true;
      break;
    }
    // A tie in fraction keeps the earlier multiplier, since only a strictly larger one replaces
    // it; floor(1.0001 + b) rounds up to cover the range, so b 3.7 gives 4.
    const double fraction = b - std::floor(b);
    if (fraction > bestFraction) {
      bestFraction = fraction;
      p.step = step;
      p.n = static_cast<int>(std::floor(1.0001 + b));
    }
  }
  if (!exact && bestFraction < 0) {
    p.step = s * 2.5 * unit;  // no multiplier fits: a quarter of the range's unit
    p.n = 4;
  }
  if (p.n <= 1) p.n = 4;
  if (p.n >= 3 && p.n <= 5) {
    p.n *= 2;
    p.step /= 2;
  }
  // The minimum snaps down to a multiple of the step (a lo of exactly zero stays zero) and the
  // maximum sits n steps above it; because the snap can lower the minimum, the top is rechecked
  // below and extended by one step.
  p.min = lo != 0 ? p.step * std::floor(0.0001 + lo / p.step) : 0;
  p.max = p.min + p.n * p.step;
  // Still below the top, by more than rounding of the step.
  if (p.max < hi - std::fabs(p.step) * kQuotientTolerance) {
    ++p.n;
    p.max += p.step;
  }
  return p;
}

AxisScale ToScale(const Pass& p) { return {p.min, p.max, std::max(1, p.n)}; }

}  // namespace

void WidenZeroRange(double& hi, double& lo) {
  if (hi != lo) return;
  const double widen = lo == 0 ? 1 : std::fabs(lo) / 10;
  hi += widen;
  lo -= widen;
}

AxisScale NiceScale(double hi, double lo) {
  WidenZeroRange(hi, lo);
  Pass p = NicePass(hi, lo);
  // A scale not crossing zero is final; one that crosses is rebuilt from its larger side so zero
  // falls on a tick.
  if (!(p.min < 0 && p.max > 0)) return ToScale(p);
  const double oldMin = p.min, oldMax = p.max;
  bool upper = std::fabs(p.max) > std::fabs(p.min);
  if (upper) {
    // Upper side larger: the step comes from 0..hi and the old minimum snaps down to a multiple of
    // it; otherwise the step comes from lo..0 and the old maximum rounds to the nearest multiple.
    p = NicePass(hi, 0);
    p.min = p.step * IntOf(oldMin / p.step);
  } else {
    p = NicePass(0, lo);
    p.max = p.step * std::floor(0.5 + oldMax / p.step);
  }
  // Both ends are multiples of the step, so this is whole up to rounding; above 12 the step
  // doubles and both ends move to multiples of the new step, which keeps zero a tick.
  const double intervals = (p.max - p.min) / p.step;
  if (intervals > 12 + kQuotientTolerance) {
    p.step *= 2;
    p.max = p.step * std::floor(0.99 + p.max / p.step);
    if (!upper && p.min >= 0)
      p.min = p.step * std::floor(0.01 + p.min / p.step);
    else
      p.min = p.step * IntOf(p.min / p.step);
    p.n = static_cast<int>(std::fabs(std::floor(0.01 + (p.max - p.min) / p.step)));
  } else {
    p.n = static_cast<int>(std::round(intervals));
  }
  return ToScale(p);
}

AxisScale CrankDegreeScale(double hi, double lo) {
  WidenZeroRange(hi, lo);
  const double range = hi - lo;
  double step = range > 600 ? 90 : range > 300 ? 60 : range > 100 ? 30 : range > 50 ? 10 : 5;
  AxisScale s;
  // For lo 0, hi 101, the range over 100 gives step 30, min 0 and max 30 * (1 + 3) = 120, so 4
  // intervals, doubled below to 8 intervals of 15.
  s.min = step * IntOf(lo / step);
  s.max = step * (1 + IntOf(hi / step));
  int n = NarrowToInt(RoundHalfEven((s.max - s.min) / step));
  // Doubling the count with the ends fixed halves Step().
  if (n < 5) n *= 2;
  s.ticks = std::max(1, n);
  return s;
}

std::vector<std::string> XTickLabels(const AxisScale& x, DeadCenterLabels labels) {
  std::vector<std::string> out;
  const double step = x.Step();
  for (int i = 0; i <= x.ticks; ++i) {
    const double v = x.min + i * step;
    // Only ticks within 1e-6 of a whole 180, 360, 540 or 720 get dead-centre labels; 0 and every
    // other tick print as numbers.
    if (labels == DeadCenterLabels::On) {
      const double r = std::round(v);
      if (std::fabs(v - r) < 1e-6 && (r == 360 || r == 720)) {
        out.push_back("TDC");
        continue;
      }
      if (std::fabs(v - r) < 1e-6 && (r == 180 || r == 540)) {
        out.push_back("BDC");
        continue;
      }
    }
    out.push_back(FormatPattern(v, "####0"));
  }
  return out;
}

std::vector<std::string> YTickLabels(const AxisScale& y, const std::string& format) {
  std::vector<std::string> out;
  const double step = y.Step();
  for (int i = 0; i <= y.ticks; ++i) {
    double v = y.min + i * step;
    if (std::fabs(v) < std::fabs(step) * 1e-9) v = 0;  // no "-.00000" for a zero tick
    std::string t = FormatPattern(v, format);
    out.push_back(t.empty() ? "0" : t);
  }
  return out;
}

// The step's digits are scaled into 1..10 and tested for a near-whole multiple of 5, then 3, then
// 4, within 0.1. Step 30 becomes 3 and gives 3 divisions. Step 25 becomes 2.5, fits none, and
// falls back to 4 with fewer than 6 ticks, else 2.
int FineGridDivisions(double step, int ticks) {
  double f = std::fabs(step);
  if (f == 0 || !std::isfinite(f)) return 2;
  while (f < 1) f *= 10;
  while (f > 10) f /= 10;
  auto near = [](double q) { return std::fabs(q - std::round(q)) <= 0.1; };
  if (near(f / 5)) return 5;
  if (near(f / 3)) return 3;
  if (near(f / 4)) return 4;
  return ticks < 6 ? 4 : 2;
}

SavedScales StepScales(const AxisScale& x, const AxisScale& y, const ScaleStep& step) {
  // Starts from the edges now shown and moves only the stepped axis; a pan shifts both of its
  // edges by count tick steps.
  SavedScales s{x.max, x.min, y.max, y.min};
  const double k = step.count;
  const bool onX = step.axis == ScaleAxis::X;
  const double tick = onX ? x.Step() : y.Step();
  double& hi = onX ? s.xMax : s.yMax;
  double& lo = onX ? s.xMin : s.yMin;
  if (step.kind == ScaleStepKind::Pan) {
    hi += k * tick;
    lo += k * tick;
    return s;
  }
  const double range = hi - lo;
  // Zoom moves each edge outward by count ticks, so +1 widens the range by two ticks and -1
  // narrows it by two.
  double newHi = hi + k * tick, newLo = lo - k * tick;
  if (onX && k < 0 && lo < 0) {
    // Zooming in on a graph that starts before zero keeps the right edge
    // nearly still and pulls the left one in.
    newHi = hi + k * 0.005 * range;
    // For -180..540 and count -1, the right edge goes to 540 - 3.6 = 536.4 and the left to -180 +
    // 144 = -36.
    newLo = lo - k * 0.2 * range;
  }
  // A zoom that would leave less than a fifth of the old width retries with half-tick moves.
  if (newHi - newLo < 0.2 * range) {
    newHi = hi + k * 0.5 * tick;
    newLo = lo - k * 0.5 * tick;
  }
  hi = newHi;
  lo = newLo;
  return s;
}

void DataExtremes::Add(double x, double y) {
  // A point only pushes the extremes outward; the crossed ±10000 starts make Any() false until the
  // first Add, after which it is true.
  xMax = std::max(xMax, x);
  xMin = std::min(xMin, x);
  yMax = std::max(yMax, y);
  yMin = std::min(yMin, y);
}

namespace {

// An axis kept at its tick step while panning.
AxisScale PannedAxis(double hi, double lo, double tick) {
  AxisScale a{lo, hi, 1};
  // Without a positive step the axis is one interval over the wanted range.
  if (tick <= 0) return a;
  // Counted over the whole range, straddling zero or not, so the labels
  // stay on the kept step.
  const double count = (hi - lo) / tick;
  // The count is rounded to nearest and at least 1: 0..100 with tick 12.5 gives 8.
  a.ticks = std::max(1, NarrowToInt(FloorInt(0.5 + count)));
  return a;
}

// With no data, or data of zero width, any wanted width passes.
bool WideEnough(double wanted, double dataRange) { return dataRange == 0 || wanted > 0.045 * dataRange; }

}  // namespace

AppliedScales ApplyScales(const SavedScales& wanted, const DataExtremes& data, const AxisScale& currentX,
                          const AxisScale& currentY, const std::optional<ScaleStep>& step) {
  AppliedScales out;
  out.x = currentX;
  out.y = currentY;
  out.saved = wanted;
  const double dataY = data.Any() ? data.yMax - data.yMin : 0;
  const double dataX = data.Any() ? data.xMax - data.xMin : 0;
  // Either axis too narrow refuses the whole redraw, keeping the current axes and the wanted
  // scales unchanged.
  if (!WideEnough(wanted.yMax - wanted.yMin, dataY) || !WideEnough(wanted.xMax - wanted.xMin, dataX)) {
    out.refusal = ScaleRefusal::TooSmall;
    return out;
  }
  const bool panY = step && step->kind == ScaleStepKind::Pan && step->axis == ScaleAxis::Y;
  const bool panX = step && step->kind == ScaleStepKind::Pan && step->axis == ScaleAxis::X;
  if (panY) {
    const double sy = currentY.Step();
    // A Y pan leaving more of the range below zero than above is refused, and saved is moved back
    // by count current Y steps, the amount a pan step adds.
    if (wanted.yMin < 0 && wanted.yMax > 0 && std::fabs(wanted.yMin) > std::fabs(wanted.yMax)) {
      out.refusal = ScaleRefusal::PanBelowZero;
      out.saved.yMax -= step->count * sy;
      out.saved.yMin -= step->count * sy;
      return out;
    }
    out.y = PannedAxis(wanted.yMax, wanted.yMin, sy);
  } else {
    // Without a Y pan, Y is rebuilt as a nice scale; X keeps its step only when X is panned, else
    // it gets crank-degree steps.
    out.y = NiceScale(wanted.yMax, wanted.yMin);
  }
  out.x = panX ? PannedAxis(wanted.xMax, wanted.xMin, currentX.Step()) : CrankDegreeScale(wanted.xMax, wanted.xMin);
  return out;
}

const ScaleBox& ScaleBoxOf(ScaleBoxId id) {
  static const ScaleBox kBoxes[] = {{"Maximum Degrees, horizontal X axis", -1000, 1000},
                                    {"Minimum Degrees, horizontal X axis", -1000, 1000},
                                    {"Maximum Data, vertical Y axis", -5000, 5000},
                                    {"Minimum Data, vertical Y axis", -5000, 5000}};
  // Indexed by enumerator value, so the table order must match ScaleBoxId: X max, X min, Y max, Y
  // min.
  return kBoxes[static_cast<int>(id)];
}

std::string ScaleBoxWarning(ScaleBoxId id, const std::string& text) {
  const ScaleBox& box = ScaleBoxOf(id);
  const double v = ParseLeadingNumber(text);
  // Limits are inclusive, and the text is judged by its leading number.
  if (v >= box.lower && v <= box.upper) return {};
  return RangeWarning(box.caption, text, MessageNumber(box.lower), MessageNumber(box.upper));
}

namespace {

std::string PairMessage(ScaleBoxId maxId, const std::string& max, ScaleBoxId minId, const std::string& min,
                        const char* gap) {
  const char* maxCaption = ScaleBoxOf(maxId).caption;
  const char* minCaption = ScaleBoxOf(minId).caption;
  return std::string(maxCaption) + " = " + max + "\r" + minCaption + " = " + min + "\r\r" + maxCaption +
         " must be at least " + gap + " greater than " + minCaption;
}

}  // namespace

std::string ScalePairsMessage(const std::string& xMax, const std::string& xMin, const std::string& yMax,
                              const std::string& yMin) {
  // X is checked first, so a bad X pair hides a Y problem. A width equal to the gap passes: X max
  // 120 with min 60 is accepted.
  if (ParseLeadingNumber(xMin) + 60 > ParseLeadingNumber(xMax))
    return PairMessage(ScaleBoxId::XMax, xMax, ScaleBoxId::XMin, xMin, "60 deg");
  if (ParseLeadingNumber(yMin) + 0.1 > ParseLeadingNumber(yMax))
    return PairMessage(ScaleBoxId::YMax, yMax, ScaleBoxId::YMin, yMin, ".1 ");
  return {};
}

void WidenScaleDialogX(SavedScales& s) {
  // Only the maximum moves, raised to exactly 60 above the minimum.
  if (!(s.xMin + 60 <= s.xMax)) s.xMax = s.xMin + 60;
}

}  // namespace lobrix
