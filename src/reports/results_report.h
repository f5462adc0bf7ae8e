// What the results window shows: the report of the current test, or of the
// current test and the tests marked in the history, composed from copies so
// that the working test and the analysis state are as they were afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/lobe_analysis.h"
#include "base/dialogs.h"
#include "files/config_file.h"
#include "reports/report_grid.h"

namespace lobrix {

inline constexpr int kMaxReportedOtherTests = 7;

// One row of the test history as reports read it.
struct ReportHistoryRow {
  std::string testPath;
  std::string title;
  bool marked = false;
};

// The history rows of the configuration, the first `historySize` slots; a
// row is marked when its graph mark is 1 and it names a test.
std::vector<ReportHistoryRow> ReportHistoryRows(const Configuration& config, int historySize);

// Reads a further test; nullopt when it cannot be read.
using ReportTestLoader = std::function<std::optional<CamTest>(const std::string& path)>;
// Writes a comparison file of the program folder; empty on success, else
// what failed.
using ReportFileWriter = std::function<std::string(const std::string& name, const std::vector<std::string>& lines)>;

struct ResultsRequest {
  ReportRequest report;
  ReportTests tests = ReportTests::Single;
  std::string currentTitle;  // the current test's history title (slot 0)
};

struct ResultsReport {
  ReportGrid grid;
  SummaryBlock summary;
  std::string typeUsed;
  ReportTests testsUsed = ReportTests::Single;
  std::vector<std::string> notes;
  bool Empty() const { return grid.RowCount() == 0; }
};

// Keeps the analysis state (choices, output name, kind results) of a scope
// and puts it back when the scope ends, however it ends.
class AnalysisStateGuard {
 public:
  explicit AnalysisStateGuard(AnalysisState& state) : state_(state), saved_(state) {}
  ~AnalysisStateGuard() { state_ = saved_; }
  AnalysisStateGuard(const AnalysisStateGuard&) = delete;
  AnalysisStateGuard& operator=(const AnalysisStateGuard&) = delete;

 private:
  AnalysisState& state_;
  AnalysisState saved_;
};

// Builds the report. Several tests: the current one first, then the marked
// history rows (slot 1 on, up to seven); a test that cannot be read is
// reported ("This test was not found for reporting:") and left out; each
// test's grid is handed to `write` as "compreport<n>.txt".
ResultsReport BuildResults(const CamTest& current, const std::vector<ReportHistoryRow>& history,
                           const ResultsRequest& request, const Preferences& prefs, AnalysisState& state,
                           Dialogs& dialogs, const ReportTestLoader& load, const ReportFileWriter& write);

}  // namespace lobrix
