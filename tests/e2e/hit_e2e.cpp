#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/e2e_helpers.h"

namespace {

// The command line's CSV in the folder, from the real program.
std::string csv_in(const std::string& dir, const std::string& args) {
  std::string command = "cd '" + dir + "' && env -u TERM timeout 20 " + VELOCITRA_BINARY + " --csv " + args +
                        " </dev/null >hit.csv 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::string out = read_bytes(dir + "/hit.csv");
  std::filesystem::remove(dir + "/hit.csv");
  return out;
}

// The figure after the given comma of a CSV line.
std::string field(const std::string& line, int commas) {
  size_t at = 0;
  for (int i = 0; i < commas; ++i) at = line.find(',', at) + 1;
  return line.substr(at, line.find(',', at) - at);
}

}  // namespace

// W asks for the diameter and the spreads, refuses a negative one, and
// shows the chance of a hit at each of the main table's ranges as the
// command line gives it; P prints the table. At 80 x 25 and 80 x 24.
TEST(HitProbabilityE2E, WShowsTheTablesChancesAsTheCommandLineGivesThem) {
  for (int rows : {25, 24}) {
    SCOPED_TRACE(rows);
    std::string dir = make_run_folder();
    {
      TmuxSession t(dir, "--model g7", "VELOCITRA_PRINTER=" + dir + "/printout", "tmux-256color", "", rows);
      to_main_screen(t);
      t.send("F1");
      ASSERT_TRUE(t.wait_for("W  -------  Chance of a hit by range."));
      t.send("Space");
      ASSERT_TRUE(t.wait_for(menu_line));
      t.send("w");
      ASSERT_TRUE(t.wait_for("HIT PROBABILITY CALCULATOR"));
      ASSERT_TRUE(t.wait_for("Enter target diameter:"));
      t.send("-l 10");
      t.send("Enter");
      t.send("-l -- -1");
      t.send("Enter");
      ASSERT_TRUE(t.wait_for("ERROR"));
      t.send("-l 10");  // over the refused text
      t.send("Enter");
      ASSERT_TRUE(t.wait_gone("ERROR"));
      for (const char* answer : {"", "2", "", "5", "0.5moa"}) {
        if (*answer) t.send(std::string("-l ") + answer);
        t.send("Enter");
      }
      ASSERT_TRUE(t.wait_for("<<Print>>"));
      ASSERT_TRUE(t.wait_for("Target 10 in  MV 10 fps  wind 2 mph  range 5 yd  precision 0.5 MOA"));
      ASSERT_TRUE(t.wait_for("G7 drag table"));
      std::string expected = csv_in(dir, "--model g7 --ranges 250 --hit --target 10in --sd muzzle_velocity=10 "
                                         "--sd wind_speed=2 --sd range=5 --sd precision=0.5");
      std::string row = expected.substr(expected.find('\n') + 1);
      const std::string percent = field(row, 11);
      ASSERT_FALSE(percent.empty()) << expected;
      std::string screen = t.capture();
      char shown[16];
      std::snprintf(shown, sizeof shown, "%.1f", std::stod(percent));
      EXPECT_NE(screen.find("     250      " + std::string(5 - std::string(shown).size(), ' ') + shown), std::string::npos)
          << screen << "\n" << expected;
      EXPECT_NE(screen.find("       0        ---         ---        ---"), std::string::npos) << screen;
      t.send("p");
      ASSERT_TRUE(t.wait_for("Make sure your printer has paper"));
      t.send("Space");
      ASSERT_TRUE(t.wait_for(menu_line));
      t.send("q");
      EXPECT_EQ(t.wait_exit(), 0);
    }
    std::string printed = read_bytes(dir + "/printout");
    EXPECT_TRUE(printed.starts_with("                    <<< HIT PROBABILITY >>>\r\n")) << printed;
    EXPECT_NE(printed.find("   RANGE      HIT %     VERT SD    HORZ SD\r\n\r"), std::string::npos) << printed;
    std::filesystem::remove_all(dir);
  }
}
