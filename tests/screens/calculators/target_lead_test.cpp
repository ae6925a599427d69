#include "screens/calculators/target_lead.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/calculator_test.h"
#include "platform/files.h"
#include "console/colours.h"
#include "console/keys.h"
#include "support/temp_dir.h"

class LeadScreen : public CalculatorTest {
 protected:
  LeadScreen() { ::setenv("VELOCITRA_PRINTER", (dir_.path() + "/printout").c_str(), 1); }
  ~LeadScreen() override { ::unsetenv("VELOCITRA_PRINTER"); }
  TempDir dir_;
};

TEST_F(LeadScreen, InputScreen) {
  terminal_.add_keys({'3'});
  EXPECT_THROW(target_lead_screen(), ScriptExhausted);
  const Screen& s = terminal_.shown;
  EXPECT_TRUE(shows(s, 3, 29, "TARGET LEAD CALCULATOR"));
  EXPECT_TRUE(shows(s, 10, 30, "Sample Animal Speeds"));
  EXPECT_EQ(s.cell(10, 30).fg, colour::light_red);
  EXPECT_TRUE(shows(s, 12, 4, "   Animal           Walking speed   Trotting Speed  Running Speed"));
  EXPECT_EQ(s.cell(12, 7).fg, colour::red);
  EXPECT_TRUE(shows(s, 16, 4, "   Pronghorn Antelope    5               20               50"));
  EXPECT_TRUE(shows(s, 21, 4, "   Grizzly/Brown Bear    5               20               35"));
  EXPECT_EQ(s.cell(21, 7).fg, colour::blue);
  EXPECT_EQ(s.cell(21, 7).bg, colour::light_grey);
  EXPECT_TRUE(shows(s, 7, 13, "<-"));
  EXPECT_EQ(colours_of(s.cell(7, 13)), colour::yellow | colour::blink);
  EXPECT_TRUE(shows(s, 7, 15, "    Enter target's cross track speed in mph."));
  EXPECT_TRUE(shows(s, 7, 8, " 3  "));
  EXPECT_EQ(s.cell(7, 8).bg, colour::black);
  EXPECT_EQ(s.cell(7, 11).bg, colour::black);
}

TEST_F(LeadScreen, EscLeavesAtOnce) {
  terminal_.add_keys({'9', key::escape});
  target_lead_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(escape_flag, 0);
  EXPECT_TRUE(shows(con_.screen(), 12, 4, "   Animal"));
}

TEST_F(LeadScreen, ResultScreenForSpeedZero) {
  terminal_.add_keys({key::enter, 'x'});
  target_lead_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  const Screen& s = terminal_.shown;
  EXPECT_TRUE(shows(s, 7, 1, " Target moving across line of sight at 0  miles/hour"));
  EXPECT_TRUE(shows(s, 10, 5, "  Lead target   0' 0\"    at   50  yards  "));
  EXPECT_TRUE(shows(s, 19, 5, "  Lead target   0' 0\"    at  500  yards  "));
  EXPECT_EQ(s.cell(10, 7).fg, colour::blue);
  EXPECT_EQ(s.cell(10, 7).bg, colour::light_grey);
  EXPECT_TRUE(shows(s, 12, 47, ".308 Win. Spitzer Boat Tail"));
  EXPECT_EQ(s.cell(12, 47).fg, colour::red);
  EXPECT_TRUE(shows(s, 13, 47, "150 grain bullet"));
  EXPECT_TRUE(shows(s, 14, 47, "0.409 Ballistic Coef"));
  EXPECT_TRUE(shows(s, 15, 47, "MV 2820  f/sec"));
  EXPECT_TRUE(shows(s, 24, 24, "  <<  Hit any key to return  >>  "));
  EXPECT_TRUE(shows(s, 24, 67, "<<Print>>"));
  EXPECT_EQ(s.cell(24, 69).fg, colour::light_red);
  EXPECT_FALSE(std::filesystem::exists("printout"));
}

TEST_F(LeadScreen, PrintsTheLeadValuesByteForByte) {
  terminal_.add_text("35");
  terminal_.add_keys({key::enter, 'p', key::escape});
  target_lead_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_FALSE(std::filesystem::exists("printout")) << "Esc at the prompt prints nothing";

  terminal_.add_text("35");
  terminal_.add_keys({key::enter, 'P', ' '});
  target_lead_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_TRUE(shows(con_.screen(), 14, 14, "Hit ESC to quit, or any other key to start printing."));
  const std::string expected =
      "                    <<< TARGET LEAD VALUES >>>\r\n\r\n\r\n\r\n\r"
      "Load: .308 Win. Spitzer Boat Tail\r\n\r\n\r"
      "Muzzle Velocity:  2820 feet/sec\r\n\r\n\r"
      "Target moving across line of sight at: 35 miles/hour\r\n\r\n\r"
      "  Lead target   2' 9\"    at   50  yards  \r\n\r"
      "  Lead target   5' 8\"    at  100  yards  \r\n\r"
      "  Lead target   8' 8\"    at  150  yards  \r\n\r"
      "  Lead target   11' 10\"  at  200  yards  \r\n\r"
      "  Lead target   15' 2\"   at  250  yards  \r\n\r"
      "  Lead target   18' 7\"   at  300  yards  \r\n\r"
      "  Lead target   22' 2\"   at  350  yards  \r\n\r"
      "  Lead target   25' 11\"  at  400  yards  \r\n\r"
      "  Lead target   29' 10\"  at  450  yards  \r\n\r"
      "  Lead target   33' 11\"  at  500  yards  \r\n\r"
      "\f";
  auto printed = read_whole_file("printout");
  ASSERT_TRUE(printed);
  EXPECT_EQ(*printed, expected);
}

TEST_F(LeadScreen, ALoadWithoutATrajectoryShowsNoFigures) {
  LoadTexts t = example_load();
  t.ballistic_coefficient = "0";
  use_load(t);
  terminal_.add_text("-5");
  terminal_.add_keys({key::enter, 'x'});
  target_lead_screen();
  EXPECT_TRUE(shows(con_.screen(), 7, 40, "-5"));
  EXPECT_TRUE(shows(con_.screen(), 10, 5, "  Lead target   ---      at   50  yards  "));
  EXPECT_TRUE(shows(con_.screen(), 14, 47, "0     Ballistic Coef"));
}

TEST_F(LeadScreen, ASpeedThatIsNotANumberIsMarkedAndEditedAgain) {
  for (const char* speed : {"5m", "x5", "-"}) {
    SCOPED_TRACE(speed);
    escape_flag = 0;
    terminal_.add_text(speed);
    terminal_.add_keys({key::enter});
    EXPECT_THROW(target_lead_screen(), ScriptExhausted);
    EXPECT_TRUE(shows(terminal_.shown, 7, 60, "ERROR"));
    EXPECT_EQ(colours_of(terminal_.shown.cell(7, 60)), colour::yellow | colour::blink);
    EXPECT_EQ(terminal_.shown.cell(7, 60).bg, colour::blue);
    EXPECT_EQ(terminal_.shown.cell(7, 9).bg, colour::black) << "edited again in white on black";
  }

  escape_flag = 0;
  terminal_.add_text("5m");
  terminal_.add_keys({key::enter, '5', ' ', key::enter, 'x'});
  target_lead_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_TRUE(shows(con_.screen(), 7, 1, " Target moving across line of sight at 5  miles/hour"));

  // Esc while it is edited again leaves, as on the first entry.
  terminal_.add_text("5m");
  terminal_.add_keys({key::enter, key::escape});
  target_lead_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(escape_flag, 0);
  EXPECT_TRUE(shows(con_.screen(), 12, 4, "   Animal")) << "no result screen";
}

TEST_F(LeadScreen, APrinterThatCannotBeUsedIsSaidBeforeThePaperIsAskedFor) {
  ::setenv("VELOCITRA_PRINTER", "no/such/folder/printout", 1);
  terminal_.add_text("35");
  terminal_.add_keys({key::enter, 'p', 'x'});
  target_lead_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_NE(row_text(13).find("Cannot print to no/such/folder/printout"), std::string::npos) << row_text(13);
}
