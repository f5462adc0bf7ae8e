#include "analysis/spec_lobes.h"

#include <algorithm>
#include <cmath>

#include "analysis/make_output.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"

namespace lobrix {

namespace {

// The model was fitted with pi written as 3.1416.
constexpr double kModelPi = 3.1416;
constexpr int kMaxCalibrationSteps = 200;
constexpr int kMaxPasses = 4;
constexpr int kLastWheelDegree = 800;

struct Shape {
  double q = 0;    // lash less height
  double r80 = 0;  // lift parameter
  double a = 0;    // aggressiveness
  double s = 0;    // normalised angle per wheel degree
};

double PowerOf(double x, int n) {
  double r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

// Value at index i, growing the list as needed.
void Put(std::vector<double>& a, int i, double v) {
  if (i < 0) return;
  if (static_cast<size_t>(i) >= a.size()) a.resize(static_cast<size_t>(i) + 1, 0.0);
  a[static_cast<size_t>(i)] = v;
}

double At(const std::vector<double>& a, int i) {
  return i >= 0 && static_cast<size_t>(i) < a.size() ? a[static_cast<size_t>(i)] : 0.0;
}

// First index of a run of `step` wheel degrees starting near position p.
// The curve's offsets r, r + step, ... must sit on the wheel's grid of the
// step (p + r near a multiple of it) for the lobe to land where p says; at
// 2 degrees the rule does so by itself, other steps are moved onto the grid.
int StartOffset(double p, int step) {
  const long long nearest = FloorInt(p + 0.5);
  long long r = nearest - step * FloorInt(1 + p / step);
  if (r == step) r = 0;
  r -= ((nearest + r) % step + step) % step;
  return NarrowToInt(r);
}

// The curve at wheel-degree offset k of the span.
double CurveValue(const SpecLobeRequest& req, const Shape& sh, double k) {
  double u = sh.s * k - 0.333;
  if (u > 1) u = 2 - u;
  const double z = u - sh.a * std::sin(2.3562 * (u + 0.333));
  return std::max(0.0001, req.rockerRatio * sh.r80 * SpecLobeCurve(z) - sh.q);
}

// Duration at the seat height of the unshaped curve; narrows the events.
SpecLobe SeatEvents(const SpecLobeRequest& req, Shape sh) {
  SpecLobe out;
  const double h = 0.05 * req.rockerRatio - req.lash;
  const double d2 = req.duration / 1.333;
  sh.s = 2 / d2;
  const int n = NarrowToInt(FloorInt(1.333 * d2));
  const double p = (180 + req.centerline) - n / 2.0;
  const int r = StartOffset(p, req.step);
  const long long nose = RoundHalfEven(static_cast<double>(n) / req.step / 2);
  double rise = -1;
  double fall = -1;
  double prev = 0;
  int index = 0;
  for (int k = r; k <= n; k += req.step, ++index) {
    const double v = CurveValue(req, sh, k);
    if (index > 0) {
      const double x0 = (index - 1) * req.step;
      if (rise < 0 && prev < h && v >= h) rise = x0 + req.step * (h - prev) / (v - prev);
      if (index > nose && prev >= h && v < h) fall = x0 + req.step * (prev - h) / (prev - v);
    }
    prev = v;
  }
  if (rise < 0 || fall <= rise) {
    out.problem = "the lobe never rises through the seat height";
    return out;
  }
  out.ok = true;
  out.duration = fall - rise;
  out.opening = req.opening - (n - out.duration) / 2;
  out.closing = req.closing - (n - out.duration) / 2;
  return out;
}

}  // namespace

double SpecLobeCurve(double t) {
  return 0.184 + 0.93072 * t + 1.066147 * t * t - 0.70401 * PowerOf(t, 3) - 1.284477 * PowerOf(t, 4) +
         0.052426 * PowerOf(t, 5) + 0.98754 * PowerOf(t, 6) - 0.25296 * PowerOf(t, 8) -
         (0.018 - 0.005 * t) * std::sin(2 * kModelPi * (t + 0.35) / 0.8);
}

double ProfileAggressiveness(int profile, double r80) {
  double a = 0;
  switch (std::max(profile, 0)) {
    case 0: a = r80 > 0.15 ? 0.03 + (r80 - 0.15) * 0.23 : 0.03; break;
    case 1: a = r80 > 0.15 ? 0.02 + (r80 - 0.175) * 0.25 : 0.02; break;
    case 2:
    case 4: a = r80 > 0.2 ? 0.015 + (r80 - 0.2) * 0.27 : 0.015; break;
    case 3: a = r80 > 0.2 ? (r80 - 0.22) * 0.27 : 0; break;
    case 5: a = r80 > 0.22 ? (r80 - 0.22) * 0.27 : 0; break;
    case 6: a = r80 > 0.23 ? (r80 - 0.23) * 0.3 : 0; break;
    case 7: a = r80 > 0.27 ? (r80 - 0.27) * 0.3 - 0.01 : -0.01; break;
    default: a = r80 > 0.32 ? (r80 - 0.32) * 0.3 - 0.02 : -0.02; break;
  }
  return std::min(a, 0.12);
}

std::string SpecLobeProblem(const SpecLobeRequest& req) {
  const double h = req.height / req.rockerRatio;
  if (!(req.rockerRatio > 0)) return "the rocker ratio is not above 0";
  if (!(req.lift > 0.05)) return "the lobe lift is not above the checking height of .050";
  if (!(req.lift > h)) return "the lobe lift is not above the height of the events";
  // The model divides by the distance between the event height and .050.
  if (std::abs(0.05 - h) < 1e-6) return "the height of the events is the checking height of .050";
  if (!(req.duration > 0)) return "the opening and closing events give no duration";
  if (req.step < 1) return "the degree step is not a whole number of degrees";
  return {};
}

SpecLobe GenerateSpecLobe(const SpecLobeRequest& req) {
  SpecLobe out;
  out.problem = SpecLobeProblem(req);
  if (!out.problem.empty()) return out;

  Shape sh;
  sh.q = req.lash - req.height;
  const double x = 0.05 - req.height / req.rockerRatio;
  sh.r80 = 1.01 * (req.lift - req.height / req.rockerRatio);
  const double l = std::min(req.lift, 0.5);
  const double d = req.duration;
  const double e = -37.733 + 0.22655 * d + 71.2 * l * l - 0.00030678 * d * d - 22894 * x * x - 103.3 * l * l * l +
                   260993 * x * x * x - 86.104 * x / l + 87954 * x / d + 0.00006025 * (d / l) / x + 5.1187 / l -
                   0.007699 / x;
  double dd = d - 2 * e;
  sh.a = ProfileAggressiveness(req.profile, sh.r80);
  dd *= 1 + 0.637 * sh.a;
  double k1 = sh.a / 0.04;
  if (k1 > 1) k1 = 2 - k1;
  if (k1 < 0) k1 = 0;
  const double k2 = std::max(0.0, 2 - req.rockerRatio);
  dd *= 1 + 0.0167 * k1 * k2;

  if (req.mode == SpecLobeMode::SeatEvents) return SeatEvents(req, sh);

  // Where the curve crosses .050 of the lift, found by fixed-point steps.
  const double f = 0.05 / sh.r80;
  const double k4 = 0.70756 * sh.r80 - 2.5015 - 5.0968 * std::sqrt(sh.r80) + 8.2437 * std::pow(sh.r80, 0.25);
  double z = 0;
  int steps = 0;
  while (std::abs(SpecLobeCurve(z) - f) > 0.002) {
    z -= SpecLobeCurve(z) - f;
    if (++steps > kMaxCalibrationSteps || !std::isfinite(z)) {
      out.problem = "the lobe shape does not settle for this lift";
      return out;
    }
  }
  sh.s = k4 * (z + 1) / (dd / 2);
  if (!(sh.s > 0) || !std::isfinite(sh.s)) {
    out.problem = "the opening and closing events give no duration";
    return out;
  }
  const double width = 2.666 / sh.s;
  if (width > 2 * kLastWheelDegree) {
    out.problem = "the events give a duration too long for a lobe";
    return out;
  }
  int n = NarrowToInt(FloorInt(width));
  const double p = (180 + req.centerline) - width / 2;
  const int r = StartOffset(p, req.step);

  int i = 1;
  int m = 0;
  if (sh.q < 0) {
    i = std::min(NarrowToInt(FloorInt(1.7 + req.step / (1000 * std::abs(sh.q)))), 100);
    m = i;
  }
  // The curve's value at offset k belongs at wheel degree p + k; a(0) sits
  // that many steps before the first curve value.
  out.firstDegree = p + r - static_cast<double>(req.step) * i;
  for (int k = r; k <= n; k += req.step) Put(out.lift, i++, CurveValue(req, sh, k));
  const int last = i - 1;
  if (m < 2) {
    Put(out.lift, last + 1, 0.001 * req.rockerRatio);
  } else {
    // Lash ramps: a straight rise from 0 into the curve and a straight fall
    // after it.
    const double top = At(out.lift, m);
    for (int k = m - 1; k >= 0; --k) Put(out.lift, k, (1 - static_cast<double>(m - k) / m) * top);
    const double end = At(out.lift, last);
    for (int k = last + 1; k <= last + m + 1; ++k)
      Put(out.lift, k, (1 - static_cast<double>(k - last) / (m + 1)) * end);
    n += req.step * 2 * m;
  }
  out.span = n;
  out.ok = true;
  return out;
}

// ---- Building the lobes ---------------------------------------------------

namespace {

struct KindSpecs {
  double opening = 0;
  double closing = 0;
  double lift = 0;  // inches
  bool liftBlank = true;
  double height = 0;
  double lash = 0;
};

// The lobe's values go on the wheel-degree grid of the step from `start`
// (a grid degree) to the end of its span.
void WriteLobe(LobeData& lobe, const SpecLobe& g, int start, int step, double u) {
  std::vector<LobePoint> points(1);
  int lastDegree = 0;
  for (int j = 0, w = start; w <= start + g.span + 2 && w <= kLastWheelDegree; ++j, w += step) {
    if (w < 0) continue;
    points.push_back({FormatPattern(w, "###0"), FormatPattern(At(g.lift, j) / u, "#.0000")});
    lastDegree = w;
  }
  const int count = static_cast<int>(points.size()) - 1;
  lobe.SetPointCount(count);
  for (int i = 1; i <= count; ++i) lobe.Point(i) = points[static_cast<size_t>(i)];
  // The base circle after the lobe.
  if (count > 0 && count < kMaxPoints) {
    lobe.SetPointCount(count + 1);
    lobe.Point(count + 1) = {FormatPattern(lastDegree + step, "###0"), ".0000"};
  }
}

// The grid degree of a(0). The values are put where the model computed
// them, to the nearest step: a start taken from the span alone sat up to
// two steps away from the curve's own phase, by an amount that jumped as
// the events changed, so the centerline passes chased it without settling
// (an exhaust lobe ended 1.6 degrees off its centerline). The intake's
// centerline lies half a turn of the wheel after the exhaust's.
int LobeStart(const SpecLobe& g, LobeKind kind, int step) {
  const double first = g.firstDegree + (kind == LobeKind::Intake ? 180 : 0);
  return step * NarrowToInt(RoundHalfEven(first / step));
}

std::string KindWord(LobeKind kind) { return kind == LobeKind::Intake ? "Intake" : "Exhaust"; }

}  // namespace

SpecLobesResult CreateLobesFromSpecs(const AnalysisContext& ctx, int step) {
  SpecLobesResult result;
  CamTest& test = ctx.test;
  const bool metric = ctx.prefs.metric;
  const double u = metric ? 0.03937007874015748 : 1.0;
  const DataType type = DataTypeOf(test);
  const int profile = ListIndex(test, kLifterType);
  const bool hydraulic = profile < 4;
  // The degree-step list: 2, 4, 5, 6, 8, 10, 12, 15, 20, then "User Entered".
  constexpr int kListSteps[] = {2, 4, 5, 6, 8, 10, 12, 15, 20};
  const auto listed = std::find(std::begin(kListSteps), std::end(kListSteps), step);
  test.SetSpec(kDegreeStep, std::to_string(listed == std::end(kListSteps) ? kUserEnteredStep
                                                                          : static_cast<int>(listed - kListSteps)));
  if (test.lobeCount < 2) test.SetLobeCount(2);
  std::vector<std::string> names = HandLobeNames(test);
  for (int i = 0; i < 2; ++i)
    if (Trim(test.Lobe(i).name).empty()) test.Lobe(i).name = names[static_cast<size_t>(i)];

  for (LobeKind kind : {LobeKind::Exhaust, LobeKind::Intake}) {
    KindSpecs spec;
    spec.opening = test.SpecNumber(ForKind(kSpecOpen, kind));
    spec.closing = test.SpecNumber(ForKind(kSpecClose, kind));
    spec.liftBlank = test.IsBlankSpec(ForKind(kMaxLift, kind)) || Trim(test.Spec(ForKind(kMaxLift, kind))).empty();
    spec.lift = u * test.SpecNumber(ForKind(kMaxLift, kind));
    spec.height = hydraulic ? 0.002 : u * test.SpecNumber(ForKind(kSpecHeight, kind));
    spec.lash = hydraulic ? 0.006 : 0;
    if (type == DataType::SpecsAt040) {
      const double d = 180 + spec.opening + spec.closing;
      const double g = d / 700;
      const double grow = spec.lift > g ? 0.008 * (spec.lift - g) / g : 0;
      const double wider = (grow + 0.95 + 0.0012 * profile) * d;
      spec.opening += (wider - d) / 2;
      spec.closing += (wider - d) / 2;
    }
    const double targetDuration = 180 + spec.opening + spec.closing;
    const double targetCenter = targetDuration / 2 - spec.opening;

    SpecLobeRequest req;
    req.lift = spec.lift;
    req.opening = spec.opening;
    req.closing = spec.closing;
    req.duration = targetDuration;
    req.centerline = targetCenter;
    req.step = step;
    req.height = spec.height;
    req.lash = spec.lash;
    req.profile = profile;
    std::string problem = spec.liftBlank ? "the lobe lift is blank" : SpecLobeProblem(req);

    const int lobeIndex = kind == LobeKind::Intake ? 0 : 1;
    for (int pass = 1; problem.empty() && pass <= kMaxPasses; ++pass) {
      SpecLobeRequest gen = req;
      if (type == DataType::SpecsAtSeat) {
        gen.mode = SpecLobeMode::SeatEvents;
        SpecLobe seat = GenerateSpecLobe(gen);
        if (!seat.ok) {
          problem = seat.problem;
          break;
        }
        gen.mode = SpecLobeMode::Normal;
        gen.duration = seat.duration;
        gen.opening = seat.opening;
        gen.closing = seat.closing;
      }
      SpecLobe lobe = GenerateSpecLobe(gen);
      if (!lobe.ok) {
        problem = lobe.problem;
        break;
      }
      result.passes[static_cast<size_t>(kind)] = pass;
      const int start = LobeStart(lobe, kind, step);
      WriteLobe(test.Lobe(lobeIndex), lobe, start, step, u);
      MakeOutput(ctx, kind == LobeKind::Intake ? OutputMode::IntakeSpecs : OutputMode::ExhaustSpecs,
                 ctx.state.currentOutputName, lobeIndex);
      const KindResults& got = ctx.state.Kind(kind);
      if (got.failed || pass == kMaxPasses) break;

      bool corrected = false;
      if (std::abs(u * got.maxLift - spec.lift) > 0.002) {
        req.lift += spec.lift - u * got.maxLift;
        corrected = true;
      }
      auto recentre = [&] {
        req.duration = 180 + req.opening + req.closing;
        req.centerline = req.duration / 2 - req.opening;
      };
      const double measuredCenter = got.centerline - (kind == LobeKind::Exhaust ? 180 : 360);
      if (std::abs(measuredCenter - targetCenter) > 0.5) {
        const double delta = measuredCenter - targetCenter;
        req.opening += delta;
        req.closing -= delta;
        recentre();
        corrected = true;
      }
      const double measuredDuration = 2 * (got.closeIndex - got.openIndex);
      if (std::abs(targetDuration - measuredDuration) > (kind == LobeKind::Exhaust ? 0.1 : 0.5)) {
        const double delta = measuredDuration - targetDuration;
        req.opening -= delta / 2;
        req.closing -= delta / 2;
        recentre();
        corrected = true;
      }
      if (!corrected) break;
      if (!SpecLobeProblem(req).empty()) break;  // keep the last lobe made rather than none
    }
    if (!problem.empty()) {
      result.ok = false;
      const std::string text =
          "The " + KindWord(kind) + " lobe can not be created from the cam specs: " + problem + ".";
      result.problems.push_back(text);
      ctx.dialogs.Message(text, "Create from Cam Specs");
    }
  }
  return result;
}

}  // namespace lobrix
