/*
 * Turns one output name (a graph, a report table, a lobe summary or a specs pass) into an
 * OutputSeries of titled text cells or graph point columns. MakeOutput settles the name against
 * the comparison setting, parses it into an OutputRequest, and runs a Builder. Builder::Run picks
 * the first lobe and kind, then for each pass calls Analyse (AnalyzeLobe, then the results are
 * written into the shared AnalysisState) and KindTable, which fills the table the request names.
 * With one intake and at most one exhaust lobe per cylinder, the intake pass is followed by a pass
 * over the next lobe as exhaust, and both passes write into the same series. Compare tables skip
 * analysis and read the stored lobe summaries instead.
 */
#include "analysis/make_output.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

#include "analysis/cam_timing.h"
#include "analysis/derivatives.h"
#include "analysis/output_traits.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "model/wheel_reading.h"

namespace lobrix {

// ---- OutputSeries ---------------------------------------------------------

const std::string& OutputSeries::Cell(int column, int row) const {
  // A reference to this static empty string is returned for any cell outside the grid or not yet
  // stored, so callers never see a dangling reference.
  static const std::string kEmpty;
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return kEmpty;
  // Cells are stored row-major, kColumns to a row; cell (2, 3) sits at 3 * kColumns + 2.
  const size_t at = static_cast<size_t>(row) * kColumns + static_cast<size_t>(column);
  return at < cells_.size() ? cells_[at] : kEmpty;
}

void OutputSeries::SetCell(int column, int row, std::string text) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
  // Rows are held up to the last one written: most tables fill a few rows
  // of the 362, and a batch (a summary of many tests, the catalogue) makes
  // thousands of tables.
  const size_t at = static_cast<size_t>(row) * kColumns + static_cast<size_t>(column);
  if (at >= cells_.size()) {
    // An empty text past the stored rows would only write what Cell already returns, so the
    // storage does not grow for it.
    if (text.empty()) return;
    cells_.resize((static_cast<size_t>(row) + 1) * kColumns);
  }
  cells_[at] = std::move(text);
}

void OutputSeries::ClearCells() { cells_.clear(); }

double OutputSeries::Point(int column, int row) const {
  // Missing series and rows read as 0 rather than failing, matching Cell's empty text.
  if (column < 0 || static_cast<size_t>(column) >= points.size()) return 0;
  const auto& values = points[static_cast<size_t>(column)];
  if (row < 0 || static_cast<size_t>(row) >= values.size()) return 0;
  return values[static_cast<size_t>(row)];
}

namespace {

// Fault numbers as the fault message gives them.
enum FaultNumber { kInvalidCall = 5, kOverflow = 6, kOutOfMemory = 7, kSubscript = 9 };

// Where in MakeOutput a fault happened ("Erl=" of the message).
enum class FaultPlace { Building = 1, DegreeColumn = 2 };

// One fault message per call; subscript faults of electronics tests are not
// shown.
class OutputFaults {
 public:
  OutputFaults(Dialogs& dialogs, bool electronics) : dialogs_(dialogs), electronics_(electronics) {}
  // shown_ belongs to this object, so the limit of one message holds for one OutputFaults, and a
  // new instance can show another.
  void Fault(int number, FaultPlace place) {
    if (shown_ || (electronics_ && number == kSubscript)) return;
    shown_ = true;
    dialogs_.Message("Error in Sub MakeOutput  Err=" + MessageNumber(number) +
                     "    Erl=" + MessageNumber(static_cast<int>(place)));
  }

 private:
  Dialogs& dialogs_;
  bool electronics_;
  bool shown_ = false;
};

// ---- The output name, read once ---------------------------------------------

// One block of columns, or an intake block and an exhaust block ("Int & Exh").
enum class KindBlocks { One, IntakeAndExhaust };

// A per-degree report shows the columns chosen in the report menu, or only
// the lift (the cam card and cam files).
enum class QuantityColumns { AsChosen, LiftOnly };

// Everything the builder needs from the output name and the mode, worked out once by
// ParseOutputName so the table methods never re-read the name.
struct OutputRequest {
  OutputMode mode = OutputMode::Graph;
  OutputTable table = OutputTable::None;
  KindBlocks blocks = KindBlocks::One;
  LiftAt liftAt = LiftAt::Valve;
  bool namesIntake = false;   // the name holds "Int"
  bool namesExhaust = false;  // the name holds "Exh"
  HeightSet heightSet = HeightSet::Standard;
  QuantityColumns quantities = QuantityColumns::AsChosen;
};

// A graph is always a per-degree table; report names carry their own table, and the summary and
// specs modes build no table at all (None), which makes Run only analyse.
OutputTable TableFor(OutputMode mode, const OutputTraits& traits) {
  if (mode == OutputMode::Graph) return OutputTable::PerDegree;
  if (mode != OutputMode::Report) return OutputTable::None;
  return traits.reportTable;
}

OutputRequest ParseOutputName(OutputMode mode, const std::string& name, bool camCardMode, bool writingCamFile) {
  const OutputTraits traits = TraitsOf(name);
  OutputRequest request;
  request.mode = mode;
  request.table = TableFor(mode, traits);
  request.blocks = traits.intakeAndExhaust ? KindBlocks::IntakeAndExhaust : KindBlocks::One;
  request.liftAt = traits.liftAt;
  request.namesIntake = traits.namesIntake;
  request.namesExhaust = traits.namesExhaust;
  // Cam-card mode swaps in the advertised heights, and both the cam card and cam-file writing cut
  // a per-degree report to its lift column.
  request.heightSet = camCardMode ? HeightSet::Advertised : HeightSet::Standard;
  request.quantities = camCardMode || writingCamFile ? QuantityColumns::LiftOnly : QuantityColumns::AsChosen;
  return request;
}

// ---- Cell texts ---------------------------------------------------------------

std::string KindPrefix(LobeKind kind) { return kind == LobeKind::Intake ? "Int " : "Exh "; }
std::string LiftAtText(LiftAt at) { return at == LiftAt::Cam ? "Cam" : "Vlv"; }

// Event angle cell of a checking-height table.
std::string EventCell(double angle, double wheelDegree, int degreeLabels, int wheelType) {
  // With labels choice 1 the cell shows the degree-wheel reading at the event's series index; any
  // other choice shows the event angle, with exact dead-center angles written as BDC or TDC.
  if (degreeLabels == 1) {
    // The reading on the wheel where the event happens (its text names the
    // side, so the angle before or after the dead center is not passed).
    return FormatWheelReading(wheelType, FormatPattern(wheelDegree, "####0.0"));
  }
  if (angle == 180 || angle == 540) return "BDC";
  if (angle == 360 || angle == 720) return "TDC";
  return FormatPattern(angle, "####0.0");
}

std::string DegreeCell(double degree, int degreeLabels) {
  // Only labels choice 0 names the dead centers; every other choice prints the plain wheel degree.
  if (degreeLabels == 0) {
    if (degree == 180 || degree == 540) return "BDC";
    if (degree == 360 || degree == 720) return "TDC";
  }
  return FormatPattern(degree, "####0");
}

// Graph scale of list entry m: 500, 200, 100 (x 10 for acceleration and
// jerk), each a tenth of the one three entries before, per thousand.
double GraphScale(int m, bool tenTimes) {
  // The 0.02 guards the floor against m / 3.0 landing just below a whole number. Example: m = 4
  // gives decades 1 and k 1, so 200 * 0.1 * 0.001 = 0.02; with tenTimes it is 0.2.
  const int decades = NarrowToInt(FloorInt(m / 3.0 + 0.02));
  const int k = m - 3 * decades;
  double base = k == 0 ? 500 : (k == 1 ? 200 : 100);
  if (tenTimes) base *= 10;
  return base * std::pow(10.0, -decades) * 0.001;
}

std::string ScaleText(double scale) {
  // Scale 0.001 is the list entry for 1 x, whose title carries no multiplier; any other scale gets
  // MessageNumber of 1000 * scale followed by " x".
  if (scale == 0.001) return {};
  return MessageNumber(1000 * scale) + " x";
}

// The quantities of a per-degree table, in column order.
enum Quantity { kLift = 0, kVelocity = 1, kAcceleration = 2, kJerk = 3, kQuantities = 4 };
using QuantitySet = std::array<bool, kQuantities>;

// The entry (from First Point - 4 to Last Point + 4) of a lobe summary: a
// recorded marker; text from a damaged file is held to the rows 0 .. 400.
int SummaryRow(const std::string& marker, double shift, int fallback) {
  // A blank marker falls back to the series-based row. Otherwise the leading number is shifted,
  // rounded half-even and clamped, so a first-point marker of "12" with shift -4 gives row 8.
  if (Trim(marker).empty()) return fallback;
  return std::clamp(NarrowToInt(RoundHalfEven(ParseLeadingNumber(marker) + shift)), 0, 400);
}

// One lobe handled by the builder: analysed stays false for a lobe without points, and results
// then keeps its defaults.
struct Pass {
  LobeKind kind = LobeKind::Intake;
  int lobeIndex = 0;
  bool analysed = false;
  LobeResults results;
};

class Builder {
 public:
  Builder(const AnalysisContext& ctx, const OutputRequest& request, OutputSeries& out)
      : ctx_(ctx),
        test_(ctx.test),
        choices_(ctx.state.choices),
        request_(request),
        out_(out),
        electronics_(IsElectronicsTest(ctx.test)),
        faults_(ctx.dialogs, electronics_) {}

  void Run(int lobeIndex);

 private:
  Pass FirstPass(int lobeIndex);
  void Analyse(Pass& pass);
  void StoreKindResults(const Pass& pass);
  void Summary(const Pass& pass);
  void KindTable(const Pass& pass);
  // forcedExhaust_ makes exhaust tables appear even when the name holds no "Exh", for layouts that
  // have no intake lobes.
  bool Concerns(LobeKind kind) const {
    return kind == LobeKind::Intake ? request_.namesIntake : (request_.namesExhaust || forcedExhaust_);
  }
  void RawTable(const Pass& pass);
  void EventTable(const Pass& pass);
  void CombinedHeightTable(const Pass& pass);
  bool EventCells(const Pass& pass, int k, std::string& open, std::string& close, std::string& duration) const;
  void AreaCells(const Pass& pass, int k, std::string& high, std::string& low) const;
  void PerDegreeReport(const Pass& pass, const LiftFactor& lift);
  void PerDegreeGraph(const Pass& pass, const LiftFactor& lift);
  std::optional<DerivedRows> Rows(const Pass& pass, const RowRequest& request);
  int ApplyRowStep(int firstColumn, int columns, const DerivedRows& rows);
  void CompareTables();

  AnalysisContext ctx_;
  CamTest& test_;
  const OutputChoices& choices_;
  const OutputRequest& request_;
  OutputSeries& out_;
  bool electronics_;
  OutputFaults faults_;
  bool forcedExhaust_ = false;
  // Advanced by each PerDegreeReport call, so the exhaust block of an "Int & Exh" report lands to
  // the right of the intake block.
  int reportColumn_ = 0;  // next free report column of a per-degree table
  // Rebuilt in each Analyse call and read by the table methods of the same pass.
  CheckingHeights heights_;
};

void Builder::Analyse(Pass& pass) {
  const LobeData& lobe = test_.Lobe(pass.lobeIndex);
  const AnalysisPreferences prefs = AnalysisPreferencesOf(ctx_.prefs);
  // The heights come first: a checking-height table lists them even for a
  // lobe without points.
  heights_ = BuildCheckingHeights(test_, prefs.useStandardLifts ? nullptr : &prefs.userLifts,
                                  LiftUnitOf(ctx_.prefs.metric), request_.heightSet);
  // The heights are already stored at this point, so the Lift column of a checking-height table is
  // still filled for a lobe without points.
  if (lobe.pointCount <= 0) return;  // a lobe without points is not analysed

  LobeAnalysisRequest analysis;
  analysis.lobeIndex = pass.lobeIndex;
  analysis.kind = pass.kind;
  analysis.heights = heights_;
  analysis.options = AnalysisOptionsFor(ctx_.prefs, ctx_.state);
  analysis.scope = ScopeForOutput(analysis.options.currentOutputName);
  analysis.messages = ctx_.state.quiet ? DataMessages::Quiet : DataMessages::Shown;
  // Each kind has its own flag, so the short-span message can appear once for intake and once for
  // exhaust.
  analysis.shortSpanShown = &ctx_.state.shortSpanShown[static_cast<size_t>(pass.kind)];
  // Recorded lobes and lobes made from specs are smooth already; the menus
  // choose for the others (choice 0 smooths), and summaries and specs
  // always smooth.
  bool extra = true;
  // Any mode other than Graph or Report (summaries and specs) keeps extra = true.
  if (IsElectronicsTest(test_) || IsFromCamSpecs(test_)) {
    extra = false;
  } else if (request_.mode == OutputMode::Graph) {
    extra = choices_.graphSmoothing == 0;
  } else if (request_.mode == OutputMode::Report) {
    extra = choices_.reportSmoothing == 0;
  }
  analysis.extraSmoothing = extra ? ExtraSmoothing::On : ExtraSmoothing::Off;
  pass.results = AnalyzeLobe(test_, ctx_.dialogs, analysis);
  pass.analysed = true;

  LobeResults& r = pass.results;
  // A failed analysis is flagged on the output and its key results are zeroed before they are
  // stored, so the shared state never carries values from a failed series.
  if (r.failed) {
    out_.failed = true;
    r.centerline = 0;
    r.startDeg = 0;
    r.openIndex[kStandardSlot] = 0;
    r.closeIndex[kStandardSlot] = 0;
    r.area = 0;
    r.maxLift = 0;
  }
  StoreKindResults(pass);
}

void Builder::StoreKindResults(const Pass& pass) {
  const LobeResults& r = pass.results;
  // The stored results are written even on failure; valid is set and failed copies the flag, so
  // readers of the kind results must check failed.
  KindResults& latest = ctx_.state.Kind(pass.kind);
  latest.centerline = r.centerline;
  latest.startDeg = r.startDeg;
  latest.openIndex = r.openIndex[kStandardSlot];
  latest.closeIndex = r.closeIndex[kStandardSlot];
  latest.area = r.area;
  latest.maxLift = r.maxLift;
  latest.valid = true;
  latest.failed = r.failed;
  // UpdateHandSpecs also gets the stored intake results; in a paired run the intake pass comes
  // first, so the exhaust pass sees this run's intake values.
  UpdateHandSpecs(test_, pass.kind, r, ctx_.state.Kind(LobeKind::Intake));
  if (pass.lobeIndex >= 0 && pass.lobeIndex < kAnalysisLobes)
    ctx_.state.outOfLine[static_cast<size_t>(pass.lobeIndex)] = r.outOfLine;
}

void Builder::Summary(const Pass& pass) {
  if (!pass.analysed) return;
  LobeData& lobe = test_.Lobe(pass.lobeIndex);
  const LobeResults& r = pass.results;
  // The series fallback for the last summary row is half the span in wheel degrees, since each
  // series value covers two wheel degrees: a 290-degree span gives row 145, held to 400.
  const int lastRow = NarrowToInt(RoundHalfEven(r.spanDeg / 2.0));
  // Recorded lobes carry their first and last point; a lobe without them
  // (measured by hand, read from a file) is summarised over its series.
  const int first = SummaryRow(lobe.summary[LobeSummary::FirstPoint], -4, 0);
  const int last = SummaryRow(lobe.summary[LobeSummary::LastPoint], 4, std::min(lastRow, 400));
  const LiftUnit unit = LiftUnitOf(ctx_.prefs.metric);
  // SummarizeLobe writes into the lobe's own summary record; its return value flags high
  // accelerations, which is kept on the output and, for lobes within kAnalysisLobes, in the shared
  // state.
  const bool high = SummarizeLobe(r, lobe.summary, first, last, unit);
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
  // The table always has both kind column pairs; a pass fills only the pair of its kind, so a
  // paired run completes both.
  const int degreeColumn = pass.kind == LobeKind::Intake ? 1 : 3;
  const int wheelType = static_cast<int>(WheelTypeOf(test_));
  // Points are numbered from 1; a lobe with more than kRows points is cut at the grid's height and
  // a note says how many were listed.
  const int rows = std::clamp(lobe.pointCount, 0, OutputSeries::kRows);
  for (int p = 1; p <= rows; ++p) {
    out_.SetCell(0, p - 1, FormatPattern(p, "##0"));
    out_.SetCell(degreeColumn, p - 1, FormatWheelReading(wheelType, lobe.Point(p).degree));
    out_.SetCell(degreeColumn + 1, p - 1, lobe.Point(p).lift);
  }
  out_.rowCount = std::max(out_.rowCount, rows);
  if (lobe.pointCount > rows) {
    out_.rowsCut = std::max(out_.rowsCut, lobe.pointCount - rows);
    out_.notes.push_back("Only the first" + MessageNumber(rows) + " of the" + MessageNumber(lobe.pointCount) +
                         " points of " + lobe.name + " are listed.");
  }
}

bool Builder::EventCells(const Pass& pass, int k, std::string& open, std::string& close, std::string& duration) const {
  if (!pass.analysed) return false;
  const LobeResults& r = pass.results;
  // No event pair for height k leaves open, close and duration untouched and false returned; the
  // callers then leave that row's event and area cells blank.
  const auto events = EventAngles(r, k, pass.kind);
  if (!events) return false;
  const int labels = choices_.reportDegreeLabels;
  const int wheelType = static_cast<int>(WheelTypeOf(test_));
  open = EventCell(events->open, r.DegreeAt(r.openIndex[static_cast<size_t>(k)]), labels, wheelType);
  close = EventCell(events->close, r.DegreeAt(r.closeIndex[static_cast<size_t>(k)]), labels, wheelType);
  duration = FormatPattern(events->duration, "####.0");
  return true;
}

// The area between the crossings of height k above that height (titled
// "Low Lobe Area"), and the rest of the whole area ("High Lobe Area").
void Builder::AreaCells(const Pass& pass, int k, std::string& high, std::string& low) const {
  const LobeResults& r = pass.results;
  const auto slot = static_cast<size_t>(k);
  // areaAtClose - areaAtOpen is the area under the lift between the two crossings; taking off the
  // rectangle of height k across the same index span leaves only the area above the height, and
  // the whole area less that is the high part.
  const double above =
      (r.areaAtClose[slot] - r.areaAtOpen[slot]) - heights_[k] * (r.closeIndex[slot] - r.openIndex[slot]);
  high = FormatPattern(r.area - above, "####.00");
  low = FormatPattern(above, "####.00");
}

// "Duration" and "Lobe Area" tables: one row per checking height, the
// intake block and the exhaust block side by side.
void Builder::EventTable(const Pass& pass) {
  const bool durations = request_.table == OutputTable::Durations;
  const bool bothKinds = request_.blocks == KindBlocks::IntakeAndExhaust;
  std::vector<std::string> titles = {"Lift"};
  auto addKindTitles = [&](LobeKind kind) {
    if (!durations) {
      const std::string prefix = KindPrefix(kind);
      titles.insert(titles.end(), {prefix + "Dur", prefix + "High Lobe Area", prefix + "Low Lobe Area"});
    } else if (kind == LobeKind::Intake) {
      titles.insert(titles.end(), {"Int Open BTDC", "Int Close ABDC", "Int Dur"});
    } else {
      titles.insert(titles.end(), {"Exh Open BBDC", "Exh Close ATDC", "Exh Dur"});
    }
  };
  if (bothKinds) {
    addKindTitles(LobeKind::Intake);
    addKindTitles(LobeKind::Exhaust);
  } else {
    addKindTitles(pass.kind);
  }
  out_.titles = titles;
  out_.columnCount = bothKinds ? 7 : 4;
  out_.rowCount = kEvaluatedSlots;
  // Intake or single-block tables fill columns 1 to 3; the exhaust pass of an "Int & Exh" table
  // fills columns 4 to 6 beside them.
  const int base = (pass.kind == LobeKind::Intake || !bothKinds) ? 1 : 4;
  for (int k = 0; k < kEvaluatedSlots; ++k) {
    // The height is written before EventCells so every one of the 16 rows lists its lift even when
    // that height has no events.
    out_.SetCell(0, k, FormatPattern(heights_[k], "#.000"));
    std::string open, close, duration;
    if (!EventCells(pass, k, open, close, duration)) continue;
    if (durations) {
      out_.SetCell(base, k, open);
      out_.SetCell(base + 1, k, close);
      out_.SetCell(base + 2, k, duration);
    } else {
      std::string high, low;
      AreaCells(pass, k, high, low);
      // The area table puts the duration first, then high and low areas, using the same three
      // columns the duration table uses for open, close and duration.
      out_.SetCell(base, k, duration);
      out_.SetCell(base + 1, k, high);
      out_.SetCell(base + 2, k, low);
    }
  }
}

// Events and areas in one table: a header row per kind, then one row per
// checking height; the exhaust block of an "Int & Exh" table starts at row
// 18.
void Builder::CombinedHeightTable(const Pass& pass) {
  const bool bothKinds = request_.blocks == KindBlocks::IntakeAndExhaust;
  const bool intake = pass.kind == LobeKind::Intake;
  out_.titles = {"Lift", "Open", "Close", "Duration", "High Lobe Area", "Low Lobe Area"};
  out_.columnCount = 6;
  // 17 rows for one kind (header plus 16 heights); with both kinds the exhaust header is row 18
  // and its heights rows 19 to 34, so 35 rows in all, with row 17 left empty.
  out_.rowCount = bothKinds ? 35 : 17;
  const int header = (intake || !bothKinds) ? 0 : 18;
  const std::string kindName = intake ? "Intake" : "Exhaust";
  out_.SetCell(0, header, kindName);
  out_.SetCell(1, header, intake ? "Int BTDC" : "Exh BBDC");
  out_.SetCell(2, header, intake ? "Int ABDC" : "Exh ATDC");
  for (int c = 3; c <= 5; ++c) out_.SetCell(c, header, kindName);
  for (int k = 0; k < kEvaluatedSlots; ++k) {
    const int row = header + 1 + k;
    out_.SetCell(0, row, FormatPattern(heights_[k], "#.000"));
    std::string open, close, duration;
    if (!EventCells(pass, k, open, close, duration)) continue;
    std::string high, low;
    AreaCells(pass, k, high, low);
    out_.SetCell(1, row, open);
    out_.SetCell(2, row, close);
    out_.SetCell(3, row, duration);
    out_.SetCell(4, row, high);
    out_.SetCell(5, row, low);
  }
}

std::optional<DerivedRows> Builder::Rows(const Pass& pass, const RowRequest& request) {
  auto rows = DeriveRows(pass.results, request);
  // DeriveRows returning nothing is reported as an overflow fault placed at the degree column, and
  // the caller then leaves the table without data rows.
  if (!rows) faults_.Fault(kOverflow, FaultPlace::DegreeColumn);
  return rows;
}

// Keeps the rows on multiples of the report's row step and moves them up;
// for steps of 5 and 15 a row one degree past a multiple stands in for it as
// the mean of itself and the row before. Returns the rows kept.
int Builder::ApplyRowStep(int firstColumn, int columns, const DerivedRows& rows) {
  static constexpr int kSteps[6] = {2, 4, 5, 10, 15, 20};
  const int choice = choices_.reportRowStep;
  // Choices 1 to 5 pick a step from kSteps; choice 0, any other value, and cam-file writing keep
  // step 2, so a written cam file always has every row.
  const int step = (choice >= 1 && choice <= 5 && !choices_.writingCamFile) ? kSteps[choice] : 2;
  const int count = rows.Rows();
  if (step == 2) return count;  // rows lie on even degrees: every row stays
  // The 0.01 keeps the division from flooring just below a whole multiple; degree 20 with step 10
  // gives 10 * floor(2.01) = 20, on step.
  auto onStep = [&](double degree) { return step * std::floor(0.01 + degree / step) == degree; };
  std::vector<std::vector<std::string>> kept;
  for (int s = 0; s < count; ++s) {
    const double degree = rows.Degree(s);
    std::vector<std::string> cells(static_cast<size_t>(columns));
    if (onStep(degree)) {
      for (int c = 0; c < columns; ++c) cells[static_cast<size_t>(c)] = out_.Cell(firstColumn + c, s);
    } else if ((step == 5 || step == 15) && onStep(degree - 1) && s > 0) {
      for (int c = 0; c < columns; ++c) {
        const std::string& own = out_.Cell(firstColumn + c, s);
        const std::string& previous = out_.Cell(firstColumn + c, s - 1);
        std::string mean = Trim(ShortNumber((ParseLeadingNumber(own) + ParseLeadingNumber(previous)) / 2));
        // The mean's text is cut to the length of the cell it replaces, keeping the column's
        // width.
        if (mean.size() > own.size()) mean.resize(own.size());
        cells[static_cast<size_t>(c)] = mean;
      }
    } else {
      continue;
    }
    kept.push_back(std::move(cells));
  }
  const int keptCount = static_cast<int>(kept.size());
  // Kept rows move up to the top of the block; the rows left below them are cleared, and only this
  // block's columns are touched.
  for (int s = 0; s < count; ++s)
    for (int c = 0; c < columns; ++c)
      out_.SetCell(firstColumn + c, s,
                   s < keptCount ? std::move(kept[static_cast<size_t>(s)][static_cast<size_t>(c)]) : std::string());
  return keptCount;
}

void Builder::PerDegreeReport(const Pass& pass, const LiftFactor& lift) {
  QuantitySet shown{};
  const bool liftOnly = request_.quantities == QuantityColumns::LiftOnly;
  // A reportInclude choice of 0 shows a quantity; lift-only mode forces lift on and every other
  // quantity off.
  shown[kLift] = choices_.reportInclude[kLift] == 0 || liftOnly;
  for (int i = kVelocity; i < kQuantities; ++i)
    shown[static_cast<size_t>(i)] = choices_.reportInclude[static_cast<size_t>(i)] == 0 && !liftOnly;
  const bool trueUnits = choices_.reportTrueUnits == 1;
  const std::string format = trueUnits ? "#.0000000" : "#.0000";
  // Jerk gets two more decimals than velocity and acceleration in both unit modes.
  const std::string jerkFormat = format + "00";
  const bool metric = ctx_.prefs.metric;
  const std::string prefix = KindPrefix(pass.kind) + LiftAtText(request_.liftAt);
  const std::string unit = metric ? "mm" : "in";
  const std::string times = trueUnits ? "" : " x 1000";

  const int firstColumn = reportColumn_;
  std::array<int, kQuantities> column{-1, -1, -1, -1};
  int next = firstColumn;
  // The degree column is always present, followed only by the shown quantities, so the column
  // indices of this block depend on the choices and are kept in column.
  out_.titles.push_back(KindPrefix(pass.kind) + " Crank Degrees");
  const int degreeColumn = next++;
  static const char* const kNames[kQuantities] = {" Lift, ", " Vel, ", " Acc, ", " Jrk, "};
  const std::string units[kQuantities] = {metric ? "mm" : "inches", unit + "/dg" + times, unit + "/dg^2" + times,
                                          unit + "/dg^3" + times};
  for (size_t q = 0; q < kQuantities; ++q) {
    if (!shown[q]) continue;
    out_.titles.push_back(prefix + kNames[q] + units[q]);
    column[q] = next++;
  }
  reportColumn_ = next;
  out_.columnCount = reportColumn_;
  // The titles and column count are set before this return, so a lobe without points still takes
  // its block of columns.
  if (!pass.analysed) return;  // no points: an empty table, never another lobe's

  RowRequest request;
  request.maxRows = OutputSeries::kRows;
  // The derivative smoothing choice sets the half width as 3 * choice + 1: choice 0 gives 1,
  // choice 2 gives 7.
  request.halfWidth = 3 * choices_.reportDerivativeSmoothing + 1;
  request.lift = lift;
  // With true units velocity and acceleration are scaled by 0.001; otherwise by 1, matching the "
  // x 1000" titles. Jerk is passed a scale of 1 in both cases.
  const double scale = trueUnits ? 0.001 : 1;
  request.scales = {scale, scale, 1};
  request.jerkPlacement = JerkPlacement::OwnRow;
  const auto rows = Rows(pass, request);
  if (!rows) return;
  for (int s = 0; s < rows->Rows(); ++s) {
    const auto row = static_cast<size_t>(s);
    out_.SetCell(degreeColumn, s, DegreeCell(rows->Degree(s), choices_.reportDegreeLabels));
    if (column[kLift] >= 0) out_.SetCell(column[kLift], s, FormatPattern(rows->lift[row], "#.0000"));
    if (column[kVelocity] >= 0) out_.SetCell(column[kVelocity], s, FormatPattern(rows->velocity[row], format));
    if (column[kAcceleration] >= 0)
      out_.SetCell(column[kAcceleration], s, FormatPattern(rows->acceleration[row], format));
    // The jerk vector can be shorter than the others, so its cell is written only where it has a
    // value.
    if (column[kJerk] >= 0 && row < rows->jerk.size())
      out_.SetCell(column[kJerk], s, FormatPattern(rows->jerk[row], jerkFormat));
  }
  // The unformatted lift values are kept for cam-file writing before ApplyRowStep moves the text
  // rows.
  if (column[kLift] >= 0 && choices_.writingCamFile) out_.liftValues[column[kLift]] = rows->lift;
  const int kept = ApplyRowStep(firstColumn, reportColumn_ - firstColumn, *rows);
  out_.rowCount = std::max(out_.rowCount, kept);
}

void Builder::PerDegreeGraph(const Pass& pass, const LiftFactor& lift) {
  QuantitySet shown{};
  // A graphInclude choice of 0 shows that quantity; lift is never scaled, and the three scale list
  // entries set velocity, acceleration and jerk.
  for (size_t i = 0; i < kQuantities; ++i) shown[i] = choices_.graphInclude[i] == 0;
  const std::array<double, kQuantities> scale = {1, GraphScale(choices_.graphScale[0], false),
                                                 GraphScale(choices_.graphScale[1], true),
                                                 GraphScale(choices_.graphScale[2], true)};
  const bool metric = ctx_.prefs.metric;
  const std::string prefix = KindPrefix(pass.kind) + LiftAtText(request_.liftAt);
  const std::string unit = metric ? "mm" : "in";
  static const char* const kNames[kQuantities] = {" Lift,", " Vel,", " Acc,", " Jrk,"};
  const std::string units[kQuantities] = {metric ? "mm" : "inches", unit + "/dg" + ScaleText(scale[kVelocity]),
                                          unit + "/dg^2" + ScaleText(scale[kAcceleration]),
                                          unit + "/dg^3" + ScaleText(scale[kJerk])};

  // Series k: column 2k the wheel degrees, column 2k + 1 the values.
  std::array<int, kQuantities> series{-1, -1, -1, -1};
  for (size_t q = 0; q < kQuantities; ++q) {
    if (!shown[q]) continue;
    out_.titles.push_back(prefix + kNames[q] + units[q]);
    // Each shown quantity appends two zero-filled columns of kGraphRows points and one row count,
    // so in a paired run the exhaust series follow the intake series, and series index s has row
    // count seriesRows[s] at column 2s.
    series[q] = static_cast<int>(out_.points.size());
    out_.points.emplace_back(OutputSeries::kGraphRows, 0.0);
    out_.points.emplace_back(OutputSeries::kGraphRows, 0.0);
    out_.seriesRows.push_back(0);
  }
  if (!pass.analysed) return;

  RowRequest request;
  request.maxRows = OutputSeries::kGraphRows;
  request.halfWidth = 3 * choices_.graphDerivativeSmoothing + 1;
  request.lift = lift;
  // The jerk scale is passed as its ratio to the acceleration scale, unlike the report, which
  // passes 1.
  request.scales = {scale[kVelocity], scale[kAcceleration], scale[kJerk] / scale[kAcceleration]};
  request.jerkPlacement = JerkPlacement::RowBefore;
  const auto rows = Rows(pass, request);
  if (!rows) return;
  const std::vector<double>* values[kQuantities] = {&rows->lift, &rows->velocity, &rows->acceleration, &rows->jerk};
  for (size_t q = 0; q < kQuantities; ++q) {
    if (series[q] < 0) continue;
    const auto column = static_cast<size_t>(series[q]);
    const int built = std::min(static_cast<int>(values[q]->size()), OutputSeries::kGraphRows);
    for (int s = 0; s < built; ++s) {
      out_.points[column][static_cast<size_t>(s)] = rows->Degree(s);
      out_.points[column + 1][static_cast<size_t>(s)] = (*values[q])[static_cast<size_t>(s)];
    }
    // series[q] is always even, so column / 2 is the index of this series in seriesRows.
    out_.seriesRows[column / 2] = built;
  }
}

// The summaries of the listed lobes side by side, or their comments. The
// intake lobes come first, each kind in cylinder order.
void Builder::CompareTables() {
  struct Listed {
    int lobe;
    int cylinder;
    bool intake;
  };
  std::vector<Listed> intakes, exhausts;
  for (int i = 0; i < test_.lobeCount; ++i) {
    const std::string& name = test_.Lobe(i).name;
    const int cylinder = CylinderOfName(name);
    // Every lobe whose name IsIntakeName rejects is listed as exhaust.
    if (IsIntakeName(name))
      intakes.push_back({i, cylinder, true});
    else
      exhausts.push_back({i, cylinder, false});
  }
  auto byCylinder = [](const Listed& a, const Listed& b) { return a.cylinder < b.cylinder; };
  // The stable sort keeps lobes of the same cylinder in their test order.
  std::stable_sort(intakes.begin(), intakes.end(), byCylinder);
  std::stable_sort(exhausts.begin(), exhausts.end(), byCylinder);
  // A name that names one kind lists only that kind.
  std::vector<Listed> listed;
  // A name holding "Exh" leaves the intake lobes out, and one holding "Int" leaves the exhaust
  // lobes out.
  if (!request_.namesExhaust) listed.insert(listed.end(), intakes.begin(), intakes.end());
  if (!request_.namesIntake) listed.insert(listed.end(), exhausts.begin(), exhausts.end());

  if (request_.table == OutputTable::CompareComments) {
    out_.titles = {"Lobe", LobeSummary::Label(LobeSummary::Comments)};
    out_.columnCount = 2;
    // Row 0 repeats the titles as cells, so the listed lobes start at row 1.
    for (int c = 0; c < 2; ++c) out_.SetCell(c, 0, out_.titles[static_cast<size_t>(c)]);
    int row = 1;
    for (const auto& l : listed) {
      out_.SetCell(0, row, test_.Lobe(l.lobe).name);
      out_.SetCell(1, row, test_.Lobe(l.lobe).summary[LobeSummary::Comments]);
      ++row;
    }
    // Rows past kRows are dropped by SetCell, so the count is capped to the grid.
    out_.rowCount = std::min(row, OutputSeries::kRows);
    return;
  }

  out_.titles = {"Lobe",  "Lobe Lift", "Center Line", "Lobe Sep.",  "Advance",     "Duration", "Open",
                 "Close", "Lobe Area", "Open Accel",  "Nose Accel", "Close Accel", "Runout",   "Min Flat Dia"};
  out_.columnCount = 14;
  for (int c = 0; c < 14; ++c) out_.SetCell(c, 0, out_.titles[static_cast<size_t>(c)]);
  // The partner is the first lobe of the other kind with the same cylinder number, or none, which
  // leaves separation and advance blank.
  auto partner = [&](const Listed& l) -> const LobeData* {
    const auto& others = l.intake ? exhausts : intakes;
    for (const auto& o : others)
      if (o.cylinder == l.cylinder) return &test_.Lobe(o.lobe);
    return nullptr;
  };
  int row = 1;
  for (const auto& l : listed) {
    const LobeData& lobe = test_.Lobe(l.lobe);
    const LobeSummary& s = lobe.summary;
    std::string separation, advance;
    if (const LobeData* other = partner(l)) {
      const std::string& intakeText = l.intake ? s[LobeSummary::CenterLine] : other->summary[LobeSummary::CenterLine];
      const std::string& exhaustText = l.intake ? other->summary[LobeSummary::CenterLine] : s[LobeSummary::CenterLine];
      if (!Trim(intakeText).empty() && !Trim(exhaustText).empty()) {
        const double intakeAtdc = ParseLeadingNumber(intakeText);
        const double exhaustBtdc = ParseLeadingNumber(exhaustText);
        // Separation is the mean of the two centerlines and advance half their difference: intake
        // 106 and exhaust 114 give 110.00 and 4.00.
        separation = FormatPattern((exhaustBtdc + intakeAtdc) / 2, "####.00");
        advance = FormatPattern((exhaustBtdc - intakeAtdc) / 2, "####.00");
      }
    }
    const std::string cells[14] = {lobe.name,
                                   s[LobeSummary::LobeLift],
                                   s[LobeSummary::CenterLine],
                                   separation,
                                   advance,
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

// The lobe and kind analysed first. Recorded tests keep the kind of the
// lobe asked for, and a layout without intake lobes makes every output an
// exhaust output.
Pass Builder::FirstPass(int lobeIndex) {
  Pass pass;
  pass.lobeIndex = lobeIndex;
  switch (request_.mode) {
    // The specs modes always work on lobes 0 and 1 whatever index was asked for; the summary modes
    // keep the index and set only the kind.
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
  // Without intake lobes per cylinder, an electronics test's pass becomes exhaust and Concerns
  // then accepts exhaust tables regardless of the name.
  if (electronics_ && ArrangementOf(test_).intakePerCylinder == 0) {
    pass.kind = LobeKind::Exhaust;
    forcedExhaust_ = true;
  }
  return pass;
}

// The table of one analysed lobe: raw points for any kind, the other
// tables only for a kind the output concerns.
void Builder::KindTable(const Pass& pass) {
  // Raw points are listed for either kind without checking Concerns.
  if (request_.table == OutputTable::RawPoints) {
    RawTable(pass);  // a lobe without points lists none
    return;
  }
  if (!Concerns(pass.kind)) return;
  // Out-of-line points are reported only for a lobe that was analysed, and the shared tag set
  // limits which of them are shown again.
  if (pass.analysed)
    ReportOutOfLinePoints(test_, test_.Lobe(pass.lobeIndex), pass.results.outOfLine, ctx_.dialogs,
                          ctx_.state.shownOutOfLineTags);
  const LiftFactor lift = LiftConversion(test_, request_.liftAt, pass.kind);
  switch (request_.table) {
    case OutputTable::Durations:
    case OutputTable::LobeAreas: EventTable(pass); break;
    case OutputTable::DurationsAndAreas: CombinedHeightTable(pass); break;
    case OutputTable::PerDegree:
      if (request_.mode == OutputMode::Report)
        PerDegreeReport(pass, lift);
      else
        PerDegreeGraph(pass, lift);
      break;
    default: break;
  }
}

void Builder::Run(int lobeIndex) {
  // Compare tables read stored summaries only; they need no lobe index and no analysis.
  if (request_.table == OutputTable::CompareLobes || request_.table == OutputTable::CompareComments) {
    CompareTables();
    return;
  }
  Pass pass = FirstPass(lobeIndex);
  // An index outside the lobe table yields an empty series with no message.
  if (pass.lobeIndex < 0 || pass.lobeIndex >= kMaxLobes) return;
  if (request_.table == OutputTable::None) {
    Analyse(pass);
    // Without a table only the analysis runs, which stores results and specs; the summary modes
    // also write the lobe's summary.
    if (request_.mode == OutputMode::IntakeSummary || request_.mode == OutputMode::ExhaustSummary) Summary(pass);
    return;
  }
  // After the intake lobe the exhaust lobe that follows it, when the layout
  // pairs one intake with one exhaust lobe per cylinder.
  const LobeArrangement arrangement = ArrangementOf(test_);
  const bool pairs = arrangement.intakePerCylinder <= 1 && arrangement.exhaustPerCylinder == 1;
  while (true) {
    Analyse(pass);
    KindTable(pass);
    // The next lobe is taken as exhaust by its position right after the intake lobe; the loop ends
    // after that exhaust pass, or at once when the layout does not pair or no lobe follows.
    if (pass.kind != LobeKind::Intake || !pairs || pass.lobeIndex + 1 >= test_.lobeCount) break;
    const int next = pass.lobeIndex + 1;
    pass = Pass{};
    pass.kind = LobeKind::Exhaust;
    pass.lobeIndex = next;
  }
  if (request_.mode == OutputMode::Graph) {
    // A graph reports the full kGraphRows and one column per point column, whatever the passes
    // filled.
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
  // comparisonOn is shared state: turning it off here keeps it off for later outputs, not only
  // this one.
  if (mode == OutputMode::Report && choices.comparisonOn) {
    const OutputTraits traits = TraitsOf(name);
    if (traits.intakeAndExhaust && traits.perDegreeData) {
      ctx.dialogs.Message(
          "Comparison Reports are NOT allowed for 'Int & Exh' Cam or Valve Lift data combined.  Only 'Intake' Lift "
          "data will be reported.");
      // The name keeps its text from the eleventh character on behind "Int ", which makes it an
      // intake-only name; names of 10 characters or fewer become "Int " alone.
      name = "Int " + (name.size() > 10 ? name.substr(10) : std::string());
    } else if (traits.IsComparison() || traits.camCard) {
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

  const OutputRequest request = ParseOutputName(mode, name, camCardMode, choices.writingCamFile);
  const bool electronics = IsElectronicsTest(ctx.test);
  // An exception while building shows one fault message and returns the series as far as it was
  // filled, rather than passing the exception on.
  try {
    Builder builder(ctx, request, out);
    builder.Run(lobeIndex);
  } catch (const std::bad_alloc&) {
    OutputFaults(ctx.dialogs, electronics).Fault(kOutOfMemory, FaultPlace::Building);
  } catch (const std::exception&) {
    OutputFaults(ctx.dialogs, electronics).Fault(kInvalidCall, FaultPlace::Building);
  }
  return out;
}

bool NamesAReport(const std::string& outputName) {
  const OutputTraits t = TraitsOf(outputName);
  // Comparison and raw-point reports, and names holding "Int" or "Exh", count as reports.
  return t.IsComparison() || t.reportTable == OutputTable::RawPoints || t.namesIntake || t.namesExhaust;
}

void PrepareReport(const AnalysisContext& ctx, const std::string& reportName) {
  // A comparison report reads every lobe's summary, so all lobes are summarised first, under the
  // lobe-summary name so the analysis takes its scope from that name; the report name is then made
  // current.
  if (TraitsOf(reportName).IsComparison()) {
    ctx.state.currentOutputName = kLobeSummaryOutputName;
    SummarizeAllLobes(ctx);
  }
  ctx.state.currentOutputName = reportName;
}

std::vector<int> SummarizeAllLobes(const AnalysisContext& ctx) {
  std::vector<int> failed;
  // Lobes without points are skipped and keep their old summaries; the mode comes from each lobe's
  // name, and MakeOutput builds no table for the summary modes.
  for (int i = 0; i < ctx.test.lobeCount; ++i) {
    const LobeData& lobe = ctx.test.Lobe(i);
    if (lobe.pointCount <= 0) continue;
    const OutputMode mode = IsIntakeName(lobe.name) ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary;
    // The current output name is passed as the output name; the returned list holds the index of
    // each lobe whose analysis failed.
    if (MakeOutput(ctx, mode, ctx.state.currentOutputName, i).failed) failed.push_back(i);
  }
  return failed;
}

}  // namespace lobrix
