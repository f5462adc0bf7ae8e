// lobrix-cli library and history: the test library and the test history as
// the Open and Test History windows list them.
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "files/config_file.h"
#include "files/history.h"
#include "files/library.h"
#include "setup/preferences.h"

namespace lobrix::cli {
namespace {

// Text is the default; --csv or --json replaces it.
enum class Format { Text, Csv, Json };

// A CSV cell: quoted when it holds a comma, a quote or a line break.
std::string Csv(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// JSON gives an array of objects keyed by the headings in their order; CSV gives a heading line,
// then the rows. Text pads each column to its longest cell plus two spaces: a "folder" heading of
// 6 with a cell "V8" makes "V8" plus 6 spaces. Every row needs a cell for each heading.
void PrintTable(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows, Format f,
                std::ostream& out) {
  if (f == Format::Json) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& r : rows) {
      nlohmann::ordered_json o;
      for (size_t i = 0; i < head.size(); ++i) o[head[i]] = JsonText(r[i]);
      a.push_back(o);
    }
    out << a.dump(2) << "\n";
    return;
  }
  if (f == Format::Csv) {
    auto line = [&out](const std::vector<std::string>& cells) {
      for (size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << Csv(cells[i]);
      out << "\n";
    };
    line(head);
    for (const auto& r : rows) line(r);
    return;
  }
  std::vector<size_t> w(head.size());
  for (size_t i = 0; i < head.size(); ++i) w[i] = head[i].size();
  for (const auto& r : rows)
    for (size_t i = 0; i < r.size(); ++i) w[i] = std::max(w[i], r[i].size());
  auto line = [&](const std::vector<std::string>& cells) {
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) s += cells[i] + std::string(w[i] - cells[i].size() + 2, ' ');
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out << s << "\n";
  };
  line(head);
  for (const auto& r : rows) line(r);
}

// Takes --csv or --json out of the arguments; false on an unknown option.
bool TakeFormat(const std::vector<std::string>& args, Format& f, std::vector<std::string>& rest) {
  for (const auto& a : args) {
    if (a == "--csv")
      f = Format::Csv;
    else if (a == "--json")
      f = Format::Json;
    else if (!a.empty() && a[0] == '-')
      return false;
    else
      rest.push_back(a);
  }
  return true;
}

// Without FOLDER, each library folder is listed with its number of tests. With FOLDER, its tests
// are listed read with QuickRead::Yes, and an unknown folder gives status 2.
int Library(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Format f = Format::Text;
  std::vector<std::string> rest;
  if (!TakeFormat(args, f, rest) || rest.size() > 1) {
    err << "usage: lobrix-cli library [FOLDER] [--csv|--json]\n";
    return 1;
  }
  const std::string root = LibraryRoot(folder);
  if (rest.empty()) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& name : ListLibraryFolders(folder))
      rows.push_back({name, std::to_string(ListLibraryTests(root + "/" + name, QuickRead::No).size())});
    PrintTable({"folder", "tests"}, rows, f, out);
    return 0;
  }
  std::string sub;
  for (const auto& name : ListLibraryFolders(folder))
    if (name == rest[0] || (sub.empty() && EqualsIgnoreCase(name, rest[0]))) sub = name;
  if (sub.empty()) {
    err << "lobrix-cli: no folder \"" << rest[0] << "\" in " << root << "\n";
    return 2;
  }
  std::vector<std::vector<std::string>> rows;
  for (const auto& e : ListLibraryTests(root + "/" + sub, QuickRead::Yes)) {
    // Entries of the folder that are not tests are left out.
    if (!e.isTest) continue;
    rows.push_back(
        {e.fileName, e.testDate, e.camNumber, e.intakeLift, e.intakeDuration, e.exhaustLift, e.exhaustDuration});
  }
  PrintTable({"file", "date", "camNumber", "intakeLift", "intakeDuration", "exhaustLift", "exhaustDuration"}, rows, f,
             out);
  return 0;
}

int HistoryCommand(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
  Format f = Format::Text;
  std::vector<std::string> rest;
  if (!TakeFormat(args, f, rest) || !rest.empty()) {
    err << "usage: lobrix-cli history [--csv|--json]\n";
    return 1;
  }
  Configuration config;
  ReadConfiguration(folder, config);
  Preferences prefs;
  ReadPreferences(folder, prefs);
  // Only as many slots as both the stored history and the preferred history size hold; for
  // example, 20 stored and a size of 10 lists 10.
  const int slotCount = std::min(prefs.HistorySize(), static_cast<int>(config.history.size()));
  std::vector<std::vector<std::string>> rows;
  const std::string root = LibraryRoot(folder);
  for (int s = 0; s < slotCount; ++s) {
    // Empty slots are skipped.
    if (IsEmptySlot(config.history[static_cast<size_t>(s)])) continue;
    rows.push_back(HistoryCells(config.history, s, root));
  }
  std::vector<std::string> head = HistoryHeadings();
  if (f == Format::Json) {
    // Keys that name each column once.
    head = {
        "path",       "graph",          "graphTitle", "save",        "camNumber",       "cylinders", "cylindersToGraph",
        "intakeLift", "intakeDuration", "testDate",   "exhaustLift", "exhaustDuration", "fileType"};
  }
  PrintTable(head, rows, f, out);
  return 0;
}

const Register kLibrary{{"library",
                         "library [FOLDER] [--csv|--json]   the library's folders with their test counts, or the "
                         "tests of FOLDER as the Open window lists them",
                         Library}};
const Register kHistory{
    {"history", "history [--csv|--json]   the test history as the Test History window shows it", HistoryCommand}};

}  // namespace
}  // namespace lobrix::cli
