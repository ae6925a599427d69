#include "screens/calculators/group_report.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/group_test_support.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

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
