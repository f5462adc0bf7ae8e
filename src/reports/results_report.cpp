/*
 * Builds what the results window shows, working on copies. AnalysisStateGuard restores the
 * analysis state on every return, so the comparison flag and whatever the reports change do not
 * outlast the call. The current test is reported first. With one test, or a report that does not
 * compare, its grid is the result. Otherwise each marked history row from slot 1 on is loaded and
 * reported with the same type, every grid is handed to `write`, and ComposeComparison joins them.
 */
#include "reports/results_report.h"

#include <algorithm>

#include "base/text.h"
#include "files/history.h"

namespace lobrix {

namespace {

// Returns the text after the last forward or back slash, or the whole path when there is none.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A blank title gives just the file name; otherwise the trimmed title and the file name are joined
// by one blank.
std::string HeadingOf(const std::string& title, const std::string& path) {
  const std::string name = FileNameOf(path);
  if (Trim(title).empty()) return name;
  return Trim(title) + " " + name;
}

}  // namespace

// A historySize below 1 counts as 1, and the count never exceeds the configured history. A row is
// marked only when both the graph mark is set and the test path is not blank.
std::vector<ReportHistoryRow> ReportHistoryRows(const Configuration& config, int historySize) {
  std::vector<ReportHistoryRow> rows;
  const size_t n = std::min(config.history.size(), static_cast<size_t>(std::max(1, historySize)));
  for (size_t i = 0; i < n; ++i) {
    const HistoryFields& h = config.history[i];
    rows.push_back({h[kHistTestPath], h[kHistGraphTitle], IsMarked(h, kHistGraph) && !Trim(h[kHistTestPath]).empty()});
  }
  return rows;
}

ResultsReport BuildResults(const CamTest& current, const std::vector<ReportHistoryRow>& history,
                           const ResultsRequest& request, const Preferences& prefs, AnalysisState& state,
                           Dialogs& dialogs, const ReportTestLoader& load, const ReportFileWriter& write) {
  AnalysisStateGuard keep(state);
  ResultsReport out;
  state.choices.comparisonOn = request.tests != ReportTests::Single;

  // BuildTestReport gets its own copy, so the const current test stays untouched.
  CamTest first = current;
  const AnalysisContext firstCtx{first, prefs, state, dialogs};
  TestReport firstReport = BuildTestReport(firstCtx, request.report);
  out.typeUsed = firstReport.typeUsed;
  out.summary = firstReport.summary;
  out.notes = firstReport.notes;
  // An empty first report returns only the type, summary and notes; its grid stays empty, so
  // Empty() is true.
  if (firstReport.grid.RowCount() == 0) return out;
  if (request.tests == ReportTests::Single || !firstReport.comparisonOn) {
    out.grid = std::move(firstReport.grid);
    return out;
  }

  out.testsUsed = request.tests;
  std::vector<ComparedTest> tests;
  // The current test's title comes from history slot 0 when it is set, else from the request.
  const std::string title =
      !history.empty() && !Trim(history[0].title).empty() ? history[0].title : request.currentTitle;
  tests.push_back({HeadingOf(title, current.testPath), std::move(firstReport.grid)});

  ReportRequest others = request.report;
  // Other tests are reported with the type the first report resolved to, so all compared grids
  // share one type.
  others.type = out.typeUsed;
  // The size check runs before each addition, so at most kMaxReportedOtherTests (7) tests follow
  // the current one.
  for (size_t s = 1; s < history.size() && tests.size() <= static_cast<size_t>(kMaxReportedOtherTests); ++s) {
    const ReportHistoryRow& row = history[s];
    if (!row.marked || Trim(row.testPath).empty()) continue;
    // With no loader, every other test counts as not found and gets the message.
    std::optional<CamTest> t = load ? load(row.testPath) : std::nullopt;
    if (!t) {
      dialogs.Message("This test was not found for reporting:\r\r    " + row.testPath, "");
      continue;
    }
    const AnalysisContext ctx{*t, prefs, state, dialogs};
    TestReport r = BuildTestReport(ctx, others);
    tests.push_back({HeadingOf(row.title, row.testPath), std::move(r.grid)});
  }
  if (write) {
    // File n holds tests[n], with index 0 being the current test. A failed write only adds a note;
    // the comparison is still composed.
    for (size_t n = 0; n < tests.size(); ++n) {
      const std::string name = ComparisonFileName(static_cast<int>(n));
      const std::string problem = write(name, ComparisonFileLines(tests[n].grid));
      if (!problem.empty()) out.notes.push_back("Could not write " + name + ": " + problem);
    }
  }
  out.grid = ComposeComparison(tests, request.tests);
  return out;
}

}  // namespace lobrix
