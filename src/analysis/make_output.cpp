#include "analysis/make_output.h"
#include "model/test_facts.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "analysis/cam_timing.h"
#include "analysis/derivatives.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/wheel_reading.h"

namespace lobrix {

// ---- OutputSeries ---------------------------------------------------------

const std::string& OutputSeries::Cell(int column, int row) const {
  static const std::string kEmpty;
  if (cells_.empty() || column < 0 || column >= kColumns || row < 0 || row >= kRows) return kEmpty;
  return cells_[static_cast<size_t>(row) * kColumns + static_cast<size_t>(column)];
}

void OutputSeries::SetCell(int column, int row, std::string text) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
  if (cells_.empty()) {
    if (text.empty()) return;
    cells_.resize(static_cast<size_t>(kColumns) * kRows);
  }
  cells_[static_cast<size_t>(row) * kColumns + static_cast<size_t>(column)] = std::move(text);
}

void OutputSeries::ClearCells() { cells_.clear(); }

double OutputSeries::Point(int column, int row) const {
  if (column < 0 || static_cast<size_t>(column) >= points.size()) return 0;
  const auto& col = points[static_cast<size_t>(column)];
  if (row < 0 || static_cast<size_t>(row) >= col.size()) return 0;
  return col[static_cast<size_t>(row)];
}

namespace {

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// One fault message per call; subscript faults of electronics tests are not
// shown.
class OutputFaults {
 public:
  OutputFaults(Dialogs& dialogs, bool electronics) : dialogs_(dialogs), electronics_(electronics) {}
  void Fault(int number, int erl) {
    if (shown_ || (electronics_ && number == 9)) return;
    shown_ = true;
    dialogs_.Message("Error in Sub MakeOutput  Err=" + MessageNumber(number) + "    Erl=" + MessageNumber(erl));
  }

 private:
  Dialogs& dialogs_;
  bool electronics_;
  bool shown_ = false;
};

std::string KindPrefix(LobeKind kind) { return kind == LobeKind::Intake ? "Int " : "Exh "; }

// Event angle cell of a checking-height table.
std::string EventCell(double angle, double wheelDegree, int degreeLabels, int wheelType) {
  if (degreeLabels == 1) {
    // The reading on the wheel where the event happens (its text names the
    // side, so the angle before or after the dead center is not passed).
    return FormatWheelReading(wheelType, FormatPattern(wheelDegree, "####0.0"));
  }
  if (angle == 180 || angle == 540) return "BDC";
  if (angle == 360 || angle == 720) return "TDC";
  return FormatPattern(angle, "####0.0");
}

std::string DegreeCell(double d, int degreeLabels) {
  if (degreeLabels == 0) {
    if (d == 180 || d == 540) return "BDC";
    if (d == 360 || d == 720) return "TDC";
  }
  return FormatPattern(d, "####0");
}

double GraphScale(int m, bool tenTimes) {
  int e = static_cast<int>(FloorInt(m / 3.0 + 0.02));
  int k = m - 3 * e;
  double base = k == 0 ? 500 : (k == 1 ? 200 : 100);
  if (tenTimes) base *= 10;
  return base * std::pow(10.0, -e) * 0.001;
}

std::string ScaleText(double scale) {
  if (scale == 0.001) return {};
  return MessageNumber(1000 * scale) + " x";
}

struct Pass {
  LobeKind kind = LobeKind::Intake;
  int lobeIndex = 0;
  bool analysed = false;
  LobeResults results;
};

class Builder {
 public:
  Builder(const AnalysisContext& ctx, OutputMode mode, std::string name, bool camCardMode, OutputSeries& out)
      : ctx_(ctx),
        test_(ctx.test),
        choices_(ctx.state.choices),
        mode_(mode),
        name_(std::move(name)),
        camCard_(camCardMode),
        out_(out),
        electronics_(IsElectronicsTest(ctx.test)),
        faults_(ctx.dialogs, electronics_) {}

  void Run(int lobeIndex);

 private:
  void Analyse(Pass& pass);
  bool Concerns(LobeKind kind) const {
    return kind == LobeKind::Intake ? Has(name_, "Int") : (Has(name_, "Exh") || forcedExhaust_);
  }
  void RawTable(const Pass& pass);
  void HeightTables(const Pass& pass);
  void PerDegreeReport(const Pass& pass, const LiftFactor& lf);
  void PerDegreeGraph(const Pass& pass, const LiftFactor& lf);
  void ApplyRowStep(int firstColumn, int columns, int rows, const std::vector<double>& degrees, int& survivors);
  void CompareTables();
  void Summary(Pass& pass);

  AnalysisContext ctx_;
  CamTest& test_;
  const OutputChoices& choices_;
  OutputMode mode_;
  std::string name_;
  bool camCard_;
  OutputSeries& out_;
  bool electronics_;
  OutputFaults faults_;
  bool forcedExhaust_ = false;
  bool intExh_ = false;
  int reportColumn_ = 0;  // next free report column of a per-degree table
  CheckingHeights heights_;
};

// Jerk rows 0 and `last` are zeroed and the rows between get two passes of
// a three-point mean, the second stopping one row earlier.
void SmoothJerk(std::vector<double>& jerk, int last) {
  jerk[0] = 0;
  jerk[static_cast<size_t>(last)] = 0;
  for (int pass = 0; pass < 2; ++pass) {
    int end = last - 1 - pass;
    for (int s = 1; s <= end; ++s)
      jerk[static_cast<size_t>(s)] = 0.33333 * (jerk[static_cast<size_t>(s - 1)] + jerk[static_cast<size_t>(s)] +
                                                jerk[static_cast<size_t>(s + 1)]);
  }
}

void Builder::Analyse(Pass& pass) {
  LobeData& lobe = test_.Lobe(pass.lobeIndex);
  AnalysisPreferences prefs = AnalysisPreferencesOf(ctx_.prefs);
  bool metric = ctx_.prefs.metric;
  // The heights come first: a checking-height table lists them even for a
  // lobe without points.
  heights_ = BuildCheckingHeights(test_, prefs.useStandardLifts ? nullptr : &prefs.userLifts, metric, camCard_);
  if (lobe.pointCount <= 0) return;  // a lobe without points is not analysed
  bool extra;
  if (IsElectronicsTest(test_) || IsFromCamSpecs(test_)) {
    extra = false;
  } else if (mode_ == OutputMode::Graph) {
    extra = choices_.graphSmoothing == 0;
  } else if (mode_ == OutputMode::Report) {
    extra = choices_.reportSmoothing == 0;
  } else {
    extra = true;
  }
  AnalysisOptions options = AnalysisOptionsFor(ctx_.prefs, ctx_.state);
  pass.results = AnalyzeLobe(test_, ctx_.dialogs, pass.lobeIndex, pass.kind, ScopeForOutput(options.currentOutputName),
                             extra, ctx_.state.quiet, heights_, options);
  pass.analysed = true;
  LobeResults& r = pass.results;
  if (r.failed) {
    out_.failed = true;
    r.centerline = 0;
    r.startDeg = 0;
    r.openIndex[kStandardSlot] = 0;
    r.closeIndex[kStandardSlot] = 0;
    r.area = 0;
    r.maxLift = 0;
  }
  KindResults& kr = ctx_.state.Kind(pass.kind);
  kr.centerline = r.centerline;
  kr.startDeg = r.startDeg;
  kr.openIndex = r.openIndex[kStandardSlot];
  kr.closeIndex = r.closeIndex[kStandardSlot];
  kr.area = r.area;
  kr.maxLift = r.maxLift;
  kr.valid = true;
  kr.failed = r.failed;
  const KindResults& intake = ctx_.state.Kind(LobeKind::Intake);
  UpdateHandSpecs(test_, pass.kind, r, intake.centerline, intake.valid && !intake.failed);
  if (pass.lobeIndex >= 0 && pass.lobeIndex < kAnalysisLobes)
    ctx_.state.outOfLine[static_cast<size_t>(pass.lobeIndex)] = r.outOfLine;
}

void Builder::Summary(Pass& pass) {
  if (!pass.analysed) return;
  LobeData& lobe = test_.Lobe(pass.lobeIndex);
  const LobeResults& r = pass.results;
  int n = static_cast<int>(RoundHalfEven(r.spanDeg / 2.0));
  // Recorded lobes carry their first and last point; a lobe without them
  // (measured by hand, read from a file) is summarised over its series.
  const std::string& fp = lobe.summary[LobeSummary::FirstPoint];
  const std::string& lp = lobe.summary[LobeSummary::LastPoint];
  int first = 0;
  int last = std::min(n, 400);
  if (!Trim(fp).empty()) first = static_cast<int>(std::max<long long>(0, RoundHalfEven(ParseLeadingNumber(fp) - 4)));
  if (!Trim(lp).empty()) last = static_cast<int>(std::min<long long>(400, RoundHalfEven(ParseLeadingNumber(lp) + 4)));
  bool high = SummarizeLobe(r, lobe.summary, first, last, ctx_.prefs.metric);
  out_.highAccels = high;
  if (pass.lobeIndex >= 0 && pass.lobeIndex < kAnalysisLobes)
    ctx_.state.highAccels[static_cast<size_t>(pass.lobeIndex)] = high;
  LobeSummaryTiming(lobe.summary, pass.kind, r);
}

void Builder::RawTable(const Pass& pass) {
  static const char* const kTitles[5] = {"Point", "Int Degree Wheel", "Int Tappet Lift", "Exh Degree Wheel",
                                         "Exh Tappet Lift"};
  out_.titles.assign(kTitles, kTitles + 5);
  out_.columnCount = 5;
  const LobeData& lobe = test_.Lobe(pass.lobeIndex);
  int col = pass.kind == LobeKind::Intake ? 1 : 3;
  int wheelType = static_cast<int>(WheelTypeOf(test_));
  int rows = std::min(lobe.pointCount, OutputSeries::kRows);
  for (int p = 1; p <= rows; ++p) {
    out_.SetCell(0, p - 1, FormatPattern(p, "##0"));
    out_.SetCell(col, p - 1, FormatWheelReading(wheelType, lobe.Point(p).degree));
    out_.SetCell(col + 1, p - 1, lobe.Point(p).lift);
  }
  out_.rowCount = std::max(out_.rowCount, rows);
}

void Builder::HeightTables(const Pass& pass) {
  const LobeResults& r = pass.results;
  const bool intake = pass.kind == LobeKind::Intake;
  const int labels = choices_.reportDegreeLabels;
  const int wheelType = static_cast<int>(WheelTypeOf(test_));
  const std::string kp = KindPrefix(pass.kind);

  auto events = [&](int k, std::string& open, std::string& close, std::string& dur) {
    if (!pass.analysed) return false;
    auto ev = EventAngles(r, k, pass.kind);
    if (!ev) return false;
    open = EventCell(ev->open, r.DegreeAt(r.openIndex[static_cast<size_t>(k)]), labels, wheelType);
    close = EventCell(ev->close, r.DegreeAt(r.closeIndex[static_cast<size_t>(k)]), labels, wheelType);
    dur = FormatPattern(ev->duration, "####.0");
    return true;
  };
  auto areas = [&](int k, std::string& highText, std::string& lowText) {
    auto ku = static_cast<size_t>(k);
    double w = (r.areaAtClose[ku] - r.areaAtOpen[ku]) - heights_[k] * (r.closeIndex[ku] - r.openIndex[ku]);
    highText = FormatPattern(r.area - w, "####.00");
    lowText = FormatPattern(w, "####.00");
  };

  if (Has(name_, "Duration") || Has(name_, "Lobe Area")) {
    const bool duration = Has(name_, "Duration");
    const int base = (intake || !intExh_) ? 1 : 4;
    std::vector<std::string> titles = {"Lift"};
    auto kindTitles = [&](LobeKind k) {
      std::string p = KindPrefix(k);
      if (duration) {
        if (k == LobeKind::Intake) {
          titles.insert(titles.end(), {"Int Open BTDC", "Int Close ABDC", "Int Dur"});
        } else {
          titles.insert(titles.end(), {"Exh Open BBDC", "Exh Close ATDC", "Exh Dur"});
        }
      } else {
        titles.insert(titles.end(), {p + "Dur", p + "High Lobe Area", p + "Low Lobe Area"});
      }
    };
    if (intExh_) {
      kindTitles(LobeKind::Intake);
      kindTitles(LobeKind::Exhaust);
    } else {
      kindTitles(pass.kind);
    }
    out_.titles = titles;
    out_.columnCount = intExh_ ? 7 : 4;
    out_.rowCount = kEvaluatedSlots;
    for (int k = 0; k < kEvaluatedSlots; ++k) {
      out_.SetCell(0, k, FormatPattern(heights_[k], "#.000"));
      std::string open, close, dur;
      if (!events(k, open, close, dur)) continue;
      if (duration) {
        out_.SetCell(base, k, open);
        out_.SetCell(base + 1, k, close);
        out_.SetCell(base + 2, k, dur);
      } else {
        std::string hi, lo;
        areas(k, hi, lo);
        out_.SetCell(base, k, dur);
        out_.SetCell(base + 1, k, hi);
        out_.SetCell(base + 2, k, lo);
      }
    }
    return;
  }

  // Combined table: a header row per kind, then one row per slot.
  out_.titles = {"Lift", "Open", "Close", "Duration", "High Lobe Area", "Low Lobe Area"};
  out_.columnCount = 6;
  out_.rowCount = intExh_ ? 35 : 17;
  const int header = (intake || !intExh_) ? 0 : 18;
  if (intake) {
    out_.SetCell(0, header, "Intake");
    out_.SetCell(1, header, "Int BTDC");
    out_.SetCell(2, header, "Int ABDC");
    for (int c = 3; c <= 5; ++c) out_.SetCell(c, header, "Intake");
  } else {
    out_.SetCell(0, header, "Exhaust");
    out_.SetCell(1, header, "Exh BBDC");
    out_.SetCell(2, header, "Exh ATDC");
    for (int c = 3; c <= 5; ++c) out_.SetCell(c, header, "Exhaust");
  }
  for (int k = 0; k < kEvaluatedSlots; ++k) {
    int row = header + 1 + k;
    out_.SetCell(0, row, FormatPattern(heights_[k], "#.000"));
    std::string open, close, dur;
    if (!events(k, open, close, dur)) continue;
    std::string hi, lo;
    areas(k, hi, lo);
    out_.SetCell(1, row, open);
    out_.SetCell(2, row, close);
    out_.SetCell(3, row, dur);
    out_.SetCell(4, row, hi);
    out_.SetCell(5, row, lo);
  }
}

void Builder::ApplyRowStep(int firstColumn, int columns, int rows, const std::vector<double>& degrees, int& survivors) {
  static constexpr int kSteps[6] = {2, 4, 5, 10, 15, 20};
  std::vector<std::vector<std::string>> pendingRows_;
  int step = choices_.reportRowStep >= 1 && choices_.reportRowStep <= 5 ? kSteps[choices_.reportRowStep] : 2;
  if (choices_.writingCamFile) step = 2;
  survivors = rows;
  if (step == 2) return;  // rows lie on even degrees: every row survives
  auto multiple = [&](double d) { return step * FloorInt(0.01 + d / step) == d; };
  survivors = 0;
  for (int s = 0; s < rows; ++s) {
    double d = degrees[static_cast<size_t>(s)];
    std::vector<std::string> cells(static_cast<size_t>(columns));
    if (multiple(d)) {
      for (int c = 0; c < columns; ++c) cells[static_cast<size_t>(c)] = out_.Cell(firstColumn + c, s);
    } else if ((step == 5 || step == 15) && multiple(d - 1) && s > 0) {
      for (int c = 0; c < columns; ++c) {
        const std::string& own = out_.Cell(firstColumn + c, s);
        const std::string& prev = out_.Cell(firstColumn + c, s - 1);
        std::string mean = Trim(ShortNumber((ParseLeadingNumber(own) + ParseLeadingNumber(prev)) / 2));
        if (mean.size() > own.size()) mean.resize(own.size());
        cells[static_cast<size_t>(c)] = mean;
      }
    } else {
      continue;
    }
    // Rows move up in order; the previous row of a later mean is read from
    // the original row before it is overwritten, since survivors <= s - 1.
    pendingRows_.push_back(std::move(cells));
    ++survivors;
  }
  for (int s = 0; s < rows; ++s)
    for (int c = 0; c < columns; ++c)
      out_.SetCell(firstColumn + c, s,
                   s < survivors ? pendingRows_[static_cast<size_t>(s)][static_cast<size_t>(c)] : std::string());
  pendingRows_.clear();
}

void Builder::PerDegreeReport(const Pass& pass, const LiftFactor& lf) {
  const bool fileOrCard = camCard_ || choices_.writingCamFile;
  bool inc[4];
  inc[0] = choices_.reportInclude[0] == 0 || fileOrCard;
  for (int i = 1; i < 4; ++i) inc[i] = choices_.reportInclude[static_cast<size_t>(i)] == 0 && !fileOrCard;
  const int q = 3 * choices_.reportDerivativeSmoothing + 1;
  const bool trueUnits = choices_.reportTrueUnits == 1;
  const std::string fmt = trueUnits ? "#.0000000" : "#.0000";
  const std::string jfmt = fmt + "00";
  const double scale = trueUnits ? 0.001 : 1;
  const bool metric = ctx_.prefs.metric;
  const std::string kp = KindPrefix(pass.kind);
  const std::string cv = Has(name_, "Cam") ? "Cam" : "Vlv";
  const std::string unitD = metric ? "mm" : "in";
  const std::string times = trueUnits ? "" : " x 1000";

  const int col0 = reportColumn_;
  int col = col0;
  out_.titles.push_back(kp + " Crank Degrees");
  const int degCol = col++;
  int liftCol = -1, velCol = -1, accCol = -1, jrkCol = -1;
  if (inc[0]) {
    out_.titles.push_back(kp + cv + " Lift, " + (metric ? "mm" : "inches"));
    liftCol = col++;
  }
  if (inc[1]) {
    out_.titles.push_back(kp + cv + " Vel, " + unitD + "/dg" + times);
    velCol = col++;
  }
  if (inc[2]) {
    out_.titles.push_back(kp + cv + " Acc, " + unitD + "/dg^2" + times);
    accCol = col++;
  }
  if (inc[3]) {
    out_.titles.push_back(kp + cv + " Jrk, " + unitD + "/dg^3" + times);
    jrkCol = col++;
  }
  reportColumn_ = col;
  out_.columnCount = reportColumn_;
  if (!pass.analysed) return;  // no points: an empty table, never another lobe's

  const LobeResults& r = pass.results;
  const int n = static_cast<int>(RoundHalfEven(r.spanDeg / 2.0));
  const int rows = std::clamp(n + 1, 0, OutputSeries::kRows);
  const double e0 = 2 * FloorInt(r.startDeg / 2);
  const double blend = (e0 + 2 - r.startDeg) / 2;
  std::vector<double> degrees(static_cast<size_t>(rows));
  std::vector<double> acc(static_cast<size_t>(rows));
  std::vector<double> jerk(static_cast<size_t>(rows));
  DerivativeState state;
  bool accSeen = false;
  for (int s = 0; s < rows; ++s) {
    Derived d = DeriveAtIndex(r, n, s, q, lf.factor, lf.offset, blend, state);
    double deg = e0 + 2 * s;
    degrees[static_cast<size_t>(s)] = deg;
    out_.SetCell(degCol, s, DegreeCell(deg, choices_.reportDegreeLabels));
    if (liftCol >= 0) out_.SetCell(liftCol, s, FormatPattern(d.value, "#.0000"));
    if (velCol >= 0) out_.SetCell(velCol, s, FormatPattern(d.velocity * scale, fmt));
    if (accCol >= 0) out_.SetCell(accCol, s, FormatPattern(d.acceleration * scale, fmt));
    acc[static_cast<size_t>(s)] = d.acceleration * scale;
    if (d.acceleration != 0) accSeen = true;
    if (jrkCol >= 0 && accSeen) {
      double before = s >= 2 ? acc[static_cast<size_t>(s - 2)] : 0;
      jerk[static_cast<size_t>(s)] = before - acc[static_cast<size_t>(s)];
      out_.SetCell(jrkCol, s, FormatPattern(jerk[static_cast<size_t>(s)], jfmt));
    }
  }
  if (jrkCol >= 0 && rows > 0 && !choices_.writingCamFile) {
    int last = rows - 1;
    SmoothJerk(jerk, last);
    for (int s = 0; s <= last; ++s) out_.SetCell(jrkCol, s, FormatPattern(jerk[static_cast<size_t>(s)], jfmt));
  }
  int survivors = rows;
  ApplyRowStep(col0, reportColumn_ - col0, rows, degrees, survivors);
  out_.rowCount = std::max(out_.rowCount, survivors);
}

void Builder::PerDegreeGraph(const Pass& pass, const LiftFactor& lf) {
  bool inc[4];
  for (int i = 0; i < 4; ++i) inc[i] = choices_.graphInclude[static_cast<size_t>(i)] == 0;
  const int q = 3 * choices_.graphDerivativeSmoothing + 1;
  const double vs = GraphScale(choices_.graphScale[0], false);
  const double as = GraphScale(choices_.graphScale[1], true);
  const double js = GraphScale(choices_.graphScale[2], true);
  const bool metric = ctx_.prefs.metric;
  const std::string kp = KindPrefix(pass.kind);
  const std::string cv = Has(name_, "Cam") ? "Cam" : "Vlv";
  const std::string unitD = metric ? "mm" : "in";

  const LobeResults& r = pass.results;
  const int n = pass.analysed ? static_cast<int>(RoundHalfEven(r.spanDeg / 2.0)) : -1;
  const int rows = std::clamp(n + 1, 0, OutputSeries::kGraphRows);
  const double e0 = 2 * FloorInt(r.startDeg / 2);
  const double blend = (e0 + 2 - r.startDeg) / 2;

  auto newSeries = [&](const std::string& title) {
    out_.titles.push_back(title);
    out_.points.emplace_back(OutputSeries::kGraphRows, 0.0);
    out_.points.emplace_back(OutputSeries::kGraphRows, 0.0);
    out_.seriesRows.push_back(0);
    return static_cast<int>(out_.points.size()) - 2;
  };
  int liftS = -1, velS = -1, accS = -1, jrkS = -1;
  if (inc[0]) liftS = newSeries(kp + cv + " Lift," + (metric ? "mm" : "inches"));
  if (inc[1]) velS = newSeries(kp + cv + " Vel," + unitD + "/dg" + ScaleText(vs));
  if (inc[2]) accS = newSeries(kp + cv + " Acc," + unitD + "/dg^2" + ScaleText(as));
  if (inc[3]) jrkS = newSeries(kp + cv + " Jrk," + unitD + "/dg^3" + ScaleText(js));
  auto put = [&](int series, int row, double x, double y) {
    if (series < 0 || row < 0 || row >= OutputSeries::kGraphRows) return;
    out_.points[static_cast<size_t>(series)][static_cast<size_t>(row)] = x;
    out_.points[static_cast<size_t>(series) + 1][static_cast<size_t>(row)] = y;
    int& built = out_.seriesRows[static_cast<size_t>(series / 2)];
    built = std::max(built, row + 1);
  };

  std::vector<double> acc(static_cast<size_t>(rows));
  std::vector<double> jerk(static_cast<size_t>(rows));
  DerivativeState state;
  bool accSeen = false;
  for (int s = 0; s < rows; ++s) {
    Derived d = DeriveAtIndex(r, n, s, q, lf.factor, lf.offset, blend, state);
    double deg = e0 + 2 * s;
    put(liftS, s, deg, d.value);
    put(velS, s, deg, d.velocity * vs);
    put(accS, s, deg, d.acceleration * as);
    acc[static_cast<size_t>(s)] = d.acceleration * as;
    if (d.acceleration != 0) accSeen = true;
    if (jrkS >= 0 && accSeen && s >= 1) {
      double before = s >= 2 ? acc[static_cast<size_t>(s - 2)] : 0;
      jerk[static_cast<size_t>(s - 1)] = (before - acc[static_cast<size_t>(s)]) * (js / as);
    }
  }
  if (jrkS >= 0 && rows > 1) {
    // The jerk of row s sits on row s - 1; the table's last row is still the
    // last jerk row (it holds none of its own).
    int last = rows - 1;
    SmoothJerk(jerk, last);
    for (int s = 0; s <= last; ++s) put(jrkS, s, e0 + 2 * s, jerk[static_cast<size_t>(s)]);
  }
}

void Builder::CompareTables() {
  const int count = test_.lobeCount;
  struct Listed {
    int lobe;
    int cylinder;
    bool intake;
  };
  bool wantIntake = !Has(name_, "Exh");
  bool wantExhaust = !Has(name_, "Int");
  std::vector<Listed> intakes, exhausts;
  for (int i = 0; i < count; ++i) {
    const std::string& nm = test_.Lobe(i).name;
    int cyl = CylinderOfName(nm);
    if (IsIntakeName(nm))
      intakes.push_back({i, cyl, true});
    else
      exhausts.push_back({i, cyl, false});
  }
  auto byCylinder = [](const Listed& a, const Listed& b) { return a.cylinder < b.cylinder; };
  std::stable_sort(intakes.begin(), intakes.end(), byCylinder);
  std::stable_sort(exhausts.begin(), exhausts.end(), byCylinder);
  std::vector<Listed> rows;
  if (wantIntake) rows.insert(rows.end(), intakes.begin(), intakes.end());
  if (wantExhaust) rows.insert(rows.end(), exhausts.begin(), exhausts.end());

  if (Has(name_, "Comment")) {
    out_.titles = {"Lobe", LobeSummary::Label(LobeSummary::Comments)};
    out_.columnCount = 2;
    for (int c = 0; c < 2; ++c) out_.SetCell(c, 0, out_.titles[static_cast<size_t>(c)]);
    int row = 1;
    for (const auto& l : rows) {
      out_.SetCell(0, row, test_.Lobe(l.lobe).name);
      out_.SetCell(1, row, test_.Lobe(l.lobe).summary[LobeSummary::Comments]);
      ++row;
    }
    out_.rowCount = std::min(row, OutputSeries::kRows);
    return;
  }

  out_.titles = {"Lobe",  "Lobe Lift", "Center Line", "Lobe Sep.",  "Advance",     "Duration", "Open",
                 "Close", "Lobe Area", "Open Accel",  "Nose Accel", "Close Accel", "Runout",   "Min Flat Dia"};
  out_.columnCount = 14;
  for (int c = 0; c < 14; ++c) out_.SetCell(c, 0, out_.titles[static_cast<size_t>(c)]);
  auto partner = [&](const Listed& l) -> const LobeData* {
    const auto& others = l.intake ? exhausts : intakes;
    for (const auto& o : others)
      if (o.cylinder == l.cylinder) return &test_.Lobe(o.lobe);
    return nullptr;
  };
  int row = 1;
  for (const auto& l : rows) {
    const LobeData& lobe = test_.Lobe(l.lobe);
    const LobeSummary& s = lobe.summary;
    std::string sep, adv;
    if (const LobeData* other = partner(l)) {
      const std::string& ic = l.intake ? s[LobeSummary::CenterLine] : other->summary[LobeSummary::CenterLine];
      const std::string& ec = l.intake ? other->summary[LobeSummary::CenterLine] : s[LobeSummary::CenterLine];
      if (!Trim(ic).empty() && !Trim(ec).empty()) {
        double i = ParseLeadingNumber(ic);
        double e = ParseLeadingNumber(ec);
        sep = FormatPattern((e + i) / 2, "####.00");
        adv = FormatPattern((e - i) / 2, "####.00");
      }
    }
    const std::string cells[14] = {lobe.name,
                                   s[LobeSummary::LobeLift],
                                   s[LobeSummary::CenterLine],
                                   sep,
                                   adv,
                                   s[LobeSummary::Duration],
                                   s[LobeSummary::Open],
                                   s[LobeSummary::Close],
                                   s[LobeSummary::LobeArea],
                                   s[LobeSummary::OpenAccel],
                                   s[LobeSummary::NoseAccel],
                                   s[LobeSummary::CloseAccel],
                                   s[LobeSummary::Runout],
                                   s[LobeSummary::MinFlatDia]};
    for (int c = 0; c < 14; ++c) out_.SetCell(c, row, cells[c]);
    ++row;
  }
  out_.rowCount = std::min(row, OutputSeries::kRows);
}

void Builder::Run(int lobeIndex) {
  if (mode_ == OutputMode::Report && Has(name_, "Compare")) {
    CompareTables();
    return;
  }
  intExh_ = Has(name_, "Int & Exh");
  const LobeArrangement arr = ArrangementOf(test_);
  Pass pass;
  pass.lobeIndex = lobeIndex;
  switch (mode_) {
    case OutputMode::IntakeSpecs:
      pass.lobeIndex = 0;
      pass.kind = LobeKind::Intake;
      break;
    case OutputMode::ExhaustSpecs:
      pass.lobeIndex = 1;
      pass.kind = LobeKind::Exhaust;
      break;
    case OutputMode::ExhaustSummary: pass.kind = LobeKind::Exhaust; break;
    case OutputMode::IntakeSummary: pass.kind = LobeKind::Intake; break;
    default: pass.kind = electronics_ ? KindOfLobe(test_.Lobe(lobeIndex)) : LobeKind::Intake; break;
  }
  if (electronics_ && arr.intakePerCylinder == 0) {
    pass.kind = LobeKind::Exhaust;
    forcedExhaust_ = true;
  }
  if (pass.lobeIndex < 0 || pass.lobeIndex >= kMaxLobes) return;

  const bool tableMode = mode_ == OutputMode::Graph || mode_ == OutputMode::Report;
  while (true) {
    Analyse(pass);
    if (!tableMode) {
      if (mode_ == OutputMode::IntakeSummary || mode_ == OutputMode::ExhaustSummary) Summary(pass);
      return;
    }
    if (mode_ == OutputMode::Report && Has(name_, "Raw")) {
      RawTable(pass);  // a lobe without points lists none
    } else if (Concerns(pass.kind)) {
      if (pass.analysed)
        ReportOutOfLinePoints(test_, test_.Lobe(pass.lobeIndex), pass.results.outOfLine, ctx_.dialogs,
                              ctx_.state.shownOutOfLineTags);
      LiftFactor lf = LiftConversion(test_, name_, pass.kind);
      if (mode_ == OutputMode::Report && (Has(name_, "Dur") || Has(name_, "Lobe Area"))) {
        HeightTables(pass);
      } else if (mode_ == OutputMode::Report) {
        PerDegreeReport(pass, lf);
      } else {
        PerDegreeGraph(pass, lf);
      }
    }
    bool pairs = arr.intakePerCylinder <= 1 && arr.exhaustPerCylinder <= 1 && arr.exhaustPerCylinder > 0;
    if (pass.kind == LobeKind::Intake && pairs && pass.lobeIndex + 1 < test_.lobeCount) {
      int next = pass.lobeIndex + 1;
      pass = Pass{};
      pass.kind = LobeKind::Exhaust;
      pass.lobeIndex = next;
      continue;
    }
    break;
  }
  if (mode_ == OutputMode::Graph) {
    out_.rowCount = OutputSeries::kGraphRows;
    out_.columnCount = static_cast<int>(out_.points.size());
  }
}

}  // namespace

OutputSeries MakeOutput(const AnalysisContext& ctx, OutputMode mode, const std::string& outputName, int lobeIndex,
                        bool camCardMode) {
  OutputSeries out;
  std::string name = outputName;
  OutputChoices& choices = ctx.state.choices;
  if (mode == OutputMode::Report && choices.comparisonOn) {
    if (Has(name, "Int &") && Has(name, "Data")) {
      ctx.dialogs.Message(
          "Comparison Reports are NOT allowed for 'Int & Exh' Cam or Valve Lift data combined.  Only 'Intake' Lift "
          "data will be reported.");
      name = "Int " + (name.size() > 10 ? name.substr(10) : std::string());
    } else if (Has(name, "Comp") || Has(name, "Card")) {
      ctx.dialogs.Message(
          "Comparison Reports are NOT allowed for 'Compare Lobes', 'Compare Comments' or 'Cam Card' reports.  Only "
          "one Cam's data will be displayed.");
      choices.comparisonOn = false;
    }
  }
  out.outputName = name;
  out.comparisonOn = choices.comparisonOn;
  // The graph or report being made is the current output.
  if (mode == OutputMode::Graph || mode == OutputMode::Report) ctx.state.currentOutputName = name;

  bool electronics = IsElectronicsTest(ctx.test);
  try {
    Builder builder(ctx, mode, name, camCardMode, out);
    builder.Run(lobeIndex);
  } catch (const std::bad_alloc&) {
    OutputFaults(ctx.dialogs, electronics).Fault(7, 1);
  } catch (const std::exception&) {
    OutputFaults(ctx.dialogs, electronics).Fault(5, 1);
  }
  return out;
}

void SummarizeAllLobes(const AnalysisContext& ctx) {
  for (int i = 0; i < ctx.test.lobeCount; ++i) {
    const LobeData& lobe = ctx.test.Lobe(i);
    if (lobe.pointCount <= 0) continue;
    OutputMode mode = IsIntakeName(lobe.name) ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary;
    MakeOutput(ctx, mode, ctx.state.currentOutputName, i);
  }
}

}  // namespace lobrix
