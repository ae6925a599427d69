#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

void type_line(TmuxSession& t, const std::string& text) {
  if (!text.empty()) t.send("-l -- '" + text + "'");
  t.send("Enter");
}

}  // namespace

TEST(Groups, SixShotsThroughDetailsAndReportThenBackAtTheMenu) {
  std::string dir = make_run_folder();
  std::string report = dir + "/report.prn";
  TmuxSession t(dir, "", "VELOCITRA_PRINTER=" + report);
  to_main_screen(t);
  t.send("u");
  ASSERT_TRUE(t.wait_for("How many shots in this group?"));
  t.send("5");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("ERROR"));
  type_line(t, "06");
  ASSERT_TRUE(t.wait_for("Shot 6 - Enter X Coord:"));
  const char* lines[][2] = {{"-.5", "0.25"},    {"1", "-0.75"},  {"-1.25", "-0.5"},
                            {"0.375", "1.125"}, {"", ""}, {"-0.80", "-0.6 inch"}};
  for (auto& shot : lines) {
    type_line(t, shot[0]);
    type_line(t, shot[1]);
  }
  // "inch" after the number is refused, and the line is asked for again.
  ASSERT_TRUE(t.wait_for("Enter Y Coord:            ERROR"));
  type_line(t, "-0.6");
  ASSERT_TRUE(t.wait_for("SUMMARY OF GROUP"));
  t.capture();
  EXPECT_EQ(t.line(10), "  The group center is -0.1 inches below and -0.2 inches to the left of center.");
  EXPECT_EQ(t.line(22), "  First five shots went into 2.298 inches on centers");
  EXPECT_EQ(t.line(24), "              <<Detailed Information>>  or  <<Return to Program>>");

  t.send("d");
  ASSERT_TRUE(t.wait_for("DETAILED GROUP INFORMATION"));
  t.capture();
  EXPECT_EQ(t.line(14), "         Shot 6 -    -0.60         -0.80         -0.08/-0.20      2.30");
  EXPECT_EQ(t.line(21), "   VARIATION -       Vertical:  0.493  Horizontal:  0.673   Total:  0.834");
  EXPECT_FALSE(std::filesystem::exists(report));

  t.send("p");
  ASSERT_TRUE(t.wait_for(menu_line));
  std::string expected_path =
      (std::filesystem::path(VELOCITRA_SOURCE) / "tests/support/data/group_report_6_shots.prn")
          .string();
  EXPECT_EQ(read_bytes(report), read_bytes(expected_path));
  t.capture();
  EXPECT_EQ(t.line(7), "     RANGE    VELOC     ENERGY       TOF        DROP      PATH     DRIFT");
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
