// Whole-screen pictures for tests: the 25 rows as text, then one letter per
// cell naming its colours, with a legend. Compared with a file in this
// folder; VELOCITRA_GOLDEN_UPDATE=1 rewrites the file from the screen when a
// change of picture is deliberate.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"

namespace golden {

inline const char* const colour_names[16] = {
    "black",     "blue",       "green",       "cyan",      "red",       "magenta",
    "brown",     "light grey", "dark grey",   "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",   "white"};

inline std::string describe(const Cell& c) {
  return std::string(c.blink ? "blinking " : "") + colour_names[c.fg & 15] + " on " + colour_names[c.bg & 7];
}

// The picture as the file holds it. Text rows lose their trailing blanks (the
// colour rows still cover every cell); a NUL shows as a blank, as on screen.
inline std::string picture(const Screen& s) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<Cell> seen;
  std::string text, colours;
  for (int row = 1; row <= Screen::rows; ++row) {
    std::string bytes = s.text(row, 1, Screen::cols);
    for (char& b : bytes)
      if (b == '\0') b = ' ';
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    text += utf8_from_cp437(bytes) + "\n";
    for (int column = 1; column <= Screen::cols; ++column) {
      Cell c = s.cell(row, column);
      c.ch = ' ';
      size_t i = 0;
      while (i < seen.size() && !(seen[i] == c)) ++i;
      if (i == seen.size()) seen.push_back(c);
      colours += i < letters.size() ? letters[i] : '?';
    }
    colours += "\n";
  }
  std::string legend;
  for (size_t i = 0; i < seen.size(); ++i)
    legend += std::string(1, i < letters.size() ? letters[i] : '?') + " " + describe(seen[i]) + "\n";
  return text + "--- colours\n" + colours + "--- legend\n" + legend;
}

inline std::vector<std::string> lines_of(const std::string& t) {
  std::vector<std::string> lines;
  std::istringstream in(t);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Passes when the screen matches tests/golden/<name>.txt; otherwise names
// each line that differs.
inline ::testing::AssertionResult matches_golden(const Screen& s, const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(VELOCITRA_SOURCE) / "tests/golden" / (name + ".txt");
  const std::string shown = picture(s);
  const char* update = std::getenv("VELOCITRA_GOLDEN_UPDATE");
  if (update && std::string(update) == "1") {
    std::ofstream(file, std::ios::binary) << shown;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure() << file.string()
                                         << " is missing; VELOCITRA_GOLDEN_UPDATE=1 writes it. The screen:\n"
                                         << shown;
  }
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == shown) return ::testing::AssertionSuccess();
  const std::vector<std::string> want = lines_of(expected.str()), got = lines_of(shown);
  auto failure = ::testing::AssertionFailure();
  failure << name << " differs from " << file.string() << " (VELOCITRA_GOLDEN_UPDATE=1 rewrites it):\n";
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "(none)", g = i < got.size() ? got[i] : "(none)";
    if (w == g) continue;
    size_t column = 0;
    while (column < w.size() && column < g.size() && w[column] == g[column]) ++column;
    failure << "line " << i + 1 << ", from byte " << column + 1 << "\n  file:   " << w << "\n  screen: " << g << "\n";
  }
  return failure;
}

}  // namespace golden
