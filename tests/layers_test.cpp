// The include graph of src/: a unit (a .h with its .cpp) includes only units
// of its own or lower layers, and no units include each other, directly or
// through others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path source_root = fs::path(VELOCITRA_SOURCE) / "src";

// Layers from the bottom; folders on one layer may include each other.
const std::map<std::string, int> layer_of_folder = {
    {"console", 0}, {"platform", 1}, {"load", 2},    {"calculations", 3}, {"data", 3},
    {"screens", 4}, {"program", 5},  {"cli", 5},     {"main.cpp", 6},
};

struct Include {
  std::string from_file;  // relative to src/
  std::string unit;       // the included unit
};

// "screens/editors/load_editor.cpp" -> "screens/editors/load_editor".
std::string unit_of(const std::string& file) { return fs::path(file).replace_extension().generic_string(); }

std::string folder_of(const std::string& file) { return *fs::path(file).begin(); }

// Every include "..." of every file under src/, by unit.
std::map<std::string, std::vector<Include>> read_includes() {
  std::map<std::string, std::vector<Include>> graph;
  const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(source_root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = fs::relative(entry.path(), source_root).generic_string();
    auto& edges = graph[unit_of(file)];
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, quoted)) edges.push_back({file, unit_of(m[1].str())});
    }
  }
  return graph;
}

int layer_of(const std::string& unit) {
  auto it = layer_of_folder.find(folder_of(unit == "main" ? "main.cpp" : unit));
  return it == layer_of_folder.end() ? -1 : it->second;
}

}  // namespace

TEST(Layers, EveryUnitIsInALayerAndIncludesOnlyItsOwnOrLowerLayers) {
  const auto graph = read_includes();
  ASSERT_FALSE(graph.empty()) << source_root;
  for (const auto& [unit, includes] : graph) {
    EXPECT_NE(layer_of(unit), -1) << "src/" << unit << " is in no known layer";
    for (const Include& inc : includes) {
      EXPECT_TRUE(graph.count(inc.unit)) << "src/" << inc.from_file << " includes " << inc.unit
                                         << ", which is not under src/";
      EXPECT_LE(layer_of(inc.unit), layer_of(unit))
          << "src/" << inc.from_file << " reaches up to " << inc.unit << " (" << folder_of(inc.unit) << " is above "
          << folder_of(unit) << ")";
    }
  }
}

TEST(Layers, NoIncludeCircles) {
  const auto graph = read_includes();
  enum Mark { unvisited, on_path, done };
  std::map<std::string, Mark> mark;
  std::vector<std::string> path;
  std::set<std::string> reported;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    mark[unit] = on_path;
    path.push_back(unit);
    auto it = graph.find(unit);
    if (it != graph.end()) {
      for (const Include& inc : it->second) {
        if (inc.unit == unit) continue;  // a .cpp includes its own header
        if (mark[inc.unit] == on_path) {
          std::string circle;
          for (auto p = std::find(path.begin(), path.end(), inc.unit); p != path.end(); ++p) circle += *p + " -> ";
          circle += inc.unit;
          if (reported.insert(circle).second) ADD_FAILURE() << "include circle: " << circle;
        } else if (mark[inc.unit] == unvisited) {
          visit(inc.unit);
        }
      }
    }
    path.pop_back();
    mark[unit] = done;
  };
  for (const auto& [unit, includes] : graph)
    if (mark[unit] == unvisited) visit(unit);
}
