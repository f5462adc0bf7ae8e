#include "analysis/lobe_analysis.h"
#include "model/test_facts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/cam_timing.h"
#include "base/dialogs.h"
#include "base/text.h"

namespace lobrix {

namespace {

bool Absent(double v) { return v < -900; }

// Arithmetic faults inside the analysis: counted, the first four shown.
class FaultReporter {
 public:
  explicit FaultReporter(Dialogs& dialogs) : dialogs_(dialogs) {}
  void Fault(int number) {
    if (++count_ <= 4) dialogs_.Message("Filter Lobe Err = " + MessageNumber(number));
  }
  // a / b, or nullopt (and a division-by-zero fault) when b is 0 or the
  // result is not finite.
  bool Divide(double a, double b, double& out) {
    if (b == 0) {
      Fault(11);
      return false;
    }
    double q = a / b;
    if (!std::isfinite(q)) {
      Fault(6);
      return false;
    }
    out = q;
    return true;
  }

 private:
  Dialogs& dialogs_;
  int count_ = 0;
};

struct EventWindow {
  int firstSlot = 0;
  int lastSlot = kEvaluatedSlots - 1;
  double low = -1000;
  double high = 1000;
};

EventWindow WindowFor(HeightScope scope, const CheckingHeights& heights) {
  EventWindow w;
  if (scope == HeightScope::StandardOnly) {
    w.firstSlot = w.lastSlot = kStandardSlot;
    w.low = 0.5 * heights[kStandardSlot];
    w.high = 1.5 * heights[kStandardSlot];
  }
  return w;
}

// Records the first opening and the first closing after it of every
// evaluated slot at series index c (the series is built up to c).
void SlotEvents(LobeResults& r, int c, const CheckingHeights& heights, const EventWindow& w, FaultReporter& faults) {
  double cur = r.At(c);
  if (!(cur > w.low && cur < w.high)) return;
  double prev = r.At(c - 1);
  for (int k = w.firstSlot; k <= w.lastSlot; ++k) {
    auto ku = static_cast<size_t>(k);
    double h = heights[k];
    if (cur < h && Absent(r.closeIndex[ku]) && !Absent(r.openIndex[ku])) {
      double f;
      if (faults.Divide(h - prev, cur - prev, f)) {
        r.closeIndex[ku] = c - 1 + f;
        r.areaAtClose[ku] = r.area - cur + f * cur;
      }
    }
    if (cur > h && Absent(r.openIndex[ku])) {
      double f = 0;
      if (c == 0 || faults.Divide(h - prev, cur - prev, f)) {
        r.openIndex[ku] = c - 1 + f;
        r.areaAtOpen[ku] = r.area - cur + f * cur;
      }
    }
  }
}

void EventStep(LobeResults& r, int c, const CheckingHeights& heights, const EventWindow& w, bool metric,
               FaultReporter& faults) {
  if (heights[0] == 0) {
    double h = metric ? 1.0 : 0.05;
    double cur = r.At(c);
    double prev = r.At(c - 1);
    if (cur < h && Absent(r.close050) && !Absent(r.open050)) {
      double f;
      if (faults.Divide(h - prev, cur - prev, f)) r.close050 = (c - 1) + f;
    }
    if (cur > h && Absent(r.open050)) {
      double f = 0;
      if (c == 0 || faults.Divide(h - prev, cur - prev, f)) r.open050 = (c - 1) + f;
    }
    return;
  }
  SlotEvents(r, c, heights, w, faults);
}

// Weights giving the value at x = 1 of the parabola fitted to 16 points at
// x = -6 .. 9: the 16-point smoothing pass is a fixed linear filter.
const std::array<double, 16>& SixteenPointWeights() {
  static const std::array<double, 16> weights = [] {
    std::array<double, 16> w{};
    for (int j = 0; j < 16; ++j) {
      std::array<double, 16> x{};
      std::array<double, 16> y{};
      for (int i = 0; i < 16; ++i) x[static_cast<size_t>(i)] = i - 6;
      y[static_cast<size_t>(j)] = 1;
      ParabolaFit f = FitParabola(x, y);
      w[static_cast<size_t>(j)] = f.a + f.b + f.c;
    }
    return w;
  }();
  return weights;
}

bool IsBlank(const std::string& text) { return Trim(text).empty(); }

double Num(const std::string& text) { return ParseLeadingNumber(text); }

}  // namespace



CheckingHeights BuildCheckingHeights(const CamTest& test, const std::array<double, 6>* userHeights, bool metric,
                                     bool advertisedMode) {
  static constexpr double kInch[6] = {0.003, 0.004, 0.006, 0.015, 0.020, 0.040};
  static constexpr double kMm[6] = {0.10, 0.15, 0.20, 0.50, 0.75, 0.80};
  CheckingHeights h;
  for (size_t k = 0; k < 6; ++k) h.height[k] = userHeights ? (*userHeights)[k] : (metric ? kMm[k] : kInch[k]);
  if (advertisedMode) {
    // Lifter types 0 and 1 are checked at the standard advertised lift,
    // the others at their lash.
    const bool atStandardLift = test.SpecNumber(kLifterType) < 2;
    for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
      double rocker = test.SpecNumber(ForKind(kRockerRatio, kind));
      double lash = test.SpecNumber(ForKind(kValveLash, kind));
      double v;
      if (atStandardLift) {
        double base = metric ? 0.15 : 0.006;
        v = rocker == 0 ? base : base / rocker;
      } else {
        v = rocker == 0 ? lash : lash / rocker;
      }
      h.height[static_cast<size_t>(kind)] = v;
    }
  }
  for (int k = 6; k <= 15; ++k) h.height[static_cast<size_t>(k)] = metric ? (k - 5) : 0.05 + 0.05 * (k - 6);
  return h;
}

HeightScope ScopeForOutput(const std::string& outputName) {
  bool all = outputName.find("Dur") != std::string::npos || outputName.find("Lobe Area") != std::string::npos;
  return all ? HeightScope::AllHeights : HeightScope::StandardOnly;
}

AnalysisPreferences AnalysisPreferencesOf(const Preferences& prefs) {
  AnalysisPreferences a;
  a.allowNotSmoothingManual = prefs.Item(Preferences::AllowNotSmoothingManual) == 1;
  a.allowNotSmoothingCamFile = prefs.Item(Preferences::AllowNotSmoothingCamDr) == 1;
  a.useStandardLifts = !prefs.UseUserLifts();
  a.newCenterlineMethod = prefs.Item(Preferences::NewCenterlineMethod) == 0;
  for (int i = 0; i < 6; ++i) a.userLifts[static_cast<size_t>(i)] = prefs.UserLift(i);
  return a;
}

AnalysisOptions AnalysisOptionsFor(const Preferences& prefs, const AnalysisState& state) {
  AnalysisPreferences p = AnalysisPreferencesOf(prefs);
  AnalysisOptions o;
  o.metric = prefs.metric;
  o.allowNotSmoothingManual = p.allowNotSmoothingManual;
  o.allowNotSmoothingCamFile = p.allowNotSmoothingCamFile;
  o.newCenterlineMethod = p.newCenterlineMethod;
  o.writingCamFile = state.choices.writingCamFile;
  o.camFileNotSmoothed = state.choices.camFileNotSmoothed;
  o.currentOutputName = state.currentOutputName;
  return o;
}

namespace {

// The least-squares parabola; the standard error only when asked for (the
// analysis' own fits do not use it).
ParabolaFit SolveParabola(const double* x, const double* y, size_t n, bool withError) {
  ParabolaFit fit;
  if (n == 0) return fit;
  // Normal equations about the mean of x: the same least-squares parabola
  // as the raw-sum formula, without its cancellation or its division by zero
  // when the x values are symmetric about 0.
  double xm = 0;
  double ym = 0;
  for (size_t i = 0; i < n; ++i) {
    xm += x[i];
    ym += y[i];
  }
  double dn = static_cast<double>(n);
  xm /= dn;
  ym /= dn;
  double s2 = 0, s3 = 0, s4 = 0, sy = 0, suy = 0, su2y = 0;
  for (size_t i = 0; i < n; ++i) {
    double u = x[i] - xm;
    double u2 = u * u;
    double dy = y[i] - ym;
    s2 += u2;
    s3 += u2 * u;
    s4 += u2 * u2;
    sy += dy;
    suy += u * dy;
    su2y += u2 * dy;
  }
  (void)sy;
  // With centred y the constant equation reads n A' + s2 C = 0.
  // Remaining: [s2 s3; s3 (s4 - s2^2/n)] [B C] = [suy su2y].
  double m22 = s4 - s2 * s2 / dn;
  double det = s2 * m22 - s3 * s3;
  double A, B, C;
  if (s2 > 0 && det > 1e-12 * s2 * std::max(s4, 1e-300)) {
    B = (suy * m22 - s3 * su2y) / det;
    C = (s2 * su2y - s3 * suy) / det;
    A = ym - C * s2 / dn;
  } else if (s2 > 0) {
    B = suy / s2;
    C = 0;
    A = ym;
  } else {
    B = C = 0;
    A = ym;
  }
  fit.c = C;
  fit.b = B - 2 * C * xm;
  fit.a = A - B * xm + C * xm * xm;
  if (withError && n > 2) {
    double ss = 0;
    for (size_t i = 0; i < n; ++i) {
      double u = x[i] - xm;
      double e = A + B * u + C * u * u - y[i];
      ss += e * e;
    }
    fit.standardError = std::sqrt(ss / (dn - 2));
  }
  return fit;
}

ParabolaFit QuickFit(const double* x, const double* y, size_t n) { return SolveParabola(x, y, n, false); }

}  // namespace

ParabolaFit FitParabola(std::span<double> x, std::span<const double> y, bool shiftDegrees) {
  size_t n = std::min(x.size(), y.size());
  if (n == 0) return {};
  if (shiftDegrees) {
    double smallest = *std::min_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    if (smallest > 0) {
      double shift = 720.0 * std::floor(smallest / 720.0);
      for (size_t i = 0; i < n; ++i) x[i] -= shift;
    }
  }
  return SolveParabola(x.data(), y.data(), n, true);
}

LobeResults AnalyzeLobe(CamTest& test, Dialogs& dialogs, int lobeIndex, LobeKind kind, HeightScope scope,
                        bool extraSmoothing, bool quiet, const CheckingHeights& heights,
                        const AnalysisOptions& options) {
  LobeResults r;
  r.openIndex.fill(kAbsent);
  r.closeIndex.fill(kAbsent);
  r.areaAtOpen.fill(kAbsent);
  r.areaAtClose.fill(kAbsent);
  FaultReporter faults(dialogs);
  const EventWindow window = WindowFor(scope, heights);
  LobeData& lobe = test.Lobe(lobeIndex);
  const bool metric = options.metric;
  const DataType type = DataTypeOf(test);

  // Point texts are parsed once the point list is settled; before that the
  // texts are read directly.
  std::array<double, kMaxPoints + 3> degCache{};
  std::array<double, kMaxPoints + 3> liftCache{};
  bool cached = false;
  auto inCache = [](int i) { return i >= 0 && i < kMaxPoints + 3; };
  auto deg = [&](int i) {
    return cached && inCache(i) ? degCache[static_cast<size_t>(i)] : Num(std::as_const(lobe).Point(i).degree);
  };
  auto lft = [&](int i) {
    return cached && inCache(i) ? liftCache[static_cast<size_t>(i)] : Num(std::as_const(lobe).Point(i).lift);
  };
  // Caches points 0..last (point 0 and points past 421 read 0).
  auto fillCache = [&](int last) {
    for (int i = 0; i < kMaxPoints + 3; ++i) {
      // A full lobe has no room for the working copy: it is read here.
      const LobePoint& pt = std::as_const(lobe).Point(std::min(i, kMaxPoints));
      bool use = i <= last;
      degCache[static_cast<size_t>(i)] = use ? Num(pt.degree) : 0;
      liftCache[static_cast<size_t>(i)] = use ? Num(pt.lift) : 0;
    }
    cached = true;
  };
  auto workingCopy = [&](int count) {
    if (count >= 1 && count + 1 <= kMaxPoints) lobe.Point(count + 1) = lobe.Point(count);
  };

  // Closing defaults for a height that opened but never closed. A height
  // that never opened keeps both events absent.
  auto closingDefaults = [&]() {
    if (heights[0] == 0) return;
    for (int k = window.firstSlot; k <= window.lastSlot; ++k) {
      auto ku = static_cast<size_t>(k);
      if (Absent(r.closeIndex[ku]) && !Absent(r.openIndex[ku])) {
        r.closeIndex[ku] = r.pointCount - 1;
        r.areaAtClose[ku] = r.area;
      }
    }
  };
  auto fail = [&]() {
    r.open050 = kAbsent;
    r.close050 = 0;
    r.startDeg = kind == LobeKind::Intake ? 360 : 180;
    r.spanDeg = 0;
    r.area = 0;
    r.centerline = kind == LobeKind::Intake ? 450 : 270;
    r.failed = true;
    closingDefaults();
    return r;
  };

  if (type != DataType::Hand && type != DataType::Unknown) {
    // Direct route: the points are one cam degree apart already.
    int count = lobe.pointCount;
    workingCopy(count);
    r.startDeg = IsFromCamSpecs(test) ? deg(1) : CamFileStartOffset(test, kind) + 2 * deg(1);
    r.open050 = r.close050 = kAbsent;
    r.area = 0;
    r.maxLift = -1;
    int built = std::min(count + 1, kSeriesSlots);
    for (int i = 0; i < built; ++i) {
      double v = i < count ? lft(i + 1) : lft(count);
      r.lift[static_cast<size_t>(i)] = v;
      r.maxLift = std::max(r.maxLift, v);
      r.area += v;
      EventStep(r, i, heights, window, metric, faults);
    }
    r.spanDeg = 2 * (built - 1);
    r.pointCount = built;
  } else {
    // Hand route.
    int count = lobe.pointCount;
    while (count > 4 && (IsBlank(lobe.Point(count).degree) || deg(count) == 0)) --count;
    if (count != lobe.pointCount) lobe.SetPointCount(count);
    fillCache(count);

    double span = deg(count) - deg(1);
    if (span <= 99 && !quiet) {
      dialogs.Message(" Only" + MessageNumber(span) + " Degrees on " + KindName(kind) + " Lobe. ");
      return fail();
    }

    double maxStep = -100;
    for (int i = 1; i <= count; ++i) {
      double dd = i == 1 ? 0 : deg(i) - deg(i - 1);
      maxStep = std::max(maxStep, dd);
      if (!IsBlank(lobe.Point(i).lift)) continue;
      if (i == 400 && count == 400) {
        lobe.Point(400).lift = lobe.Point(399).lift;
        liftCache[400] = liftCache[399];
        continue;
      }
      double earlier = lft(i - 2);
      double later = lft(i - 1);
      if (earlier < 0.015 && later < 0.015 && later <= earlier && dd * i > 150) {
        count = i - 1;
        lobe.SetPointCount(count);
        break;
      }
      std::string kindName = KindName(kind);
      if (!quiet && options.currentOutputName.find(kindName.substr(0, 3)) != std::string::npos)
        dialogs.Message("One or more Lift Entries are blank for the " + kindName + " Lobe.");
      return fail();
    }

    double tol = 0.001 + 0.0000266 * maxStep + 0.00003459 * maxStep * maxStep;
    if (metric) tol *= 25.4;

    r.outOfLine.fill(0);
    int listed = 0;
    r.maxLift = -1000;
    r.startDeg = deg(1);
    r.open050 = r.close050 = kAbsent;
    r.area = 0;

    const int smoothing = ListIndex(test, kSmoothing);
    const bool raw = (options.writingCamFile && options.camFileNotSmoothed == 1 && options.allowNotSmoothingCamFile) ||
                     (smoothing == 2 && options.allowNotSmoothingManual);
    const int fitSize = (smoothing == 1 && options.allowNotSmoothingManual) ? 6 : 5;
    if (!raw) {
      workingCopy(count);
      auto copy = static_cast<size_t>(std::min(count, kMaxPoints));
      degCache[copy + 1] = degCache[copy];
      liftCache[copy + 1] = liftCache[copy];
    }

    int c = 0;
    int w = raw ? 0 : 2;
    bool full = false;
    while (w < count && !full) {
      double a0x = 0, a0y = 0, a1x = 0, a1y = 0;
      ParabolaFit fit;
      if (raw) {
        if (c > 0) {
          a0x = deg(w);
          a0y = lft(w);
        } else {
          a0x = r.startDeg - 2;
          a0y = 0;
        }
        a1x = deg(w + 1);
        a1y = lft(w + 1);
      } else {
        std::array<double, 6> xs{};
        std::array<double, 6> ys{};
        xs[0] = r.startDeg + 2 * (c - 2);
        ys[0] = c - 2 < 0 ? lft(1) : r.At(c - 2);
        xs[1] = r.startDeg + 2 * (c - 1);
        ys[1] = c - 1 < 0 ? lft(1) : r.At(c - 1);
        for (int j = 0; j < fitSize - 2; ++j) {
          xs[static_cast<size_t>(2 + j)] = deg(w - 1 + j);
          ys[static_cast<size_t>(2 + j)] = lft(w - 1 + j);
        }
        fit = QuickFit(xs.data(), ys.data(), static_cast<size_t>(fitSize));
        for (int p = w + 1; p <= w + 2; ++p) {
          if (p >= count) continue;  // the last point (and its working copy) is never listed
          double x = deg(p);
          double fitted = fit.a + fit.b * x + fit.c * x * x;
          if (std::fabs(lft(p) - fitted) < tol) continue;
          if (listed >= kOutOfLineSlots) continue;
          if (listed > 0 && r.outOfLine[static_cast<size_t>(listed - 1)] == p) continue;
          r.outOfLine[static_cast<size_t>(listed++)] = static_cast<std::int16_t>(p);
        }
      }
      while (true) {
        if (c >= kSeriesSlots) {
          full = true;  // the series has no more room: the rest is cut
          break;
        }
        double x = r.startDeg + 2 * c;
        if (x > deg(w + 1)) {
          ++w;
          break;
        }
        double v = r.At(c);
        if (raw) {
          double f;
          if (faults.Divide(x - a0x, a1x - a0x, f)) v = a0y + f * (a1y - a0y);
        } else {
          v = fit.a + fit.b * x + fit.c * x * x;
        }
        r.lift[static_cast<size_t>(c)] = v;
        r.maxLift = std::max(r.maxLift, v);
        r.area += v;
        EventStep(r, c, heights, window, metric, faults);
        ++c;
      }
    }
    r.spanDeg = 2 * c;
    r.pointCount = c;
  }

  // Top of the lobe and centerline.
  const int jEnd = static_cast<int>(RoundHalfEven(r.spanDeg / 2.0 - 1));
  int i1 = 0;
  int i2 = 0;
  bool found = false;
  for (int j = 1; j <= jEnd; ++j) {
    if (r.At(j) > r.maxLift - 0.003) {
      if (!found) i1 = j;
      i2 = j;
      found = true;
    }
  }
  int nn = static_cast<int>(RoundHalfEven((i2 - i1) / 9.0 + 1));
  const int iMid = static_cast<int>(RoundHalfEven((i1 + i2) / 2.0));
  if (iMid < 4) {
    r.centerline = r.startDeg;
    r.maxLift = 0;
    closingDefaults();
    return r;
  }
  // The nine samples stay inside the built series.
  int nnMax = std::min(iMid / 4, (r.pointCount - 1 - iMid) / 4);
  if (nnMax >= 1 && nn > nnMax) nn = nnMax;
  if (nn < 1) nn = 1;
  {
    std::array<double, 9> xs{};
    std::array<double, 9> ys{};
    for (int k = 1; k <= 9; ++k) {
      xs[static_cast<size_t>(k - 1)] = k;
      ys[static_cast<size_t>(k - 1)] = r.At(iMid + (k - 5) * nn);
    }
    ParabolaFit f = QuickFit(xs.data(), ys.data(), xs.size());
    double v = f.c == 0 ? 0 : -f.b / (2 * f.c);
    r.centerline = r.startDeg + 2 * (iMid + (v - 5) * nn);
  }
  if (options.newCenterlineMethod) {
    CheckingHeights h85 = heights;
    h85.height[kCenterlineSlot] = 0.85 * r.maxLift;
    EventWindow w85;
    w85.firstSlot = w85.lastSlot = kCenterlineSlot;
    for (int j = 1; j <= jEnd; ++j) SlotEvents(r, j, h85, w85, faults);
    double a = r.openIndex[kCenterlineSlot];
    double b = r.closeIndex[kCenterlineSlot];
    // Without both 85 % crossings the nine-point centerline stands.
    if (!Absent(a) && !Absent(b)) r.centerline = r.startDeg + a + b;
  }

  if (extraSmoothing) {
    const auto& wts = SixteenPointWeights();
    double smoothedMax = -1000;
    bool any = false;
    for (int i = 8; i <= r.pointCount - 8; ++i) {
      if (!(r.At(i) > window.low)) continue;
      double v = 0;
      for (int j = 0; j < 16; ++j) v += wts[static_cast<size_t>(j)] * r.At(i - 7 + j);
      r.lift[static_cast<size_t>(i)] = v;
      smoothedMax = std::max(smoothedMax, v);
      any = true;
    }
    if (any) r.maxLift = smoothedMax;
  }

  closingDefaults();
  return r;
}

}  // namespace lobrix
