#include "analysis/spec_lobes.h"

#include <algorithm>
#include <cmath>

#include "analysis/cam_timing.h"
#include "analysis/make_output.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"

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

// The height a type of cam data rates its events at, as tappet lift in the
// test's unit, and its name: the standard checking height for .050 events,
// .040 (1 mm) for type 2 and the advertised height of the lifter type for
// seat events.
struct RatedHeight {
  double lift = 0;
  std::string text;
};
RatedHeight RatedHeightOf(const CamTest& test, DataType type, LobeKind kind, LiftUnit unit) {
  const bool mm = unit == LiftUnit::Millimetres;
  if (type == DataType::SpecsAt040) return {mm ? 1.0 : 0.040, mm ? "1 mm" : ".040"};
  if (type == DataType::SpecsAtSeat) {
    const CheckingHeights h = BuildCheckingHeights(test, nullptr, unit, HeightSet::Advertised);
    return {h[static_cast<int>(kind)], "seat"};
  }
  const CheckingHeights h = BuildCheckingHeights(test, nullptr, unit, HeightSet::Standard);
  return {h[kStandardSlot], mm ? "1 mm" : ".050"};
}

// A created lobe as the analysis finds it, with its events at a height.
struct MeasuredLobe {
  bool ok = false;
  double maxLift = 0;     // test's unit
  double center = 0;      // centerline parameter: intake ATDC, exhaust 180 less its BTDC centerline
  double duration = 0;    // at the height
  double opening = 0;     // intake BTDC, exhaust BBDC
  double closing = 0;     // intake ABDC, exhaust ATDC
};
MeasuredLobe MeasureLobe(const AnalysisContext& ctx, int lobeIndex, LobeKind kind, double height) {
  LobeAnalysisRequest a;
  a.lobeIndex = lobeIndex;
  a.kind = kind;
  a.scope = HeightScope::StandardOnly;
  a.extraSmoothing = ExtraSmoothing::Off;
  a.messages = DataMessages::Quiet;
  a.options = AnalysisOptionsFor(ctx.prefs, ctx.state);
  a.heights = BuildCheckingHeights(ctx.test, nullptr, a.options.unit, HeightSet::Standard);
  a.heights.height[static_cast<size_t>(kStandardSlot)] = height;
  const LobeResults r = AnalyzeLobe(ctx.test, ctx.dialogs, a);
  MeasuredLobe m;
  m.maxLift = r.maxLift;
  m.center = r.centerline - (kind == LobeKind::Exhaust ? 180 : 360);
  const auto events = EventAngles(r, kStandardSlot, kind);
  if (r.failed || !events) return m;
  m.ok = true;
  m.duration = events->duration;
  m.opening = events->open;
  m.closing = events->close;
  return m;
}

std::string Degrees(double v) { return FormatPattern(v, "###0.00"); }
std::string Signed(double v, const char* pattern) { return (v < 0 ? "-" : "+") + FormatPattern(std::abs(v), pattern); }

// What a finished lobe misses of its request: its lift by more than .001
// in, its duration or an event at the rated height by more than 1 degree.
std::vector<std::string> Misses(const MeasuredLobe& m, double lift, double opening, double closing,
                                const std::string& height, double u) {
  std::vector<std::string> misses;
  const char* liftPattern = u == 1 ? "#.0000" : "##0.000";
  if (std::abs(u * m.maxLift - lift) > 0.001 + 1e-9)
    misses.push_back("lift " + FormatPattern(m.maxLift, liftPattern) + " for " + FormatPattern(lift / u, liftPattern) +
                     " (" + Signed(m.maxLift - lift / u, liftPattern) + ")");
  if (!m.ok) {
    misses.push_back("no events @ " + height);
    return misses;
  }
  const double duration = 180 + opening + closing;
  auto check = [&](const char* name, double got, double want) {
    if (std::abs(got - want) > 1 + 1e-9)
      misses.push_back(std::string(name) + " @ " + height + " " + Degrees(got) + " for " + Degrees(want) + " (" +
                       Signed(got - want, "###0.00") + ")");
  };
  check("duration", m.duration, duration);
  check("opening", m.opening, opening);
  check("closing", m.closing, closing);
  return misses;
}

}  // namespace

std::string SpecLobeStepProblem(int step) {
  if (step == kSpecLobeStep) return {};
  return "the degree step must be 2: a lobe made from cam specs has one point per cam degree (2 crank degrees), "
         "which is how the analysis reads it";
}

namespace {

// The specs the analysis writes for a hand test: the measured centerlines
// and the advance, and the duration the events give.
void WriteCreatedSpecs(const AnalysisContext& ctx) {
  CamTest& test = ctx.test;
  const KindResults& in = ctx.state.Kind(LobeKind::Intake);
  const KindResults& ex = ctx.state.Kind(LobeKind::Exhaust);
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    const KindResults& r = ctx.state.Kind(kind);
    if (r.valid && !r.failed) test.SetSpec(ForKind(kCenterline, kind), FormatPattern(Centerline(r.centerline, kind), "####.0"));
    const double duration = 180 + test.SpecNumber(ForKind(kSpecOpen, kind)) + test.SpecNumber(ForKind(kSpecClose, kind));
    test.SetSpec(ForKind(kSpecDuration, kind), FormatPattern(duration, "####.0"));
  }
  if (in.valid && !in.failed && ex.valid && !ex.failed) {
    const double intake = Centerline(in.centerline, LobeKind::Intake);
    test.SetSpec(kAdvance, AdvanceText(intake, LobeSeparation(intake, Centerline(ex.centerline, LobeKind::Exhaust))));
  }
}

}  // namespace

SpecLobesResult CreateLobesFromSpecs(const AnalysisContext& ctx, int step) {
  SpecLobesResult result;
  CamTest& test = ctx.test;
  const bool metric = ctx.prefs.metric;
  const double u = metric ? kMmToInch : 1.0;
  const DataType type = DataTypeOf(test);
  const int profile = ListIndex(test, kLifterType);
  const bool hydraulic = !IsSolidLifterIndex(profile);
  // The analysis reads the points of a created lobe one cam degree apart:
  // no other step can make a lobe it reads right.
  if (const std::string problem = SpecLobeStepProblem(step); !problem.empty()) {
    result.ok = false;
    const std::string text = "The lobes can not be created from the cam specs: " + problem + ".";
    result.problems.push_back(text);
    ctx.dialogs.Message(text, "Create from Cam Specs");
    return result;
  }
  SetDegreeStep(test, kTwoDegreeStep);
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
    // The passes measure the lobe at the height the type rates its events
    // at, against the events as given; the events of type 2 widened above
    // only start the model off.
    const double givenOpening = test.SpecNumber(ForKind(kSpecOpen, kind));
    const double givenClosing = test.SpecNumber(ForKind(kSpecClose, kind));
    const double targetDuration = 180 + givenOpening + givenClosing;
    const double targetCenter = targetDuration / 2 - givenOpening;
    const RatedHeight rated = RatedHeightOf(test, type, kind, LiftUnitOf(metric));

    SpecLobeRequest req;
    req.lift = spec.lift;
    req.opening = spec.opening;
    req.closing = spec.closing;
    req.duration = 180 + spec.opening + spec.closing;
    req.centerline = req.duration / 2 - spec.opening;
    req.step = step;
    req.height = spec.height;
    req.lash = spec.lash;
    req.profile = profile;
    std::string problem = spec.liftBlank ? "the lobe lift is blank" : SpecLobeProblem(req);

    const int lobeIndex = kind == LobeKind::Intake ? 0 : 1;
    MeasuredLobe measured;
    bool made = false;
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
      measured = MeasureLobe(ctx, lobeIndex, kind, rated.lift);
      made = true;
      if (got.failed || pass == kMaxPasses) break;

      bool corrected = false;
      if (std::abs(u * measured.maxLift - spec.lift) > 0.002) {
        req.lift += spec.lift - u * measured.maxLift;
        corrected = true;
      }
      auto recentre = [&] {
        req.duration = 180 + req.opening + req.closing;
        req.centerline = req.duration / 2 - req.opening;
      };
      if (!measured.ok) break;
      if (std::abs(measured.center - targetCenter) > 0.5) {
        const double delta = measured.center - targetCenter;
        req.opening += delta;
        req.closing -= delta;
        recentre();
        corrected = true;
      }
      if (std::abs(targetDuration - measured.duration) > (kind == LobeKind::Exhaust ? 0.1 : 0.5)) {
        const double delta = measured.duration - targetDuration;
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
      continue;
    }
    if (!made) continue;
    const std::vector<std::string> misses = Misses(measured, spec.lift, givenOpening, givenClosing, rated.text, u);
    if (!misses.empty()) {
      std::string text = "The " + KindWord(kind) + " lobe created from the cam specs misses them: ";
      for (size_t i = 0; i < misses.size(); ++i) text += (i ? ", " : "") + misses[i];
      text += ".";
      result.misses.push_back(text);
      ctx.dialogs.Message(text, "Create from Cam Specs");
    }
  }
  WriteCreatedSpecs(ctx);
  return result;
}

}  // namespace lobrix
