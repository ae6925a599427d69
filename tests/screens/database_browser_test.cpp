#include "screens/database_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <vector>

#include "support/database_fixture.h"
#include "console/colours.h"
#include "console/keys.h"
#include "program/main_menu.h"
#include "screens/toolkit.h"
#include "platform/program_exit.h"

namespace {
constexpr int no_key = ScriptedTerminal::pause;

std::string row_of(const Screen& s, int row) {
  std::string t = s.text(row, 1, 80);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}
// The text inside the message box of a row, without the blanks around it.
std::string trimmed_row(const Screen& s, int row) {
  std::string t = s.text(row, 12, 56);
  size_t first = t.find_first_not_of(' ');
  return first == std::string::npos ? "" : t.substr(first, t.find_last_not_of(' ') - first + 1);
}
// A line of the record list (columns 4 to 56), trailing blanks removed.
std::string list_row(const Screen& s, int row) {
  std::string t = s.text(row, 4, 53);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}
}  // namespace

class DatabaseScreens : public DatabaseTest {
 protected:
  // Runs the browser until its keys run out; the screen is then the one at
  // the last key read. The screens discard keys typed ahead, so each script
  // starts with a pause.
  void browse_until_out_of_keys(std::initializer_list<int> keys) {
    terminal_.add_keys(keys);
    EXPECT_THROW(database_browser(), ScriptExhausted);
  }
};

TEST_F(DatabaseScreens, FileListInThreeColumnsOfFive) {
  for (int i = 1; i <= 16; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.dta", i);
    make_database(name, i);
  }
  ASSERT_EQ(::mkdir("folder.dta", 0700), 0);
  write_new_file("notes.txt", "x");
  choose_database_file();
  EXPECT_EQ(text(2, 2, 3), "\xDA\xC4\xC4");
  EXPECT_EQ(text(5, 73, 1), "\xD9");
  EXPECT_EQ(text(3, 8, 64), "Enter the filename of the database file that you wish to use, or");
  EXPECT_EQ(text(4, 23, 34), "hit <ENTER> to accept the default.");
  EXPECT_EQ(text(11, 26, 28), "  Database Files Available  ");
  EXPECT_EQ(cell(11, 26).bg, colour::light_grey);
  EXPECT_EQ(cell(11, 28).fg, colour::red);
  EXPECT_EQ(row_text(12), " " + std::string(75, '\xC4'));
  EXPECT_EQ(cell(12, 2).fg, colour::yellow);
  EXPECT_EQ(row_text(13), "");
  EXPECT_EQ(row_text(14), "");
  EXPECT_EQ(text(15, 3, 17), "f01.dta 95 Bytes ");
  EXPECT_EQ(text(19, 3, 18), "f05.dta 475 Bytes ");
  EXPECT_EQ(text(15, 27, 18), "f06.dta 570 Bytes ");
  EXPECT_EQ(text(19, 27, 18), "f10.dta 950 Bytes ");
  EXPECT_EQ(text(15, 54, 18), "f11.dta 1045 Bytes");
  EXPECT_EQ(text(19, 54, 18), "f15.dta 1425 Bytes");
  EXPECT_EQ(text(15, 1, 2), "  ");
  EXPECT_EQ(cell(15, 54).fg, colour::yellow);
  EXPECT_EQ(cell(15, 54).bg, colour::blue);
  for (int row = 13; row <= 25; ++row) {
    EXPECT_EQ(row_text(row).find("f16"), std::string::npos) << row;
    EXPECT_EQ(row_text(row).find("folder"), std::string::npos) << row;
    EXPECT_EQ(row_text(row).find("notes"), std::string::npos) << row;
  }
}

TEST_F(DatabaseScreens, NamePromptOvertypesAndCutsAtTheFirstBlank) {
  struct Case {
    const char* typed;
    const char* file;
    const char* status;
  };
  const Case cases[] = {
      {"\r", "velotra.dta", "Current file: - VELOTRA.DTA  0 Records"},
      {"deer\r", "deertra.dta", "Current file: - DEERTRA.DTA  0 Records"},
      {"deer   \r", "deer.dta", "Current file: - DEER.DTA  0 Records"},
      {"        \r", "velotra.dta", "Current file: - VELOTRA.DTA  0 Records"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    browse_until_out_of_keys({});
    // The prompt as the first key is read.
    const Screen& s = terminal_.shown;
    EXPECT_EQ(s.text(9, 1, 20), "->      velotra .dta");
    EXPECT_EQ(colours_of(s.cell(9, 1)), colour::yellow | colour::blink);
    EXPECT_EQ(s.cell(9, 16).bg, colour::black);
    EXPECT_EQ(s.cell(9, 17).bg, colour::blue);
    reset_database_state();

    terminal_.add_keys({no_key});
    terminal_.add_text(c.typed);
    browse_until_out_of_keys({});
    EXPECT_TRUE(file_exists(c.file));
    EXPECT_EQ(row_of(terminal_.shown, 6).substr((80 - std::string(c.status).size()) / 2 - 1), c.status);
    EXPECT_EQ(terminal_.shown.cell(6, 25).fg, colour::yellow);
    ::unlink(c.file);
    reset_database_state();
  }
}

TEST_F(DatabaseScreens, EscOnTheNamePromptLeavesWithoutAFile) {
  terminal_.add_keys({no_key});
  terminal_.add_text("elk");
  terminal_.add_keys({key::escape});
  EXPECT_EQ(database_picker(), 1);
  terminal_.add_keys({no_key, key::escape});
  database_browser();
  EXPECT_EQ(database_name, "velotra");
  EXPECT_EQ(escape_flag, 0);
  EXPECT_FALSE(file_exists("velotra.dta"));
  EXPECT_FALSE(file_exists("elkotra.dta"));
}

TEST_F(DatabaseScreens, ANameThatCannotBeADatabaseIsRefusedAndAskedAgain) {
  ASSERT_EQ(::mkfifo("pipe.dta", 0644), 0);
  ASSERT_EQ(::mkdir("dir.dta", 0755), 0);
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"pipe    \r", "PIPE.DTA is a pipe, not a database."},
      {"dir     \r", "DIR.DTA is a folder, not a database."},
      {"../x    \r", "A database name may not hold / or begin with a dot."},
      {".x      \r", "A database name may not hold / or begin with a dot."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    terminal_.add_keys({no_key});
    terminal_.add_text(c.typed);
    browse_until_out_of_keys({});
    EXPECT_EQ(trimmed_row(terminal_.shown, 13), c.message);
    EXPECT_EQ(trimmed_row(terminal_.shown, 14), "Hit any key to continue...");
    reset_database_state();
    // After a key the name prompt again.
    terminal_.add_keys({no_key});
    terminal_.add_text(c.typed);
    browse_until_out_of_keys({'x'});
    EXPECT_EQ(terminal_.shown.text(9, 1, 2), "->");
    EXPECT_EQ(terminal_.shown.text(11, 26, 28), "  Database Files Available  ");
    EXPECT_EQ(trimmed_row(terminal_.shown, 13), "");
    reset_database_state();
  }
  struct stat st{};
  ASSERT_EQ(::stat("pipe.dta", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(file_exists("...dta"));
  EXPECT_FALSE(file_exists(".x.dta"));
}

TEST_F(DatabaseScreens, BrowserLayout) {
  make_database("velotra.dta", 12);
  browse_until_out_of_keys({no_key, key::enter});
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(3, 33, 13), "LOAD DATABASE");
  EXPECT_EQ(s.cell(3, 34).fg, colour::red);
  EXPECT_EQ(s.text(6, 20, 39), "Current file: - VELOTRA.DTA  12 Records");
  EXPECT_EQ(row_of(s, 7), "   1-   Load 1     101 grain");
  EXPECT_EQ(s.text(9, 4, 57), "3-   Load 3     103 grain" + std::string(31, ' ') + "\xB3");
  EXPECT_EQ(row_of(s, 16), "   10-  Load 10     110 grain");
  EXPECT_EQ(s.text(9, 63, 7), "PAGE 1 ");
  EXPECT_EQ(s.cell(9, 63).fg, colour::red);
  EXPECT_EQ(s.cell(9, 63).bg, colour::light_grey);
  EXPECT_EQ(s.text(8, 60, 13), "\xDA" + std::string(11, '\xC4') + "\xBF");
  EXPECT_EQ(s.text(22, 8, 64), "Next, Previous, Select, Delete, Add New, Add Current, View, Exit");
  for (int column : {8, 14, 24, 32, 40, 53, 62, 69}) {
    EXPECT_EQ(s.cell(22, column).fg, colour::light_red) << column;
    EXPECT_EQ(s.cell(22, column).bg, colour::light_grey) << column;
  }
  EXPECT_EQ(s.text(22, 69, 1), "x");
  EXPECT_EQ(s.cell(22, 9).fg, colour::black);
  EXPECT_EQ(s.text(21, 4, 1), "\xDA");

  reset_database_state();
  terminal_.add_keys({no_key, key::enter});
  EXPECT_THROW(database_picker(), ScriptExhausted);
  EXPECT_EQ(terminal_.shown.text(22, 23, 34), "Next, Previous, Select, View, Exit");
  for (int column : {23, 29, 39, 47, 53}) EXPECT_EQ(terminal_.shown.cell(22, column).fg, colour::light_red);
}

TEST_F(DatabaseScreens, NextAndPreviousWrapAround) {
  struct Case {
    int records;
    std::vector<int> keys;
    const char* page;
    const char* first_line;  // row 7
  };
  const std::vector<Case> cases = {
      {25, {'n'}, "PAGE 2 ", "1-   Load 11     111 grain"},
      {25, {'n', 'N'}, "PAGE 3 ", "1-   Load 21     121 grain"},
      {25, {'n', 'n', 'n'}, "PAGE 1 ", "1-   Load 1     101 grain"},
      {25, {'p'}, "PAGE 3 ", "1-   Load 21     121 grain"},
      {25, {'p', 'P'}, "PAGE 2 ", "1-   Load 11     111 grain"},
      {20, {'n', 'n'}, "PAGE 3 ", ""},
      {20, {'n', 'n', 'n'}, "PAGE 1 ", "1-   Load 1     101 grain"},
      {20, {'p'}, "PAGE 3 ", ""},
      {20, {'p', 'n'}, "PAGE 1 ", "1-   Load 1     101 grain"},
      {0, {'n'}, "PAGE 1 ", ""},
      {0, {'p'}, "PAGE 1 ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.keys.size()) + " keys");
    make_database("velotra.dta", c.records);
    terminal_.add_keys({no_key, key::enter});
    for (int k : c.keys) terminal_.add_keys({k});
    EXPECT_THROW(database_browser(), ScriptExhausted);
    const Screen& s = terminal_.shown;
    EXPECT_EQ(s.text(9, 63, 7), c.page);
    EXPECT_EQ(row_of(s, 7), std::string(*c.first_line ? "   " : "") + c.first_line);
    reset_database_state();
  }
  // The last page of 25 lists five records and blanks the rest.
  make_database("velotra.dta", 25);
  browse_until_out_of_keys({no_key, key::enter, 'n', 'n'});
  EXPECT_EQ(list_row(terminal_.shown, 11), "5-   Load 25     125 grain");
  EXPECT_EQ(list_row(terminal_.shown, 12), "");
}

TEST_F(DatabaseScreens, AnyPageNumberStaysInItsBox) {
  struct Case {
    int page;
    const char* inside;  // columns 61 to 71
  };
  const Case cases[] = {
      {1, "  PAGE 1   "},          {9999, "  PAGE 9999"},          {10000, " PAGE 10000"},
      {999999, "PAGE 999999"},     {1000000, "  #1000000 "},       {2147483647, "#2147483647"},
  };
  make_database("velotra.dta", 1);
  browse_until_out_of_keys({no_key, key::enter});
  const Screen box = terminal_.shown;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    show_page_number(c.page);
    EXPECT_EQ(text(9, 60, 1) + text(9, 72, 3), "\xB3\xB3\xDB\xDB");
    EXPECT_EQ(text(9, 61, 11), c.inside);
    const int first = 61 + static_cast<int>(std::string(c.inside).find_first_not_of(' '));
    EXPECT_EQ(cell(9, first).fg, colour::red);
    // Back to page 1 the box is as it was drawn.
    show_page_number(1);
    for (int column = 60; column <= 74; ++column) EXPECT_EQ(cell(9, column), box.cell(9, column)) << column;
  }
}

TEST_F(DatabaseScreens, PickerIgnoresTheBrowsersCommands) {
  std::string all = make_database("velotra.dta", 3);
  LoadTexts before = current_load;
  terminal_.add_keys({no_key, key::enter, 'D', 'd', 'A', 'a', 'C', 'c', 'X', 'x', key::f2, key::page_down, 'e'});
  EXPECT_EQ(database_picker(), 1);
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(*read_whole_file("velotra.dta"), all);
  EXPECT_EQ(current_load.cartridge_name, before.cartridge_name);
  EXPECT_EQ(database_name, "velotra");

  // The browser ignores E and leaves on X.
  terminal_.add_keys({no_key, key::enter, 'E', 'e', 'X'});
  database_browser();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  terminal_.add_keys({no_key, key::enter, 'x'});
  database_browser();
  EXPECT_EQ(terminal_.keys_left(), 0u);
}

TEST_F(DatabaseScreens, SelectLeavesWithTheRecord) {
  make_database("velotra.dta", 13);
  terminal_.add_keys({no_key, key::enter, 'n', 's', '2', key::enter});
  EXPECT_EQ(database_picker(), 0);
  EXPECT_EQ(comparison_load.cartridge_name, "Load 12");
  EXPECT_EQ(current_load.cartridge_name, "Current load");
  // No record there: nothing is chosen.
  terminal_.add_keys({no_key, key::enter, 'n', 'n', 's', '0', key::enter});
  EXPECT_EQ(database_picker(), 1);
  EXPECT_EQ(comparison_load.cartridge_name, "Load 12");

  terminal_.add_keys({no_key, key::enter, 's', '3', key::enter});
  database_browser();
  EXPECT_EQ(current_load.cartridge_name, "Load 3");
  EXPECT_EQ(current_load.bullet_weight_gr, 103);
  EXPECT_EQ(database_name, "velotra");
}

TEST_F(DatabaseScreens, AddCurrentAndDeleteRedrawTheSamePage) {
  make_database("velotra.dta", 13);
  browse_until_out_of_keys({no_key, key::enter, 'n', 'c'});
  const Screen& s = terminal_.shown;
  EXPECT_EQ(list_row(s, 10), "4-   Current load     199 grain");
  // The count follows the file.
  EXPECT_EQ(s.text(6, 20, 39), "Current file: - VELOTRA.DTA  14 Records");
  EXPECT_EQ(s.text(9, 63, 7), "PAGE 2 ");
  reset_database_state();

  browse_until_out_of_keys({no_key, key::enter, 'n', 'd', '1', key::enter});
  EXPECT_EQ(row_of(terminal_.shown, 7), "   1-   Load 12     112 grain");
  EXPECT_EQ(list_row(terminal_.shown, 10), "");
  EXPECT_EQ(terminal_.shown.text(9, 63, 7), "PAGE 2 ");
  EXPECT_EQ(file_size("velotra.dta"), 13 * 95);
  EXPECT_EQ(file_size("bdata.bak"), 14 * 95);
  EXPECT_EQ(terminal_.shown.text(6, 20, 39), "Current file: - VELOTRA.DTA  13 Records");
}

// Another program holds the database's lock: Esc on the wait gives the
// deletion or the add up, and the page is back with the file as it was.
TEST_F(DatabaseScreens, EscWhileAnotherProgramHoldsTheLockGivesUpAndChangesNothing) {
  const std::string all = make_database("velotra.dta", 3);
  const auto delay = progress_delay;
  progress_delay = std::chrono::milliseconds(0);
  HeldLock other("velotra.dta", LOCK_EX);
  ASSERT_TRUE(other.held());
  for (std::vector<int> keys : {std::vector<int>{'c'}, std::vector<int>{'d', '1', key::enter}}) {
    reset_database_state();
    terminal_.add_keys({no_key, key::enter});
    for (int k : keys) terminal_.add_keys({k});
    // The box drops the keys typed before it.
    terminal_.add_keys({no_key, key::escape});
    EXPECT_THROW(database_browser(), ScriptExhausted);
    const Screen& s = terminal_.shown;
    EXPECT_EQ(s.text(6, 21, 38), "Current file: - VELOTRA.DTA  3 Records") << static_cast<char>(keys[0]);
    EXPECT_EQ(row_of(s, 7), "   1-   Load 1     101 grain");
    for (int row = 12; row <= 16; ++row) EXPECT_EQ(trimmed_row(s, row).find("Waiting"), std::string::npos) << row;
    EXPECT_EQ(read_whole_file("velotra.dta"), all);
    EXPECT_FALSE(file_exists("bdata.bak"));
  }
  progress_delay = delay;
}

TEST_F(DatabaseScreens, ViewShowsTheWholeRecord) {
  make_database("velotra.dta", 12);
  browse_until_out_of_keys({no_key, key::enter, 'n', 'v', '0', key::enter});
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(3, 36, 7), "Load 10");
  EXPECT_EQ(s.cell(3, 36).fg, colour::red);
  EXPECT_EQ(row_of(s, 7), "  Bullet Weight:               110      grains");
  EXPECT_EQ(row_of(s, 9), "  Ballistic Coefficient:       .50");
  EXPECT_EQ(row_of(s, 14), "  Sight Height:                1.6     inches above bore centerline");
  EXPECT_EQ(row_of(s, 15), "  Altitude:                    5000    feet above mean sea level");
  EXPECT_EQ(row_of(s, 18), "  Angle of Elevation:          5\xF8      from horizontal");
  EXPECT_EQ(row_of(s, 19), "  Angle of Wind to Bore:       -30\xF8      degrees");
  EXPECT_EQ(row_of(s, 20), "  Wind Speed:                  10       miles per hour");
  EXPECT_EQ(row_of(s, 21), "  90\xF8 Crosswind Component:     5.0      miles per hour");
  EXPECT_EQ(s.text(24, 24, 33), " <<   Hit any key to return   >> ");
  EXPECT_EQ(s.cell(24, 24).bg, colour::black);
  EXPECT_EQ(s.cell(7, 3).fg, colour::white);
  reset_database_state();

  // No record there: straight back to the page.
  browse_until_out_of_keys({no_key, key::enter, 'v', '0', key::enter});
  EXPECT_EQ(terminal_.shown.text(3, 33, 13), "LOAD DATABASE");
  EXPECT_EQ(row_of(terminal_.shown, 19).find("Enter the number"), std::string::npos);
}

TEST(Crosswind, NinetyDegreePartOfTheWind) {
  struct Case {
    const char* speed;
    const char* angle;
    double mph;
  };
  const Case cases[] = {{"10", "90", 10}, {"10", "-90", 10}, {"10", "0", 0}, {"12", "30", 6},
                        {"12", "-30", 6}, {"", "", 0},       {"x", "90", 0}};
  for (const auto& c : cases) EXPECT_NEAR(crosswind_component(c.speed, c.angle), c.mph, 1e-4) << c.angle;
}

TEST_F(DatabaseScreens, DatabaseStartAndMenuKey) {
  write_new_file("start.up", std::string(pack_load(current_load).data(), load_record_size));
  make_database("velotra.dta", 2);
  // "-d": the browser right after the title; S makes record 2 current.
  terminal_.add_keys({no_key, 'x', no_key, no_key, key::enter, 's', '2', key::enter, no_key});
  char name[] = "velocitra";
  char option[] = "-D";
  char* argv[] = {name, option, nullptr};
  EXPECT_THROW(run_program(2, argv), ScriptExhausted);
  EXPECT_EQ(current_load.cartridge_name, "Load 2");
  EXPECT_NE(row_of(terminal_.shown, 3).find("Load 2  102 Grain"), std::string::npos);

  // D at the menu; C adds the current load; keys typed ahead are dropped.
  terminal_.add_keys({no_key, 'd', no_key, key::enter, 'c', 'x', 'z', no_key, no_key, 'q'});
  EXPECT_THROW(main_menu(), ProgramExit);
  auto added = read_record("velotra.dta", 3);
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(added->cartridge_name, "Load 2");
  EXPECT_EQ(terminal_.keys_left(), 0u);
}
