// A terminal of 80 x 24 shows every screen of 80 x 25 less one blank row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

using Picture = std::vector<std::vector<TermCell>>;

// The 24 rows of a 25-row picture that a 24-row terminal must show: row 1
// left out where it holds nothing, else the lowest such row, else row 1.
// Also the 1-based row left out.
std::pair<Picture, int> less_one_blank_row(Picture rows) {
  rows.resize(25);
  auto blank = [&](size_t r) {
    for (const TermCell& c : rows[r])
      if (c.ch != " " || c.bg != rows[r][0].bg) return false;
    return true;
  };
  size_t out = 0;
  if (!blank(0))
    for (size_t r = 24; r > 0; --r)
      if (blank(r)) {
        out = r;
        break;
      }
  rows.erase(rows.begin() + static_cast<long>(out));
  return {rows, static_cast<int>(out) + 1};
}

std::string text_of(const Picture& rows) {
  std::string s;
  for (const auto& r : rows) {
    for (const TermCell& c : r) s += c.ch;
    s += '\n';
  }
  return s;
}

// Column and row of the cursor, 0-based.
std::pair<int, int> cursor(TmuxSession& t) {
  std::istringstream in(run_command("tmux -L " + t.socket() + " display -p -t 0 '#{cursor_x} #{cursor_y}'"));
  int x = -1, y = -1;
  in >> x >> y;
  return {x, y};
}

void expect_same_less_one_row(TmuxSession& full, TmuxSession& short_one, const std::string& what) {
  auto [expected, left_out] = less_one_blank_row(full.capture_cells());
  Picture shown = short_one.capture_cells();
  shown.resize(24);
  EXPECT_EQ(text_of(shown), text_of(expected)) << what << ", row " << left_out << " left out";
  for (size_t r = 0; r < 24; ++r)
    for (size_t c = 0; c < 80; ++c) {
      const TermCell& a = expected[r][c];
      const TermCell& b = shown[r][c];
      ASSERT_TRUE(a.fg == b.fg && a.bg == b.bg && a.blink == b.blink && a.bold == b.bold)
          << what << ": colours differ at row " << r + 1 << ", column " << c + 1;
    }
  auto [x25, y25] = cursor(full);
  auto [x24, y24] = cursor(short_one);
  EXPECT_EQ(x24, x25) << what;
  EXPECT_EQ(y24, y25 + 1 > left_out ? y25 - 1 : y25) << what;
}

}  // namespace

TEST(ShortTerminal, EveryScreenShowsTheSameLessOneBlankRow) {
  std::string dir25 = make_run_folder();
  std::string dir24 = make_run_folder();
  TmuxSession full(dir25);
  TmuxSession short_one(dir24, "", "", "tmux-256color", "", 24);
  ASSERT_TRUE(short_one.wait_for(title_line));
  to_main_screen(full);
  to_main_screen(short_one);
  expect_same_less_one_row(full, short_one, "main screen");
  struct Step {
    const char* keys;  // to open the screen
    const char* shows;
    const char* back;  // to return to the menu, or nothing for the last
  };
  const Step steps[] = {
      // Space, which the menu ignores: a key sent once the menu is back
      // must not open another screen (x is the model's).
      {"F1", "BALLISTICS TABLE HELP SCREEN", "Space"},
      {"e", "ENVIRONMENTAL VARIABLES", "Escape"},
      {"l", "LOAD/RIFLE VARIABLES", "Escape"},
      {"p", "Initial Muzzle Velocity", "Space"},
      {"c", "BALLISTIC COEFFICIENT CALCULATOR", "Escape"},
      {"d", "Database Files Available", nullptr},
  };
  for (const Step& step : steps) {
    for (TmuxSession* t : {&full, &short_one}) {
      t->send(step.keys);
      ASSERT_TRUE(t->wait_for(step.shows)) << step.shows;
    }
    expect_same_less_one_row(full, short_one, step.shows);
    if (!step.back) break;
    for (TmuxSession* t : {&full, &short_one}) {
      // A help screen takes its key only after its pause.
      for (int i = 0; i < 40 && !t->wait_for(menu_line, 100ms); ++i) t->send(step.back);
      ASSERT_TRUE(t->wait_for(menu_line)) << step.shows;
    }
  }
  std::filesystem::remove_all(dir25);
  std::filesystem::remove_all(dir24);
}
