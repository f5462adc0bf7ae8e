/*
 * Implements the steps that turn one recording run into a lobe: deciding when a run has enough
 * samples, rescaling the rotation of an encoder on another component, zeroing the lift, checking
 * the base circle and gaps, placing the first lobe from the TDC method's timing, resampling to
 * whole cam degrees and comparing with cylinder 1. Each step works on a SampleRun passed in, so
 * the recording session decides their order. The local helpers CollectNear, FitParabola and Eval
 * smooth the samples around a chosen rotation, and UpwardCrossing with CrossingRotation finds
 * where the lift passes a level.
 */
#include "acquisition/recording_steps.h"

#include <algorithm>
#include <cmath>

#include "analysis/lobe_analysis.h"
#include "base/text.h"
#include "model/spec_ids.h"

namespace lobrix {
namespace {

// Returns 0 when the spec lacks the "~~" prefix; otherwise the number after the two tildes,
// rounded half-even, so "~~ 2" gives 2.
int TildeIndexOf(const CamTest& test, SpecId id) {
  const std::string& text = test.Spec(id);
  if (!StartsWith(text, "~~")) return 0;
  return NarrowToInt(RoundHalfEven(ParseLeadingNumber(std::string_view(text).substr(2))));
}

size_t Idx(int i) { return static_cast<size_t>(i); }
int Count(const SampleRun& run) { return static_cast<int>(run.size()); }

// Samples near `centre` (from `back` before to `ahead` after) whose x lies
// within the window of `target`, widened until enough distinct ones span
// more than `span`. Nothing when the search runs past 200 samples back.
struct NearSamples {
  std::vector<double> x, y;
  bool tooSlow = false;
};

// Each pass rebuilds the set from the clamped window [centre - back, centre + ahead]. Only a
// sample equal in both rotation and lift to the last one kept is skipped, so repeats that are not
// adjacent still count.
NearSamples CollectNear(const SampleRun& run, int centre, double target, double width, int back, int ahead) {
  NearSamples near;
  const int n = Count(run);
  for (;;) {
    near.x.clear();
    near.y.clear();
    int first = std::max(0, centre - back);
    int last = std::min(n - 1, centre + ahead);
    double lo = 0, hi = 0;
    for (int j = first; j <= last; ++j) {
      const RecordedSample& s = run[Idx(j)];
      if (std::abs(s.rotation - target) > width) continue;
      if (!near.x.empty() && near.x.back() == s.rotation && near.y.back() == s.lift) continue;
      if (near.x.empty()) lo = hi = s.rotation;
      lo = std::min(lo, s.rotation);
      hi = std::max(hi, s.rotation);
      near.x.push_back(s.rotation);
      near.y.push_back(s.lift);
    }
    // Needs at least 3 samples spanning more than 3 degrees. Otherwise the window widens by 0.5
    // per pass; once it exceeds 4, or more than 9 samples were gathered, the search also reaches 3
    // samples further back each pass. Starting from back = 13, 63 such steps pass 200 and give up.
    if (near.x.size() >= 3 && hi - lo > 3) return near;
    width += 0.5;
    if (width > 4 || near.x.size() > 9) back += 3;
    if (back > 200 || width > 360) {
      near.tooSlow = true;
      return near;
    }
  }
}

double Eval(const ParabolaFit& f, double x) { return f.a + f.b * x + f.c * x * x; }

// First upward crossing of `level` from sample `from` on, by sign change.
int UpwardCrossing(const SampleRun& run, double level, int from) {
  // Starts at index 1 at least, because each test reads the previous sample. Returns -1 when the
  // lift never goes from below the level to at or above it.
  for (int i = std::max(1, from); i < Count(run); ++i)
    if (run[Idx(i - 1)].lift - level < 0 && run[Idx(i)].lift - level >= 0) return i;
  return -1;
}

// Linear interpolation between samples i - 1 and i. For example, lifts 0.1 and 0.3 at 10 and 12
// degrees put level 0.2 at 11. A flat step would divide by zero, so it returns the later rotation
// instead. Needs i >= 1.
double CrossingRotation(const SampleRun& run, int i, double level) {
  const RecordedSample& a = run[Idx(i - 1)];
  const RecordedSample& b = run[Idx(i)];
  double rise = b.lift - a.lift;
  if (rise == 0) return b.rotation;
  return a.rotation + (level - a.lift) / rise * (b.rotation - a.rotation);
}

}  // namespace

// Any stored index outside 0 to 5 falls back to Centerline.
TdcMethod TdcMethodOf(const CamTest& test) {
  int i = ListIndex(test, kTdcMethod);
  if (i < 0 || i > static_cast<int>(TdcMethod::Sensor)) return TdcMethod::Centerline;
  return static_cast<TdcMethod>(i);
}

bool IsKeyTdcMethod(TdcMethod method) { return method == TdcMethod::UserFindsTdc || method == TdcMethod::Sensor; }

LinearDirection LinearDirectionOf(const CamTest& test) {
  // Only index 1 is Reversed; a spec without the "~~" prefix reads as 0 and so Normal.
  return TildeIndexOf(test, kLinearDirection) == 1 ? LinearDirection::Reversed : LinearDirection::Normal;
}

// Index 1 is the crankshaft and 2 another component; 0 or any other value is the camshaft.
EncoderMount EncoderMountOf(const CamTest& test) {
  int i = TildeIndexOf(test, kEncoderPlace);
  if (i == 1) return EncoderMount::Crankshaft;
  if (i == 2) return EncoderMount::OtherComponent;
  return EncoderMount::Camshaft;
}

std::string TildeText(int index) { return "~~" + MessageNumber(index); }

// Negated when both settings are 1 or neither is.
bool RotationNegated(const CamTest& test) {
  bool a = test.SpecNumber(kRotationSense) == 1;
  bool b = test.SpecNumber(kEncoderAtRear) == 1;
  return a == b;
}

// ---- End of a run ----------------------------------------------------------

RunProgress CamRunProgress(const SampleRun& run) {
  // Both of the last two samples must be past the limit, so a single stray reading cannot end the
  // run. The abs lets either turning direction count, and Enough is checked before TooLong.
  const int n = Count(run);
  if (n >= 2) {
    double first = run.front().rotation;
    if (std::abs(run[Idx(n - 1)].rotation - first) > kEnoughRotation &&
        std::abs(run[Idx(n - 2)].rotation - first) > kEnoughRotation)
      return RunProgress::Enough;
  }
  return n >= kMaxRunSamples ? RunProgress::TooLong : RunProgress::Going;
}

// Tracks the lowest and highest lift seen so far. A pass needs three phases: near the top (over
// 0.030 u risen and in the top 20 % of the range), down below 0.030 u, then up past 0.060 u. The
// pass is therefore counted as the lift climbs again, and Enough arrives as the third climb
// begins.
RunProgress NosePassCounter::Add(double lift, int samples) {
  ++count_;
  if (!started_) {
    base_ = top_ = lift;
    started_ = true;
  }
  base_ = std::min(base_, lift);
  top_ = std::max(top_, lift);
  double risen = lift - base_;
  if (!high_ && risen > 0.030 * u_ && lift >= base_ + 0.8 * (top_ - base_)) {
    high_ = true;
    // count_ was already incremented, so count_ - 1 is this sample's 0-based number; only the
    // first nose is recorded.
    if (passes_ == 0) firstNose_ = count_ - 1;
  }
  if (high_ && risen < 0.030 * u_) fell_ = true;
  if (high_ && fell_ && risen > 0.060 * u_) {
    ++passes_;
    high_ = false;
    fell_ = false;
    if (passes_ >= 2) return RunProgress::Enough;
  }
  // The caller's sample count, not count_, decides TooLong.
  return samples >= kMaxRunSamples ? RunProgress::TooLong : RunProgress::Going;
}

void SpaceTimesEvenly(SampleRun& run, double totalSeconds) {
  const double n = static_cast<double>(run.size());
  // 0-based: the first sample gets 0 and the last one step short of the total. An empty run is
  // left alone, so the division by zero is never reached.
  for (size_t i = 0; i < run.size(); ++i) run[i].time = static_cast<double>(i) * totalSeconds / n;
}

// Three decimals for metric, six otherwise.
std::string LiftText(double lift, bool metric) { return FormatPattern(lift, metric ? "####.000" : "####.000000"); }

std::string SpringDataText(const SampleRun& run, bool metric) {
  std::string out;
  for (size_t i = 0; i < run.size(); ++i) {
    const RecordedSample& s = run[i];
    // The 1-based sample number, then lift, rotation and time, all in the lift format, then the
    // raw text; each line ends with CRLF.
    out += MessageNumber(static_cast<double>(i + 1)) + "   " + LiftText(s.lift, metric) + "   " +
           LiftText(s.rotation, metric) + "   " + LiftText(s.time, metric) + "   " + s.raw + "\r\n";
  }
  return out;
}

// ---- Encoder on another rotating component -----------------------------------

ConversionResult FindDegreesConversion(SampleRun& run) {
  // Needs at least 3 samples and some lift change, or no crossing level can be set.
  if (run.size() < 3) return ConversionResult::InsufficientLift;
  double lo = run.front().lift, hi = lo;
  for (const auto& s : run) {
    lo = std::min(lo, s.lift);
    hi = std::max(hi, s.lift);
  }
  const double range = hi - lo;
  if (range <= 0) return ConversionResult::InsufficientLift;
  // Crossings are found on a copy whose lowest lift is 0; the run's own lifts stay unchanged, and
  // only its rotations are rescaled.
  SampleRun rel = run;
  for (auto& s : rel) s.lift -= lo;
  // The level sits a quarter up the lobe, lower when the run stopped below
  // that, but never below the 15 % that keeps it clear of the base circle.
  double level = std::max(std::min(0.25 * range, rel.back().lift), 0.15 * range);

  // Interpolates the raw rotation at the crossing, then fits lift against rotation on nearby
  // samples (width 2.5, 13 back, 5 ahead). Returns false when those samples are too sparse.
  auto fitAt = [&](int crossing, double& r, ParabolaFit& fit) {
    r = CrossingRotation(rel, crossing, level);
    NearSamples near = CollectNear(rel, crossing, r, 2.5, 13, 5);
    if (near.tooSlow) return false;
    fit = FitParabola(near.x, near.y);
    return true;
  };
  int c1 = UpwardCrossing(rel, level, 1);
  if (c1 < 0) return ConversionResult::CrossingMissing;
  double r1 = 0;
  ParabolaFit f1;
  if (!fitAt(c1, r1, f1)) return ConversionResult::TooSlow;
  const double lift1 = Eval(f1, r1);

  int after = c1;
  while (after < Count(rel) && std::abs(rel[Idx(after)].rotation - r1) <= 50) ++after;
  int c2 = UpwardCrossing(rel, level, after);
  if (c2 < 0) return ConversionResult::CrossingMissing;
  double rc = 0;
  ParabolaFit f2;
  if (!fitAt(c2, rc, f2)) return ConversionResult::TooSlow;
  // Searches 5 units either side of the second crossing, in steps of 0.02, for the rotation where
  // the second fit matches the first crossing's fitted lift; r2 - r1 is then one cam turn in raw
  // units.
  double r2 = rc, best = -1;
  for (double r = rc - 5; r <= rc + 5; r += 0.02) {
    double miss = std::abs(Eval(f2, r) - lift1);
    if (best < 0 || miss < best) {
      best = miss;
      r2 = r;
    }
  }
  double turn = r2 - r1;
  if (std::abs(turn) < 1e-9) return ConversionResult::CrossingMissing;
  // A turn counted downwards gives a negative factor: the run then rises.
  const double factor = 360.0 / turn;
  // For example, a turn of 1200 raw units gives a factor of 0.3.
  for (auto& s : run) s.rotation *= factor;
  const double first = run.front().rotation;
  // The signed difference works because a negative factor has already made a downward count rise.
  // The run is cut just after the first sample more than 400 past the start.
  for (size_t i = 0; i < run.size(); ++i)
    if (run[i].rotation - first > kEnoughRotation) {
      run.resize(i + 1);
      break;
    }
  return ConversionResult::Converted;
}

// ---- Lift zero and checks ------------------------------------------------------

LiftRange ZeroLifts(SampleRun& run) {
  LiftRange r;
  const int n = Count(run);
  // An empty run returns a zero range and is left untouched.
  if (n == 0) return r;
  int top = 0;
  for (int i = 1; i < n; ++i)
    if (run[Idx(i)].lift > run[Idx(top)].lift) top = i;
  double highest = run[Idx(top)].lift;
  r.nose = top;
  // Moves the nose to the last inner sample that, with both neighbours, lies within 0.005 of the
  // highest lift; without one it stays at the first maximum.
  for (int i = 1; i + 1 < n; ++i)
    if (std::abs(run[Idx(i - 1)].lift - highest) <= 0.005 && std::abs(run[Idx(i + 1)].lift - highest) <= 0.005 &&
        std::abs(run[Idx(i)].lift - highest) <= 0.005)
      r.nose = i;
  // The base circle: the lowest inner sample with both neighbours close to
  // it; the plain minimum when no sample is that steady.
  std::optional<double> lowest;
  double minimum = run.front().lift;
  for (int i = 0; i < n; ++i) {
    double l = run[Idx(i)].lift;
    minimum = std::min(minimum, l);
    // The endpoints count toward the minimum but not the steady test, since they lack a neighbour
    // on one side.
    if (i == 0 || i + 1 == n) continue;
    if (std::abs(run[Idx(i - 1)].lift - l) <= 0.001 && std::abs(run[Idx(i + 1)].lift - l) <= 0.001)
      if (!lowest || l < *lowest) lowest = l;
  }
  r.lowest = lowest.value_or(minimum);
  // After this the base circle reads 0 and highest is the lobe lift.
  for (auto& s : run) s.lift -= r.lowest;
  r.highest = highest - r.lowest;
  return r;
}

bool StartsOffBaseCircle(const SampleRun& run, const LiftRange& range) {
  const int n = Count(run);
  // Expects a run already zeroed by ZeroLifts. It checks the second and second-to-last samples,
  // not the endpoints, against 1.5 % of the lobe lift.
  if (n < 3) return false;
  double limit = 0.015 * range.highest;
  return run[1].lift > limit || run[Idx(n - 2)].lift > limit;
}

Gaps MeasureGaps(const SampleRun& run, double lobeLift) {
  Gaps g;
  for (size_t i = 1; i < run.size(); ++i) {
    // Steps ending on the base circle (up to 1.5 % of the lobe lift) are ignored, so slow coasting
    // there is not a gap.
    if (run[i].lift <= 0.015 * lobeLift) continue;
    g.rotationStep = std::max(g.rotationStep, std::abs(run[i - 1].rotation - run[i].rotation));
    g.liftStep = std::max(g.liftStep, std::abs(run[i - 1].lift - run[i].lift));
  }
  return g;
}

bool GapsTooLarge(const Gaps& gaps, double lobeLift) {
  // For example, a lobe lift of 0.400 allows lift steps up to 0.006, and rotation steps up to 2
  // degrees.
  return gaps.rotationStep > 2 || gaps.liftStep > 0.015 * lobeLift;
}

// ---- TDC -------------------------------------------------------------------

double TdcFromStops(double first, double second) {
  // For example, stops at 10 and 30 give 20, while stops at 10 and 170 lie 160 apart, so the
  // midpoint 90 becomes 0.
  double mid = (first + second) / 2;
  return std::abs(second - first) > 90 ? mid - 90 : mid;
}

std::optional<double> FirstLobeIndex(const SampleRun& run, TdcMethod method, LobeKind kind, double timing, double u,
                                     bool) {
  const bool exhaust = kind == LobeKind::Exhaust;
  const int n = Count(run);
  // At least 4 samples, because crossings are searched from index 2 and run[2] is read at the end.
  if (n < 4) return std::nullopt;
  double target = 0.050 * u;
  double position = 0;
  SampleRun scan = run;
  switch (method) {
    case TdcMethod::Centerline: {
      int open = UpwardCrossing(run, target, 2);
      if (open < 0) return std::nullopt;
      int close = -1;
      for (int i = open + 1; i < n; ++i)
        if (run[Idx(i - 1)].lift - target >= 0 && run[Idx(i)].lift - target < 0) {
          close = i;
          break;
        }
      if (close < 0) return std::nullopt;
      // The lobe's duration in crank degrees, whichever way the encoder counted.
      double d = 2 * std::abs(CrossingRotation(run, close, target) - CrossingRotation(run, open, target));
      // For example, an intake with d = 240 and timing 106 gives (106 - 120) / 2 = -7.
      position = exhaust ? -(d / 2 + timing) / 2 : (timing - d / 2) / 2;
      break;
    }
    case TdcMethod::LiftAtTdc:
      target = timing;
      // The lift at TDC itself is the target. An exhaust run is scanned from its end, so the
      // crossing is found on the other flank; position stays 0.
      if (exhaust) std::reverse(scan.begin(), scan.end());
      break;
    // The crossing uses the default 0.050 u target; for example, intake timing 20 gives -10, or
    // -100 for an exhaust.
    case TdcMethod::EventAt050: position = -timing / 2 - (exhaust ? 90 : 0); break;
    // EncoderZero and the two key methods place the lobe elsewhere, so they give nothing here.
    default: return std::nullopt;
  }
  int c = UpwardCrossing(scan, target, 2);
  if (c < 0) return std::nullopt;
  double r = CrossingRotation(scan, c, target);
  // Fit rotation against lift around the crossing.
  NearSamples near;
  near.tooSlow = true;
  // Fits rotation as a function of lift over samples c - 10 to c + 6 within w of the crossing. w
  // widens by 1 until 5 samples are found; if it reaches 30 first, the interpolated rotation is
  // kept.
  for (double w = 1.5; w < 30 && near.tooSlow; w += 1) {
    near = {};
    int first = std::max(0, c - 10), last = std::min(n - 1, c + 6);
    for (int j = first; j <= last; ++j)
      if (std::abs(scan[Idx(j)].rotation - r) <= w) {
        near.x.push_back(scan[Idx(j)].lift);
        near.y.push_back(scan[Idx(j)].rotation);
      }
    near.tooSlow = near.x.size() < 5;
  }
  if (!near.tooSlow) r = Eval(FitParabola(near.x, near.y), target);
  // The timing values count from TDC at the start of the intake stroke; the
  // lobes are kept with that TDC half a cam turn on, where an intake nose
  // sits near 235.
  double index = position + 180 - r;
  while (index + run[2].rotation < 0) index += 360;
  return index;
}

// ---- Points ------------------------------------------------------------------

double UsualNose(LobeKind kind) { return kind == LobeKind::Intake ? 235 : 125; }

GeneratedPoints GeneratePoints(const SampleRun& input, LobeKind kind) {
  GeneratedPoints out;
  // Fewer than 3 samples give no points and no tooSlow flag.
  if (input.size() < 3) return out;
  // Lift against rotation does not depend on the way the cam was turned:
  // a run that counted down is read from its end.
  SampleRun run = input;
  if (run.back().rotation < run.front().rotation) std::reverse(run.begin(), run.end());
  const int n = Count(run);
  // The first degree is run[1]'s rotation rounded to an even number: 13.4 halves to 6.7, rounds to
  // 7 and gives 14.
  long long d = RoundHalfEven(run[1].rotation / 2) * 2;
  std::vector<std::pair<double, double>> pts;
  for (int i = 1; i < n && static_cast<int>(pts.size()) < kMaxRecordedPoints; ++i) {
    const RecordedSample& cur = run[Idx(i)];
    const RecordedSample& prev = run[Idx(i - 1)];
    while (static_cast<double>(d) < static_cast<double>(RoundHalfEven(cur.rotation)) &&
           static_cast<int>(pts.size()) < kMaxRecordedPoints) {
      double deg = static_cast<double>(d);
      double lift = 0;
      // Flat steps, lifts of 0.002 or less and steps without rotation are interpolated linearly;
      // all others use a parabola fit on nearby samples.
      if (cur.lift == prev.lift || cur.lift <= 0.002 || cur.rotation == prev.rotation) {
        double span = cur.rotation - prev.rotation;
        lift = span == 0 ? cur.lift : prev.lift + (deg - prev.rotation) / span * (cur.lift - prev.lift);
      } else {
        NearSamples near = CollectNear(run, i, deg, 1.5, 13, 5);
        if (near.tooSlow) {
          out.tooSlow = true;
          // Points are gathered in pts first, so a too-slow run returns with no points at all.
          return out;
        }
        ParabolaFit fit = FitParabola(near.x, near.y);
        lift = Eval(fit, deg);
        if (fit.standardError > out.maxError) {
          out.maxError = fit.standardError;
          out.liftAtMaxError = lift;
        }
      }
      // Rounding noise just below zero is clamped to 0; larger negatives are kept.
      if (lift > -0.0001 && lift < 0) lift = 0;
      pts.emplace_back(deg, lift);
      ++d;
    }
  }
  if (pts.empty()) return out;
  auto nose =
      std::max_element(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  double usual = UsualNose(kind);
  double shift = 0;
  // For example, a nose at 595 against the usual 235 is 360 off, so every degree moves back one
  // turn.
  if (std::abs(nose->first - usual) > 180)
    shift = 360.0 * static_cast<double>(RoundHalfEven((nose->first - usual) / 360));
  for (const auto& [deg, lift] : pts)
    out.points.push_back({FormatPattern(deg - shift, "0.00"), FormatPattern(lift, "0.000000")});
  return out;
}

std::string GapComment(const Gaps& gaps, const GeneratedPoints& points, const std::string& driftError) {
  // The rotation gap is shown doubled.
  return "Max Gaps: Deg = " + FormatPattern(2 * gaps.rotationStep, "####.0") +
         "   Lift = " + FormatPattern(gaps.liftStep, "###.000") +
         "   Max Er = " + FormatPattern(points.maxError, ".00000") + " @ " +
         FormatPattern(points.liftAtMaxError, "###.000") + " lift   Drift Error=" + driftError;
}

// ---- Comparison with cylinder 1 -----------------------------------------------

std::optional<double> CylinderDifferenceLimit(int preferenceItem) {
  // Item 1 is 2.5 %, 2 is 10 %, 3 is 15 % and 4 turns the check off; 0 and any other item give 5
  // %.
  switch (preferenceItem) {
    case 1: return 0.025;
    case 2: return 0.10;
    case 3: return 0.15;
    case 4: return std::nullopt;
    default: return 0.05;
  }
}

std::vector<std::string> DifferingItems(const LobeSummary& lobe, const LobeSummary& reference, double limit) {
  struct Item {
    int index;
    const char* name;
    bool accel;
  };
  static constexpr Item kItems[] = {
      {LobeSummary::LobeLift, "Lobe Lift", false},    {LobeSummary::CenterLine, "Center Line", false},
      {LobeSummary::Duration, "Duration", false},     {LobeSummary::LobeArea, "Lobe Area", false},
      {LobeSummary::OpenAccel, "Open Accel", true},   {LobeSummary::NoseAccel, "Nose Accel", true},
      {LobeSummary::CloseAccel, "Close Accel", true},
  };
  std::vector<std::string> out;
  for (const Item& it : kItems) {
    double mine = ParseLeadingNumber(lobe[it.index]);
    double ref = ParseLeadingNumber(reference[it.index]);
    // A value missing from both lobes is not compared.
    if (mine == 0 && ref == 0) continue;  // neither lobe has the value
    double allowed = it.accel ? 2 * limit : limit;
    // A zero on one side only is as far off as a value can be.
    if (mine == 0 || ref == 0 || std::abs(1 - ref / mine) > allowed) out.emplace_back(it.name);
  }
  return out;
}

std::string DifferenceQuestion(const std::vector<std::string>& items, double limit) {
  std::string list;
  // Names are joined with commas; the two percentages are the limit and twice the limit, times
  // 100.
  for (const auto& i : items) list += (list.empty() ? "" : ", ") + i;
  return list + " are more than " + FormatPattern(limit * 100, "##.0") + "% different (" +
         FormatPattern(2 * limit * 100, "##.0") +
         "% different for accels) than these measurements from #1 cylinder and could be indicating a problem with "
         "these latest measurements or those from #1 Cylinder.\r\n\r\nNote:  This check can be changed or eliminated "
         "in "
         "the Preference menu under '% Dif. from #1 Cyl to Flag'.\r\n\r\nDo you want to redo measuring this lobe?";
}

}  // namespace lobrix
