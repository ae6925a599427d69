// The trajectory model chosen with --model or the folder's velocitra.conf,
// on the real program: the full screen marks it on row 6 and shows the
// command line's rows, at 80 x 25 and 80 x 24.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "e2e/e2e_helpers.h"

namespace {

// The command's output and error lines, then "status N".
std::string shell(const std::string& dir, const std::string& args) {
  return run_command("cd '" + dir + "' && env -u TERM timeout 10 " + VELOCITRA_BINARY + " " + args +
                     " </dev/null 2>&1; echo status $?");
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

void write_settings(const std::string& dir, const std::string& text) {
  std::ofstream(dir + "/velocitra.conf") << text;
}

// The command line's table under a drag table: the model's line, then the
// header and rows; the same on the screen, the model centred on the row
// above the header.
void expect_screen_table(TmuxSession& t, const std::vector<std::string>& table, int header_row) {
  t.capture();
  ASSERT_FALSE(table.empty());
  const std::string model = t.line(header_row - 1);
  EXPECT_EQ(model.substr(std::min(model.find_first_not_of(' '), model.size())), table[0]);
  for (size_t i = 1; i < table.size(); ++i)
    EXPECT_EQ(t.line(header_row + static_cast<int>(i) - 1), table[i]) << "screen row " << header_row + i - 1;
}

const char* const g7_line = "G7 drag table · humidity 50 %";

struct ReferenceRow {
  double range, path, drift, time, velocity;
};

std::vector<double> csv_fields(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, ',');) out.push_back(f.empty() ? NAN : std::stod(f));
  return out;
}

}  // namespace

// Two of the reference trajectories (a public RK4 point-mass solver)
// from a real shell: path and drift within 0.1 MOA, time within 0.3 %,
// velocity within 0.5 %.
TEST(ModelE2E, TheReferenceTrajectoriesHoldFromTheCommandLine) {
  std::string dir = make_run_folder();
  const std::string level_sea_air =
      " --set barrel_length=24 --set table_barrel_length=24 --set altitude=0 --set temperature=59"
      " --set pressure=29.92 --set wind_speed=0 --set elevation_angle=0 --set zero_range=100";
  struct Case {
    const char* name;
    std::string args;
    std::vector<ReferenceRow> rows;
  } cases[] = {
      {"P1 .308 175 gr G7",
       "--csv --model g7 --step 100 --to 1000 --set muzzle_velocity=2600 --set ballistic_coefficient=.243"
       " --set bullet_weight=175 --set bullet_diameter=.308 --set sight_height=1.5" + level_sea_air,
       {{100, -0.00, 0.00, 0.1197, 2416.8},
        {300, -15.86, 0.00, 0.3878, 2073.4},
        {500, -64.38, 0.00, 0.7020, 1758.5},
        {800, -228.41, 0.00, 1.2903, 1330.0},
        {1000, -432.03, 0.00, 1.7910, 1088.1}}},
      {"P4 .338 300 gr G7, spin drift and Coriolis",
       "--csv --model g7 --step 200 --to 1400 --set muzzle_velocity=2750 --set ballistic_coefficient=.419"
       " --set bullet_weight=300 --set bullet_diameter=.338 --set sight_height=1.8 --set twist=10"
       " --set bullet_length=1.7 --set latitude=45 --set azimuth=90" + level_sea_air,
       {{200, -3.11, 0.35, 0.2274, 2531.5}, {1000, -269.92, 9.43, 1.3660, 1757.3}, {1400, -647.53, 20.82, 2.1254, 1421.3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = lines_of(shell(dir, c.args));
    ASSERT_EQ(lines.back(), "status 0") << lines.front();
    for (const ReferenceRow& want : c.rows) {
      SCOPED_TRACE(want.range);
      auto row = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind(std::to_string(static_cast<int>(want.range)) + ",", 0) == 0;
      });
      ASSERT_NE(row, lines.end());
      std::vector<double> f = csv_fields(*row);  // range, velocity, energy, time, drop, path, drift, ...
      const double tenth_moa = 0.1 * 1.047 * want.range / 100;
      EXPECT_NEAR(f[5], want.path, tenth_moa);
      EXPECT_NEAR(f[6], want.drift, tenth_moa);
      EXPECT_NEAR(f[3], want.time, 0.003 * want.time);
      EXPECT_NEAR(f[1], want.velocity, 0.005 * want.velocity);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(ModelE2E, ModelG7StartsTheFullScreenWithItsRowsMarkedOnRowSix) {
  std::string dir = make_run_folder();
  auto table = lines_of(shell(dir, "--table --model g7"));
  ASSERT_EQ(table.size(), 14u);
  ASSERT_EQ(table.back(), "status 0");
  table.pop_back();

  TmuxSession t(dir, "--model g7");
  to_main_screen(t);
  expect_screen_table(t, table, 7);
  EXPECT_EQ(t.line(6), std::string(32, ' ') + "G7 drag table");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[5][32].fg, 11);  // light cyan on blue
  EXPECT_EQ(cells[5][32].bg, 1);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(ModelE2E, AFolderOfModelG7ShowsTheSameAt80By24AndKeepsDAndP) {
  std::string dir = make_run_folder();
  write_settings(dir, "# this folder's BCs are G7\nmodel = g7\nhumidity = 50\n");
  auto table = lines_of(shell(dir, "--table"));
  ASSERT_EQ(table.back(), "status 0");
  table.pop_back();
  {
    // Row 1 of the main screen is blank and left out: row 6 is the terminal's 5th.
    TmuxSession t(dir, "", "", "tmux-256color", "", 24);
    to_main_screen(t);
    expect_screen_table(t, table, 6);
    EXPECT_EQ(t.line(5), std::string(24, ' ') + g7_line);
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  {
    TmuxSession t(dir, "--model g7 -p");
    ASSERT_TRUE(t.wait_for("Initial Muzzle Velocity"));
    t.capture();
    EXPECT_EQ(t.line(6), std::string(24, ' ') + g7_line);
    t.send("x");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  std::filesystem::remove_all(dir);
}

TEST(ModelE2E, ARefusedSettingOrModelKeepsTheFullScreenFromStarting) {
  std::string dir = make_run_folder();
  std::string startup = read_bytes(dir + "/start.up");
  write_settings(dir, "model = g7\n\nhumidity = wet\n");
  EXPECT_EQ(shell(dir, ""),
            "velocitra: velocitra.conf line 3: humidity wet: not a number; humidity takes a number from 0 to 100 "
            "(percent)\nstatus 1\n");
  EXPECT_EQ(shell(dir, "--csv --model g1"), shell(dir, ""));
  std::filesystem::remove(dir + "/velocitra.conf");
  EXPECT_EQ(shell(dir, "--model g4 -d"),
            "velocitra: --model g4 is not a model: give one of spec, g1, g2, g5, g6, g7, g8\nstatus 2\n");
  EXPECT_EQ(shell(dir, "--model"), "velocitra: --model needs a name: one of spec, g1, g2, g5, g6, g7, g8\nstatus 2\n");
  // The name is echoed as the command line echoes its arguments: escaped.
  EXPECT_EQ(shell(dir, "--model \"$(printf 'g\\033[2J')\""),
            "velocitra: --model g\\x1b[2J is not a model: give one of spec, g1, g2, g5, g6, g7, g8\nstatus 2\n");
  EXPECT_EQ(read_bytes(dir + "/start.up"), startup);
  std::filesystem::remove_all(dir);
}

namespace {

// On the screen of the model: each key sent once its field is edited.
void send_fields(TmuxSession& t, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    t.send(k);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

std::vector<std::string> enters(int count) { return std::vector<std::string>(static_cast<size_t>(count), "Enter"); }

}  // namespace

// X sets G7 and a humidity over the user's own file: its comment kept, the
// main table then the command line's, at 80 x 25 and 80 x 24. Half a pair is
// refused in a box and nothing is saved.
TEST(ModelE2E, XSetsTheModelAndAHumiditySavedWithTheUsersCommentsAndRefusesHalfAPair) {
  for (int rows : {25, 24}) {
    SCOPED_TRACE(rows);
    std::string dir = make_run_folder();
    const std::string users = "# this rifle's BCs\nmodel = g1  # from the box\n";
    write_settings(dir, users);
    TmuxSession t(dir, "", "", "tmux-256color", "", rows);
    to_main_screen(t);
    t.send("X");
    ASSERT_TRUE(t.wait_for("TRAJECTORY MODEL AND EXTRAS"));
    // Half a pair: the twist without the bullet's length.
    std::vector<std::string> keys = {"Enter", "Enter", "C-u", "-l 10", "Enter"};
    auto rest = enters(11);
    keys.insert(keys.end(), rest.begin(), rest.end());
    send_fields(t, keys);
    ASSERT_TRUE(t.wait_for("bullet_length is missing."));
    EXPECT_EQ(read_bytes(dir + "/velocitra.conf"), users);
    t.send("Space");
    ASSERT_TRUE(t.wait_gone("bullet_length is missing."));
    // G7, 65 % and the twist blanked again.
    keys = {"C-u", "-l g7", "Enter", "C-u", "-l 65", "Enter", "C-u", "Enter"};
    rest = enters(11);
    keys.insert(keys.end(), rest.begin(), rest.end());
    send_fields(t, keys);
    ASSERT_TRUE(t.wait_for("G7 drag table"));
    ASSERT_TRUE(t.wait_for(menu_line));
    EXPECT_EQ(read_bytes(dir + "/velocitra.conf"), "# this rifle's BCs\nmodel = g7  # from the box\nhumidity = 65\n");
    std::filesystem::remove(dir + "/velocitra.conf");
    auto table = lines_of(shell(dir, "--table --model g7 --set humidity=65"));
    ASSERT_EQ(table.back(), "status 0");
    table.pop_back();
    expect_screen_table(t, table, rows == 25 ? 7 : 6);
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
    std::filesystem::remove_all(dir);
  }
}

// --model g7 counts for the run: the screen says so, Esc saves nothing, and
// saving writes it.
TEST(ModelE2E, TheModelOfTheCommandLineIsShownAsTheRunsAndWrittenOnSaving) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "--model g7");
  to_main_screen(t);
  t.send("x");
  ASSERT_TRUE(t.wait_for("g7 holds for this run only; velocitra.conf gives spec. Saving writes g7."));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  EXPECT_FALSE(std::filesystem::exists(dir + "/velocitra.conf"));
  t.send("x");
  ASSERT_TRUE(t.wait_for("TRAJECTORY MODEL AND EXTRAS"));
  send_fields(t, enters(14));
  ASSERT_TRUE(t.wait_for(menu_line));
  EXPECT_EQ(read_bytes(dir + "/velocitra.conf"), "model = g7\n");
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
