// Layers only point down: every #include "folder/..." under src/ must name a
// folder the src/LAYERS table lets the including folder use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace lobrix {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = LOBRIX_SOURCE_DIR;

using LayerTable = std::map<std::string, std::set<std::string>>;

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

struct Edge {
  std::string file;  // relative to src/
  int line = 0;
  std::string from, to;
};

// Every edge the table forbids, with the file and line that makes it.
std::vector<std::string> ForbiddenEdges(const fs::path& root, const LayerTable& table,
                                        std::vector<Edge>* all = nullptr) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([A-Za-z_]+)/)re");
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
      std::smatch m;
      if (!std::regex_search(text, m, kInclude)) continue;
      std::string to = m[1];
      if (all) all->push_back({relative, number, from, to});
      auto layer = table.find(from);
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
  ASSERT_TRUE(table.count("base") && table.count("model") && table.count("shell")) << "src/LAYERS not read";
  std::vector<Edge> edges;
  std::vector<std::string> problems = ForbiddenEdges(kSource, table, &edges);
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
  std::function<bool(const std::string&)> visit = [&](const std::string& layer) {
    state[layer] = 1;
    for (const auto& dep : table[layer]) {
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
  for (const auto& [layer, deps] : table)
    if (state[layer] == 0) {
      ASSERT_TRUE(visit(layer)) << "cycle through " << cycle;
    }
}

// Spec coordinates are named once in model/spec_ids.h; elsewhere in src/ a
// spec is reached through its name, never as (menu, item) numbers.
std::vector<std::string> BareSpecCoordinates(const fs::path& root) {
  static const std::regex kBare(
      R"re(\b(Spec|SpecNumber|SetSpec|IsBlankSpec|Value|SetValue|Number|IsBlank)\(\s*\d+\s*,\s*\d+\s*[,)])re");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::string relative = fs::relative(entry.path(), root).generic_string();
    if (relative == "model/spec_ids.h") continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number)
      if (std::regex_search(text, kBare)) found.push_back(relative + ":" + std::to_string(number) + ": " + text);
  }
  return found;
}

TEST(Layers, SpecCoordinatesAreNamed) {
  std::vector<std::string> found = BareSpecCoordinates(kSource);
  std::string all;
  for (const auto& f : found) all += f + "\n";
  EXPECT_TRUE(found.empty()) << "use a name from model/spec_ids.h:\n" << all;
}

TEST(Layers, AnUpwardIncludeIsReportedWithFileAndLine) {
  fs::path root = fs::temp_directory_path() / ("lobrix_layers_" + std::to_string(::getpid()));
  fs::create_directories(root / "model");
  std::ofstream(root / "model" / "cam.h") << "#pragma once\n#include <string>\n#include \"base/text.h\"\n"
                                          << "  #include \"shell/app_context.h\"\n";
  LayerTable table = {{"base", {"base"}}, {"model", {"model", "base"}}};
  std::vector<std::string> problems = ForbiddenEdges(root, table);
  fs::remove_all(root);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "model/cam.h:4: 'model' may not include 'shell/'");
}

}  // namespace
}  // namespace lobrix
