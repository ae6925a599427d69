#include "calculations/group_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/group_test_support.h"

TEST(GroupReportText, FirstShotBlocksFollowTheCount) {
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

TEST(GroupReportText, OneShotShowsZeroVariationNotGarbage) {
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
