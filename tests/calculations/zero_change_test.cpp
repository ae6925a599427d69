#include "calculations/zero_change.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZeroChangeArithmetic, SightAngleInMinutesOfAngle) {
  // 1.047 inches at 100 yards is one minute of angle.
  EXPECT_NEAR(sight_angle_moa(1.5, -0.5, 100), 2.0 / 100 * 95.493, 1e-12);
  EXPECT_NEAR(sight_angle_moa(0, -1.047, 100), 1.0, 2e-4);
}

TEST(ZeroChangeArithmetic, ThresholdsAndRounding) {
  struct Case {
    double moa;
    double clicks_per_inch;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {0, 4, 20, " No change in scope settings required! "},
      {0.1, 4, 20, " No change in scope settings required! "},
      {0.15, 4, 20, " No change in scope settings required! "},
      {-0.15, 4, 20, " No change in scope settings required! "},
      {0.16, 4, 9, " For this change of 0.16 MOA, adjust your scope  1 clicks up "},
      {1.37, 4, 9, " For this change of 1.37 MOA, adjust your scope  5 clicks up "},
      {-0.16, 4, 9, " For this change of -0.16 MOA, adjust your scope  1 clicks down "},
      {-1.37, 9, 9, " For this change of -1.37 MOA, adjust your scope 12 clicks down "},
      {35.89, 4, 9, " For this change of 35.89 MOA, adjust your scope 144 clicks up "},
      // A load without a trajectory, or a change beyond any scope.
      {NAN, 4, 9, " No usable result: check the load's values and the new zero range. "},
      {INFINITY, 4, 9, " No usable result: check the load's values and the new zero range. "},
      {-1e12, 4, 9, " No usable result: check the load's values and the new zero range. "},
  };
  for (const Case& c : cases) {
    ZeroChangeLine line = zero_change_line(c.moa, c.clicks_per_inch);
    EXPECT_EQ(line.column, c.column) << c.moa;
    EXPECT_EQ(line.text, c.text) << c.moa;
  }
}
