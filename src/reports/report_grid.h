// The results grid of frmDispGrid without its widgets: MakeOutput's report
// tables for every cylinder and lobe asked for, one under another, each with
// its heading row and a blank row before it; and the report of several tests
// side by side, aligned on their first column, with their differences.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/make_output.h"
#include "graphs/summary_block.h"
#include "model/cam_test.h"
#include "setup/cylinder_offsets.h"

namespace lobrix {

// A table of texts; every row holds `columns` cells.
struct ReportGrid {
  std::vector<std::vector<std::string>> rows;
  int columns = 0;

  int RowCount() const { return static_cast<int>(rows.size()); }
  // Empty outside the grid.
  const std::string& Cell(int column, int row) const;
  void SetCell(int column, int row, std::string text);
  // Appends a row of blanks and returns its index.
  int AddRow();
  // The grid widened to `n` columns (never narrowed).
  void Widen(int n);
};

enum class ReportTests { Single, DataOnly, DataAndDifference };

struct ReportRequest {
  std::string type;  // the report type text of the report menu
  CylinderChoice cylinders = CylinderChoice::First;
  std::string cylinderList;  // for Listed
  // One table of this lobe instead of the cylinders (the command line).
  std::optional<int> lobe;
};

// One table of the grid: the lobe MakeOutput starts from and the text of
// the table's first heading.
struct ReportTablePlan {
  int lobe = 0;
  std::string caption;  // "Cyl 3" for paired layouts, else the lobe's name
  int cylinder = 1;
};
// The tables of a report of `test`: per cylinder asked for, its lobe (paired
// layouts, one intake and one exhaust per cylinder), or each matching lobe
// (intake lobes first, then exhaust lobes when the type holds "Exh"). The
// lobe comparisons list every lobe in one table. Cylinders the test does not
// have are left out.
std::vector<ReportTablePlan> PlanReportTables(const CamTest& test, const ReportRequest& request);

// Rows of an event table (TraitsOf(type).IsEventTable()) that are blank
// after the first column are neither shown nor printed.
// The grid row `row` of a report of `type` is shown (and printed).
bool RowShown(const ReportGrid& grid, int row, const std::string& type);

// One MakeOutput table as the grid holds it: the heading row (its first cell
// `caption`), then the cells; rows blank to the end are cut off. With
// `wheelType` set, degree columns are written as degree-wheel readings.
ReportGrid TableOf(const OutputSeries& series, const std::string& caption, std::optional<int> wheelType);

// Appends `table` below `grid`, after one blank row when the grid holds rows.
void AppendTable(ReportGrid& grid, const ReportGrid& table);

// A report of one test: every planned table stacked, and the summary block
// of the first table's lobes. MakeOutput's comparison rule may rewrite the
// type or switch the comparison off (see `typeUsed` and `comparisonOn`).
struct TestReport {
  ReportGrid grid;
  SummaryBlock summary;
  std::string typeUsed;
  bool comparisonOn = false;
  bool failed = false;
  std::vector<std::string> notes;
};
// `ctx.state.choices.comparisonOn` asks for the comparison rule. Nothing is
// built (an empty grid) when the first table has no rows.
TestReport BuildTestReport(const AnalysisContext& ctx, const ReportRequest& request);

// ---- Several tests ---------------------------------------------------------

// The X a test's rows start at and the step between rows, read from the
// first column: the first cell (below the heading) that begins with a
// number, and the difference to the next numeric cell per row between
// them. A step of 0 means the rows cannot be aligned.
struct RowAxis {
  std::optional<double> startX;
  int startRow = 0;
  double step = 0;
};
RowAxis RowAxisOf(const ReportGrid& grid);

// Rows the test of `axis` moves down (negative: up, its rows above the top
// being dropped) so that equal X values meet those of `first`; 0 when either
// has no start or the first has no step.
int AlignmentShift(const RowAxis& first, const RowAxis& axis);

// `value` - `base` with as many decimals as `base` has ("#####0.0####" when
// it has no point); empty when either is blank or not a number.
std::string DifferenceText(const std::string& value, const std::string& base);

struct ComparedTest {
  std::string heading;  // history title and file name
  ReportGrid grid;      // the test's single-test grid
};
// One block per column j >= 1 of the first test's grid: its rows (first
// column from the first test) and one blank row; one column per test,
// moved by its alignment shift, and a "Dif." column after every test but
// the first when the differences are asked for. Row 0 holds the headings.
ReportGrid ComposeComparison(const std::vector<ComparedTest>& tests, ReportTests mode);

// The lines of "compreport<n>.txt": the grid column by column, one cell a
// line.
std::vector<std::string> ComparisonFileLines(const ReportGrid& grid);
std::string ComparisonFileName(int n);

}  // namespace lobrix
