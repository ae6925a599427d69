#include "screens/calculators/group_report.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/group_test_support.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

ShotGroup full_group(int count) {
  ShotGroup g;
  g.count = count;
  for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
    g.x[k] = six_shots[k % 6].first;
    g.y[k] = six_shots[k % 6].second;
  }
  group_statistics(g);
  running_values(g);
  group_variations(g);
  return g;
}

class GroupReport : public ScreenTest {
 protected:
  GroupReport() { ::setenv("VELOCITRA_PRINTER", "report.prn", 1); }
  ~GroupReport() override { ::unsetenv("VELOCITRA_PRINTER"); }
  TempDir dir_;
};

}  // namespace

TEST_F(GroupReport, SixShotReportIsByteExactWithTheNoticeOnScreen) {
  Printer printer;
  ASSERT_TRUE(printer.open());
  print_group_report(full_group(6), printer);
  ASSERT_TRUE(printer.close());
  auto printed = read_whole_file("report.prn");
  auto expected = read_whole_file(expected_report_path());
  ASSERT_TRUE(expected.has_value()) << expected_report_path();
  ASSERT_TRUE(printed.has_value());
  EXPECT_EQ(*printed, *expected);

  EXPECT_EQ(text(13, 28, 23), "STAND BY....  PRINTING!");
  EXPECT_EQ(cell(13, 28).fg, 4);
  EXPECT_EQ(cell(13, 28).bg, 7);
  EXPECT_EQ(text(12, 11, 1), "\xDA");
  EXPECT_EQ(text(14, 68, 1), "\xD9");
  EXPECT_EQ(row_text(15).find_first_not_of(' '), 12u);  // only the shadow below
}

TEST_F(GroupReport, FirstShotBlocksFollowTheCount) {
  struct Case {
    int shots;
    bool three, five;
  };
  for (const Case& c : {Case{1, false, false}, Case{3, false, false}, Case{4, true, false}, Case{5, true, false},
                        Case{6, true, true}, Case{10, true, true}}) {
    std::string report = group_report_text(full_group(c.shots));
    EXPECT_EQ(report.find("First three shots:") != std::string::npos, c.three) << c.shots;
    EXPECT_EQ(report.find("First five shots:") != std::string::npos, c.five) << c.shots;
    EXPECT_NE(report.find("                       Group Summary\n\r\r"), std::string::npos) << c.shots;
    int shot_lines = 0;
    for (size_t at = report.find("Shot # "); at != std::string::npos; at = report.find("Shot # ", at + 1)) ++shot_lines;
    EXPECT_EQ(shot_lines, c.shots);
  }
}

TEST_F(GroupReport, OneShotShowsZeroVariationNotGarbage) {
  ShotGroup g;
  g.count = 1;
  g.x[0] = -0.25;
  g.y[0] = 0.5;
  group_statistics(g);
  running_values(g);
  group_variations(g);
  std::string report = group_report_text(g);
  EXPECT_NE(report.find("  Variation of shots in group is 0.000 inches\n"), std::string::npos);
  EXPECT_NE(report.find("  Standard Deviation of shots in group is 0.000 inches\n"), std::string::npos);
  EXPECT_NE(report.find("            Group Center at 0.500/-0.250.. Group size 0.000 inches\n"), std::string::npos);
  EXPECT_EQ(report.find("nan"), std::string::npos);
  EXPECT_EQ(report.find("inf"), std::string::npos);
}
