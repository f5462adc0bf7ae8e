// lobrix-cli summary and report: MakeOutput in batch mode.
#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "analysis/make_output.h"
#include "model/test_facts.h"
#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "files/test_file.h"
#include "model/wheel_reading.h"
#include "setup/preferences.h"
#include "shell/app_context.h"

namespace lobrix::cli {
namespace {

using Table = std::vector<std::vector<std::string>>;  // first row: titles

enum class Format { Text, Csv, Json };

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

void PrintTable(const Table& t, Format format, std::ostream& out) {
  if (format == Format::Csv) {
    for (const auto& row : t) {
      for (size_t c = 0; c < row.size(); ++c) out << (c ? "," : "") << CsvField(row[c]);
      out << "\r\n";
    }
    return;
  }
  if (format == Format::Json) {
    nlohmann::ordered_json o;
    nlohmann::ordered_json titles = nlohmann::ordered_json::array();
    if (!t.empty())
      for (const auto& s : t[0]) titles.push_back(JsonText(s));
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (size_t r = 1; r < t.size(); ++r) {
      nlohmann::ordered_json row = nlohmann::ordered_json::array();
      for (const auto& s : t[r]) row.push_back(JsonText(s));
      rows.push_back(row);
    }
    o["titles"] = titles;
    o["rows"] = rows;
    out << o.dump(2) << "\n";
    return;
  }
  size_t columns = 0;
  for (const auto& row : t) columns = std::max(columns, row.size());
  std::vector<size_t> width(columns, 0);
  for (const auto& row : t)
    for (size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
  for (const auto& row : t) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line += std::string(width[c] - row[c].size() + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
}

bool ReadOne(Session& s, const std::string& file, std::ostream& err) {
  ReadResult r = ReadTest(s.ctx, ReadMode::Named, file);
  if (!r.Ok()) {
    err << "lobrix-cli: " << file << ": not read\n";
    return false;
  }
  return true;
}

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
  Table table;
  int status = 0;
  for (const auto& file : files) {
    Session s(folder, err);
    if (!ReadOne(s, file, err)) {
      status = 2;
      continue;
    }
    // Every lobe in lobe-summary mode, as the main screen and recording do.
    SummarizeAllLobes(s.ctx);
    OutputSeries o = MakeOutput(s.ctx, OutputMode::Report, "Compare Lobes", 0);
    if (table.empty()) {
      std::vector<std::string> titles = o.titles;
      if (several) titles.insert(titles.begin(), "File");
      table.push_back(titles);
    }
    for (int r = 1; r < o.rowCount; ++r) {
      std::vector<std::string> row;
      if (several) row.push_back(file);
      for (int c = 0; c < o.columnCount; ++c) row.push_back(o.Cell(c, r));
      table.push_back(row);
    }
  }
  if (!table.empty()) PrintTable(table, format, out);
  return status;
}

bool SetChoice(OutputChoices& ch, bool& camCard, const std::string& key, const std::string& value) {
  if (!StartsWithNumber(value)) return false;
  int v = static_cast<int>(RoundHalfEven(ParseLeadingNumber(value)));
  struct Item {
    const char* key;
    int* field;
  };
  const Item items[] = {
      {"lift", &ch.reportInclude[0]},
      {"velocity", &ch.reportInclude[1]},
      {"acceleration", &ch.reportInclude[2]},
      {"jerk", &ch.reportInclude[3]},
      {"trueUnits", &ch.reportTrueUnits},
      {"rowStep", &ch.reportRowStep},
      {"degreeLabels", &ch.reportDegreeLabels},
      {"smoothing", &ch.reportSmoothing},
      {"derivativeSmoothing", &ch.reportDerivativeSmoothing},
      {"camFileNotSmoothed", &ch.camFileNotSmoothed},
  };
  for (const auto& it : items) {
    if (key == it.key) {
      *it.field = v;
      return true;
    }
  }
  if (key == "writingCamFile") {
    ch.writingCamFile = v != 0;
  } else if (key == "comparison") {
    ch.comparisonOn = v != 0;
  } else if (key == "camCard") {
    camCard = v != 0;
  } else {
    return false;
  }
  return true;
}

int Report(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage =
      "usage: lobrix-cli report FILE --output NAME [--lobe N] [--choice KEY=VALUE ...] [--csv|--json]\n"
      "  N: lobe index from 0. KEY: lift, velocity, acceleration, jerk (0 = include), trueUnits,\n"
      "  rowStep, degreeLabels, smoothing, derivativeSmoothing, writingCamFile, camFileNotSmoothed,\n"
      "  comparison, camCard\n";
  std::string file, name;
  int lobe = 0;
  Format format = Format::Text;
  std::vector<std::pair<std::string, std::string>> choices;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--csv") {
      format = Format::Csv;
    } else if (a == "--json") {
      format = Format::Json;
    } else if (a == "--output") {
      if (!next(name)) return err << kUsage, 1;
    } else if (a == "--lobe") {
      if (!next(v) || !StartsWithNumber(v)) return err << kUsage, 1;
      lobe = static_cast<int>(ParseLeadingNumber(v));
    } else if (a == "--choice") {
      size_t eq = 0;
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
  for (const auto& [k, v] : choices) {
    if (!SetChoice(s.ctx.analysis.choices, camCard, k, v)) {
      err << "lobrix-cli: unknown choice or value \"" << k << "=" << v << "\"\n" << kUsage;
      return 1;
    }
  }
  if (!ReadOne(s, file, err)) return 2;
  if (lobe < 0 || lobe >= s.ctx.test.lobeCount) {
    err << "lobrix-cli: the test has lobes 0 to " << s.ctx.test.lobeCount - 1 << "\n";
    return 1;
  }
  if (name.find("Compare") != std::string::npos) SummarizeAllLobes(s.ctx);
  OutputSeries o = MakeOutput(s.ctx, OutputMode::Report, name, lobe, camCard);

  Table table;
  table.push_back(o.titles);
  const bool compare = o.outputName.find("Compare") != std::string::npos;
  const int wheelType = static_cast<int>(WheelTypeOf(s.ctx.test));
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
  return 0;
}

const Register kSummary{
    {"summary", "summary FILE... [--csv|--json]   lobe summaries of tests (Compare Lobes table)", Summary}};
const Register kReport{
    {"report", "report FILE --output NAME [--lobe N] [--choice KEY=VALUE ...] [--csv|--json]   one report", Report}};

}  // namespace
}  // namespace lobrix::cli
