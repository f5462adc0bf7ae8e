#include "reports/cam_card.h"

#include "analysis/advertised_rating.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"

namespace lobrix {

const CardText* CamCard::Label(int label) const {
  for (const CardText& t : texts)
    if (t.label == label) return &t;
  return nullptr;
}

// ---- Values ------------------------------------------------------------------

namespace {

constexpr const char* kDurationReport = "Int & Exh Duration Report";
constexpr const char* kCamDataReport = "Int & Exh Cam Data";

// The rows of the duration table searched for the high checking height.
constexpr int kFirstHeightRow = 1;
constexpr int kLastHeightRow = 12;
// The rows of the cam data table searched for "TDC".
constexpr int kLastDegreeRow = 360;

double HighCheckingHeight(bool metric) { return metric ? 5.0 : 0.2; }

// The lift column beside the degree column of the first row reading "TDC".
std::string LiftAtTdc(const OutputSeries& table, int degreeColumn) {
  for (int row = 0; row <= kLastDegreeRow; ++row)
    if (Trim(table.Cell(degreeColumn, row)) == "TDC") return table.Cell(degreeColumn + 1, row);
  return {};
}

// The analyses of the card switch the report's degree labels and the
// current output name; whatever happens, the menus get theirs back.
class OutputChoicesGuard {
 public:
  explicit OutputChoicesGuard(AnalysisState& state)
      : state_(state), choices_(state.choices), outputName_(state.currentOutputName) {}
  ~OutputChoicesGuard() {
    state_.choices = choices_;
    state_.currentOutputName = outputName_;
  }
  OutputChoicesGuard(const OutputChoicesGuard&) = delete;
  OutputChoicesGuard& operator=(const OutputChoicesGuard&) = delete;

 private:
  AnalysisState& state_;
  const OutputChoices choices_;
  const std::string outputName_;
};

std::string SpecText(const CamTest& test, SpecId id) { return test.IsBlankSpec(id) ? std::string() : test.Spec(id); }

// The intake and exhaust lobe of the card's summary: the pair of cylinder 1
// starting at `firstLobe`, or for layouts with several lobes of a kind per
// cylinder the first lobe of each kind in cylinder 1.
std::pair<int, int> SummaryLobes(const CamTest& test, int firstLobe) {
  const LobeArrangement a = ArrangementOf(test);
  int intake = -1, exhaust = -1;
  if (a.intakePerCylinder <= 1 && a.exhaustPerCylinder <= 1) {
    if (a.intakePerCylinder > 0) intake = firstLobe;
    if (a.exhaustPerCylinder > 0) exhaust = a.intakePerCylinder > 0 ? firstLobe + 1 : firstLobe;
  } else {
    for (int i = 0; i < test.lobeCount; ++i) {
      const LobeData& lobe = test.Lobe(i);
      if (CylinderOfName(lobe.name) != 1) continue;
      int& slot = KindOfLobe(lobe) == LobeKind::Intake ? intake : exhaust;
      if (slot < 0) slot = i;
    }
  }
  if (intake >= test.lobeCount) intake = -1;
  if (exhaust >= test.lobeCount) exhaust = -1;
  return {intake, exhaust};
}

}  // namespace

void TakeDurationTable(const OutputSeries* table, bool metric, CamCardValues& values) {
  values.advOpen = values.advClose = values.advDuration = values.highDuration = {};
  if (!table || table->rowCount <= 0) return;
  const OutputSeries& t = *table;
  values.advOpen = {t.Cell(1, 0), t.Cell(4, 1)};
  values.advClose = {t.Cell(2, 0), t.Cell(5, 1)};
  values.advDuration = {t.Cell(3, 0), t.Cell(6, 1)};
  // Compared in single precision, as the heights are written with three
  // decimals at most.
  const float high = static_cast<float>(HighCheckingHeight(metric));
  for (int row = kFirstHeightRow; row <= kLastHeightRow; ++row) {
    const std::string& height = t.Cell(0, row);
    if (!StartsWithNumber(height) || static_cast<float>(ParseLeadingNumber(height)) != high) continue;
    values.highDuration = {t.Cell(3, row), t.Cell(6, row)};
    return;
  }
}

void TakeCamDataTable(const OutputSeries& table, CamCardValues& values) {
  values.liftAtTdc = {LiftAtTdc(table, 0), LiftAtTdc(table, 2)};
}

CamCardValues GatherCamCard(const CamCardSource& source, int firstLobe) {
  const AnalysisContext& ctx = source.analysis;
  const CamTest& test = ctx.test;
  const Preferences& prefs = ctx.prefs;
  OutputChoicesGuard guard(ctx.state);

  CamCardValues v;
  v.metric = prefs.metric;
  v.titleLine1 = prefs.titleLine1;
  v.titleLine2 = prefs.titleLine2;
  if (prefs.Item(Preferences::UseLogo) == 1) v.logoPath = prefs.logoPath;
  v.rating = AdvertisedAtStandardLift(test) ? AdvertisedRating::StandardLift : AdvertisedRating::Lash;
  v.camNumber = SpecText(test, kCamNumber);
  v.grind = SpecText(test, kGrind);

  const auto [intake, exhaust] = SummaryLobes(test, firstLobe);
  SummaryInputs inputs = SummaryInputsOf(ctx, intake, exhaust);
  inputs.use = SummaryUse::Graph;
  v.summary = BuildSummaryBlock(inputs);

  // The report menu shows cylinder 1 from now on.
  source.reportCylinderChoice = 0;
  const OutputSeries durations = MakeOutput(ctx, OutputMode::Report, kDurationReport, firstLobe, true);
  TakeDurationTable(durations.rowCount > 0 ? &durations : nullptr, v.metric, v);

  // Dead-center labels, so that the row at 360 degrees reads "TDC".
  ctx.state.choices.reportDegreeLabels = 0;
  // The second analysis meets the same lobes in the same state: whatever it
  // would tell about their data has just been told.
  const bool wasQuiet = ctx.state.quiet;
  ctx.state.quiet = true;
  const OutputSeries camData = MakeOutput(ctx, OutputMode::Report, kCamDataReport, 0, true);
  ctx.state.quiet = wasQuiet;
  TakeCamDataTable(camData, v);
  return v;
}

// ---- Layout ------------------------------------------------------------------

namespace {

// The label boxes, fonts and pictures of the window scale with it.
struct Scale {
  double x = 1, y = 1;
  double Font() const { return std::min(x, y); }
};

std::string HeightText(bool metric) { return metric ? "1 mm" : ".050\""; }

enum class Side { Intake, Exhaust };

struct ValueRow {
  std::string name;
  KindPair value;
  bool eventRow;  // "Int "/"Exh " before the name and the event's side after it
  const char* intakeSuffix;
  const char* exhaustSuffix;
  double intakeDx, intakeDy, exhaustDx, exhaustDy;
};

std::vector<ValueRow> ValueRows(const CamCardValues& v) {
  const SummaryBlock& s = v.summary;
  auto cell = [&](int c) { return KindPair{s.Line(c, 1), s.Line(c, 2)}; };
  const std::string h = HeightText(v.metric);
  const std::string high = v.metric ? "Duration @ 5mm" : "Duration @ .200\"";
  // The event rows sit beside the ends of the leader lines: intake opening
  // upper left, intake closing lower left, exhaust opening lower right,
  // exhaust closing upper right.
  return {
      {"Centerline", cell(2), false, "", "", 0, 0, 0, 0},
      {"Tappet Lift", cell(7), false, "", "", 0, 0, 0, 0},
      {"Rocker Arm Ratio", cell(9), false, "", "", 0, 0, 0, 0},
      {"Valve Lift", cell(8), false, "", "", 0, 0, 0, 0},
      {"Open @ " + h, cell(4), true, " BTDC", " BBDC", -0.02, 0.02, -0.07, 0.48},
      {"Close @ " + h, cell(5), true, " ABDC", " ATDC", -0.02, 0.43, -0.07, -0.03},
      {"Adv. Open ", v.advOpen, true, " BTDC", " BBDC", -0.02, -0.03, -0.07, 0.43},
      {"Adv. Close ", v.advClose, true, " ABDC", " ATDC", -0.02, 0.38, -0.07, -0.08},
      {"Duration " + h, cell(3), false, "", "", 0, -0.035, 0, -0.035},
      {"Adv. Duration ", v.advDuration, false, "", "", 0, -0.035, 0, -0.035},
      {high, v.highDuration, false, "", "", 0, -0.035, 0, -0.035},
      {"Lobe Area ", cell(6), false, "", "", 0, -0.035, 0, -0.035},
      {"Lash ", cell(10), false, "", "", 0, -0.035, 0, -0.035},
      {"Cam Lift at TDC ", v.liftAtTdc, false, "", "", 0, -0.035, 0, -0.035},
  };
}

constexpr int kExhaustLabelOffset = 20;
constexpr int kFirstRightAlignedRow = 4;
constexpr int kLastRightAlignedRow = 7;

void AddValueRows(const CamCardValues& v, double w, double h, const Scale& sc, std::vector<CardText>& out) {
  const std::vector<ValueRow> rows = ValueRows(v);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ValueRow& r = rows[i];
    const int k = static_cast<int>(i);
    for (Side side : {Side::Intake, Side::Exhaust}) {
      const bool in = side == Side::Intake;
      CardText t;
      t.label = in ? k : k + kExhaustLabelOffset;
      const std::string prefix = r.eventRow ? (in ? "Int " : "Exh ") : "";
      t.text =
          prefix + r.name + ": " + (in ? r.value.intake : r.value.exhaust) + (in ? r.intakeSuffix : r.exhaustSuffix);
      t.left = w * ((in ? 0.03 : 0.70) + (in ? r.intakeDx : r.exhaustDx));
      t.top = h * (0.15 + 0.045 * k + (in ? r.intakeDy : r.exhaustDy));
      t.width = 4000 * sc.x;
      t.height = 400 * sc.y;
      t.colour = in ? kCardIntakeBlue : kCardExhaustRed;
      t.points = 12 * sc.Font();
      t.align = in && k >= kFirstRightAlignedRow && k <= kLastRightAlignedRow ? CardAlign::Right : CardAlign::Left;
      out.push_back(std::move(t));
    }
  }
}

void AddOtherLabels(const CamCardValues& v, double w, double h, const Scale& sc, std::vector<CardText>& out) {
  auto label = [&](int number, std::string text, double left, double top, double points, int colour) {
    CardText t;
    t.label = number;
    t.text = std::move(text);
    t.left = left;
    t.top = top;
    t.width = 4000 * sc.x;
    t.height = 400 * sc.y;
    t.colour = colour;
    t.points = points * sc.Font();
    out.push_back(std::move(t));
    return &out.back();
  };
  const std::string ht = HeightText(v.metric);
  label(14, "Intake", 0.03 * w, 0.05 * h, 26, kCardIntakeBlue)->height = 500 * sc.y;
  label(34, "Exhaust", 0.70 * w, 0.05 * h, 26, kCardExhaustRed)->height = 500 * sc.y;
  for (auto [number, text, top] : {std::tuple{19, v.titleLine1, 0.01}, std::tuple{39, v.titleLine2, 0.055}}) {
    CardText* t = label(number, text, 0.15 * w, top * h, 14, kCardBlack);
    t->width = 0.6 * w;
    t->align = CardAlign::Centre;
  }
  label(15, "Cam #:  " + v.camNumber, 0.33 * w, 0.12 * h, 12, kCardBlack);
  label(16, "Grind:  " + v.grind, 0.33 * w, 0.16 * h, 12, kCardBlack);
  label(35, "Lobe Separation: " + v.summary.Line(11, 1), 0.33 * w, 0.20 * h, 12, kCardBlack);
  label(36, "Timing: " + v.summary.Line(11, 2), 0.33 * w, 0.24 * h, 12, kCardBlack);
  label(37, "Overlap (@ " + ht + "): " + v.summary.Line(12, 1), 0.33 * w, 0.28 * h, 12, kCardBlack);
  label(18, "TDC", 0.48 * w, 0.47 * h, 10, kCardBlack);
  label(38, "BDC", 0.48 * w, 0.79 * h, 10, kCardBlack);
  label(17, CardFootnote(v), 0.02 * w, 0.95 * h, 10, kCardBlack)->width = 0.9 * w;
}

// A point at `degrees` on a circle of `radius` round the centre.
struct Point {
  double x, y;
};
Point OnCircle(double cx, double cy, double radius, double degrees) {
  const double a = degrees * kCardRadiansPerDegree;
  return {cx + radius * std::cos(a), cy - radius * std::sin(a)};
}

// The timing circle: its arcs are fixed, whatever the cam's events; the
// events are written beside them.
void AddTimingCircle(double w, double h, CamCard& card) {
  const double cx = 0.5 * w, cy = 0.65 * h, r = 0.2 * h;
  auto arc = [&](double radius, int pen, int colour) {
    CardArc a;
    a.cx = cx;
    a.cy = cy;
    a.radius = radius;
    a.full = true;
    a.penPixels = pen;
    a.colour = colour;
    return a;
  };
  auto part = [&](double radius, double from, double to, int pen, int colour) {
    CardArc a = arc(radius, pen, colour);
    a.full = false;
    a.fromRadians = from * kCardRadiansPerDegree;
    a.toRadians = to * kCardRadiansPerDegree;
    return a;
  };
  card.arcs.push_back(arc(r, 1, kCardBlack));
  card.arcs.push_back(part(1.1 * r, 75, 320, 3, kCardExhaustRed));
  card.arcs.push_back(arc(1.2 * r, 3, kCardIntakeBlue));
  // The white arc wipes the blue circle between 115 and 220 degrees.
  card.arcs.push_back(part(1.2 * r, 115, 220, 5, kCardWhite));

  struct Leader {
    double radius, degrees, dx, dy;
    int colour;
  };
  const Leader leaders[] = {
      {1.1 * r, 75, 1000, -200, kCardExhaustRed},
      {1.1 * r, 320, 400, 200, kCardExhaustRed},
      {1.2 * r, 115, -1000, -200, kCardIntakeBlue},
      {1.2 * r, 220, -400, 200, kCardIntakeBlue},
  };
  for (const Leader& l : leaders) {
    const Point p = OnCircle(cx, cy, l.radius, l.degrees);
    card.lines.push_back({p.x, p.y, p.x + l.dx, p.y + l.dy, 1, l.colour});
  }
}

}  // namespace

std::string CardFootnote(const CamCardValues& v) {
  // The advertised events were rated as the analysis rates them by lifter
  // type, not by the "Hyd" of the lash row: hydraulic fast-ramp and roller
  // lifters are rated at their lash like solid ones.
  std::string rated = "valve lash";
  if (v.rating == AdvertisedRating::StandardLift) rated = v.metric ? ".15 mm" : ".006\"";
  return "Duration and events measured at " + HeightText(v.metric) +
         " lift    Advertised duration and events measured at " + rated;
}

CamCard LayOutCamCard(const CamCardValues& values, double width, double height) {
  CamCard card;
  card.width = width;
  card.height = height;
  card.caption = CardCaption();
  const Scale sc{width / kCardWidth, height / kCardHeight};
  if (!values.logoPath.empty()) {
    card.logoPath = values.logoPath;
    card.logo = {4920 * sc.x, 120 * sc.y, 2895 * sc.x, 975 * sc.y};
  }
  card.printButton = {10680 * sc.x, 6840 * sc.y, 615 * sc.x, 255 * sc.y};
  AddTimingCircle(width, height, card);
  AddValueRows(values, width, height, sc, card.texts);
  AddOtherLabels(values, width, height, sc, card.texts);
  return card;
}

}  // namespace lobrix
