#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

// Types a field's text and ends it with Enter.
void type_field(TmuxSession& t, const std::string& text) {
  if (!text.empty()) t.send("-l '" + text + "'");
  t.send("Enter");
}

// The start-up file with another cartridge name.
void rename_cartridge(const std::string& dir, const std::string& name) {
  std::string bytes = read_bytes(dir + "/start.up");
  ASSERT_EQ(bytes.size(), 94u);
  bytes.replace(36, 30, name + std::string(30 - name.size(), '\0'));
  std::ofstream(dir + "/start.up", std::ios::binary) << bytes;
}

}  // namespace

TEST(Rifle, CreateEnterAndShowForTheSameNameInOtherCase) {
  std::string dir = make_run_folder();
  rename_cartridge(dir, ".270 win");
  {
    TmuxSession t(dir);
    to_main_screen(t);
    t.send("i");
    ASSERT_TRUE(t.wait_for("RIFLE.DBR not found... Create (Y/N)?"));
    t.send("y");
    ASSERT_TRUE(t.wait_for("There is no current rifle defined for this load..."));
    EXPECT_TRUE(std::filesystem::exists(dir + "/rifle.dbr"));
    t.send("Y");
    ASSERT_TRUE(t.wait_for("RIFLE INFORMATION ENTRY SCREEN"));
    t.capture();
    EXPECT_EQ(t.line(7), "    .270 win");
    for (const char* text : {"Winchester", "Model 70", "22", "G1234567", "Leupold", "VX-3"}) type_field(t, text);
    type_field(t, "Good");
    ASSERT_TRUE(t.wait_for("Good"));
    for (int i = 0; i < 4; ++i) type_field(t, "");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  EXPECT_EQ(std::filesystem::file_size(dir + "/rifle.dbr"), 559u);

  rename_cartridge(dir, ".270 WIN");
  {
    TmuxSession t(dir, "", "VELOCITRA_PRINTER=" + dir + "/printout");
    to_main_screen(t);
    t.send("I");
    ASSERT_TRUE(t.wait_for("SELECTED RIFLE INFORMATION"));
    t.capture();
    EXPECT_EQ(t.line(7), "    Cartridge:                    .270 win");
    EXPECT_EQ(t.line(9), "    Rifle Manufacturer:           Winchester");
    EXPECT_EQ(t.line(10), "    Rifle Model:                  Model 70");
    EXPECT_EQ(t.line(11), "    Rifle Serial No.              G1234567");
    EXPECT_EQ(t.line(12), "    Barrel Length:                22");
    EXPECT_EQ(t.line(13), "    Scope Manufacturer:           Leupold");
    EXPECT_EQ(t.line(14), "    Scope Model:                  VX-3");
    EXPECT_EQ(t.line(18), "    Good");
    auto cells = t.capture_cells();
    EXPECT_EQ(cells[9][34].fg, 14);
    EXPECT_EQ(cells[23][68].fg, 12);
    t.send("p");
    ASSERT_TRUE(t.wait_for("Hit ESC to quit, or any other key to start printing."));
    t.send("Space");
    ASSERT_TRUE(t.wait_for(menu_line));
    std::string printed = read_bytes(dir + "/printout");
    EXPECT_EQ(printed.substr(0, 57), "RIFLE INFORMATION\r\n\r\n\rCartridge:            .270 win\r\n\r\n\r");
    EXPECT_EQ(printed.substr(printed.size() - 44), "\r\n\r" + std::string(41, ' '));  // no line end
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  std::filesystem::remove_all(dir);
}
