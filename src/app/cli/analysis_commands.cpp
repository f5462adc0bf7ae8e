// lobrix-cli summary and report: MakeOutput in batch mode.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "analysis/make_output.h"
#include "app/cli/cli.h"
#include "app/cli/report_export.h"
#include "app/cli/session.h"
#include "app/cli/table_output.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "catalogue/test_summary.h"
#include "files/test_file.h"
#include "model/test_facts.h"
#include "model/wheel_reading.h"
#include "setup/preferences.h"
#include "shell/app_context.h"

namespace lobrix::cli {
namespace {

// Reads the named test into the session's context; on failure it prints one line and returns
// false, which Report turns into exit status 2.
bool ReadOne(Session& s, const std::string& file, std::ostream& err) {
  ReadResult r = ReadTest(s.ctx, ReadMode::Named, file);
  if (!r.Ok()) {
    err << "lobrix-cli: " << file << ": not read\n";
    return false;
  }
  return true;
}

// One file of a summary: its rows and what it said, kept apart so that
// files summarised side by side print in argument order.
struct FileSummary {
  std::vector<std::string> titles;
  Table rows;
  std::string messages;
  // 0 when the file was summarised cleanly, 2 when it could not be read, 3 when it was read but at
  // least one lobe failed.
  int status = 0;
};

// Each call has its own error stream and dialogs, so workers running side by side never write into
// one stream; everything said ends up in messages for printing later. With withFileColumn, "File"
// heads the titles and the file name leads every row.
FileSummary SummarizeFile(const ProgramFolder& folder, const Preferences& prefs, const std::string& file,
                          bool withFileColumn) {
  FileSummary result;
  std::ostringstream err;
  StreamDialogs dialogs(err);
  TestSummary s = SummarizeTestFile(file, folder, prefs, dialogs);
  if (!s.read.Ok()) {
    err << "lobrix-cli: " << file << ": not read\n";
    result.status = 2;
  } else {
    for (int lobe : s.failedLobes) {
      err << "lobrix-cli: " << file << ": lobe " << s.test.Lobe(lobe).name << " could not be analysed\n";
      result.status = 3;
    }
    const OutputSeries& o = s.compare;
    result.titles = o.titles;
    if (withFileColumn) result.titles.insert(result.titles.begin(), "File");
    // Rows start at 1, so row 0 of the compare series is never copied, the same row Report skips
    // for comparison outputs.
    for (int r = 1; r < o.rowCount; ++r) {
      std::vector<std::string> row;
      if (withFileColumn) row.push_back(file);
      for (int c = 0; c < o.columnCount; ++c) row.push_back(o.Cell(c, r));
      result.rows.push_back(std::move(row));
    }
  }
  result.messages = err.str();
  return result;
}

// The last of --csv and --json wins, and any other "--" word or an empty file list gives the usage
// and status 1. The exit status is the highest any file reported; for example, one unreadable file
// (2) and one failed lobe (3) give 3.
int Summary(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage = "usage: lobrix-cli summary FILE... [--csv|--json]\n";
  Format format = Format::Text;
  std::vector<std::string> files;
  for (const auto& a : args) {
    if (a == "--csv") {
      format = Format::Csv;
    } else if (a == "--json") {
      format = Format::Json;
    } else if (StartsWith(a, "--")) {
      err << kUsage;
      return 1;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    err << kUsage;
    return 1;
  }
  const bool several = files.size() > 1;
  Preferences prefs;
  ReadPreferences(folder, prefs);

  // Files are summarised on every core, each worker taking the next file;
  // the results are printed in argument order.
  std::vector<FileSummary> results(files.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // next++ hands back the old value, so each index goes to exactly one worker. Each result slot
    // is written by one thread only, which is why results needs no lock.
    for (size_t i = next++; i < files.size(); i = next++) results[i] = SummarizeFile(folder, prefs, files[i], several);
  };
  // hardware_concurrency may return 0, so the clamp keeps at least one worker and at most 16, and
  // the next line caps the count at the number of files. For example, 3 files on 8 cores give 3
  // workers: 2 new threads plus this one.
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  workers = static_cast<unsigned>(std::min<size_t>(workers, files.size()));
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  // The calling thread also does work, so a single file is summarised without starting any thread.
  work();
  for (auto& t : threads) t.join();

  Table table;
  int status = 0;
  for (auto& r : results) {
    err << r.messages;
    status = std::max(status, r.status);
    // The header comes from the first file that has titles; titles from later files are not
    // printed. Unread files add nothing to the table.
    if (table.empty() && !r.titles.empty()) table.push_back(r.titles);
    for (auto& row : r.rows) table.push_back(std::move(row));
  }
  // If no file yielded titles, nothing is printed to out.
  if (!table.empty()) PrintTable(table, format, out);
  return status;
}

// A --choice of the report: its menu entry index, a whole number within the
// entries the menu offers, and where it goes.
struct ChoiceItem {
  const char* key;
  int maxIndex;
  void (*set)(OutputChoices& ch, bool& camCard, int v);
};
// The setters capture nothing, so they convert to plain function pointers. camCard goes to a
// separate flag because it is not part of OutputChoices.
constexpr ChoiceItem kChoices[] = {
    {"lift", 1, [](OutputChoices& ch, bool&, int v) { ch.reportInclude[0] = v; }},
    {"velocity", 1, [](OutputChoices& ch, bool&, int v) { ch.reportInclude[1] = v; }},
    {"acceleration", 1, [](OutputChoices& ch, bool&, int v) { ch.reportInclude[2] = v; }},
    {"jerk", 1, [](OutputChoices& ch, bool&, int v) { ch.reportInclude[3] = v; }},
    {"trueUnits", 1, [](OutputChoices& ch, bool&, int v) { ch.reportTrueUnits = v; }},
    {"rowStep", 5, [](OutputChoices& ch, bool&, int v) { ch.reportRowStep = v; }},
    {"degreeLabels", 1, [](OutputChoices& ch, bool&, int v) { ch.reportDegreeLabels = v; }},
    {"smoothing", 1, [](OutputChoices& ch, bool&, int v) { ch.reportSmoothing = v; }},
    {"derivativeSmoothing", 10, [](OutputChoices& ch, bool&, int v) { ch.reportDerivativeSmoothing = v; }},
    {"camFileNotSmoothed", 1, [](OutputChoices& ch, bool&, int v) { ch.camFileNotSmoothed = v; }},
    {"writingCamFile", 1, [](OutputChoices& ch, bool&, int v) { ch.writingCamFile = v != 0; }},
    {"comparison", 1, [](OutputChoices& ch, bool&, int v) { ch.comparisonOn = v != 0; }},
    {"camCard", 1, [](OutputChoices&, bool& camCard, int v) { camCard = v != 0; }},
};

// Empty when the choice was set, else the message.
std::string SetChoice(OutputChoices& ch, bool& camCard, const std::string& key, const std::string& value) {
  const ChoiceItem* item = nullptr;
  for (const auto& c : kChoices)
    if (key == c.key) item = &c;
  if (!item) return "unknown choice \"" + key + "\"";
  std::string text = Trim(value);
  double number = ParseLeadingNumber(text);
  // The text must start with a number, read back exactly as that number's short form, and have no
  // fraction. Together with the range test, "rowStep=6" is refused because rowStep allows at most
  // 5.
  const bool whole = StartsWithNumber(text) && ShortNumber(number) == text && number == std::floor(number);
  if (!whole || number < 0 || number > item->maxIndex)
    return "choice \"" + key + "=" + value + "\" must be a whole number from 0 to " + std::to_string(item->maxIndex);
  item->set(ch, camCard, static_cast<int>(number));
  return {};
}

// The first bare argument is the file; a second bare argument or an unknown option gives the
// usage. Exit statuses: 1 for usage, choice, lobe or report-name errors, 2 for an unreadable file,
// 4 for a failed ASCII export, and 3 when the lobe could not be analysed, though the table is
// still printed.
int Report(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage =
      "usage: lobrix-cli report FILE --output NAME [--lobe N] [--choice KEY=VALUE ...] [--csv|--json]\n"
      "                         [--ascii OUT [--ascii-style csv|fixed[,text][,columns]]]\n"
      "  N: lobe index from 0. KEY: lift, velocity, acceleration, jerk (0 = include), trueUnits,\n"
      "  rowStep, degreeLabels, smoothing, derivativeSmoothing, writingCamFile, camFileNotSmoothed,\n"
      "  comparison, camCard\n";
  std::string file, name;
  int lobe = 0;
  Format format = Format::Text;
  std::vector<std::pair<std::string, std::string>> choices;
  std::string asciiOut;
  // This starts with default options, so --ascii without --ascii-style uses them. An unparsable
  // style returns before the options are used, so ascii always holds a value when the export runs.
  std::optional<AsciiOptions> ascii = AsciiOptions{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&](std::string& v) { return TakeValue(args, i, v); };
    std::string v;
    if (a == "--csv") {
      format = Format::Csv;
    } else if (a == "--json") {
      format = Format::Json;
    } else if (a == "--output") {
      // The comma operator writes the usage and then returns 1.
      if (!next(name)) return err << kUsage, 1;
    } else if (a == "--ascii") {
      if (!next(asciiOut)) return err << kUsage, 1;
    } else if (a == "--ascii-style") {
      if (!next(v) || !(ascii = ParseAsciiStyle(v))) return err << kUsage, 1;
    } else if (a == "--lobe") {
      if (!next(v) || !StartsWithNumber(v)) return err << kUsage, 1;
      // The leading number is floored, so "2.7" selects lobe 2; the range is only checked once the
      // test has been read.
      lobe = NarrowToInt(FloorInt(ParseLeadingNumber(v)));
    } else if (a == "--choice") {
      size_t eq = 0;
      // The split is at the first '=', so "rowStep=2" gives key rowStep and value 2, and any later
      // '=' stays in the value.
      if (!next(v) || (eq = v.find('=')) == std::string::npos) return err << kUsage, 1;
      choices.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (!StartsWith(a, "--") && file.empty()) {
      file = a;
    } else {
      err << kUsage;
      return 1;
    }
  }
  if (file.empty() || name.empty()) {
    err << kUsage;
    return 1;
  }
  Session s(folder, err);
  bool camCard = false;
  int status = 0;
  // Choices are applied in the order given, before the test is read, so a repeated key keeps its
  // last value.
  for (const auto& [k, v] : choices) {
    std::string problem = SetChoice(s.ctx.analysis.choices, camCard, k, v);
    if (!problem.empty()) {
      err << "lobrix-cli: " << problem << "\n" << kUsage;
      return 1;
    }
  }
  if (!ReadOne(s, file, err)) return 2;
  // A test with 4 lobes accepts 0 to 3.
  if (lobe < 0 || lobe >= s.ctx.test.lobeCount) {
    err << "lobrix-cli: the test has lobes 0 to " << s.ctx.test.lobeCount - 1 << "\n";
    return 1;
  }
  if (!NamesAReport(name)) {
    err << "lobrix-cli: no report is called \"" << name << "\"\n";
    return 1;
  }
  // The steps run in this order: choices set, test read, report prepared, then output made for the
  // chosen lobe.
  PrepareReport(s.ctx, name);
  OutputSeries o = MakeOutput(s.ctx, OutputMode::Report, name, lobe, camCard);
  for (const auto& note : o.notes) err << "lobrix-cli: " << note << "\n";
  // The export runs before the failure check, so it is written even when o.failed is set; if it
  // fails, the command exits with 4 and prints no table.
  if (!asciiOut.empty() && !WriteAsciiExport(o, s.ctx.test, s.ctx.analysis.choices, asciiOut, *ascii, err)) return 4;
  if (o.failed) {
    err << "lobrix-cli: " << file << ": the lobe could not be analysed\n";
    status = 3;
  }

  Table table;
  table.push_back(o.titles);
  const bool compare = TraitsOf(o.outputName).IsComparison();
  const int wheelType = static_cast<int>(WheelTypeOf(s.ctx.test));
  // Comparison outputs start at row 1, the same row Summary skips.
  for (int r = compare ? 1 : 0; r < o.rowCount; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < o.columnCount; ++c) {
      std::string cell = o.Cell(c, r);
      // Degree readings asked for as wheel readings are written as such here.
      if (s.ctx.analysis.choices.reportDegreeLabels == 1 && static_cast<size_t>(c) < o.titles.size() &&
          o.titles[static_cast<size_t>(c)].find("Crank Degrees") != std::string::npos)
        cell = FormatWheelReading(wheelType, cell);
      row.push_back(cell);
    }
    table.push_back(row);
  }
  PrintTable(table, format, out);
  return status;
}

// Each command is registered under its name, with its help line and its handler.
const Register kSummary{
    {"summary", "summary FILE... [--csv|--json]   lobe summaries of tests (Compare Lobes table)", Summary}};
const Register kReport{
    {"report",
     "report FILE --output NAME [--lobe N] [--choice KEY=VALUE ...] [--csv|--json] [--ascii OUT]   one report",
     Report}};

}  // namespace
}  // namespace lobrix::cli
