// MakeOutput: the one entry point through which graphs, reports, the cam
// card, cam files, the lobe summary and the setup specs get analysed data.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "analysis/lobe_analysis.h"
#include "analysis/output_traits.h"

namespace lobrix {

enum class OutputMode {
  Graph = 1,
  Report = 2,
  IntakeSpecs = 3,
  ExhaustSpecs = 4,
  IntakeSummary = 5,
  ExhaustSummary = 6,
};

struct OutputSeries {
  static constexpr int kColumns = 41;  // report columns 0..40
  static constexpr int kRows = 362;    // report rows 0..361
  static constexpr int kGraphRows = 360;

  // Report table; cells outside the table read empty and are not written.
  const std::string& Cell(int column, int row) const;
  void SetCell(int column, int row, std::string text);
  void ClearCells();
  bool HasCells() const { return !cells_.empty(); }

  // Column titles of a report, or one name per series of a graph.
  std::vector<std::string> titles;

  // Graph series k: column 2k the wheel degree, column 2k + 1 the value;
  // kGraphRows rows each. Reads outside give 0.
  std::vector<std::vector<double>> points;
  double Point(int column, int row) const;
  // Rows built per graph series (rows past it hold 0).
  std::vector<int> seriesRows;

  // Cam-file mode: the lifts behind the lift cells of a column before they
  // were rounded to the cell, by report column, so that a table made from
  // them can scale a lift (by a rocker ratio) before rounding it.
  std::map<int, std::vector<double>> liftValues;

  int rowCount = 0;
  int columnCount = 0;
  bool failed = false;

  // The output name after the comparison rule, and whether the comparison
  // is still on.
  std::string outputName;
  bool comparisonOn = false;
  // High-acceleration flag of a lobe summary.
  bool highAccels = false;

  // A Raw report lists at most kRows points of a lobe. `rowsCut` counts the
  // points of a longer lobe left out (the larger count of the two lobes of
  // an "Int & Exh" report), and `notes` holds one line per cut lobe for the
  // screen to show with the table, e.g. "Only the first 362 of the 421
  // points of Intake #1 are listed." Both are empty when nothing was cut.
  int rowsCut = 0;
  std::vector<std::string> notes;

 private:
  std::vector<std::string> cells_;  // kColumns per row, rows up to the last one written
};

// Modes: graph and report use `outputName` (its words "Int", "Exh", "Cam",
// "Dur", "Lobe Area", "Raw", "Compare", ... choose the table); spec
// generation analyses lobe 0 (intake) or 1 (exhaust) and writes the setup
// specs of a hand test; lobe summary writes the lobe's summary texts.
// Choices come from ctx.state.choices; the scope of the analysis from
// ctx.state.currentOutputName. A fault that stops part of the work (a start
// degree too large for the degree column) is shown once as "Error in Sub
// MakeOutput  Err= <number>    Erl= <place>" and the call goes on.
OutputSeries MakeOutput(const AnalysisContext& ctx, OutputMode mode, const std::string& outputName, int lobeIndex,
                        bool camCardMode = false);

// True when a report of this name has a table: the lobe comparisons, the
// raw points, or a table of the intake or exhaust lobe ("Int", "Exh").
bool NamesAReport(const std::string& outputName);

// The output name of the lobe summaries.
inline constexpr const char* kLobeSummaryOutputName = "Int & Exh Lobe Summary";

// Before a report is made: a comparison of lobes first summarises every
// lobe; then the report is the current output.
void PrepareReport(const AnalysisContext& ctx, const std::string& reportName);

// Analyses every lobe of the test in lobe-summary mode, as the main screen
// and recording do. Returns the lobes (by index) whose analysis stopped
// with defaults; lobes without points are not analysed and not listed.
std::vector<int> SummarizeAllLobes(const AnalysisContext& ctx);

}  // namespace lobrix
