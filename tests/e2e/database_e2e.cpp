#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

const char* prompt_line = "Database Files Available";

// A 95-byte database record: the texts at their offsets, NUL padded, then "n".
std::string record(const std::string& cartridge, const std::string& weight) {
  std::string r(95, '\0');
  auto put = [&](size_t offset, const std::string& text) { r.replace(offset, text.size(), text); };
  put(0, "26");
  put(3, "24");
  put(6, "3000");
  put(12, "50");
  put(16, "27.5");
  put(22, "10");
  put(25, "90");
  put(29, "0");
  put(32, "50");
  put(36, cartridge);
  put(66, "2650");
  put(71, ".264");
  put(76, ".585");
  put(81, weight);
  put(85, "1.7");
  put(90, "200");
  r[94] = 'n';
  return r;
}

// The name prompt: the name typed over the default, blanks cut the rest off.
void open_database(TmuxSession& t, const std::string& name) {
  ASSERT_TRUE(t.wait_for(prompt_line));
  t.send("-l '" + name + std::string(8 - name.size(), ' ') + "'");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("LOAD DATABASE"));
}

}  // namespace

TEST(Database, StartInTheBrowserAddSelectAndDelete) {
  std::string dir = make_run_folder();
  const std::string creedmoor = record("6.5 Creedmoor ELD-M", "140");
  write_bytes(dir + "/elk.dta", creedmoor);
  TmuxSession t(dir, "-d");
  ASSERT_TRUE(t.wait_for(title_line));
  t.send("Space");  // ends the title; the browser drops it
  open_database(t, "elk");
  ASSERT_TRUE(t.wait_for("Current file: - ELK.DTA  1 Records"));
  t.capture();
  EXPECT_EQ(t.line(7), "   1-   6.5 Creedmoor ELD-M     140 grain");
  EXPECT_EQ(t.line(22), "   │   Next, Previous, Select, Delete, Add New, Add Current, View, Exit      │██");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[21][31].fg, 12);  // the D of Delete in light red
  EXPECT_EQ(cells[21][31].bg, 7);

  // Add Current: the load of start.up becomes record 2.
  t.send("c");
  ASSERT_TRUE(t.wait_for("2-   .308 Win. Spitzer Boat Tail     150 grain"));
  EXPECT_TRUE(t.wait_for("Current file: - ELK.DTA  2 Records"));
  std::string two = read_bytes(dir + "/elk.dta");
  ASSERT_EQ(two.size(), 190u);
  EXPECT_EQ(two.substr(0, 95), creedmoor);
  EXPECT_EQ(two[189], 'n');

  // View record 1, then select it: the main screen shows it.
  t.send("v");
  ASSERT_TRUE(t.wait_for("Enter the number of the load..."));
  t.send("1");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("90° Crosswind Component:     10.0      miles per hour"));
  t.send("x");
  ASSERT_TRUE(t.wait_for("LOAD DATABASE"));
  t.send("s");
  ASSERT_TRUE(t.wait_for("Enter the number of the load..."));
  t.send("1");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for(menu_line));
  EXPECT_TRUE(t.wait_for("6.5 Creedmoor ELD-M  140 Grain"));

  // Key D at the menu: select the added load back.
  t.send("d");
  open_database(t, "elk");
  ASSERT_TRUE(t.wait_for("Current file: - ELK.DTA  2 Records"));
  t.send("s");
  ASSERT_TRUE(t.wait_for("Enter the number of the load..."));
  t.send("2");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for(menu_line));
  EXPECT_TRUE(t.wait_for(".308 Win. Spitzer Boat Tail  150 Grain"));

  // Delete record 1; the backup holds the file as it was.
  t.send("d");
  open_database(t, "elk");
  t.send("d");
  ASSERT_TRUE(t.wait_for("Enter the number of the load..."));
  t.send("1");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("1-   .308 Win. Spitzer Boat Tail     150 grain"));
  EXPECT_TRUE(t.wait_gone("6.5 Creedmoor"));
  EXPECT_EQ(read_bytes(dir + "/elk.dta"), two.substr(95));
  EXPECT_EQ(read_bytes(dir + "/bdata.bak"), two);
  EXPECT_FALSE(std::filesystem::exists(dir + "/velotra.tmp"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/velotra.dta"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
