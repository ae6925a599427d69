#include "screens/calculators/typed_number.h"

#include <gtest/gtest.h>

TEST(TypedNumber, JunkAfterTheNumberButNotBlanksOrNoNumberAtAll) {
  struct Case {
    const char* text;
    bool whole_junk, real_junk;
  };
  const Case cases[] = {
      {"5", false, false},       {" 5  ", false, false},    {"-1", false, false},     {"28.5", true, false},
      {"5x", true, true},        {"6,000", true, true},     {"28.5in", true, true},   {"2.6k", true, true},
      {"3 0", true, true},       {".5", false, false},      {"1e3", true, false},     {"50.0 ", true, false},
      {"", false, false},        {"   ", false, false},     {"abc", false, false},    {"-", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(junk_after_whole(c.text), c.whole_junk) << '"' << c.text << '"';
    EXPECT_EQ(junk_after_real(c.text), c.real_junk) << '"' << c.text << '"';
  }
}
