#include "screens/calculators/weights_sheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/keys.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::filesystem::path expected_sheet =
    std::filesystem::path(VELOCITRA_SOURCE) / "tests/support/data/weights_sheet.prn";

class WeightsSheet : public ScreenTest {
 protected:
  WeightsSheet() { ::setenv("VELOCITRA_PRINTER", (dir_.path() + "/printer.txt").c_str(), 1); }
  ~WeightsSheet() override { ::unsetenv("VELOCITRA_PRINTER"); }
  std::string printed() const { return read_file(dir_.path() + "/printer.txt"); }
  bool nothing_printed() const { return !std::filesystem::exists(dir_.path() + "/printer.txt"); }

  TempDir dir_;
};

}  // namespace

TEST_F(WeightsSheet, OneSheetByteForByte) {
  std::string expected = read_file(expected_sheet);
  ASSERT_EQ(expected.size(), 1610u);
  terminal_.add_keys({' '});
  EXPECT_TRUE(print_one_sheet());
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(text(12, 10, 44), "Setup Printer then hit any key to print.....");
  EXPECT_EQ(text(4, 2, 29), "Total forms requested:      1");
  EXPECT_EQ(text(5, 2, 29), "Printing form number:       1");
}

TEST_F(WeightsSheet, EscapeAtEitherSetupPromptPrintsNothing) {
  terminal_.add_keys({key::escape});
  EXPECT_FALSE(print_one_sheet());
  terminal_.add_text("3\r");
  terminal_.add_keys({key::escape});
  print_sheets();
  EXPECT_TRUE(nothing_printed());
  EXPECT_EQ(terminal_.keys_left(), 0u);
}

TEST_F(WeightsSheet, CountOfSheets) {
  struct Case {
    const char* line;
    int sheets;
  } cases[] = {{"3", 3}, {"", 1}, {"abc", 1}, {" 2x", 2}, {"0", 0}, {"-4", 0}, {"1234", 123}};
  const std::string one = read_file(expected_sheet);
  for (const Case& c : cases) {
    std::filesystem::remove(dir_.path() + "/printer.txt");
    terminal_.add_text(c.line);
    terminal_.add_keys({key::enter});
    if (c.sheets > 0) terminal_.add_keys({' '});
    print_sheets();
    EXPECT_EQ(terminal_.keys_left(), 0u) << c.line;
    // A count below 1 goes back at once, without the setup prompt.
    EXPECT_EQ(text(5, 2, 27) == "How many forms do you need?", c.sheets == 0) << c.line;
    EXPECT_EQ(text(13, 30, 20) == "PRINTING...Stand By!", c.sheets > 0) << c.line;
    std::string expected;
    for (int i = 0; i < c.sheets; ++i) expected += one;
    EXPECT_EQ(c.sheets > 0 ? printed() : std::string(), expected) << c.line;
    EXPECT_EQ(nothing_printed(), c.sheets == 0) << c.line;
  }
}

TEST_F(WeightsSheet, ThreeSheetsShowTheLastFormOfThree) {
  terminal_.add_text("3\r ");
  print_sheets();
  EXPECT_EQ(text(13, 30, 20), "PRINTING...Stand By!");
  EXPECT_EQ(colours_of(cell(13, 30)), 14);
  EXPECT_EQ(text(4, 2, 29), "Total forms requested:      3");
  EXPECT_EQ(text(5, 2, 29), "Printing form number:       3");
  EXPECT_EQ(colours_of(cell(5, 2)), 14);
  EXPECT_EQ(cell(5, 2).bg, 1);
}

// The destination is tried before the setup prompt asks for paper.
TEST_F(WeightsSheet, PrinterThatCannotBeOpenedIsReportedOnceBeforeTheSetupPrompt) {
  ::setenv("VELOCITRA_PRINTER", "/nonexistent-folder/printer.txt", 1);
  terminal_.add_text("3\r");
  terminal_.add_keys({'k'});  // answers the message
  print_sheets();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_NE(row_text(13).find("Cannot print to /nonexistent-folder/printer.txt"), std::string::npos);
  EXPECT_EQ(text(12, 10, 1), " ") << "no setup prompt: " << row_text(12);

  terminal_.add_keys({'k'});
  EXPECT_TRUE(print_one_sheet()) << "the input follows as after a printed sheet";
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_NE(row_text(13).find("Cannot print to /nonexistent-folder/printer.txt"), std::string::npos);
  EXPECT_EQ(text(12, 10, 1), " ") << "no setup prompt: " << row_text(12);
}
