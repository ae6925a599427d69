#include "calculations/point_blank_search.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PointBlankArithmetic, WorkedExamples) {
  struct Case {
    const char* name;
    double velocity, bc, sight, radius;
    double zero, height_at_100, highest_point, highest_range, max_range;
  };
  const Case cases[] = {
      {"big game", 3000, 0.4, 1.5, 5.0, 300, 3.9, 5.0, 152, 352},
      {"varmints", 3000, 0.4, 1.5, 2.5, 232, 2.3, 2.5, 117, 271},
      {"very flat", 4000, 1.0, 1.5, 5.0, 424, 2.85, 5.0, 224, 449},
  };
  for (const Case& c : cases) {
    PointBlankResult r = point_blank_search(c.velocity, c.bc, c.sight, c.radius);
    EXPECT_TRUE(r.computed) << c.name;
    EXPECT_FALSE(r.beyond_search) << c.name;
    EXPECT_EQ(r.zero, c.zero) << c.name;
    EXPECT_NEAR(r.height_at_100, c.height_at_100, 0.05) << c.name;
    EXPECT_EQ(r.highest_point, c.highest_point) << c.name;
    EXPECT_EQ(r.highest_range, c.highest_range) << c.name;
    EXPECT_EQ(r.max_range, c.max_range) << c.name;
  }
}

TEST(PointBlankArithmetic, ASlowLoadBreaksAtTheFirstCandidate) {
  PointBlankResult r = point_blank_search(1000, 0.2, 1.5, 5.0);
  EXPECT_EQ(r.zero, 124);
  EXPECT_GT(r.height_at_100, 5.0) << "the 126-yard candidate is above the radius at 100 yards";
  EXPECT_EQ(r.highest_range, 98);
  EXPECT_TRUE(r.computed);
}

TEST(PointBlankArithmetic, The2600BoundaryTakesTheLargerDragConstant) {
  EXPECT_DOUBLE_EQ(PointBlankTrajectory(2600, 0.4, 1.5).drag, 0.0001254 / 0.4);
  EXPECT_DOUBLE_EQ(PointBlankTrajectory(2600.01, 0.4, 1.5).drag, 0.0001143 / 0.4);
  PointBlankTrajectory t(3000, 0.4, 1.5);
  EXPECT_DOUBLE_EQ(t.path(0, 300), -1.5);
  EXPECT_NEAR(t.path(300, 300), 0, 1e-12);
  EXPECT_EQ(point_blank_search(2600, 0.4, 1.5, 5).zero, 262);
  EXPECT_EQ(point_blank_search(2600.01, 0.4, 1.5, 5).zero, 264);
}

TEST(PointBlankArithmetic, NoZeroBelow450BreaksTheRadius) {
  // The farthest zero tried, with the highest point its path really has.
  PointBlankResult r = point_blank_search(4500, 1.2, 1.5, 5.0);
  EXPECT_TRUE(r.computed);
  EXPECT_TRUE(r.beyond_search);
  EXPECT_EQ(r.zero, 448);
  PointBlankTrajectory t(4500, 1.2, 1.5);
  EXPECT_DOUBLE_EQ(r.height_at_100, t.path(100, 448));
  EXPECT_LT(r.highest_point, 5.0);
  EXPECT_DOUBLE_EQ(r.highest_point, t.path(r.highest_range, 448));
  EXPECT_LT(t.path(r.highest_range - 1, 448), r.highest_point);
  EXPECT_LT(t.path(r.highest_range + 1, 448), r.highest_point);
  EXPECT_EQ(r.max_range, 449);
}

TEST(PointBlankArithmetic, LoadsWithoutATrajectoryEndAndAreNotComputed) {
  const double cases[][3] = {{0, 0.4, 1.5},    {-3000, 0.4, 1.5},  {3000, 0, 1.5},      {3000, -0.4, 1.5},
                             {NAN, 0.4, 1.5},  {3000, NAN, 1.5},   {3000, 0.4, NAN},    {INFINITY, 0.4, 1.5},
                             {3000, 1e-6, 1.5}};
  for (const auto& c : cases) {
    PointBlankResult r = point_blank_search(c[0], c[1], c[2], 5.0);
    EXPECT_FALSE(r.computed) << c[0] << " " << c[1] << " " << c[2];
  }
}
