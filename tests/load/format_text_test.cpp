#include "load/format_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FormatText, FormatsLikePrintfAndShowsUncomputedValuesAsDashes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* format;
    FormatArg arg;
    const char* expected;
  } cases[] = {
      {"[%6.2f]", -1.234, "[ -1.23]"}, {"[%4.0f]", 2559.5, "[2560]"}, {"[%-4.0f]", 25.0, "[25  ]"},
      {"[%0.3f]", 0.4091, "[0.409]"},  {"[%.5f]", 0.1, "[0.10000]"},  {"[%d]", 15000, "[15000]"},
      {"[%s]", "10 ", "[10 ]"},        {"[%6.2f]", nan, "[   ---]"},  {"[%-5.2f]", -inf, "[---  ]"},
      {"[%0.3f]", inf, "[---]"},       {"[%2.1f]", nan, "[---]"},     {"[%2.0f%%]", 5.0, "[ 5%]"},
      {"[%d]", 5000000000LL, "[5000000000]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(format_text(c.format, {c.arg}), c.expected);
  }
  EXPECT_EQ(format_text("%4.0f|%s|%d", {1.0, "a", 2}), "   1|a|2");
  EXPECT_EQ(format_text("%4.0f %4.0f", {1.0}), "   1 %4.0f");  // a missing value leaves its conversion
}

TEST(FormatText, AHugeNumberIsWrittenInFull) {
  std::string t = format_text("x%4.0fy", {1e300});
  EXPECT_EQ(t.size(), 303u);
  EXPECT_EQ(t.substr(0, 2), "x1");
  EXPECT_EQ(t.back(), 'y');
}

TEST(FormatText, GeneralFormAndValuesTooLargeForTheirPlace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(general_text(300, 3), "300");
  EXPECT_EQ(general_text(0.40497, 3), "0.405");
  EXPECT_EQ(general_text(2559.5, 4), "2560");
  EXPECT_EQ(general_text(123456, 3), "1.23e+05");
  EXPECT_EQ(general_text(nan, 3), "---");
  EXPECT_EQ(general_text(-std::numeric_limits<double>::infinity(), 3), "---");
  EXPECT_EQ(fixed_text(2.345, 0), "2");
  EXPECT_EQ(fixed_text(-0.125, 2), "-0.12");
  EXPECT_EQ(fixed_text(1e20, 1), "100000000000000000000.0");
  EXPECT_EQ(fixed_text(nan, 2), "---");
  EXPECT_EQ(shown_within(-99.5, 100), -99.5);
  EXPECT_TRUE(std::isnan(shown_within(100, 100)));
  EXPECT_TRUE(std::isnan(shown_within(-1e300, 100)));
  EXPECT_TRUE(std::isnan(shown_within(nan, 100)));
}

// A figure that rounds to zero never reads as a negative zero, in its width
// and with its flags; a negative figure that does not round to zero keeps
// its sign.
TEST(FormatText, NoNegativeZeroInAnyForm) {
  struct Case {
    const char* format;
    double value;
    const char* expected;
  } cases[] = {
      {"[%6.2f]", -0.0, "[  0.00]"},   {"[%6.2f]", -0.004, "[  0.00]"}, {"[%-6.2f]", -0.004, "[0.00  ]"},
      {"[%+.2f]", -0.001, "[+0.00]"},  {"[%4.0f]", -0.4, "[   0]"},     {"[%d]", -0.3, "[0]"},
      {"[%6.2f]", -0.005001, "[ -0.01]"}, {"[%5.2f]", -1e-300, "[ 0.00]"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_text(c.format, {c.value}), c.expected) << c.format << " " << c.value;
  EXPECT_EQ(fixed_text(-0.04, 1), "0.0");
  EXPECT_EQ(fixed_text(-0.0, 0), "0");
  EXPECT_EQ(general_text(-0.0, 3), "0");
  EXPECT_EQ(general_text(-1e-7, 3), "-1e-07");
}
