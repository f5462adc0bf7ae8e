// lobrix-cli print: a report of one test, or of several tests side by side,
// printed to a PDF file as the printer would have it; and the ASCII export
// of the report command.
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/cli/cli.h"
#include "app/cli/headless_app.h"
#include "app/cli/report_export.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "reports/results_report.h"
#include "ui/reports/report_painter.h"

namespace lobrix::cli {

namespace {

// Printed on stderr whenever ParseArgs fails, so an unknown option, a missing value or a missing
// required argument all get the whole usage.
constexpr const char* kUsage =
    "usage: lobrix-cli print FILE... --output NAME [--lobe N | --cylinders all|LIST] [--difference]\n"
    "                        [--include comments,conditions,cam,larger] --pdf OUT\n"
    "  The first FILE is the current test; further files are compared with it.\n";

// Filled by ParseArgs in any option order; a repeated option keeps its last value.
struct PrintArgs {
  std::vector<std::string> files;
  std::string name;
  std::optional<int> lobe;
  // Stays First unless --cylinders is given; cylinderList keeps that option's text even when it is
  // "all".
  CylinderChoice cylinders = CylinderChoice::First;
  std::string cylinderList;
  bool difference = false;
  PrintOptions options;
  std::string out;
};

// Each word turns one print option on and none turns one off; blank words are skipped, so
// "comments,,cam" passes, and any other word fails the whole list.
bool ParseInclude(const std::string& list, PrintOptions& o) {
  for (const std::string& raw : SplitAt(list, ',')) {
    const std::string w = Trim(raw);
    if (w == "comments") {
      o.testComments = true;
    } else if (w == "conditions") {
      o.testConditions = true;
    } else if (w == "cam") {
      o.camNumberOperator = true;
    } else if (w == "larger") {
      o.largerFonts = true;
    } else if (!w.empty()) {
      return false;
    }
  }
  return true;
}

// Any argument not starting with "--" is a test file, kept in order; parsing also fails at the end
// unless there is a file, an --output name and a --pdf path.
bool ParseArgs(const std::vector<std::string>& args, PrintArgs& p) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&](std::string& v) { return TakeValue(args, i, v); };
    std::string v;
    if (a == "--output") {
      if (!next(p.name)) return false;
    } else if (a == "--pdf") {
      if (!next(p.out)) return false;
    } else if (a == "--lobe") {
      if (!next(v) || !StartsWithNumber(v)) return false;
      // The leading number is floored, so "2.7" gives lobe 2 and "-0.5" gives -1, which Print then
      // rejects as out of range.
      p.lobe = NarrowToInt(FloorInt(ParseLeadingNumber(v)));
    } else if (a == "--cylinders") {
      if (!next(v)) return false;
      p.cylinders = v == "all" ? CylinderChoice::All : CylinderChoice::Listed;
      p.cylinderList = v;
    } else if (a == "--difference") {
      p.difference = true;
    } else if (a == "--include") {
      if (!next(v) || !ParseInclude(v, p.options)) return false;
    } else if (!StartsWith(a, "--")) {
      p.files.push_back(a);
    } else {
      return false;
    }
  }
  return !p.files.empty() && !p.name.empty() && !p.out.empty();
}

// Exit codes: 1 for an argument error, 2 when the first test cannot be read, 3 for a report with
// no rows, 4 when the PDF cannot be written, 0 after a one-line summary on out.
int Print(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PrintArgs p;
  if (!ParseArgs(args, p)) {
    err << kUsage;
    return 1;
  }
  if (!NamesAReport(p.name)) {
    err << "lobrix-cli: no report is called \"" << p.name << "\"\n";
    return 1;
  }
  // Held in app until Print returns, so it outlives the page composition and PDF writing below.
  auto app = HeadlessApplication();
  Session s(folder, err);
  if (!ReadTest(s.ctx, ReadMode::Named, p.files[0]).Ok()) {
    err << "lobrix-cli: " << p.files[0] << ": not read\n";
    return 2;
  }
  // Checked only after the test is read, since the range comes from its lobe count: with 2 lobes,
  // --lobe must be 0 or 1.
  if (p.lobe && (*p.lobe < 0 || *p.lobe >= s.ctx.test.lobeCount)) {
    err << "lobrix-cli: the test has lobes 0 to " << s.ctx.test.lobeCount - 1 << "\n";
    return 1;
  }
  // Without a history title each test is headed by its file name.
  std::vector<ReportHistoryRow> history{{p.files[0], "", false}};
  for (size_t i = 1; i < p.files.size(); ++i) history.push_back({p.files[i], "", true});
  ResultsRequest request;
  request.report = {p.name, p.cylinders, p.cylinderList, p.lobe};
  // One file always gives a single-test report, whatever --difference says.
  request.tests = p.files.size() < 2 ? ReportTests::Single
                  : p.difference     ? ReportTests::DataAndDifference
                                     : ReportTests::DataOnly;
  // Called by BuildResults for the compared tests: each is read into a fresh CamTest, not the
  // context's, and a failed read comes back as nullopt.
  auto load = [&](const std::string& path) -> std::optional<CamTest> {
    CamTest t;
    if (!ReadTest(t, ReadMode::OtherTest, path, s.ctx.folder, s.ctx.prefs, s.dialogs).Ok()) return std::nullopt;
    return t;
  };
  auto write = [&](const std::string& name, const std::vector<std::string>& lines) {
    return WriteLinesAtomic(s.ctx.folder.Path(name), lines);
  };
  PrepareReport(s.ctx, p.name);
  const ResultsReport r =
      BuildResults(s.ctx.test, history, request, s.ctx.prefs, s.ctx.analysis, s.dialogs, load, write);
  // Notes go out before the empty check, so a report with no rows still shows them.
  for (const auto& note : r.notes) err << "lobrix-cli: " << note << "\n";
  if (r.Empty()) {
    err << "lobrix-cli: the report has no rows\n";
    return 3;
  }
  const QString family = ui::PrinterFontFamily(s.ctx.prefs.Item(Preferences::PrinterFont));
  // 612 by 792 points is a US Letter page at 72 points to the inch.
  ReportPrint in = ui::ReportPrintFor(s.ctx, p.options, 612, 792);
  in.summary = r.summary;
  in.grid = r.grid;
  in.type = r.typeUsed;
  // Pages are measured with the same font family the PDF is then written in.
  const std::vector<PrintedPage> pages = ComposeReportPages(in, ui::PointMetrics(family));
  const std::string problem = ui::WritePdfAtomic(p.out, pages, family, "Lobrix report");
  if (!problem.empty()) {
    err << "lobrix-cli: " << p.out << ": " << problem << "\n";
    return 4;
  }
  // For example, 3 pages and 40 rows print "OUT: 3 pages, 40 rows"; a single page reads "1 page".
  out << p.out << ": " << pages.size() << (pages.size() == 1 ? " page, " : " pages, ") << r.grid.RowCount()
      << " rows\n";
  return 0;
}

const Register kPrint{{"print",
                       "print FILE... --output NAME [--lobe N] [--difference] [--include ...] --pdf OUT   print a "
                       "report to PDF",
                       Print}};

}  // namespace
}  // namespace lobrix::cli
