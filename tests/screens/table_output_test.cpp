#include "screens/table_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/fixture_loads.h"
#include "support/output_support.h"
#include "load/trajectory.h"
#include "platform/files.h"
#include "console/colours.h"
#include "console/keys.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

class TableOutput : public ScreenTest {
 protected:
  TableOutput() {
    table_file_name = "default.log";
    make_current(mountain_load());
  }
  ~TableOutput() override {
    table_file_name = "default.log";
    current_load = {};
  }
  TempDir dir_;
};

}  // namespace

TEST_F(TableOutput, FilePromptAndTheDefaultFileByteForByte) {
  terminal_.add_keys({key::enter});
  write_table_file();
  EXPECT_EQ(row_text(2), "    Enter a file name and extension or <ENTER> to accept DEFAULT.LOG.");
  EXPECT_EQ(colours_of(cell(2, 5)), colour::light_green);
  EXPECT_EQ(text(3, 1, 77), " " + std::string(75, '\xC4') + " ");
  EXPECT_EQ(colours_of(cell(3, 2)), colour::yellow);
  EXPECT_EQ(text(6, 5, 2), "->");
  EXPECT_EQ(colours_of(cell(6, 5)), colour::yellow | colour::blink);
  // The field is edited in the marker's colours, from column 9.
  EXPECT_EQ(text(6, 9, 11), "default.log");
  EXPECT_EQ(colours_of(cell(6, 9)), colour::yellow | colour::blink);
  EXPECT_EQ(cell(6, 9).bg, colour::blue);
  EXPECT_EQ(read_whole_file("default.log").value_or(""), expected_file("mountain_table.log"));
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(TableOutput, ThePromptOffersTheLastNameAndBlanksTypedOverTheTailAreDropped) {
  terminal_.add_text("mine.tab    ");
  terminal_.add_keys({key::enter});
  write_table_file();
  EXPECT_TRUE(file_exists("mine.tab"));
  EXPECT_EQ(table_file_name, "mine.tab");
  // Esc keeps the shown name and still writes the table.
  terminal_.add_keys({key::escape});
  std::filesystem::remove("mine.tab");
  write_table_file();
  EXPECT_EQ(text(6, 9, 12), "mine.tab    ");
  EXPECT_TRUE(file_exists("mine.tab"));
  EXPECT_EQ(escape_flag, 0);
  // Typing over the start of the name keeps its tail, as the field shows it.
  terminal_.add_text("y");
  terminal_.add_keys({key::enter});
  write_table_file();
  EXPECT_TRUE(file_exists("yine.tab"));
  // A name of blanks only keeps the last name.
  terminal_.add_text("        ");
  terminal_.add_keys({key::enter});
  std::filesystem::remove("yine.tab");
  write_table_file();
  EXPECT_TRUE(file_exists("yine.tab"));
}

TEST_F(TableOutput, AFileThatCannotBeWrittenIsReported) {
  terminal_.add_text("no/such.log");
  terminal_.add_keys({key::enter, 'x'});
  write_table_file();
  EXPECT_NE(row_text(13).find("UNABLE TO WRITE no/such.log"), std::string::npos);
  EXPECT_NE(row_text(14).find("The table was not saved."), std::string::npos);
  EXPECT_EQ(terminal_.keys_left(), 0u);
}

TEST_F(TableOutput, TheProgramsOwnFilesAreNeverOverwritten) {
  ASSERT_EQ(::mkdir("ld", 0755), 0);
  ASSERT_EQ(::symlink("start.up", "link.log"), 0);
  ASSERT_EQ(::symlink("velocitra.conf", "conf.log"), 0);
  ASSERT_EQ(::setenv("VELOCITRA_PRINTER", "ld/out.prn", 1), 0);
  struct Case {
    const char* name;
    const char* file;  // what the name leads to
    const char* reason;
  };
  const Case cases[] = {
      {"velotra.dta", "velotra.dta", "a data file"},   {"DEER.DTA", "DEER.DTA", "a data file"},
      {"start.up", "start.up", "a data file"},         {"rifle.dbr", "rifle.dbr", "a data file"},
      {"bdata.bak", "bdata.bak", "a data file"},       {"link.log", "start.up", "a data file"},
      {"conf.log", "velocitra.conf", "a data file"},  // the name is longer than the prompt
      {"ld/out.prn", "ld/out.prn", "the printer's file"},
      {"./ld/out.prn", "ld/out.prn", "the printer's file"},
      // Printouts made while VELOCITRA_PRINTER was not set are kept there.
      {"printer.txt", "printer.txt", "the printer's file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(write_new_file(c.file, "data"));
    terminal_.add_text(std::string(c.name) + "            ");
    terminal_.add_keys({key::enter, 'x'});
    write_table_file();
    EXPECT_EQ(*read_whole_file(c.file), "data");
    EXPECT_NE(row_text(13).find(std::string("UNABLE TO WRITE ") + c.name + ": " + c.reason), std::string::npos);
    EXPECT_EQ(terminal_.keys_left(), 0u);
  }
  // Printouts piped into a command leave the printouts of printer.txt as they are.
  ASSERT_EQ(::setenv("VELOCITRA_PRINTER", "|cat", 1), 0);
  terminal_.add_text("printer.txt ");
  terminal_.add_keys({key::enter, 'x'});
  write_table_file();
  EXPECT_EQ(*read_whole_file("printer.txt"), "data");
  EXPECT_NE(row_text(13).find("UNABLE TO WRITE printer.txt: the printer's file"), std::string::npos);
  ::unlink("printer.txt");
  ASSERT_EQ(::setenv("VELOCITRA_PRINTER", "ld/out.prn", 1), 0);
  // The printer's file before any printout, and printer.txt by default.
  ::unlink("ld/out.prn");
  terminal_.add_text("ld/out.prn   ");
  terminal_.add_keys({key::enter, 'x'});
  write_table_file();
  EXPECT_FALSE(file_exists("ld/out.prn"));
  ::unsetenv("VELOCITRA_PRINTER");
  terminal_.add_text("printer.txt     ");
  terminal_.add_keys({key::enter, 'x'});
  write_table_file();
  EXPECT_FALSE(file_exists("printer.txt"));
  EXPECT_NE(row_text(13).find("UNABLE TO WRITE printer.txt: the printer's file"), std::string::npos);
}

TEST_F(TableOutput, OnlyAPlainFileIsWrittenAndNothingWaitsOnAPipe) {
  ASSERT_EQ(::mkfifo("pipe.log", 0644), 0);
  ASSERT_EQ(::mkdir("folder.log", 0755), 0);
  for (auto [name, reason] : {std::pair{"pipe.log", "a pipe"}, {"folder.log", "a folder"}, {"/dev/null", "a device"}}) {
    SCOPED_TRACE(name);
    terminal_.add_text(std::string(name) + "            ");
    terminal_.add_keys({key::enter, 'x'});
    write_table_file();
    EXPECT_NE(row_text(13).find(std::string("UNABLE TO WRITE ") + name + ": " + reason), std::string::npos);
    EXPECT_EQ(terminal_.keys_left(), 0u);
  }
  struct stat st{};
  ASSERT_EQ(::stat("pipe.log", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is not replaced";
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(TableOutput, TheFileByteForByte) {
  terminal_.add_keys({key::enter});
  write_table_file();
  EXPECT_EQ(read_whole_file("default.log").value_or(""), expected_file("mountain_table.log"));
}

TEST_F(TableOutput, PrintoutByteForByte) {
  PrinterToFile printer;
  terminal_.add_keys({' '});
  print_table();
  EXPECT_EQ(printer.printed(), expected_file("mountain_table_printout.txt"));
  EXPECT_NE(row_text(13).find("STAND BY....  PRINTING!"), std::string::npos);
  // The notice reached the terminal while printing, not only the grid.
  EXPECT_NE(terminal_.shown.text(13, 1, 80).find("STAND BY....  PRINTING!"), std::string::npos);
}

TEST_F(TableOutput, EscAtThePrinterPromptPrintsNothing) {
  PrinterToFile printer;
  terminal_.add_keys({key::escape});
  print_table();
  EXPECT_NE(row_text(13).find("Make sure your printer has paper"), std::string::npos);
  EXPECT_FALSE(printer.exists());
}

TEST(TableOutputSteps, ThePrintoutHasItsOwnStep) {
  struct Case {
    int table_step;
    int printout_step;
    double last;
    size_t rows;
  } cases[] = {
      {10, 15, 90, 7},     // L = 100
      {20, 10, 200, 21},   // L = 200
      {25, 10, 250, 26},   // L = 250
      {30, 20, 300, 16},   // L = 300
      {50, 20, 500, 26},   // L = 500
      {51, 70, 490, 8},    // L = 510
      {100, 70, 980, 15},  // L = 1000
      {1, 15, 0, 1},
      {0, 15, 0, 1},  // only a file holds such a step: the muzzle row alone
      {-3, 15, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table_step);
    EXPECT_EQ(printout_step(10.0 * c.table_step), c.printout_step);
    auto ranges = printout_ranges(c.table_step);
    ASSERT_EQ(ranges.size(), c.rows);
    EXPECT_EQ(ranges.back(), c.last);
    if (c.rows > 1) {
      EXPECT_EQ(ranges[1], c.printout_step);
    }
  }
}
