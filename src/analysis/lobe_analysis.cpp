#include "analysis/lobe_analysis.h"

#include "analysis/advertised_rating.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/cam_timing.h"
#include "analysis/output_traits.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"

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
  // a / b into `out`; false (and a fault) when b is 0 or the quotient is not
  // finite, `out` then keeping what it held.
  bool Divide(double a, double b, double& out) {
    if (b == 0) {
      Fault(11);  // division by zero
      return false;
    }
    double q = a / b;
    if (!std::isfinite(q)) {
      Fault(6);  // overflow
      return false;
    }
    out = q;
    return true;
  }

 private:
  Dialogs& dialogs_;
  int count_ = 0;
};

// The checking-height slots an analysis evaluates, and the band of lifts in
// which it looks for their crossings.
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
  const double current = r.At(c);
  if (!(current > w.low && current < w.high)) return;
  const double previous = r.At(c - 1);
  for (int k = w.firstSlot; k <= w.lastSlot; ++k) {
    const auto slot = static_cast<size_t>(k);
    const double height = heights[k];
    if (current < height && Absent(r.closeIndex[slot]) && !Absent(r.openIndex[slot])) {
      double f;
      if (faults.Divide(height - previous, current - previous, f)) {
        r.closeIndex[slot] = c - 1 + f;
        r.areaAtClose[slot] = r.area - current + f * current;
      }
    }
    if (current > height && Absent(r.openIndex[slot])) {
      double f = 0;
      if (c == 0 || faults.Divide(height - previous, current - previous, f)) {
        r.openIndex[slot] = c - 1 + f;
        r.areaAtOpen[slot] = r.area - current + f * current;
      }
    }
  }
}

// Events at series index c. With slot 0 at 0 only the standard height is
// followed, into open050 and close050.
void EventStep(LobeResults& r, int c, const CheckingHeights& heights, const EventWindow& w, LiftUnit unit,
               FaultReporter& faults) {
  if (heights[0] != 0) {
    SlotEvents(r, c, heights, w, faults);
    return;
  }
  const double height = StandardCheckingHeight(unit);
  const double current = r.At(c);
  const double previous = r.At(c - 1);
  if (current < height && Absent(r.close050) && !Absent(r.open050)) {
    double f;
    if (faults.Divide(height - previous, current - previous, f)) r.close050 = (c - 1) + f;
  }
  if (current > height && Absent(r.open050)) {
    double f = 0;
    if (c == 0 || faults.Divide(height - previous, current - previous, f)) r.open050 = (c - 1) + f;
  }
}

// The least-squares parabola; the standard error only when asked for (the
// analysis' own fits do not use it).
enum class FitError { Skip, Compute };

ParabolaFit SolveParabola(const double* x, const double* y, size_t n, FitError error) {
  ParabolaFit fit;
  if (n == 0) return fit;
  // Normal equations about the mean of x: the same least-squares parabola
  // as the raw-sum formula, without its cancellation or its division by zero
  // when the x values are symmetric about 0.
  double xMean = 0;
  double yMean = 0;
  for (size_t i = 0; i < n; ++i) {
    xMean += x[i];
    yMean += y[i];
  }
  const double count = static_cast<double>(n);
  xMean /= count;
  yMean /= count;
  double s2 = 0, s3 = 0, s4 = 0, suy = 0, su2y = 0;
  for (size_t i = 0; i < n; ++i) {
    const double u = x[i] - xMean;
    const double u2 = u * u;
    const double dy = y[i] - yMean;
    s2 += u2;
    s3 += u2 * u;
    s4 += u2 * u2;
    suy += u * dy;
    su2y += u2 * dy;
  }
  // With centred y the constant equation reads n A + s2 C = 0; what remains
  // is [s2 s3; s3 (s4 - s2^2/n)] [B C] = [suy su2y].
  const double m22 = s4 - s2 * s2 / count;
  const double det = s2 * m22 - s3 * s3;
  double a, b, c;
  if (s2 > 0 && det > 1e-12 * s2 * std::max(s4, 1e-300)) {
    b = (suy * m22 - s3 * su2y) / det;
    c = (s2 * su2y - s3 * suy) / det;
    a = yMean - c * s2 / count;
  } else if (s2 > 0) {
    b = suy / s2;
    c = 0;
    a = yMean;
  } else {
    b = c = 0;
    a = yMean;
  }
  fit.c = c;
  fit.b = b - 2 * c * xMean;
  fit.a = a - b * xMean + c * xMean * xMean;
  if (error == FitError::Compute && n > 2) {
    double squares = 0;
    for (size_t i = 0; i < n; ++i) {
      const double u = x[i] - xMean;
      const double e = a + b * u + c * u * u - y[i];
      squares += e * e;
    }
    fit.standardError = std::sqrt(squares / (count - 2));
  }
  return fit;
}

template <size_t N>
ParabolaFit QuickFit(const std::array<double, N>& x, const std::array<double, N>& y, size_t n = N) {
  return SolveParabola(x.data(), y.data(), std::min(n, N), FitError::Skip);
}

double FittedAt(const ParabolaFit& fit, double x) { return fit.a + fit.b * x + fit.c * x * x; }

// Weights giving the value at x = 1 of the parabola fitted to 16 points at
// x = -6 .. 9: the 16-point smoothing pass is a fixed linear filter.
const std::array<double, 16>& SixteenPointWeights() {
  static const std::array<double, 16> weights = [] {
    std::array<double, 16> w{};
    std::array<double, 16> x{};
    for (size_t i = 0; i < 16; ++i) x[i] = static_cast<double>(i) - 6;
    for (size_t j = 0; j < 16; ++j) {
      std::array<double, 16> y{};
      y[j] = 1;
      w[j] = FittedAt(QuickFit(x, y), 1);
    }
    return w;
  }();
  return weights;
}

bool IsBlank(const std::string& text) { return Trim(text).empty(); }

// The lobe's points as numbers, read once the point list is settled. Point 0
// and points past the last read 0; the slot after the last point may hold
// a working copy of it, which stays here and never becomes a point.
class PointTable {
 public:
  static constexpr int kSize = kMaxPoints + 3;

  // Points one cam degree apart need only the first degree (the start).
  enum class Degrees { All, FirstOnly };

  void Read(const LobeData& lobe, int count, Degrees degrees) {
    degree_.fill(0);
    lift_.fill(0);
    count_ = std::clamp(count, 0, kMaxPoints);
    for (int i = 1; i <= count_; ++i) {
      const LobePoint& point = lobe.Point(i);
      if (i == 1 || degrees == Degrees::All) degree_[Slot(i)] = ParseLeadingNumber(point.degree);
      lift_[Slot(i)] = ParseLeadingNumber(point.lift);
    }
  }
  // The lobe now ends at point `count`.
  void Cut(int count) {
    for (int i = std::max(count + 1, 0); i <= count_; ++i) degree_[Slot(i)] = lift_[Slot(i)] = 0;
    count_ = std::clamp(count, 0, count_);
  }
  void AddWorkingCopy() {
    degree_[Slot(count_ + 1)] = degree_[Slot(count_)];
    lift_[Slot(count_ + 1)] = lift_[Slot(count_)];
  }
  void SetLift(int i, double value) {
    if (Inside(i)) lift_[Slot(i)] = value;
  }
  double Degree(int i) const { return Inside(i) ? degree_[Slot(i)] : 0; }
  double Lift(int i) const { return Inside(i) ? lift_[Slot(i)] : 0; }
  int Count() const { return count_; }

 private:
  static bool Inside(int i) { return i >= 0 && i < kSize; }
  static size_t Slot(int i) { return static_cast<size_t>(i); }

  std::array<double, kSize> degree_{};
  std::array<double, kSize> lift_{};
  int count_ = 0;
};

enum class HandInterpolation { Raw, Smoothed };
enum class Outcome { Done, Failed };
enum class TopOfLobe { Found, NearTheStart };

// Vertex of the parabola through nine samples `step` indices apart around
// series index `middle`, as a wheel degree. Samples past the values built
// read 0, as every read past the series does.
double NinePointCenterline(const LobeResults& r, int middle, int step) {
  std::array<double, 9> x{};
  std::array<double, 9> y{};
  for (int k = 1; k <= 9; ++k) {
    x[static_cast<size_t>(k - 1)] = k;
    y[static_cast<size_t>(k - 1)] = r.At(middle + (k - 5) * step);
  }
  const ParabolaFit fit = QuickFit(x, y);
  const double vertex = fit.c == 0 ? 0 : -fit.b / (2 * fit.c);
  return r.DegreeAt(middle + (vertex - 5) * step);
}

// One analysis of one lobe: the series is built by the direct or the hand
// route, then the top of the lobe, the centerline, the extra smoothing and
// the closing defaults follow.
class LobeAnalyzer {
 public:
  LobeAnalyzer(CamTest& test, Dialogs& dialogs, const LobeAnalysisRequest& request)
      : test_(test),
        dialogs_(dialogs),
        request_(request),
        lobe_(test.Lobe(request.lobeIndex)),
        window_(WindowFor(request.scope, request.heights)),
        faults_(dialogs) {
    results_.openIndex.fill(kAbsent);
    results_.closeIndex.fill(kAbsent);
    results_.areaAtOpen.fill(kAbsent);
    results_.areaAtClose.fill(kAbsent);
  }

  LobeResults Run() {
    const DataType type = DataTypeOf(test_);
    if (type != DataType::Hand && type != DataType::Unknown) {
      BuildDirectSeries();
    } else {
      double maxStep = 0;
      if (SettleHandPoints(maxStep) == Outcome::Failed) return Fail();
      BuildHandSeries(maxStep);
    }
    if (FindCenterline() == TopOfLobe::Found && request_.extraSmoothing == ExtraSmoothing::On) SmoothSeries();
    CloseOpenHeights();
    return results_;
  }

 private:
  bool Quiet() const { return request_.messages == DataMessages::Quiet; }

  // Series value c: the largest so far is the maximum lift, the sum the
  // area, and the events at c are looked for.
  void AddSeriesValue(int c, double value) {
    LobeResults& r = results_;
    r.lift[static_cast<size_t>(c)] = value;
    r.maxLift = std::max(r.maxLift, value);
    r.area += value;
    EventStep(r, c, request_.heights, window_, request_.options.unit, faults_);
  }

  // Created from specs, read from cam files or recorded: the points are one
  // cam degree apart already, and the working copy of the last point ends
  // the series.
  void BuildDirectSeries() {
    LobeResults& r = results_;
    points_.Read(lobe_, lobe_.pointCount, PointTable::Degrees::FirstOnly);
    points_.AddWorkingCopy();
    const int count = points_.Count();
    r.startDeg =
        IsFromCamSpecs(test_) ? points_.Degree(1) : CamFileStartOffset(test_, request_.kind) + 2 * points_.Degree(1);
    r.open050 = r.close050 = kAbsent;
    r.area = 0;
    r.maxLift = -1;
    const int built = std::min(count + 1, kSeriesSlots);
    for (int i = 0; i < built; ++i) AddSeriesValue(i, points_.Lift(i + 1));
    r.spanDeg = 2 * (built - 1);
    r.pointCount = built;
  }

  // Measured by hand: trailing blank points are dropped, the span is
  // checked, and blank lifts either end the lobe (back on the base circle)
  // or stop the analysis. `maxStep` gets the largest degree step.
  Outcome SettleHandPoints(double& maxStep) {
    int count = lobe_.pointCount;
    while (count > 4 && (IsBlank(lobe_.Point(count).degree) || ParseLeadingNumber(lobe_.Point(count).degree) == 0))
      --count;
    if (count != lobe_.pointCount) lobe_.SetPointCount(count);
    points_.Read(lobe_, count, PointTable::Degrees::All);

    // Rows whose lifts are not typed in yet are the end of the data, not a
    // blank inside it: a lobe still being measured says nothing about its
    // span or its blanks, and one with no lift at all is not analysed.
    int measured = count;
    while (measured > 0 && IsBlank(lobe_.Point(measured).lift)) --measured;
    if (measured == 0) return Outcome::Failed;
    const bool stillMeasuring = measured < count;

    const double span = points_.Degree(count) - points_.Degree(1);
    if (span <= 99 && !Quiet()) {
      bool* shown = request_.shortSpanShown;
      if (!stillMeasuring && (!shown || !*shown))
        dialogs_.Message(" Only" + MessageNumber(span) + " Degrees on " + KindName(request_.kind) + " Lobe. ");
      if (shown && !stillMeasuring) *shown = true;
      return Outcome::Failed;
    }

    maxStep = -100;
    for (int i = 1; i <= count; ++i) {
      const double step = i == 1 ? 0 : points_.Degree(i) - points_.Degree(i - 1);
      maxStep = std::max(maxStep, step);
      if (!IsBlank(lobe_.Point(i).lift)) continue;
      if (i == 400 && count == 400) {
        lobe_.Point(400).lift = lobe_.Point(399).lift;
        points_.SetLift(400, points_.Lift(399));
        continue;
      }
      const double earlier = points_.Lift(i - 2);
      const double later = points_.Lift(i - 1);
      if (earlier < 0.015 && later < 0.015 && later <= earlier && step * i > 150) {
        lobe_.SetPointCount(i - 1);
        points_.Cut(i - 1);
        return Outcome::Done;
      }
      if (i > measured) {
        // The measured rows alone, when they make a lobe.
        points_.Cut(i - 1);
        return i - 1 >= 5 && points_.Degree(i - 1) - points_.Degree(1) > 99 ? Outcome::Done : Outcome::Failed;
      }
      const std::string kindName = KindName(request_.kind);
      const OutputTraits traits = TraitsOf(request_.options.currentOutputName);
      const bool named = request_.kind == LobeKind::Intake ? traits.namesIntake : traits.namesExhaust;
      if (!Quiet() && named)
        dialogs_.Message("One or more Lift Entries are blank for the " + kindName + " Lobe.");
      return Outcome::Failed;
    }
    return Outcome::Done;
  }

  void BuildHandSeries(double maxStep) {
    LobeResults& r = results_;
    // A reading further off its local fit than this is out of line; wider
    // degree steps leave more room.
    outOfLineTolerance_ = 0.001 + 0.0000266 * maxStep + 0.00003459 * maxStep * maxStep;
    if (request_.options.unit == LiftUnit::Millimetres) outOfLineTolerance_ *= kInchToMm;
    r.outOfLine.fill(0);
    listed_ = 0;
    r.maxLift = -1000;
    r.startDeg = points_.Degree(1);
    r.open050 = r.close050 = kAbsent;
    r.area = 0;

    const AnalysisOptions& options = request_.options;
    const int smoothing = ListIndex(test_, kSmoothing);
    const bool raw = (options.writingCamFile && options.camFileNotSmoothed == 1 && options.allowNotSmoothingCamFile) ||
                     (smoothing == 2 && options.allowNotSmoothingManual);
    // The six-point fit takes one more raw reading than the normal one.
    const int fitSize = (smoothing == 1 && options.allowNotSmoothingManual) ? 6 : 5;
    const int built = raw ? InterpolateHandSeries(HandInterpolation::Raw, 0)
                          : InterpolateHandSeries(HandInterpolation::Smoothed, fitSize);
    r.spanDeg = 2 * built;
    r.pointCount = built;
  }

  // Walks a window along the readings and writes one series value every
  // two wheel degrees: on the straight line between two readings (raw) or
  // on a parabola through the two previous values and the next raw
  // readings (smoothed). Returns the values built.
  int InterpolateHandSeries(HandInterpolation mode, int fitSize) {
    const LobeResults& r = results_;
    const int count = points_.Count();
    if (mode == HandInterpolation::Smoothed) points_.AddWorkingCopy();
    int c = 0;
    int w = mode == HandInterpolation::Raw ? 0 : 2;
    while (w < count) {
      ParabolaFit fit;
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (mode == HandInterpolation::Raw) {
        x0 = c > 0 ? points_.Degree(w) : r.startDeg - 2;
        y0 = c > 0 ? points_.Lift(w) : 0;
        x1 = points_.Degree(w + 1);
        y1 = points_.Lift(w + 1);
      } else {
        fit = LocalFit(c, w, fitSize);
        ListOutOfLine(fit, w);
      }
      while (true) {
        if (c >= kSeriesSlots) return c;  // the series has no more room: the rest is cut
        const double x = r.DegreeAt(c);
        if (x > points_.Degree(w + 1)) break;
        double value = r.At(c);
        if (mode == HandInterpolation::Raw) {
          double f;
          if (faults_.Divide(x - x0, x1 - x0, f)) value = y0 + f * (y1 - y0);
        } else {
          value = FittedAt(fit, x);
        }
        AddSeriesValue(c, value);
        ++c;
      }
      ++w;
    }
    return c;
  }

  // The parabola through the two previous series values (the first
  // reading's lift before the series starts) and raw readings w - 1 on.
  ParabolaFit LocalFit(int c, int w, int fitSize) const {
    const LobeResults& r = results_;
    std::array<double, 6> x{};
    std::array<double, 6> y{};
    for (int back = 0; back < 2; ++back) {
      const int index = c - 2 + back;
      x[static_cast<size_t>(back)] = r.DegreeAt(index);
      y[static_cast<size_t>(back)] = index < 0 ? points_.Lift(1) : r.At(index);
    }
    for (int j = 0; j < fitSize - 2; ++j) {
      x[static_cast<size_t>(2 + j)] = points_.Degree(w - 1 + j);
      y[static_cast<size_t>(2 + j)] = points_.Lift(w - 1 + j);
    }
    return QuickFit(x, y, static_cast<size_t>(fitSize));
  }

  // Readings w + 1 and w + 2 off the fit are listed, at most 20, none twice
  // in a row; the last point (and the working copy after it) never.
  void ListOutOfLine(const ParabolaFit& fit, int w) {
    LobeResults& r = results_;
    for (int p = w + 1; p <= w + 2; ++p) {
      if (p >= points_.Count()) continue;
      if (std::fabs(points_.Lift(p) - FittedAt(fit, points_.Degree(p))) < outOfLineTolerance_) continue;
      if (listed_ >= kOutOfLineSlots) continue;
      if (listed_ > 0 && r.outOfLine[static_cast<size_t>(listed_ - 1)] == p) continue;
      r.outOfLine[static_cast<size_t>(listed_++)] = static_cast<std::int16_t>(p);
    }
  }

  // The top of the lobe (the values within .003 of the maximum) and the
  // centerline. A top too close to the start leaves the centerline at the
  // start and the maximum lift 0, and the series as it is.
  TopOfLobe FindCenterline() {
    LobeResults& r = results_;
    const int lastIndex = NarrowToInt(RoundHalfEven(r.spanDeg / 2.0 - 1));
    int first = 0;
    int last = 0;
    bool found = false;
    for (int j = 1; j <= lastIndex; ++j) {
      if (r.At(j) > r.maxLift - 0.003) {
        if (!found) first = j;
        last = j;
        found = true;
      }
    }
    const int middle = NarrowToInt(RoundHalfEven((first + last) / 2.0));
    if (middle < 4) {
      r.centerline = r.startDeg;
      r.maxLift = 0;
      return TopOfLobe::NearTheStart;
    }
    const int sampleStep = NarrowToInt(RoundHalfEven((last - first) / 9.0 + 1));
    r.centerline = NinePointCenterline(r, middle, sampleStep);
    if (request_.options.centerlineMethod == CenterlineMethod::EightyFivePercent) {
      CheckingHeights at85 = request_.heights;
      at85.height[kCenterlineSlot] = 0.85 * r.maxLift;
      EventWindow window;
      window.firstSlot = window.lastSlot = kCenterlineSlot;
      for (int j = 1; j <= lastIndex; ++j) SlotEvents(r, j, at85, window, faults_);
      const double open = r.openIndex[kCenterlineSlot];
      const double close = r.closeIndex[kCenterlineSlot];
      // Without both 85 % crossings the nine-point centerline stands.
      if (!Absent(open) && !Absent(close)) r.centerline = r.startDeg + open + close;
    }
    return TopOfLobe::Found;
  }

  // 16-point pass over the values above the event window's floor, in
  // place: each window already sees the smoothed values before it.
  void SmoothSeries() {
    LobeResults& r = results_;
    const auto& weights = SixteenPointWeights();
    double smoothedMax = -1000;
    bool any = false;
    for (int i = 8; i <= r.pointCount - 8; ++i) {
      if (!(r.At(i) > window_.low)) continue;
      double value = 0;
      for (int j = 0; j < 16; ++j) value += weights[static_cast<size_t>(j)] * r.At(i - 7 + j);
      r.lift[static_cast<size_t>(i)] = value;
      smoothedMax = std::max(smoothedMax, value);
      any = true;
    }
    if (any) r.maxLift = smoothedMax;
  }

  // A height that opened but never closed closes at the last value built;
  // one that never opened keeps both events absent.
  void CloseOpenHeights() {
    LobeResults& r = results_;
    if (request_.heights[0] == 0) return;
    for (int k = window_.firstSlot; k <= window_.lastSlot; ++k) {
      const auto slot = static_cast<size_t>(k);
      if (Absent(r.closeIndex[slot]) && !Absent(r.openIndex[slot])) {
        r.closeIndex[slot] = r.pointCount - 1;
        r.areaAtClose[slot] = r.area;
      }
    }
  }

  // The defaults of an analysis that cannot go on.
  LobeResults Fail() {
    LobeResults& r = results_;
    const bool intake = request_.kind == LobeKind::Intake;
    r.open050 = kAbsent;
    r.close050 = 0;
    r.startDeg = intake ? 360 : 180;
    r.spanDeg = 0;
    r.area = 0;
    r.centerline = intake ? 450 : 270;
    r.failed = true;
    CloseOpenHeights();
    return r;
  }

  CamTest& test_;
  Dialogs& dialogs_;
  const LobeAnalysisRequest& request_;
  LobeData& lobe_;
  const EventWindow window_;
  FaultReporter faults_;
  PointTable points_;
  LobeResults results_;
  double outOfLineTolerance_ = 0;
  int listed_ = 0;
};

}  // namespace

CheckingHeights BuildCheckingHeights(const CamTest& test, const std::array<double, 6>* userHeights, LiftUnit unit,
                                     HeightSet set) {
  static constexpr std::array<double, 6> kInch = {0.003, 0.004, 0.006, 0.015, 0.020, 0.040};
  static constexpr std::array<double, 6> kMm = {0.10, 0.15, 0.20, 0.50, 0.75, 0.80};
  const bool mm = unit == LiftUnit::Millimetres;
  CheckingHeights h;
  for (size_t k = 0; k < 6; ++k) h.height[k] = userHeights ? (*userHeights)[k] : (mm ? kMm[k] : kInch[k]);
  if (set == HeightSet::Advertised) {
    // Lifter types 0 and 1 are checked at the standard advertised lift,
    // the others at their lash.
    const bool atStandardLift = AdvertisedAtStandardLift(test);
    for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
      const double rocker = test.SpecNumber(ForKind(kRockerRatio, kind));
      const double lash = test.SpecNumber(ForKind(kValveLash, kind));
      const double lift = atStandardLift ? (mm ? 0.15 : 0.006) : lash;
      h.height[static_cast<size_t>(kind)] = rocker == 0 ? lift : lift / rocker;
    }
  }
  for (size_t k = 6; k <= 15; ++k) {
    const double steps = static_cast<double>(k - 6);
    h.height[k] = mm ? steps + 1 : 0.05 + 0.05 * steps;
  }
  return h;
}

HeightScope ScopeForOutput(const std::string& outputName) {
  return TraitsOf(outputName).allCheckingHeights ? HeightScope::AllHeights : HeightScope::StandardOnly;
}

AnalysisPreferences AnalysisPreferencesOf(const Preferences& prefs) {
  AnalysisPreferences a;
  a.allowNotSmoothingManual = prefs.Item(Preferences::AllowNotSmoothingManual) == 1;
  a.allowNotSmoothingCamFile = prefs.Item(Preferences::AllowNotSmoothingCamDr) == 1;
  a.useStandardLifts = !prefs.UseUserLifts();
  a.centerlineMethod = prefs.Item(Preferences::NewCenterlineMethod) == 0 ? CenterlineMethod::EightyFivePercent
                                                                         : CenterlineMethod::NinePoint;
  for (size_t i = 0; i < 6; ++i) a.userLifts[i] = prefs.UserLift(static_cast<int>(i));
  return a;
}

AnalysisOptions AnalysisOptionsFor(const Preferences& prefs, const AnalysisState& state) {
  const AnalysisPreferences p = AnalysisPreferencesOf(prefs);
  AnalysisOptions o;
  o.unit = LiftUnitOf(prefs.metric);
  o.allowNotSmoothingManual = p.allowNotSmoothingManual;
  o.allowNotSmoothingCamFile = p.allowNotSmoothingCamFile;
  o.centerlineMethod = p.centerlineMethod;
  o.writingCamFile = state.choices.writingCamFile;
  o.camFileNotSmoothed = state.choices.camFileNotSmoothed;
  o.currentOutputName = state.currentOutputName;
  return o;
}

ParabolaFit FitParabola(std::span<double> x, std::span<const double> y, DegreeShift shift) {
  const size_t n = std::min(x.size(), y.size());
  if (n == 0) return {};
  if (shift == DegreeShift::WholeCycles) {
    const double smallest = *std::min_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    if (smallest > 0) {
      const double cycles = 720.0 * std::floor(smallest / 720.0);
      for (size_t i = 0; i < n; ++i) x[i] -= cycles;
    }
  }
  return SolveParabola(x.data(), y.data(), n, FitError::Compute);
}

LobeResults AnalyzeLobe(CamTest& test, Dialogs& dialogs, const LobeAnalysisRequest& request) {
  return LobeAnalyzer(test, dialogs, request).Run();
}

}  // namespace lobrix
