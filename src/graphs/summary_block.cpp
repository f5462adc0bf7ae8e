/*
 * Builds the printable summary block for an intake and exhaust lobe pair. SummaryInputsOf gathers
 * the header texts and, for each kind, either parses the lobe's stored summary texts or runs the
 * analysis now and converts its results to degrees. BuildSummaryBlock formats those numbers into
 * the caption and twelve three-line cells, and Line reads one line of a cell back out. A kind left
 * absent prints empty values.
 */
#include "graphs/summary_block.h"

#include <cmath>

#include "analysis/cam_timing.h"
#include "analysis/make_output.h"
#include "base/text.h"
#include "model/test_facts.h"

namespace lobrix {

// Skips one '\r' per line from the start, returning empty when the cell has too few lines; the
// last line runs to the cell's end because find then returns npos.
std::string SummaryBlock::Line(int cell, int line) const {
  if (cell < 0 || cell >= kSummaryCells) return {};
  const std::string& c = cells[static_cast<size_t>(cell)];
  size_t start = 0;
  for (int i = 0; i < line; ++i) {
    start = c.find('\r', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return c.substr(start, c.find('\r', start) - start);
}

namespace {

std::string Cell(const std::string& heading, const std::string& intake, const std::string& exhaust) {
  return heading + "\r" + intake + "\r" + exhaust;
}

using Field = double KindValues::*;

// f names the KindValues member to print, so one helper serves every numeric row.
std::string Value(const std::optional<KindValues>& v, Field f, const char* pattern) {
  return v ? FormatPattern((*v).*f, pattern) : std::string();
}

std::string ValveLift(const std::optional<KindValues>& v) {
  return v ? FormatPattern(v->lobeLift * v->rockerRatio, "####.000") : std::string();
}

}  // namespace

// A case-sensitive substring test: any title containing one of these words is Cam.
LiftShown LiftShownFor(const std::string& t) {
  for (const char* word : {"Cam", "Duration", "Lobe Area", "+Dur", "Compare"})
    if (t.find(word) != std::string::npos) return LiftShown::Cam;
  return LiftShown::Valve;
}

SummaryBlock BuildSummaryBlock(const SummaryInputs& in) {
  SummaryBlock b;
  std::string caption = in.use == SummaryUse::Graph ? std::string("Graph of:  ")
                                                    : "Report of:  Cyl " + MessageNumber(in.firstCylinder) + ", ";
  caption += in.shown == LiftShown::Cam ? "Cam " : "Valve ";
  caption += "Data     Test Time: " + in.testTime + "  " + in.testDate + "    Events Rated at " +
             (in.metric ? "1 mm" : ".05''") + " Tappet Lift";
  b.cells[0] = caption;
  b.cells[1] = Cell("", "Int:", "Exh:");
  b.cells[2] = Cell("CLine", Value(in.intake, &KindValues::centerline, "####.0"),
                    Value(in.exhaust, &KindValues::centerline, "####.0"));
  b.cells[3] = Cell("Dur", Value(in.intake, &KindValues::duration, "####.0"),
                    Value(in.exhaust, &KindValues::duration, "####.0"));
  b.cells[4] =
      Cell("Open", Value(in.intake, &KindValues::open, "####.0"), Value(in.exhaust, &KindValues::open, "####.0"));
  b.cells[5] =
      Cell("Close", Value(in.intake, &KindValues::close, "####.0"), Value(in.exhaust, &KindValues::close, "####.0"));
  b.cells[6] =
      Cell("Lb Area", Value(in.intake, &KindValues::area, "####.00"), Value(in.exhaust, &KindValues::area, "####.00"));
  b.cells[7] = Cell("Lb Lift", Value(in.intake, &KindValues::lobeLift, "####.000"),
                    Value(in.exhaust, &KindValues::lobeLift, "####.000"));
  b.cells[8] = Cell("Vlv Lift", ValveLift(in.intake), ValveLift(in.exhaust));
  b.cells[9] = Cell("RAR", in.intakeRocker, in.exhaustRocker);
  b.cells[10] = in.hydraulic ? Cell("Lash", "Hyd", "Hyd") : Cell("Lash", in.intakeLash, in.exhaustLash);

  // Lobe separation and advance need both centerlines, so a zero centerline, as a blanked kind
  // has, leaves the cell blank. Intake 106 and exhaust 114 give separation 110 and advance 110 -
  // 106 = 4, labelled Advance.
  const double ic = in.intake ? in.intake->centerline : 0;
  const double ec = in.exhaust ? in.exhaust->centerline : 0;
  if (ic != 0 && ec != 0) {
    const double separation = (ic + ec) / 2;
    const double advance = separation - ic;
    const char* word = advance > 0 ? " Advance" : advance < 0 ? " Retard" : " Straight Up";
    b.cells[11] = Cell("LbSep/Adv", FormatPattern(separation, "####.0"),
                       FormatPattern(std::fabs(advance), "####.0") + " " + word);
  } else {
    b.cells[11] = Cell("LbSep/Adv", "", "  ");
  }
  std::string overlap;
  // Adds the exhaust closing (ATDC) and the intake opening (BTDC): 20 and 18 give 38.
  if (in.intake && in.exhaust) overlap = FormatPattern(in.exhaust->close + in.intake->open, "####.0");
  b.cells[12] = Cell("Overlap", overlap, " ");
  return b;
}

namespace {

// Parses the leading number of each stored summary text; the rocker ratio comes from the test's
// spec for this kind.
std::optional<KindValues> SummaryValues(const CamTest& test, int lobe, LobeKind kind) {
  if (lobe < 0 || lobe >= test.lobeCount) return std::nullopt;
  const LobeSummary& s = test.Lobe(lobe).summary;
  KindValues v;
  v.centerline = ParseLeadingNumber(s[LobeSummary::CenterLine]);
  v.duration = ParseLeadingNumber(s[LobeSummary::Duration]);
  v.open = ParseLeadingNumber(s[LobeSummary::Open]);
  v.close = ParseLeadingNumber(s[LobeSummary::Close]);
  v.area = ParseLeadingNumber(s[LobeSummary::LobeArea]);
  v.lobeLift = ParseLeadingNumber(s[LobeSummary::LobeLift]);
  v.rockerRatio = test.SpecNumber(ForKind(kRockerRatio, kind));
  return v;
}

// The values of the analysis just made, rounded once by the block: the
// summary texts are rounded to their own patterns already (a duration of
// 220.4478 stored as 220.45 would show 220.5).
KindValues AnalysedValues(const CamTest& test, const KindResults& r, LobeKind kind) {
  KindValues v;
  v.rockerRatio = test.SpecNumber(ForKind(kRockerRatio, kind));
  const double a = r.openIndex;
  const double b = r.closeIndex;
  // A lobe without its lift or its events has its summary blanked.
  if (r.failed || r.maxLift == 0 || a < -900 || b < -900 || b == a) return v;
  // On the early return above, every value but the rocker ratio stays zero, which also blanks the
  // lobe separation cell.
  const bool intake = kind == LobeKind::Intake;
  v.centerline = Centerline(r.centerline, kind);
  // Indexes are two crank degrees apart, with the event at startDeg + 2 * index. An intake with
  // startDeg 300, a 21 and b 131 opens at 342 (18 BTDC), closes at 562 (22 ABDC) and lasts 220.
  v.duration = 2 * (b - a);
  v.open = (intake ? 360 : 180) - (r.startDeg + 2 * a);
  v.close = r.startDeg + 2 * b - (intake ? 540 : 360);
  v.area = r.area;
  v.lobeLift = r.maxLift;
  return v;
}

}  // namespace

SummaryInputs SummaryInputsOf(const AnalysisContext& ctx, int intakeLobe, int exhaustLobe) {
  const CamTest& test = ctx.test;
  SummaryInputs in;
  in.shown = LiftShownFor(ctx.state.currentOutputName);
  in.testTime = test.testTime;
  in.testDate = test.testDate;
  in.metric = ctx.prefs.metric;
  in.hydraulic = !IsSolidLifter(test);
  in.intakeRocker = test.Spec(kRockerRatio);
  in.exhaustRocker = test.Spec(kRockerRatio.Exhaust());
  in.intakeLash = test.Spec(kValveLash);
  in.exhaustLash = test.Spec(kValveLash.Exhaust());
  // The summaries of a hand, cam-file or spec test are written by the
  // analysis now, whose values the block takes; those of electronics data
  // as recorded, unless the file has none.
  auto values = [&](int lobe, LobeKind kind) -> std::optional<KindValues> {
    // Stored values are used for electronics data with a centerline text and for a lobe without
    // points; otherwise MakeOutput runs for this lobe, and its results in ctx.state are read right
    // after it.
    if (lobe < 0 || lobe >= test.lobeCount) return std::nullopt;
    if (IsElectronicsTest(test) && !Trim(test.Lobe(lobe).summary[LobeSummary::CenterLine]).empty())
      return SummaryValues(test, lobe, kind);
    if (test.Lobe(lobe).pointCount <= 0) return SummaryValues(test, lobe, kind);
    MakeOutput(ctx, kind == LobeKind::Intake ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary,
               ctx.state.currentOutputName, lobe);
    return AnalysedValues(test, ctx.state.Kind(kind), kind);
  };
  in.intake = values(intakeLobe, LobeKind::Intake);
  in.exhaust = values(exhaustLobe, LobeKind::Exhaust);
  return in;
}

}  // namespace lobrix
