// Layers only point down: every #include "folder/..." under src/ must name a
// folder the src/LAYERS table lets the including folder use.
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace lobrix {
namespace {

namespace fs = std::filesystem;

// The src/ folder that every scan starts from; paths relative to it give the including folder, and
// its LAYERS file is the table.
const fs::path kSource = LOBRIX_SOURCE_DIR;

using LayerTable = std::map<std::string, std::set<std::string>>;

// Each line "layer: dep dep ..." gives the folders that layer may include, and blank, '#' and
// colon-less lines are skipped. Each layer is put in its own set, so includes within a folder
// pass. A layer named twice merges its lists. The name before the colon is taken as is, so a space
// before the colon becomes part of it. A file that cannot be opened yields an empty table.
LayerTable ReadLayerTable() {
  LayerTable table;
  std::ifstream in(kSource / "LAYERS");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string layer = line.substr(0, colon);
    std::istringstream below(line.substr(colon + 1));
    std::set<std::string>& allowed = table[layer];
    allowed.insert(layer);
    for (std::string dep; below >> dep;) allowed.insert(dep);
  }
  return table;
}

// The folder of a project include ("#include \"model/cam_test.h\"" gives
// "model"); empty for any other line.
std::string IncludedFolder(const std::string& line) {
  // Blanks are skipped before '#', after it and before the quote, so an indented include is still
  // seen. Angle-bracket includes stop at the quote check. For "#include \"model/cam_test.h\"" the
  // quote is at 9 and the slash at 15, so substr(10, 5) is "model".
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return {};
  size_t slash = line.find('/', i + 1);
  size_t quote = line.find('"', i + 1);
  // A quote before the first slash means the included file has no folder, as in "x.h"; a slash in
  // a trailing comment is not taken as one.
  if (slash == std::string::npos || quote < slash) return {};
  return line.substr(i + 1, slash - i - 1);
}

// True when the line calls a spec accessor with two plain numbers, as in
// Spec(3, 0) or SetValue(8, 8, text).
bool HasBareSpecCoordinates(const std::string& line) {
  static const char* const kCalls[] = {"Spec(",     "SpecNumber(", "SetSpec(", "IsBlankSpec(",
                                       "Value(",    "SetValue(",   "Number(",  "IsBlank("};
  for (const char* call : kCalls) {
    const size_t length = std::char_traits<char>::length(call);
    for (size_t at = line.find(call); at != std::string::npos; at = line.find(call, at + 1)) {
      // A call name preceded by a letter, digit or '_' is part of a longer name, so "MySpec(" and
      // the "Spec(" inside "SetSpec(" are skipped here. "t.Spec(" still counts, and "SetSpec(" is
      // matched through its own entry.
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(line[at - 1])) || line[at - 1] == '_')) continue;
      size_t i = at + length;
      auto skipBlanks = [&] {
        while (i < line.size() && line[i] == ' ') ++i;
      };
      auto digits = [&] {
        size_t start = i;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
        return i > start;
      };
      // Accepts digits, spaces, a comma, digits and spaces, then ',' or ')'. So "Spec(3, 0)" and
      // "SetValue(8, 8, text)" match, while a name or "3.5" as the first argument does not. Only
      // spaces are skipped, not tabs.
      skipBlanks();
      if (!digits()) continue;
      skipBlanks();
      if (i >= line.size() || line[i] != ',') continue;
      ++i;
      skipBlanks();
      if (!digits()) continue;
      skipBlanks();
      if (i < line.size() && (line[i] == ',' || line[i] == ')')) return true;
    }
  }
  return false;
}

// One project include found by the scan: from is the first path component of the including file,
// to the included folder. A file at the top of the root takes its whole name as its folder.
struct Edge {
  std::string file;  // relative to src/
  int line = 0;
  std::string from, to;
};

// Every edge the table forbids, with the file and line that makes it.
std::vector<std::string> ForbiddenEdges(const fs::path& root, const LayerTable& table,
                                        std::vector<Edge>* all = nullptr) {
  std::vector<std::string> problems;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::string relative = fs::relative(entry.path(), root).generic_string();
    std::string from = relative.substr(0, relative.find('/'));
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::string to = IncludedFolder(text);
      if (to.empty()) continue;
      // Every include is recorded, allowed or not, so the caller can tell whether the scan saw
      // anything at all.
      if (all) all->push_back({relative, number, from, to});
      auto layer = table.find(from);
      // A folder absent from the table is reported at every include it makes, not once.
      if (layer == table.end()) {
        problems.push_back(relative + ":" + std::to_string(number) + ": folder '" + from + "' is not in src/LAYERS");
      } else if (!layer->second.count(to)) {
        problems.push_back(relative + ":" + std::to_string(number) + ": '" + from + "' may not include '" + to + "/'");
      }
    }
  }
  return problems;
}

TEST(Layers, EveryIncludePointsDown) {
  LayerTable table = ReadLayerTable();
  // An empty or unread table would report every include; this assertion names the real cause
  // instead.
  ASSERT_TRUE(table.count("base") && table.count("model") && table.count("shell")) << "src/LAYERS not read";
  std::vector<Edge> edges;
  std::vector<std::string> problems = ForbiddenEdges(kSource, table, &edges);
  // Guards against a vacuous pass when the scan runs over the wrong folder or reads nothing.
  EXPECT_GT(edges.size(), 50u) << "the include scan found almost nothing";
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
}

TEST(Layers, TableHasNoCycle) {
  LayerTable table = ReadLayerTable();
  // Depth-first search over the edges to other layers.
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::string cycle;
  // Depth-first search: state[] defaults to 0 for a layer not yet seen. Meeting a layer still
  // marked 1 means the path has come back to it. cycle holds only that closing edge.
  std::function<bool(const std::string&)> visit = [&](const std::string& layer) {
    state[layer] = 1;
    for (const auto& dep : table[layer]) {
      // Every layer lists itself (see ReadLayerTable), so self-edges would otherwise read as
      // cycles.
      if (dep == layer) continue;
      if (state[dep] == 1) {
        cycle = layer + " -> " + dep;
        return false;
      }
      if (state[dep] == 0 && !visit(dep)) return false;
    }
    state[layer] = 2;
    return true;
  };
  // A search starts from each layer not yet reached, so parts of the table that are not joined are
  // checked too.
  for (const auto& [layer, deps] : table)
    if (state[layer] == 0) {
      ASSERT_TRUE(visit(layer)) << "cycle through " << cycle;
    }
}

// Spec coordinates are named once in model/spec_ids.h; elsewhere in src/ a
// spec is reached through its name, never as (menu, item) numbers.
std::vector<std::string> BareSpecCoordinates(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::string relative = fs::relative(entry.path(), root).generic_string();
    // The one file allowed to hold raw coordinates; line numbers in the report count from 1.
    if (relative == "model/spec_ids.h") continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number)
      if (HasBareSpecCoordinates(text)) found.push_back(relative + ":" + std::to_string(number) + ": " + text);
  }
  return found;
}

TEST(Layers, BareSpecCoordinatesAreRecognised) {
  // The false cases cover a named constant, a function that is not an accessor, accessor names
  // with a prefix, and member expressions as arguments.
  const std::pair<const char*, bool> lines[] = {
      {"  test.SetSpec(3, 34, text);", true},        {"x = t.SpecNumber(3,0) == 14;", true},
      {"specs.SetValue(8, 8, layout);", true},       {"t.Spec(kDataType)", false},
      {"FormatPattern(1, 2)", false},                {"ConvertSpec(test, 3, item, f, p)", false},
      {"MySpec(3, 0)", false},                       {"specs.Value(kLayoutText.menu, kLayoutText.item)", false},
  };
  for (auto [line, bare] : lines) EXPECT_EQ(HasBareSpecCoordinates(line), bare) << line;
}

TEST(Layers, SpecCoordinatesAreNamed) {
  std::vector<std::string> found = BareSpecCoordinates(kSource);
  std::string all;
  for (const auto& f : found) all += f + "\n";
  EXPECT_TRUE(found.empty()) << "use a name from model/spec_ids.h:\n" << all;
}

TEST(Layers, AnUpwardIncludeIsReportedWithFileAndLine) {
  // The folder name carries the process id, so concurrent runs do not share a tree.
  fs::path root = fs::temp_directory_path() / ("lobrix_layers_" + std::to_string(::getpid()));
  fs::create_directories(root / "model");
  std::ofstream(root / "model" / "cam.h") << "#pragma once\n#include <string>\n#include \"base/text.h\"\n"
                                          << "  #include \"shell/app_context.h\"\n";
  LayerTable table = {{"base", {"base"}}, {"model", {"model", "base"}}};
  std::vector<std::string> problems = ForbiddenEdges(root, table);
  // Removed before the assertions so that a failing ASSERT does not leave the tree behind.
  fs::remove_all(root);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "model/cam.h:4: 'model' may not include 'shell/'");
}

}  // namespace
}  // namespace lobrix
