// Truing in a real terminal: key T from a come-up or a velocity, Q storing
// what it applied; key C under G7 storing the G7 coefficient.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/e2e_helpers.h"

namespace {

// The command line's standard output in the folder.
std::string velocitra(const std::string& dir, const std::string& args) {
  return run_command("cd '" + dir + "' && env -u TERM timeout 10 " + VELOCITRA_BINARY + " " + args + " </dev/null");
}

// A figure of the CSV's one row: the column's number.
std::string csv_figure(const std::string& dir, const std::string& args, int column) {
  std::string csv = velocitra(dir, "--csv " + args);
  std::string row = csv.substr(csv.find('\n') + 1);
  for (int i = 0; i < column; ++i) row = row.substr(row.find(',') + 1);
  return row.substr(0, row.find_first_of(",\n"));
}

std::string startup_slot(const std::string& dir, size_t offset, size_t width) {
  return record_text(read_bytes(dir + "/start.up"), offset, width);
}

constexpr size_t mv_offset = 66, bc_offset = 76;

void truing_keys(TmuxSession& t, const std::string& range, const std::string& observed) {
  t.send("t");
  ASSERT_TRUE(t.wait_for("TRUING CALCULATOR"));
  t.send("-l " + range);
  t.send("Enter");
  t.send("-l " + observed);
  t.send("Enter");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("Apply to the current load (Y/N)?"));
}

}  // namespace

TEST(TruingE2E, AComeUpShotAtAnotherVelocityTruesTheMvAndQuitStoresIt) {
  for (int rows : {25, 24}) {
    SCOPED_TRACE(rows);
    std::string dir = make_run_folder();
    // The card's come-up at 800 yd had the rifle shot 2650 fps, not the load's 2820.
    const double path_moa = std::strtod(csv_figure(dir, "--ranges 800 --set muzzle_velocity=2650", 7).c_str(), nullptr);
    char come_up[32];
    std::snprintf(come_up, sizeof come_up, "%.2fmoa", -path_moa);
    const std::string said = velocitra(dir, std::string("--true mv --observed 800=") + come_up);
    ASSERT_EQ(said.rfind("muzzle_velocity 26", 0), 0u) << said;
    {
      TmuxSession t(dir, "", "", "tmux-256color", "", rows);
      to_main_screen(t);
      truing_keys(t, "800", come_up);
      t.capture();
      const int top = rows == 25 ? 0 : -1;  // row 1, blank, is left out at 80 x 24
      EXPECT_EQ(t.line(14 + top).substr(0, 42), "    Trued muzzle velocity:         " + said.substr(16, 6) + " ");
      EXPECT_EQ(t.line(15 + top), "    Into the load as:              2650");
      t.send("y");
      ASSERT_TRUE(t.wait_for(menu_line));
      ASSERT_TRUE(t.wait_for("       0      2650"));
      t.send("q");
      EXPECT_EQ(t.wait_exit(), 0);
    }
    EXPECT_EQ(startup_slot(dir, mv_offset, 5), "2650");
    std::filesystem::remove_all(dir);
  }
}

TEST(TruingE2E, UnderG7CStoresTheCarriedOverBcAndAVelocityDownRangeTruesIt) {
  std::string dir = make_run_folder();
  {
    TmuxSession t(dir, "--model g7");
    to_main_screen(t);
    t.send("c");
    ASSERT_TRUE(t.wait_for("BALLISTIC COEFFICIENT CALCULATOR"));
    t.send("Enter");
    ASSERT_TRUE(t.wait_for("Program calculates 0.418 as the G1 ballistic coefficient."));
    ASSERT_TRUE(t.wait_for("Flying alike to 1000 yd, the G7 drag table's is 0.2"));
    ASSERT_TRUE(t.wait_for("Use the G7 ballistic coef .2"));
    t.send("y");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  const std::string g7 = startup_slot(dir, bc_offset, 5);
  EXPECT_TRUE(g7 > ".18" && g7 < ".25") << g7;

  // A chronograph at 1000 yd read what a BC of .26 gives: T trues the BC to it.
  const std::string fps = csv_figure(dir, "--model g7 --ranges 1000 --set ballistic_coefficient=.26", 1);
  {
    TmuxSession t(dir, "--model g7", "", "tmux-256color", "", 24);
    to_main_screen(t);
    truing_keys(t, "1000", fps.substr(0, 7) + "fps");
    ASSERT_TRUE(t.wait_for("Into the load as:              .26"));
    t.send("y");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  EXPECT_EQ(startup_slot(dir, bc_offset, 5), ".26");
  std::filesystem::remove_all(dir);
}
