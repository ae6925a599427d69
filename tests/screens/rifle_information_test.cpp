#include "screens/rifle_information.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "load/load_record.h"
#include "platform/files.h"
#include "data/rifle_record.h"
#include "console/colours.h"
#include "console/keys.h"
#include "screens/toolkit.h"
#include "support/database_fixture.h"
#include "support/file_size_limit.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

const std::string data_dir = std::filesystem::path(VELOCITRA_SOURCE) / "tests/support/data";

RifleRecord printed_rifle() {
  RifleRecord r;
  r.cartridge_name = ".270 Win. 130 gr Spitzer";
  r.rifle_manufacturer = "Winchester";
  r.rifle_model = "Model 70 Featherweight";
  r.serial_number = "G1234567";
  r.barrel_length = "22";
  r.scope_manufacturer = "Leupold";
  r.scope_model = "VX-3 3.5-10x40";
  r.comments = {"Good" + std::string(37, ' '),
                "Groups 0.6 in. at 100 yds with H4831 56.0 gr and CCI 200 primers, 3 shots.", "",
                "Zeroed at 200 yards", "Last line"};
  return r;
}

RifleRecord other_rifle() {
  RifleRecord r;
  r.cartridge_name = ".308 Win";
  r.rifle_model = "Other";
  return r;
}

class RifleScreen : public ScreenTest {
 protected:
  RifleScreen() {
    saved_ = current_load;
    ::setenv("VELOCITRA_PRINTER", (dir_.path() + "/printout").c_str(), 1);
  }
  ~RifleScreen() override {
    current_load = saved_;
    ::unsetenv("VELOCITRA_PRINTER");
  }
  void write_rifles(const std::string& bytes) { ASSERT_TRUE(write_new_file("rifle.dbr", bytes)); }
  void add_enters(int n) {
    for (int i = 0; i < n; ++i) terminal_.add_keys({key::enter});
  }

  TempDir dir_;
  Load saved_;
};

}  // namespace

TEST_F(RifleScreen, ShowsTheFirstRecordOfTheLoadWhateverTheLetterCase) {
  RifleRecord lower = printed_rifle();
  lower.cartridge_name = ".270 win";
  RifleRecord later = lower;
  later.rifle_model = "Later record";
  // An incomplete record at the end is not shown even when it would match.
  write_rifles(pack_rifle(other_rifle()) + pack_rifle(lower) + pack_rifle(later));
  current_load.cartridge_name = ".270 WIN";
  terminal_.add_keys({'x'});
  rifle_information();

  EXPECT_EQ(text(3, 27, 26), "SELECTED RIFLE INFORMATION");
  EXPECT_EQ(colours_of(cell(3, 27)), colour::red);
  EXPECT_EQ(cell(3, 27).bg, colour::light_grey);
  const std::pair<int, const char*> labels[] = {
      {7, "Cartridge:"},    {9, "Rifle Manufacturer:"}, {10, "Rifle Model:"}, {11, "Rifle Serial No."},
      {12, "Barrel Length:"}, {13, "Scope Manufacturer:"}, {14, "Scope Model:"}, {16, "COMMENTS..."}};
  for (auto [row, label] : labels) {
    EXPECT_EQ(text(row, 5, static_cast<int>(std::string(label).size())), label) << row;
    EXPECT_EQ(colours_of(cell(row, 5)), colour::white) << row;
  }
  EXPECT_EQ(row_text(7).substr(34), ".270 win");
  EXPECT_EQ(row_text(9).substr(34), "Winchester");
  EXPECT_EQ(row_text(10).substr(34), "Model 70 Featherweight");
  EXPECT_EQ(row_text(11).substr(34), "G1234567");
  EXPECT_EQ(row_text(12).substr(34), "22");
  EXPECT_EQ(row_text(13).substr(34), "Leupold");
  EXPECT_EQ(row_text(14).substr(34), "VX-3 3.5-10x40");
  EXPECT_EQ(colours_of(cell(10, 35)), colour::yellow);
  EXPECT_EQ(cell(10, 35).bg, colour::blue);
  EXPECT_EQ(row_text(18), "    Good");
  EXPECT_EQ(text(19, 5, 74), lower.comments[1]);
  EXPECT_EQ(row_text(22), "    Last line");
  EXPECT_EQ(colours_of(cell(22, 5)), colour::yellow);
  EXPECT_EQ(text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(text(24, 67, 9), "<<Print>>");
  EXPECT_EQ(colours_of(cell(24, 69)), colour::light_red);
  EXPECT_EQ(cell(24, 69).bg, colour::black);
  EXPECT_FALSE(std::filesystem::exists("printout"));
  EXPECT_EQ(con_.screen().attribute().fg, colour::white);
  EXPECT_EQ(con_.screen().attribute().bg, colour::blue);
}

TEST_F(RifleScreen, PrintsTheRecordByteForByte) {
  write_rifles(pack_rifle(other_rifle()) + pack_rifle(printed_rifle()));
  current_load.cartridge_name = ".270 WIN. 130 GR SPITZER";
  terminal_.add_keys({'p', key::escape});
  rifle_display();
  EXPECT_EQ(text(13, 14, 51), "Make sure your printer has paper, and is turned on.");
  EXPECT_FALSE(std::filesystem::exists("printout")) << "Esc at the prompt prints nothing";

  terminal_.add_keys({'P', ' '});
  rifle_display();
  auto expected = read_whole_file(data_dir + "/rifle_printout.txt");
  ASSERT_TRUE(expected);
  auto printed = read_whole_file("printout");
  ASSERT_TRUE(printed);
  EXPECT_EQ(*printed, *expected);
}

TEST_F(RifleScreen, EntryStoresEmptyFieldsAndCommentsOf41Blanks) {
  write_rifles(pack_rifle(other_rifle()));
  current_load.cartridge_name = "6.5 Creedmoor";
  terminal_.add_keys({'Y'});
  add_enters(2);
  // Stop in the barrel length field to look at the screen.
  try {
    rifle_information();
    FAIL() << "the entry screen should wait for a key";
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(text(3, 25, 30), "RIFLE INFORMATION ENTRY SCREEN");
  EXPECT_EQ(row_text(7), "    6.5 Creedmoor");
  EXPECT_EQ(row_text(10), "    Enter Rifle Manufacturer:");
  EXPECT_EQ(text(12, 5, 20), "Enter Barrel Length:");
  EXPECT_EQ(text(15, 5, 18), "Enter Scope Model:");
  EXPECT_EQ(row_text(17), "Comments.... Enter up to 5 lines, hit <ENTER> to proceed to the next line");
  EXPECT_EQ(row_text(25), "Type new value, or <ENTER> to accept");
  EXPECT_EQ(colours_of(cell(25, 1)), colour::light_red);
  EXPECT_EQ(text(12, 31, 2), "->");
  EXPECT_EQ(colours_of(cell(12, 31)), colour::yellow | colour::blink);
  EXPECT_EQ(text(11, 31, 2), "  ");

  // Now the whole entry: Enter everywhere, then one comment typed over the blanks.
  escape_flag = 0;
  terminal_.add_keys({'y'});
  add_enters(6);
  terminal_.add_text("Good");
  terminal_.add_keys({key::enter});
  add_enters(4);
  rifle_information();
  auto bytes = read_whole_file("rifle.dbr");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 2u * 559);
  RifleRecord r = unpack_rifle(std::string_view(*bytes).substr(559));
  EXPECT_EQ(r.cartridge_name, "6.5 Creedmoor");
  for (const auto* f : {&r.rifle_manufacturer, &r.rifle_model, &r.barrel_length, &r.serial_number,
                        &r.scope_manufacturer, &r.scope_model})
    EXPECT_EQ(*f, "");
  EXPECT_EQ(r.comments[0], "Good" + std::string(37, ' '));
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(r.comments[i], std::string(41, ' ')) << i;
  EXPECT_EQ(text(19, 1, 2), "  ");
  EXPECT_EQ(text(23, 4, 41), std::string(41, ' '));
  EXPECT_EQ(con_.screen().attribute().fg, colour::white);
}

TEST_F(RifleScreen, EscKeepsTheFieldGoesOnAndIsLoweredAtTheEnd) {
  current_load.cartridge_name = ".22-250 Rem";
  terminal_.add_text("Ruger");
  terminal_.add_keys({key::escape});
  terminal_.add_text("M77");
  terminal_.add_keys({key::enter});
  terminal_.add_text("26");
  terminal_.add_keys({key::enter});
  add_enters(3);
  terminal_.add_text("Heavy barrel");
  terminal_.add_keys({key::escape});
  terminal_.add_text("x");
  terminal_.add_keys({key::enter});
  add_enters(3);
  rifle_entry();
  EXPECT_EQ(escape_flag, 0);
  auto r = find_rifle(*read_whole_file("rifle.dbr"), ".22-250 REM");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->rifle_manufacturer, "");
  EXPECT_EQ(r->rifle_model, "M77");
  EXPECT_EQ(r->barrel_length, "26");
  EXPECT_EQ(r->comments[0], std::string(41, ' '));
  EXPECT_EQ(r->comments[1], "x" + std::string(40, ' '));
  // The screen shows what was stored, not the text thrown away.
  EXPECT_EQ(text(10, 36, 29), std::string(29, ' '));
  EXPECT_EQ(text(11, 36, 3), "M77");
  EXPECT_EQ(text(19, 4, 74), std::string(74, ' '));
  EXPECT_EQ(cell(19, 4).bg, colour::blue);
}

TEST_F(RifleScreen, APrinterThatCannotBeUsedIsSaidBeforeThePaperIsAskedFor) {
  write_rifles(pack_rifle(printed_rifle()));
  current_load.cartridge_name = printed_rifle().cartridge_name;
  ::setenv("VELOCITRA_PRINTER", "no/such/folder/printout", 1);
  terminal_.add_keys({'p', 'x'});
  rifle_display();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_NE(row_text(13).find("Cannot print to no/such/folder/printout"), std::string::npos);
  EXPECT_FALSE(file_exists("no"));
}

TEST_F(RifleScreen, MissingFileIsCreatedOnlyOnYes) {
  current_load.cartridge_name = ".270 Win";
  terminal_.add_keys({'n'});
  rifle_information();
  EXPECT_EQ(text(13, 22, 36), "RIFLE.DBR not found... Create (Y/N)?");
  EXPECT_EQ(colours_of(cell(13, 22)), colour::red);
  EXPECT_FALSE(std::filesystem::exists("rifle.dbr"));

  terminal_.add_keys({'Y', 'n'});
  rifle_information();
  EXPECT_EQ(file_size("rifle.dbr"), 0);
  EXPECT_EQ(text(13, 14, 50), "There is no current rifle defined for this load...");
  EXPECT_EQ(text(14, 27, 25), "Do you wish to enter one?");
  EXPECT_EQ(text(20, 30, 7), "<<Yes>>");
  EXPECT_EQ(text(20, 45, 6), "<<No>>");
  EXPECT_EQ(colours_of(cell(20, 32)), colour::light_red);
  EXPECT_EQ(colours_of(cell(20, 47)), colour::light_red);
  EXPECT_EQ(cell(20, 30).bg, colour::black);
}

TEST_F(RifleScreen, UpperCaseFileNameIsUsed) {
  ASSERT_TRUE(write_new_file("RIFLE.DBR", pack_rifle(other_rifle())));
  current_load.cartridge_name = ".308 WIN";
  terminal_.add_keys({'x'});
  rifle_information();
  EXPECT_EQ(row_text(10).substr(34), "Other");

  current_load.cartridge_name = "new";
  terminal_.add_keys({'y'});
  add_enters(11);
  rifle_information();
  EXPECT_FALSE(std::filesystem::exists("rifle.dbr"));
  EXPECT_EQ(file_size("RIFLE.DBR"), 2 * 559);
}

TEST_F(RifleScreen, FailedAppendIsReportedAndLeavesTheFileIntact) {
  std::string before = pack_rifle(other_rifle());
  write_rifles(before);
  current_load.cartridge_name = ".270 Win";
  terminal_.add_keys({'y'});
  terminal_.add_text("Sako");
  add_enters(11);
  terminal_.add_keys({'x'});
  {
    FileSizeLimit full_disk(559);  // the file may not grow
    rifle_information();
  }

  EXPECT_EQ(text(13, 12, 55), "UNABLE TO WRITE RIFLE.DBR ... the record was not saved.");
  EXPECT_EQ(terminal_.keys_left(), 0u) << "the message waits for a key";
  EXPECT_EQ(*read_whole_file("rifle.dbr"), before);
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(RifleScreen, EscWhileAnotherProgramHoldsTheLockGivesUpTheAdd) {
  std::string before = pack_rifle(other_rifle());
  write_rifles(before);
  current_load.cartridge_name = ".270 Win";
  const auto delay = progress_delay;
  progress_delay = std::chrono::milliseconds(0);
  HeldLock other("rifle.dbr", LOCK_EX);
  ASSERT_TRUE(other.held());
  terminal_.add_keys({'y'});
  terminal_.add_text("Sako");
  add_enters(11);
  terminal_.add_keys({ScriptedTerminal::pause, key::escape});
  rifle_information();
  progress_delay = delay;

  EXPECT_EQ(terminal_.keys_left(), 0u);
  for (int row = 12; row <= 16; ++row) EXPECT_EQ(text(row, 12, 56).find("UNABLE"), std::string::npos) << row;
  EXPECT_EQ(*read_whole_file("rifle.dbr"), before);
}

TEST_F(RifleScreen, UnusableFileIsReportedNotOfferedForCreation) {
  // A folder in the file's place can be neither read nor appended to.
  std::filesystem::create_directory("rifle.dbr");
  current_load.cartridge_name = ".270 Win";
  terminal_.add_keys({'x'});
  rifle_information();
  EXPECT_EQ(text(13, 12, 55), "UNABLE TO READ RIFLE.DBR ... the file is left as it is.");
  EXPECT_EQ(terminal_.keys_left(), 0u);

  add_enters(11);
  terminal_.add_keys({'x'});
  rifle_entry();
  EXPECT_EQ(text(13, 12, 55), "UNABLE TO WRITE RIFLE.DBR ... the record was not saved.");
  EXPECT_TRUE(std::filesystem::is_directory("rifle.dbr"));
}
