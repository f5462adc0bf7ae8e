/*
 * Turns the current cam test and the marked history rows into a Graph of plot sets, then serves
 * the graph screen from it: timing shifts, rescaling, cursor moves, legends, summary and comment
 * text, and curve comparison. BuildGraph stores sets group by group, setsPerGroup to a group, so
 * set s belongs to group s / setsPerGroup. ShiftTiming, LegendFor and AnalyzeLines all index by
 * that layout. TimingShifts carries per-group intake and exhaust offsets across rebuilds, and
 * GraphView holds the scales, cursor and title choice that the helpers read. Analysis pairs each
 * group of the first test with the same-position group of the second and searches for the shift
 * that best lays one curve on the other.
 */
#include "graphs/graph_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/make_output.h"
#include "analysis/output_traits.h"
#include "base/text.h"
#include "base/version.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "setup/cylinder_offsets.h"

namespace lobrix {

namespace {

// Shown when the current test holds no points and no history row was added as a slot.
constexpr const char* kNothingToGraph =
    "No tests picked to graph.  Click on 'History Log' or 'Add Test' at the top of the Graph Screen, then pick a "
    "test or tests to graph.\r\rAny data you see graphed here is meaningless.";
// Shown when tests loaded but planning produced no group, so no set exists.
constexpr const char* kNoDataSet =
    "Because there was a problem with one or more of the tests you requested, no test data could be graphed.  Data "
    "currently on the graph screen is meaningless.";


// Casts through unsigned char so that std::tolower stays defined for bytes above 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// True when any of the first lobeCount lobes has at least one point.
bool HoldsData(const CamTest& test) {
  for (int i = 0; i < test.lobeCount; ++i)
    if (test.Lobe(i).pointCount > 0) return true;
  return false;
}

std::vector<int> CylinderList(const CamTest& test, const GraphChoice& choice) {
  std::vector<int> list = ChosenCylinders(test, choice.cylinders, choice.cylinderList);
  // Keeps only the first kMaxGraphCylinders cylinders, in the order ChosenCylinders returns them.
  if (list.size() > static_cast<size_t>(kMaxGraphCylinders)) list.resize(kMaxGraphCylinders);
  return list;
}

// An include entry of 0 means the item is chosen, and this counts those entries. For example,
// {1,0,1,0} gives 2. When none is chosen, it writes 0 into the caller's first entry, so every
// group gets at least one set.
int ChosenItems(std::array<int, 4>& include) {
  int n = 0;
  for (int v : include) n += v == 0 ? 1 : 0;
  if (n == 0) {
    include[0] = 0;  // nothing chosen: lift is graphed
    n = 1;
  }
  return n;
}

// One group to make: the lobe MakeOutput starts from and the lobes of the
// summary block.
struct GroupPlan {
  // The lobe MakeOutput starts from. intakeLobe and exhaustLobe stay -1 when the group has no lobe
  // of that kind.
  int lobe = 0;
  int intakeLobe = -1;
  int exhaustLobe = -1;
  std::string label;
};

// Lobe letter 1 gives 'A' and 2 gives 'B'.
char LetterOf(int lobeLetter) { return static_cast<char>('A' + lobeLetter - 1); }

// Makes one plan per cylinder, or one per named lobe when a cylinder has several lobes of one
// kind. Labels carry the cylinder number plus cylinderOffset.
std::vector<GroupPlan> PlanGroups(const CamTest& test, const GraphChoice& choice, const std::string& title,
                                  int cylinderOffset) {
  std::vector<GroupPlan> plans;
  const LobeArrangement a = ArrangementForOutput(test);
  const std::string& type = choice.graphType;
  for (int cyl : CylinderList(test, choice)) {
    const std::string number = std::to_string(cyl + cylinderOffset);
    // With at most one lobe of each kind, lobes sit in cylinder pairs. For example, cylinder 3
    // starts at lobe 4; with intake lobes present, its exhaust lobe is 5, otherwise the exhaust is
    // lobe 4 itself.
    if (a.intakePerCylinder <= 1 && a.exhaustPerCylinder <= 1) {
      const int lobe = 2 * (cyl - 1);
      if (lobe >= test.lobeCount) continue;  // the test has no such cylinder
      GroupPlan p;
      p.lobe = lobe;
      if (a.intakePerCylinder > 0) p.intakeLobe = lobe;
      if (a.exhaustPerCylinder > 0) p.exhaustLobe = a.intakePerCylinder > 0 ? lobe + 1 : lobe;
      if (p.exhaustLobe >= test.lobeCount) p.exhaustLobe = -1;
      p.label = title + " #" + number;
      plans.push_back(p);
      continue;
    }
    std::vector<LobeKind> kinds;
    const OutputTraits traits = TraitsOf(type);
    const bool exhaustFirst = traits.exhaustFirst;
    const bool wantExhaust = traits.namesExhaust && a.exhaustPerCylinder > 0;
    if (exhaustFirst && wantExhaust) kinds.push_back(LobeKind::Exhaust);
    // Intake lobes are left out only when the output lists exhaust first and does not name intake.
    if (a.intakePerCylinder > 0 && !(exhaustFirst && !traits.namesIntake)) kinds.push_back(LobeKind::Intake);
    if (!exhaustFirst && wantExhaust) kinds.push_back(LobeKind::Exhaust);
    for (LobeKind kind : kinds) {
      for (int i = 0; i < test.lobeCount; ++i) {
        const std::string& name = test.Lobe(i).name;
        if (name.empty() || name[0] != (kind == LobeKind::Intake ? 'I' : 'E')) continue;
        if (CylinderOfName(name) != cyl) continue;
        if (choice.lobeLetter > 0 && name.back() != LetterOf(choice.lobeLetter)) continue;
        GroupPlan p;
        p.lobe = i;
        (kind == LobeKind::Intake ? p.intakeLobe : p.exhaustLobe) = i;
        // The label ends with the lobe name's last character, which tells apart the several lobes
        // of one cylinder.
        p.label = title + " #" + number + name.back();
        plans.push_back(p);
      }
    }
  }
  return plans;
}

// Fills set `set` from series k of `out` (n series in all).
void FeedSet(PlotSet& set, const OutputSeries& out, int k, int n, int first, int last, int shift,
             DataExtremes& extremes) {
  // Series k does not exist in this output, so the whole set is zeroed and unplotted. That keeps
  // every group at setsPerGroup sets.
  if (k >= n) {
    set.x.fill(0);
    set.y.fill(0);
    set.plotted.fill(false);
    return;
  }
  double lastX = 0, lastY = 0;
  // x comes from column 2k and y from column 2k+1. A point is skipped when it lies past `last`,
  // when y is below -998, or when x is 0 after the first point. A skipped point repeats the last
  // plotted position, so its arrays never jump back to 0 between plotted points.
  for (int i = 1; i <= kGraphPoints; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    const double x = out.Point(2 * k, i - 1), y = out.Point(2 * k + 1, i - 1);
    if (i > last || y < -998 || (i > 1 && x == 0)) {
      set.x[at] = lastX;
      set.y[at] = lastY;
      set.plotted[at] = false;
      continue;
    }
    lastX = x - shift;
    lastY = y;
    set.x[at] = lastX;
    set.y[at] = lastY;
    set.plotted[at] = true;
    // The timing shift is already taken off x here. Points before `first` are kept out of the
    // extremes, and the loop below then replaces them.
    if (i >= first) extremes.Add(lastX, lastY);
  }
  if (first > 1) {
    // Electronics data starts flat at its first marked point.
    const size_t f = static_cast<size_t>(first - 1);
    for (size_t i = 0; i < f; ++i) {
      set.x[i] = set.x[f];
      set.y[i] = set.y[f];
      set.plotted[i] = false;
    }
  }
}

// Returns the leading number rounded half-even and clamped to 1 to kGraphPoints. For example,
// "2.5" gives 2 and "0" gives 1. Text that does not start with a number gives the fallback.
int MarkerOf(const std::string& text, int fallback) {
  if (!StartsWithNumber(text)) return fallback;
  const int v = NarrowToInt(RoundHalfEven(ParseLeadingNumber(text)));
  return std::clamp(v, 1, kGraphPoints);
}

}  // namespace

// Column 0 holds the intake offset and column 1 the exhaust offset. A group outside the stored
// range reads as no shift.
int TimingShifts::Offset(int group, LobeKind kind) const {
  if (group < 0 || static_cast<size_t>(group) >= offsets.size()) return 0;
  return offsets[static_cast<size_t>(group)][kind == LobeKind::Intake ? 0 : 1];
}

// Zeroes every group's offsets except group 0's.
void TimingShifts::ResetAllButFirst() {
  for (size_t g = 1; g < offsets.size(); ++g) offsets[g] = {};
}

GraphBuildResult BuildGraph(const CamTest& current, const std::vector<GraphHistoryRow>& history,
                            const GraphBuildRequest& request, const Preferences& prefs, AnalysisState& state,
                            Dialogs& dialogs, const GraphTestLoader& load, const TimingShifts& shifts) {
  GraphBuildResult r;
  Graph& g = r.graph;
  GraphChoice choice = request.choice;
  // Changes only the local copy's include, which is then stored in state below.
  const int items = ChosenItems(choice.include);
  g.title = " " + ProductName() + ",   " + choice.graphType;

  // The slots: the current test, then the marked rows, eight tests at most.
  std::vector<int> slots{0};
  if (request.mode == TestMode::Multiple) {
    // Rows are examined from 1 up to the last history row; row 0 stands for the current test.
    // Marked rows beyond the kMaxGraphTests slot limit are reported back in r.unmarked.
    const int examined = std::max(25, static_cast<int>(history.size()));
    for (int s = 1; s < examined && s < static_cast<int>(history.size()); ++s) {
      if (!history[static_cast<size_t>(s)].marked) continue;
      if (slots.size() < static_cast<size_t>(kMaxGraphTests))
        slots.push_back(s);
      else
        r.unmarked.push_back(s);
    }
  }
  if (!HoldsData(current) && slots.size() == 1) {
    r.nothingToGraph = true;
    dialogs.Message(kNothingToGraph, "");
    return r;
  }

  struct Loaded {
    CamTest test;
    std::string title;
    std::string path;
  };
  std::vector<Loaded> tests;
  for (int s : slots) {
    // The current test's title comes from history row 0 when that row has a non-empty title,
    // otherwise from the request.
    if (s == 0) {
      std::string title =
          !history.empty() && !history[0].graphTitle.empty() ? history[0].graphTitle : request.currentTitle;
      tests.push_back({current, title, current.testPath});
      continue;
    }
    const GraphHistoryRow& row = history[static_cast<size_t>(s)];
    // An empty loader is treated like a file that was not found. The row is reported and dropped,
    // and the other tests still build.
    std::optional<CamTest> t = load ? load(row.testPath) : std::nullopt;
    if (!t) {
      dialogs.Message("This test was not found for graphing:\r\r    " + row.testPath, "");
      r.unmarked.push_back(s);
      continue;
    }
    tests.push_back({std::move(*t), row.graphTitle, row.testPath});
  }

  // When the output graphs intake and exhaust and any loaded test has both kinds, every group, in
  // every test, doubles its set count. The set-index layout stays uniform that way.
  const bool bothKinds =
      TraitsOf(choice.graphType).intakeAndExhaust && std::any_of(tests.begin(), tests.end(), [](const Loaded& l) {
        LobeArrangement a = ArrangementForOutput(l.test);
        return a.intakePerCylinder > 0 && a.exhaustPerCylinder > 0;
      });
  g.setsPerGroup = bothKinds ? 2 * items : items;

  // Written to the shared state before the MakeOutput calls below, which receive this same state
  // through ctx.
  state.currentOutputName = choice.graphType;
  state.choices.graphInclude = choice.include;
  state.choices.graphScale = choice.scale;
  state.choices.graphSmoothing = choice.options[0];
  state.choices.graphDerivativeSmoothing = choice.options[1];

  for (size_t t = 0; t < tests.size(); ++t) {
    Loaded& l = tests[t];
    // The index of the first group of the second loaded test. AnalyzeLines uses it to split groups
    // between baseline and comparison.
    if (t == 1) g.secondTestGroup = static_cast<int>(g.groups.size());
    g.testFiles.push_back(l.path);
    const bool electronics = IsElectronicsTest(l.test);
    // Electronics tests number cylinders from firstCylinder. For example, firstCylinder 5 gives
    // offset 4, so cylinder 1 is labelled "#5".
    const int offset = electronics ? request.firstCylinder - 1 : 0;
    AnalysisContext ctx{l.test, prefs, state, dialogs};
    for (const GroupPlan& plan : PlanGroups(l.test, choice, l.title, offset)) {
      const OutputSeries out = MakeOutput(ctx, OutputMode::Graph, choice.graphType, plan.lobe);
      const int n = static_cast<int>(out.titles.size());
      CurveGroup group;
      group.label = plan.label;
      group.comment = l.test.comments;
      group.test = static_cast<int>(t);
      group.summary = BuildSummaryBlock(SummaryInputsOf(ctx, plan.intakeLobe, plan.exhaustLobe));
      const int gi = static_cast<int>(g.groups.size());
      for (int k = 0; k < g.setsPerGroup; ++k) {
        PlotSet set;
        set.name = k < n ? out.titles[static_cast<size_t>(k)] : std::string();
        // The pattern cycles 0 to 4 across all sets of the graph, not within each group.
        set.pattern = static_cast<int>(g.sets.size()) % 5;
        const LobeKind kind = set.IsIntake() ? LobeKind::Intake : LobeKind::Exhaust;
        int first = 1, last = kGraphPoints;
        // For electronics data, the first and last markers come from the summary of the lobe of
        // this set's kind. When the group has no lobe of that kind, they come from the group's
        // starting lobe.
        if (electronics) {
          const int lobe = kind == LobeKind::Intake ? plan.intakeLobe : plan.exhaustLobe;
          const LobeSummary& sum = l.test.Lobe(lobe < 0 ? plan.lobe : lobe).summary;
          first = MarkerOf(sum[LobeSummary::FirstPoint], 1);
          last = MarkerOf(sum[LobeSummary::LastPoint], kGraphPoints);
        }
        // Offsets apply only once the user has shifted, so a rebuild redraws each group where it
        // was left.
        const int shift = shifts.adjusted ? shifts.Offset(gi, kind) : 0;
        FeedSet(set, out, k, n, first, last, shift, g.extremes);
        // baseX records the unshifted x of the set's first plotted point, one slot per kind. A
        // later set of the same kind overwrites the slot.
        for (size_t i = 0; i < set.plotted.size(); ++i) {
          if (!set.plotted[i]) continue;
          group.baseX[kind == LobeKind::Intake ? 0 : 1] = set.x[i] + shift;
          break;
        }
        g.sets.push_back(std::move(set));
      }
      g.groups.push_back(std::move(group));
    }
  }
  if (g.sets.empty()) {
    r.noDataSet = true;
    dialogs.Message(kNoDataSet, "");
  }
  return r;
}

// Moves the selected group's sets of the chosen kinds left by `degrees`, up to each set's last
// plotted point; unplotted tail points keep their x. An out-of-range selection falls back to group
// 0, and Fit is called before offsets is indexed by it.
void ShiftTiming(Graph& graph, TimingShifts& shifts, ShiftKinds kinds, int degrees) {
  if (graph.groups.empty()) return;
  shifts.adjusted = true;
  if (shifts.selected < 0 || shifts.selected >= static_cast<int>(graph.groups.size())) shifts.selected = 0;
  shifts.Fit(graph.groups.size());
  const int g = shifts.selected;
  bool moved[2] = {false, false};
  for (int k = 0; k < graph.setsPerGroup; ++k) {
    PlotSet& set = graph.sets[static_cast<size_t>(g * graph.setsPerGroup + k)];
    const bool intake = set.IsIntake();
    if ((kinds == ShiftKinds::Intake && !intake) || (kinds == ShiftKinds::Exhaust && intake)) continue;
    int lastPlotted = -1;
    for (int i = kGraphPoints - 1; i >= 0; --i)
      if (set.plotted[static_cast<size_t>(i)]) {
        lastPlotted = i;
        break;
      }
    for (int i = 0; i <= lastPlotted; ++i) set.x[static_cast<size_t>(i)] -= degrees;
    moved[intake ? 0 : 1] = true;
  }
  // With Both, only a kind that had a set to move gains the offset. A single kind always gains it.
  // For example, Both on a group holding only intake sets adds to offsets[g][0] alone.
  for (int kind = 0; kind < 2; ++kind) {
    const bool wanted = kinds == ShiftKinds::Both || (kinds == ShiftKinds::Intake) == (kind == 0);
    if (wanted && (moved[kind] || kinds != ShiftKinds::Both))
      shifts.offsets[static_cast<size_t>(g)][static_cast<size_t>(kind)] += degrees;
  }
}

// Positive offsets read as advance and negative ones as retard. For example, -4 gives "   4 ret".
std::string ShiftReadout(int offset) {
  return "   " + std::to_string(std::abs(offset)) + (offset < 0 ? " ret" : " adv");
}

// Picks the wanted scales from one of three sources. A zoom step goes through StepScales and
// switches to Zoomed. Full view takes the data extremes, or 0 to 720 by 0 to 1 when there is no
// data. Otherwise the saved scales are used.
ScaleRefusal Rescale(const Graph& graph, GraphView& view, const std::optional<ScaleStep>& step) {
  SavedScales wanted;
  if (step) {
    wanted = StepScales(view.x, view.y, *step);
    view.scaling = ScalingMode::Zoomed;
  } else if (view.scaling == ScalingMode::FullView) {
    if (graph.extremes.Any())
      wanted = {graph.extremes.xMax, graph.extremes.xMin, graph.extremes.yMax, graph.extremes.yMin};
    else
      wanted = {720, 0, 1, 0};
  } else {
    wanted = view.saved;
  }
  AppliedScales a = ApplyScales(wanted, graph.extremes, view.x, view.y, step);
  // A refused change leaves the view unchanged, yet after a step the saved scales still take
  // ApplyScales' result.
  if (a.refusal == ScaleRefusal::None) {
    view.x = a.x;
    view.y = a.y;
  }
  if (step) view.saved = a.saved;
  return a.refusal;
}

// Returns the x of the first plotted point strictly inside the view, in set and point order. That
// need not be the leftmost such point.
std::optional<double> FirstVisiblePoint(const Graph& graph, const GraphView& view) {
  for (const PlotSet& set : graph.sets) {
    if (set.hidden) continue;
    for (size_t i = 0; i < set.x.size(); ++i) {
      if (!set.plotted[i]) continue;
      if (set.x[i] > view.x.min && set.x[i] < view.x.max && set.y[i] > view.y.min && set.y[i] < view.y.max)
        return set.x[i];
    }
  }
  return std::nullopt;
}

// A slow move takes the nearest plotted x strictly beyond the cursor within the view. A fast move
// first jumps a tenth of the view width, clamped to where the view and the data overlap, then
// takes the nearest x at or beyond that point. For example, with a view of 0 to 360 and the cursor
// at 100, a fast right move looks for the smallest x of at least 136. The cursor's own x is never
// returned.
std::optional<double> MoveCursor(const Graph& graph, const GraphView& view, CursorMove move, CursorSpeed speed) {
  double from = view.cursorX;
  const bool left = move == CursorMove::Left;
  bool jumped = false;
  if (speed == CursorSpeed::Fast) {
    const double jump = 0.1 * (view.x.max - view.x.min);
    from += left ? -jump : jump;
    const double lo = std::max(view.x.min, graph.extremes.xMin);
    const double hi = std::min(view.x.max, graph.extremes.xMax);
    from = std::clamp(from, std::min(lo, hi), std::max(lo, hi));
    jumped = true;
  }
  std::optional<double> best;
  for (const PlotSet& set : graph.sets) {
    if (set.hidden) continue;
    for (size_t i = 0; i < set.x.size(); ++i) {
      if (!set.plotted[i]) continue;
      const double x = set.x[i];
      if (x < view.x.min || x > view.x.max) continue;
      const bool beside = left ? (jumped ? x <= from : x < from) : (jumped ? x >= from : x > from);
      if (!beside || x == view.cursorX) continue;
      if (!best || (left ? x > *best : x < *best)) best = x;
    }
  }
  return best;
}

// Returns the y of a plotted point at exactly x. Otherwise it interpolates linearly between the
// nearest plotted points on either side; for example, (10,1) and (20,3) give 2 at x = 15. Outside
// the plotted range it returns nullopt.
std::optional<double> ValueAt(const PlotSet& set, double x) {
  std::optional<size_t> below, above;
  for (size_t i = 0; i < set.x.size(); ++i) {
    if (!set.plotted[i]) continue;
    if (set.x[i] == x) return set.y[i];
    if (set.x[i] < x && (!below || set.x[i] > set.x[*below])) below = i;
    if (set.x[i] > x && (!above || set.x[i] < set.x[*above])) above = i;
  }
  if (!below || !above) return std::nullopt;
  const double x0 = set.x[*below], x1 = set.x[*above];
  const double y0 = set.y[*below], y1 = set.y[*above];
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// Distances are measured in units of dx and dy, and only points inside the one-unit box count. The
// box corner gives d = 2, so the starting bestDistance lets any point inside win. The x of the
// closest point is returned.
std::optional<double> PointNear(const Graph& graph, double x, double y, double dx, double dy) {
  std::optional<double> best;
  double bestDistance = 2;
  for (const PlotSet& set : graph.sets) {
    if (set.hidden) continue;
    for (size_t i = 0; i < set.x.size(); ++i) {
      if (!set.plotted[i]) continue;
      const double ex = std::fabs(set.x[i] - x) / dx, ey = std::fabs(set.y[i] - y) / dy;
      if (ex > 1 || ey > 1) continue;
      const double d = ex * ex + ey * ey;
      if (d < bestDistance) {
        bestDistance = d;
        best = set.x[i];
      }
    }
  }
  return best;
}

// Alternative titles are used only when asked for and not blank.
std::string GroupTitle(const Graph& graph, int group, bool useNewTitles) {
  const CurveGroup& g = graph.groups[static_cast<size_t>(group)];
  if (useNewTitles && !Trim(g.altTitle).empty()) return g.altTitle;
  return g.label;
}

std::string SetLegend(const Graph& graph, int set, bool useNewTitles) {
  const PlotSet& s = graph.sets[static_cast<size_t>(set)];
  if (useNewTitles && !Trim(s.altName).empty()) return s.altName;
  return s.name;
}

std::string GraphTitle(const Graph& graph, bool useNewTitles) {
  if (useNewTitles && !Trim(graph.altTitle).empty()) return graph.altTitle;
  return graph.title;
}

// Cuts the name at " x ". Without one, when the name has a display multiplier, it cuts at the last
// space before the final two characters. Otherwise the name is returned whole.
std::string ShortLegend(const std::string& name) {
  size_t cut = name.find(" x ");
  if (cut == std::string::npos && DisplayMultiplier(name) != 0) cut = name.find_last_of(' ', name.size() - 3);
  return name.substr(0, cut);
}

// Group titles show lowercased unless a non-blank alternative is in use. Each set's readout is its
// shift when shifts are active, else its value at the cursor, else empty. Legends are shortened in
// both of the first two cases.
LegendLayout LegendFor(const Graph& graph, const GraphView& view, const TimingShifts& shifts, PrintStyle style) {
  std::vector<LegendGroupInput> inputs;
  for (size_t gi = 0; gi < graph.groups.size(); ++gi) {
    const int g = static_cast<int>(gi);
    LegendGroupInput in;
    const CurveGroup& group = graph.groups[gi];
    in.title = view.useNewTitles && !Trim(group.altTitle).empty() ? group.altTitle : Lower(group.label);
    in.selected = shifts.adjusted && shifts.selected == g;
    for (int k = 0; k < graph.setsPerGroup; ++k) {
      const int s = g * graph.setsPerGroup + k;
      const PlotSet& set = graph.sets[static_cast<size_t>(s)];
      std::string text = SetLegend(graph, s, view.useNewTitles);
      if (view.cursorOn || shifts.adjusted) text = ShortLegend(text);
      in.sets.push_back(text);
      if (shifts.adjusted)
        in.readouts.push_back(ShiftReadout(shifts.Offset(g, set.IsIntake() ? LobeKind::Intake : LobeKind::Exhaust)));
      else if (view.cursorOn)
        in.readouts.push_back(ReadoutText(ValueAt(set, view.cursorX), DisplayMultiplier(set.name), view.YFormat()));
      else
        in.readouts.emplace_back();
    }
    inputs.push_back(std::move(in));
  }
  return LayOutLegend(inputs, style);
}

namespace {

std::string PadTo(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

// Each group gets a header, three rows of twelve summary cells padded to 10 characters, and a
// blank line.
std::vector<std::string> CamSummaryLines(const Graph& graph, bool useNewTitles) {
  std::vector<std::string> lines{"Graph Cam Summaries:", " "};
  for (size_t g = 0; g < graph.groups.size(); ++g) {
    lines.push_back("-----  " + GroupTitle(graph, static_cast<int>(g), useNewTitles) + "  -----");
    for (int r = 0; r < 3; ++r) {
      std::string line;
      for (int c = 1; c <= 12; ++c) line += PadTo(graph.groups[g].summary.Line(c, r), 10);
      lines.push_back(line);
    }
    lines.push_back(" ");
  }
  return lines;
}

std::vector<std::string> CamCommentLines(const Graph& graph, bool useNewTitles) {
  std::vector<std::string> lines{"Graph Comments:", ""};
  for (size_t g = 0; g < graph.groups.size(); ++g) {
    lines.push_back("-----  " + GroupTitle(graph, static_cast<int>(g), useNewTitles) + "  -----");
    lines.push_back(graph.groups[g].comment);
    lines.push_back(" ");
  }
  return lines;
}

// ---- Analyze ---------------------------------------------------------------

namespace {

struct Curve {
  const PlotSet* set = nullptr;
  // Index is a fractional point number. Interpolate clamps it to 0 through kGraphPoints-1 and
  // blends neighbours; for example, 2.25 gives v[2] + 0.25 * (v[3] - v[2]).
  double X(double index) const { return Interpolate(set->x, index); }
  double Y(double index) const { return Interpolate(set->y, index); }
  bool Counted(int i) const {
    // Not the first or last point, nor a repeat of the last plotted one.
    return i > 0 && i < kGraphPoints - 1 && set->plotted[static_cast<size_t>(i)];
  }
  static double Interpolate(const std::array<double, kGraphPoints>& v, double index) {
    if (index <= 0) return v[0];
    if (index >= kGraphPoints - 1) return v[kGraphPoints - 1];
    const size_t i = static_cast<size_t>(std::floor(index));
    const double f = index - std::floor(index);
    return v[i] + f * (v[i + 1] - v[i]);
  }
};

enum class Judge { Mean, Largest };

struct Fit {
  bool any = false;
  double value = 0;
  int at = -1;  // base point of the largest difference
  int count = 0;
};

// How well the comparison curve shifted by h points lies on the base curve.
Fit Judged(const Curve& base, const Curve& comp, double h, Judge judge) {
  Fit f;
  double sum = 0;
  int differing = 0;
  for (int i = 0; i < kGraphPoints; ++i) {
    const double j = i + h;
    if (j < 0 || j > kGraphPoints - 1) continue;
    if (!base.Counted(i) || !comp.Counted(static_cast<int>(std::round(j)))) continue;
    const double yb = base.set->y[static_cast<size_t>(i)], yc = comp.Y(j);
    // A shift counts the points where both curves lift: base circles laid
    // on each other say nothing about how the lobes lie. The coarse passes
    // still weigh every point where either lifts, so that two lobes that
    // overlap only by their tails do not look alike.
    const bool both = yb > 0 && yc > 0;
    if (judge == Judge::Mean ? (yb <= 0 && yc <= 0) : !both) continue;
    if (both) ++f.count;
    const double d = std::fabs(yb - yc);
    // Points that agree exactly add nothing to the difference.
    if (d == 0) continue;
    ++differing;
    sum += d;
    if (judge == Judge::Largest && (f.at < 0 || d > f.value)) {
      f.value = d;
      f.at = i;
    }
  }
  f.any = f.count > 0;
  if (judge == Judge::Mean) f.value = differing ? sum / differing : 0;
  return f;
}

// The shift (in points) that lays the comparison curve best on the base.
double BestShift(const Curve& base, const Curve& comp) {
  constexpr int n = kGraphPoints;
  double bestH = 0, bestValue = 1000, previousStep = 0;
  for (double q : {16.0, 8.0, 4.0, 2.0, 1.0, 0.1}) {
    // The best value restarts at step 2 and at step 0.1, so those passes are not compared with
    // scores from earlier passes.
    if (q == 2.0 || q == 0.1) bestValue = 1000;
    const Judge judge = q > 4 ? Judge::Mean : Judge::Largest;
    double from = -16.0 * std::floor(n / 32.0 + 0.5), to = n / 2.0 - q * 1e-6;  // h < n / 2
    if (previousStep > 0) {
      // Around the best shift of the pass before: three of its steps, or
      // one of a coarse step.
      const double reach = previousStep > 4 ? previousStep : 3 * previousStep;
      from = bestH - reach;
      to = bestH + reach;
    }
    const int steps = static_cast<int>(std::floor((to - from) / q + 1e-9));
    for (int i = 0; i <= steps; ++i) {
      const double h = from + i * q;
      const Fit f = Judged(base, comp, h, judge);
      // A shift with nothing counted proves nothing.
      if (!f.any) continue;
      // A Mean shift needs q * count above 100. That means at least 7 shared lifting points at
      // step 16 and 13 at step 8.
      if (judge == Judge::Mean && q * f.count <= 100) continue;
      if (f.value < bestValue) {
        bestValue = f.value;
        bestH = h;
      }
    }
    previousStep = q;
  }
  return bestH;
}

// A set whose every y is exactly zero is reported as "No Data" and is not compared.
bool AllZero(const PlotSet& s) {
  return std::all_of(s.y.begin(), s.y.end(), [](double v) { return v == 0; });
}

std::string Pad(std::string s, size_t width) { return PadTo(std::move(s), width); }

// Writes four lines per set pair: base value and angle, comparison value and angle, the
// difference, and a blank line. The difference is comparison minus base, called Advance when the
// comparison's angle is not below the base's.
void CompareSets(const Graph& graph, int baseSet, int compSet, bool useNewTitles, std::vector<std::string>& lines) {
  const PlotSet& b = graph.sets[static_cast<size_t>(baseSet)];
  const PlotSet& c = graph.sets[static_cast<size_t>(compSet)];
  const std::string baseName = Pad(SetLegend(graph, baseSet, useNewTitles), 40);
  const std::string compName = Pad(SetLegend(graph, compSet, useNewTitles), 40);
  if (AllZero(b) || AllZero(c)) {
    lines.push_back("Base: " + baseName + (AllZero(b) ? std::string("No Data") : std::string()));
    lines.push_back("Comp: " + compName + (AllZero(c) ? std::string("No Data") : std::string()));
    lines.push_back("No Data");
    lines.push_back("  ");
    return;
  }
  const Curve base{&b}, comp{&c};
  const double h = BestShift(base, comp);
  // Where the two differ most at that shift (the first counted point when
  // they do not differ at all).
  int at = -1;
  double largest = -1;
  for (int i = 0; i < kGraphPoints; ++i) {
    const double j = i + h;
    if (j < 0 || j > kGraphPoints - 1 || !base.Counted(i) || !comp.Counted(static_cast<int>(std::round(j)))) continue;
    if (b.y[static_cast<size_t>(i)] <= 0 || comp.Y(j) <= 0) continue;
    const double d = std::fabs(b.y[static_cast<size_t>(i)] - comp.Y(j));
    if (d > largest) {
      largest = d;
      at = i;
    }
  }
  double xb = 0, yb = 0, xc = 0, yc = 0;
  if (at >= 0) {
    xb = b.x[static_cast<size_t>(at)];
    yb = b.y[static_cast<size_t>(at)];
    xc = comp.X(at + h);
    yc = comp.Y(at + h);
  }
  lines.push_back("Base: " + baseName + FormatPattern(yb, "#####.00000") + "  at " + FormatPattern(xb, "####0.##") +
                  " deg");
  lines.push_back("Comp: " + compName + FormatPattern(yc, "#####.00000") + "  at " + FormatPattern(xc, "####0.##") +
                  " deg");
  const bool exact = std::fabs(yc - yb) < 0.00001 || (xb == 0 && yb == 0 && xc == 0 && yc == 0);
  lines.push_back(Pad(exact ? "Exact Match" : "Max Difference", 46) + FormatPattern(yc - yb, "#####.00000") + "  at " +
                  FormatPattern(std::fabs(xc - xb), "####0.##") + " deg " + (xc >= xb ? "Advance" : "Retard"));
  lines.push_back("  ");
}

}  // namespace

// Pairs group b of the first test with group b plus the first test's group count. When there is no
// second test, firstTestGroups equals groups, so the loop adds no pair and only the header lines
// are returned.
std::optional<std::vector<std::string>> AnalyzeLines(const Graph& graph, bool useNewTitles, Dialogs& dialogs) {
  const int groups = static_cast<int>(graph.groups.size());
  if (groups == 0) {
    dialogs.Message("No other cam is graphed to find difference.", "");
    return std::nullopt;
  }
  const int firstTestGroups = graph.secondTestGroup < 0 ? groups : graph.secondTestGroup;
  // With a single group in the first test, only one pair is compared however many groups follow.
  if (groups > 2 && firstTestGroups == 1) dialogs.Message("Difference are only checked for first 2 cams graphed.", "");
  std::vector<std::string> lines{
      "Comparing Graph Data:", "Baseline:   " + (graph.testFiles.empty() ? std::string() : graph.testFiles[0]),
      "Comparison: " + (graph.testFiles.size() > 1 ? graph.testFiles[1] : std::string()), " "};
  const int s = graph.setsPerGroup;
  for (int b = 0; b < firstTestGroups && b + firstTestGroups < groups; ++b) {
    const int c = b + firstTestGroups;
    lines.push_back("Baseline:   " + GroupTitle(graph, b, useNewTitles));
    lines.push_back("Comparison: " + GroupTitle(graph, c, useNewTitles));
    for (int k = 0; k < s; ++k) CompareSets(graph, b * s + k, c * s + k, useNewTitles, lines);
  }
  return lines;
}

}  // namespace lobrix
