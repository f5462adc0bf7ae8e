/*
 * Builds the report grid as plain text cells, for one test or for several tests side by side. For
 * one test, PlanReportTables decides which lobes get a table, BuildTestReport runs MakeOutput per
 * plan, TableOf turns each series into a table, and AppendTable stacks them under one another. It
 * then adds a summary block for the first plan's lobes. For several tests, RowAxisOf reads each
 * grid's X start and step, AlignmentShift converts that to a row offset against the first test,
 * and ComposeComparison lays the tests out column by column with optional difference columns.
 * BuildTestReport both reads and writes `ctx.state`, which later MakeOutput calls see.
 */
#include "reports/report_grid.h"

#include <algorithm>
#include <cmath>

#include "analysis/output_traits.h"
#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "model/wheel_reading.h"
#include "setup/cylinder_offsets.h"

namespace lobrix {

namespace {

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

bool IsBlank(const std::string& s) { return Trim(s).empty(); }

// Paired layouts have at most one intake and one exhaust lobe per cylinder, so a cylinder maps to
// a fixed lobe index.
bool IsPaired(const LobeArrangement& a) { return a.intakePerCylinder <= 1 && a.exhaustPerCylinder <= 1; }

std::vector<int> CylindersOf(const CamTest& test, const ReportRequest& request) {
  return ChosenCylinders(test, request.cylinders, request.cylinderList);
}

}  // namespace

// ---- The grid --------------------------------------------------------------------

const std::string& ReportGrid::Cell(int column, int row) const {
  static const std::string kEmpty;
  // Out-of-range reads return a shared empty string instead of failing, which lets callers index
  // past a shorter grid freely.
  if (row < 0 || row >= RowCount() || column < 0 || column >= columns) return kEmpty;
  return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void ReportGrid::SetCell(int column, int row, std::string text) {
  if (row < 0 || column < 0) return;
  // Writing outside the grid grows it first, widening every row and appending blank rows up to
  // `row`; negative places are ignored.
  Widen(column + 1);
  while (RowCount() <= row) AddRow();
  rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
}

int ReportGrid::AddRow() {
  // The new row takes the current width; a later Widen resizes it with the rest.
  rows.emplace_back(static_cast<size_t>(columns));
  return RowCount() - 1;
}

void ReportGrid::Widen(int n) {
  if (n <= columns) return;
  columns = n;
  for (auto& row : rows) row.resize(static_cast<size_t>(n));
}

// ---- One test -----------------------------------------------------------------------

bool RowShown(const ReportGrid& grid, int row, const std::string& type) {
  // Row 0 (the heading) and every row of a table that is not an event table are always shown;
  // event rows need a non-blank cell after the first column.
  if (row == 0 || !TraitsOf(type).IsEventTable()) return true;
  for (int c = 1; c < grid.columns; ++c)
    if (!IsBlank(grid.Cell(c, row))) return true;
  return false;
}

std::vector<ReportTablePlan> PlanReportTables(const CamTest& test, const ReportRequest& request) {
  std::vector<ReportTablePlan> plans;
  const LobeArrangement a = ArrangementForOutput(test);
  if (TraitsOf(request.type).IsComparison()) {
    // Comparisons get one table starting at lobe 0 whatever cylinders are asked for.
    plans.push_back({0, IsPaired(a) ? "Cyl 1" : std::string("Lobe"), 1});
    return plans;
  }
  if (request.lobe) {
    const int lobe = *request.lobe;
    // A lobe outside the test gives no tables at all.
    if (lobe < 0 || lobe >= test.lobeCount) return plans;
    if (IsPaired(a)) {
      // With both kinds, lobes come in intake-exhaust pairs, so lobe 5 is cylinder 3; with one
      // kind, lobe 5 is cylinder 6.
      const int cyl = a.intakePerCylinder > 0 && a.exhaustPerCylinder > 0 ? lobe / 2 + 1 : lobe + 1;
      plans.push_back({lobe, "Cyl " + std::to_string(cyl), cyl});
    } else {
      plans.push_back({lobe, test.Lobe(lobe).name, CylinderOfName(test.Lobe(lobe).name)});
    }
    return plans;
  }
  for (int cyl : CylindersOf(test, request)) {
    if (IsPaired(a)) {
      // The reverse mapping: cylinder 3 starts at lobe 4 when both kinds are present, else at lobe
      // 2; cylinders past the lobe count are skipped.
      const int lobe = a.intakePerCylinder > 0 && a.exhaustPerCylinder > 0 ? 2 * (cyl - 1) : cyl - 1;
      if (lobe >= test.lobeCount) continue;
      plans.push_back({lobe, "Cyl " + std::to_string(cyl), cyl});
      continue;
    }
    std::vector<LobeKind> kinds{LobeKind::Intake};
    if (TraitsOf(request.type).namesExhaust) kinds.push_back(LobeKind::Exhaust);
    for (LobeKind kind : kinds) {
      for (int i = 0; i < test.lobeCount; ++i) {
        const std::string& name = test.Lobe(i).name;
        // Unnamed lobes are never planned, and within a kind the lobes follow the test's order.
        if (name.empty() || KindOfName(name) != kind || CylinderOfName(name) != cyl) continue;
        plans.push_back({i, name, cyl});
      }
    }
  }
  return plans;
}

ReportGrid TableOf(const OutputSeries& series, const std::string& caption, std::optional<int> wheelType) {
  ReportGrid t;
  // Enough columns for both the series cells and its titles, and at least one so the caption has a
  // place.
  const int columns = std::max(series.columnCount, static_cast<int>(series.titles.size()));
  t.Widen(std::max(columns, 1));
  const int heading = t.AddRow();
  for (int c = 0; c < columns && static_cast<size_t>(c) < series.titles.size(); ++c)
    t.SetCell(c, heading, series.titles[static_cast<size_t>(c)]);
  // The caption replaces the first title.
  t.SetCell(0, heading, caption);
  // The lobe comparisons hold their titles in their first row as well.
  const int first = TraitsOf(series.outputName).IsComparison() ? 1 : 0;
  for (int r = first; r < series.rowCount; ++r) {
    const int row = t.AddRow();
    for (int c = 0; c < columns; ++c) {
      std::string cell = series.Cell(c, r);
      const bool degrees =
          static_cast<size_t>(c) < series.titles.size() && Has(series.titles[static_cast<size_t>(c)], "Crank Degrees");
      // Only non-blank cells under a title containing "Crank Degrees" are rewritten, and only when
      // a wheel type is given.
      if (wheelType && degrees && !IsBlank(cell)) cell = FormatWheelReading(*wheelType, cell);
      t.SetCell(c, row, std::move(cell));
    }
  }
  // Trailing all-blank rows are dropped, but the heading row is always kept.
  while (t.RowCount() > 1) {
    const auto& last = t.rows.back();
    if (!std::all_of(last.begin(), last.end(), IsBlank)) break;
    t.rows.pop_back();
  }
  return t;
}

void AppendTable(ReportGrid& grid, const ReportGrid& table) {
  grid.Widen(table.columns);
  if (grid.RowCount() > 0) grid.AddRow();
  for (const auto& row : table.rows) {
    const int r = grid.AddRow();
    // Direct writes are fine here because Widen already made every grid row at least as wide as
    // the table's rows.
    for (size_t c = 0; c < row.size(); ++c) grid.rows[static_cast<size_t>(r)][c] = row[c];
  }
}

TestReport BuildTestReport(const AnalysisContext& ctx, const ReportRequest& request) {
  TestReport report;
  report.typeUsed = request.type;
  report.comparisonOn = ctx.state.choices.comparisonOn;
  const std::vector<ReportTablePlan> plans = PlanReportTables(ctx.test, request);
  std::optional<int> wheel;
  if (ctx.state.choices.reportDegreeLabels == 1) wheel = static_cast<int>(WheelTypeOf(ctx.test));
  bool firstTable = true;
  for (const ReportTablePlan& plan : plans) {
    // The type is set before each MakeOutput call, so later tables run under the type the first
    // table settled on.
    ctx.state.currentOutputName = report.typeUsed;
    const OutputSeries series = MakeOutput(ctx, OutputMode::Report, report.typeUsed, plan.lobe);
    if (firstTable) {
      // The comparison rule speaks once: later tables take its outcome.
      report.typeUsed = series.outputName.empty() ? report.typeUsed : series.outputName;
      report.comparisonOn = series.comparisonOn;
      // Writing the outcome back into the shared state makes the later tables and later reports
      // follow it.
      ctx.state.choices.comparisonOn = series.comparisonOn;
      // When the first table has no rows the report stops with an empty grid and no summary.
      if (series.rowCount <= 0) return report;
    }
    firstTable = false;
    report.failed = report.failed || series.failed;
    report.notes.insert(report.notes.end(), series.notes.begin(), series.notes.end());
    AppendTable(report.grid, TableOf(series, plan.caption, wheel));
  }
  if (plans.empty()) return report;

  // The summary strip: the lobes of the first table.
  const ReportTablePlan& first = plans.front();
  int intake = -1, exhaust = -1;
  const LobeArrangement a = ArrangementForOutput(ctx.test);
  // The summary lobes come from the first plan: in a paired layout with both kinds, lobe 5 rounds
  // down to the pair 4 (intake) and 5 (exhaust); otherwise the lobe's own kind decides which side
  // it fills. A side that is missing or past the lobe count stays -1.
  if (IsPaired(a)) {
    const int pairStart =
        a.intakePerCylinder > 0 && a.exhaustPerCylinder > 0 ? first.lobe - first.lobe % 2 : first.lobe;
    if (a.intakePerCylinder > 0) intake = pairStart;
    if (a.exhaustPerCylinder > 0) exhaust = a.intakePerCylinder > 0 ? pairStart + 1 : pairStart;
  } else {
    (KindOfLobe(ctx.test.Lobe(first.lobe)) == LobeKind::Intake ? intake : exhaust) = first.lobe;
  }
  if (intake >= ctx.test.lobeCount) intake = -1;
  if (exhaust >= ctx.test.lobeCount) exhaust = -1;
  SummaryInputs in = SummaryInputsOf(ctx, intake, exhaust);
  in.use = SummaryUse::Report;
  in.firstCylinder = first.cylinder;
  report.summary = BuildSummaryBlock(in);
  // Restores the settled type, since MakeOutput calls may have left it differently.
  ctx.state.currentOutputName = report.typeUsed;
  return report;
}

// ---- Several tests --------------------------------------------------------------------

RowAxis RowAxisOf(const ReportGrid& grid) {
  RowAxis axis;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string& cell = grid.Cell(0, r);
    if (!StartsWithNumber(cell)) continue;
    const double x = ParseLeadingNumber(cell);
    // The first numeric cell fixes the start; the next numeric one fixes the step per row, so "10"
    // in row 1 and "14" in row 3 give a step of 2. A single numeric cell leaves the step at 0.
    if (!axis.startX) {
      axis.startX = x;
      axis.startRow = r;
      continue;
    }
    axis.step = (x - *axis.startX) / (r - axis.startRow);
    break;
  }
  return axis;
}

int AlignmentShift(const RowAxis& first, const RowAxis& axis) {
  if (!first.startX || !axis.startX || first.step == 0) return 0;
  const double rows = (*axis.startX - *first.startX) / first.step;
  // Base starting at 10 with step 2 and another test starting at 14 gives a shift of +2, so its X
  // of 14 lands on the base row holding 14; a start of 6 gives -2.
  return NarrowToInt(RoundHalfEven(rows)) + first.startRow - axis.startRow;
}

std::string DifferenceText(const std::string& value, const std::string& base) {
  const std::string v = Trim(value), b = Trim(base);
  if (v.empty() || b.empty() || !StartsWithNumber(v) || !StartsWithNumber(b)) return {};
  const double d = ParseLeadingNumber(v) - ParseLeadingNumber(b);
  const size_t point = b.find('.');
  // The decimals follow the base: base "10.5" yields one decimal, base "10.25" two.
  if (point == std::string::npos) return FormatPattern(d, "#####0.0####");
  size_t decimals = 0;
  while (point + 1 + decimals < b.size() && std::isdigit(static_cast<unsigned char>(b[point + 1 + decimals])))
    ++decimals;
  return FormatPattern(d, "#####0." + std::string(decimals, '0'));
}

ReportGrid ComposeComparison(const std::vector<ComparedTest>& tests, ReportTests mode) {
  ReportGrid out;
  if (tests.empty()) return out;
  const bool withDifference = mode == ReportTests::DataAndDifference;
  const ReportGrid& base = tests.front().grid;
  const RowAxis baseAxis = RowAxisOf(base);
  std::vector<int> shifts, at;
  int column = 1;
  for (size_t t = 0; t < tests.size(); ++t) {
    // A test whose X starts further on starts lower; one that starts further
    // back loses its rows above the top.
    shifts.push_back(AlignmentShift(baseAxis, RowAxisOf(tests[t].grid)));
    at.push_back(column);
    // Column 0 holds the base X; with differences, test 0 is at 1, test 1 at 2 with its difference
    // at 3, test 2 at 4 with its difference at 5.
    column += withDifference && t > 0 ? 2 : 1;
  }
  out.Widen(column);
  out.AddRow();
  for (size_t t = 0; t < tests.size(); ++t) {
    out.SetCell(at[t], 0, tests[t].heading);
    if (withDifference && t > 0) out.SetCell(at[t] + 1, 0, "Dif.");
  }
  // Each data column j of the first test becomes a block of every base row, the heading row
  // included, followed by a blank separator row.
  for (int j = 1; j < base.columns; ++j) {
    for (int r = 0; r < base.RowCount(); ++r) {
      const int row = out.AddRow();
      out.SetCell(0, row, base.Cell(0, r));
      for (size_t t = 0; t < tests.size(); ++t) {
        // The heading row stays; the values move.
        const int from = r == 0 ? 0 : r - shifts[t];
        static const std::string kNone;
        // A shifted place above the data rows is left blank; one past a test's last row reads as
        // empty through Cell.
        const std::string& cell = r > 0 && from < 1 ? kNone : tests[t].grid.Cell(j, from);
        out.SetCell(at[t], row, cell);
        // Differences compare against the base cell of the same output row, so they use the
        // aligned values.
        if (withDifference && t > 0 && r > 0) out.SetCell(at[t] + 1, row, DifferenceText(cell, base.Cell(j, r)));
      }
    }
    out.AddRow();
  }
  return out;
}

std::vector<std::string> ComparisonFileLines(const ReportGrid& grid) {
  std::vector<std::string> lines;
  // Column by column, so the file holds each column's cells top to bottom before the next column
  // starts.
  for (int c = 0; c < grid.columns; ++c)
    for (int r = 0; r < grid.RowCount(); ++r) lines.push_back(grid.Cell(c, r));
  return lines;
}

std::string ComparisonFileName(int n) { return "compreport" + std::to_string(n) + ".txt"; }

}  // namespace lobrix
