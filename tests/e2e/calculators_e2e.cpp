#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

// A text slot of start.up, up to its terminator.
std::string startup_text(const std::string& dir, size_t offset, size_t width) {
  std::string bytes = read_bytes(dir + "/start.up");
  if (bytes.size() != 94) return "(start.up has " + std::to_string(bytes.size()) + " bytes)";
  std::string slot = bytes.substr(offset, width);
  return slot.substr(0, slot.find('\0'));
}

void quit(TmuxSession& t) {
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace

TEST(Calculators, CoefficientAcceptedGoesIntoTheLoad) {
  std::string dir = make_run_folder();
  {
    TmuxSession t(dir);
    to_main_screen(t);
    t.send("c");
    ASSERT_TRUE(t.wait_for("BALLISTIC COEFFICIENT CALCULATOR"));
    t.send("Enter");
    ASSERT_TRUE(t.wait_for("Program calculates 0.418 as the ballistic coefficient."));
    t.send("y");
    quit(t);
  }
  EXPECT_EQ(startup_text(dir, 76, 5), ".418");
  std::filesystem::remove_all(dir);
}

TEST(Calculators, PointBlankZeroAcceptedGoesIntoTheLoad) {
  std::string dir = make_run_folder();
  std::string zero;
  {
    TmuxSession t(dir);
    to_main_screen(t);
    t.send("b");
    ASSERT_TRUE(t.wait_for("<<Big Game>>"));
    t.send("b");
    ASSERT_TRUE(t.wait_for("Calculations Done..."));
    t.capture();
    zero = t.line(10).substr(44, 3);
    EXPECT_EQ(t.line(8), "           Use this information when sighting in this BIG GAME load!");
    t.send("y");
    quit(t);
  }
  EXPECT_EQ(zero, "284");
  EXPECT_EQ(startup_text(dir, 90, 4), zero);
  std::filesystem::remove_all(dir);
}

TEST(Calculators, LeadValuesGoToThePrinter) {
  std::string dir = make_run_folder();
  {
    TmuxSession t(dir, "", "VELOCITRA_PRINTER=" + dir + "/printout");
    to_main_screen(t);
    t.send("a");
    ASSERT_TRUE(t.wait_for("Sample Animal Speeds"));
    t.send("-l 35");
    t.send("Enter");
    ASSERT_TRUE(t.wait_for("Lead target   33' 11\"  at  500  yards"));
    t.send("p");
    ASSERT_TRUE(t.wait_for("Make sure your printer has paper"));
    t.send("Space");
    quit(t);
  }
  std::string printed = read_bytes(dir + "/printout");
  EXPECT_TRUE(printed.starts_with("                    <<< TARGET LEAD VALUES >>>\r\n\r\n\r\n\r\n\r"
                                  "Load: .308 Win. Spitzer Boat Tail\r\n\r\n\r"
                                  "Muzzle Velocity:  2820 feet/sec\r\n\r\n\r"
                                  "Target moving across line of sight at: 35 miles/hour\r\n\r\n\r"
                                  "  Lead target   2' 9\"    at   50  yards  \r\n\r"))
      << printed;
  EXPECT_TRUE(printed.ends_with("  Lead target   33' 11\"  at  500  yards  \r\n\r\f")) << printed;
  std::filesystem::remove_all(dir);
}
