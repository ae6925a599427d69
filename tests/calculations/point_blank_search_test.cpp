#include "calculations/point_blank_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

namespace {

// The search as first written: every path from scratch, drops recomputed at
// every zero. The faster search must give exactly its results.
PointBlankResult reference_search(double velocity, double bc, double sight_height, double radius) {
  const double k = (velocity > 2600.0 ? 0.0001143 : 0.0001254) / bc;
  const double v = velocity;
  const double s = sight_height;
  auto drop = [&](double x) {
    double e = std::exp(3 * k * x);
    double t = (e - 1) / (k * v);
    double r = (v / e) / v;
    return -(1 + 2 * std::sqrt(r)) * 64.32 * std::pow(t, 2.0);
  };
  auto path = [&](double x, double z) { return drop(x) - s + (s - drop(z)) * x / z; };
  auto edge_of = [&](double zero) {
    double x = zero;
    while (x < 450) {
      if (path(x, zero) < -radius) break;
      x = x + 1;
    }
    return x - 1;
  };
  PointBlankResult result;
  if (!(std::isfinite(velocity) && velocity > 0 && std::isfinite(bc) && bc > 0 && std::isfinite(sight_height)))
    return result;
  double z = 100.0;
  double h = 0.0;
  while (z < 450) {
    double x = 100;
    while (x < 0.8 * z) {
      double p = path(x, z);
      if (x == 100) h = p;
      if (p > radius) {
        result.computed = std::isfinite(h);
        result.zero = z - 2;
        result.height_at_100 = h;
        result.highest_point = radius;
        result.highest_range = x - 2;
        result.max_range = edge_of(result.zero);
        return result;
      }
      x = p < 0.75 * radius ? x + 15 : x + 1;
    }
    z = z + 2;
  }
  result.beyond_search = true;
  result.zero = 448;
  result.height_at_100 = path(100, result.zero);
  result.highest_point = path(0, result.zero);
  for (double x = 1; x <= result.zero; x = x + 1) {
    double p = path(x, result.zero);
    if (p > result.highest_point) {
      result.highest_point = p;
      result.highest_range = x;
    }
  }
  result.computed = std::isfinite(result.height_at_100) && std::isfinite(result.highest_point);
  result.max_range = edge_of(result.zero);
  return result;
}

// Equal to the last bit (two NaNs are equal).
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

}  // namespace

TEST(PointBlankArithmetic, TheSearchGivesExactlyTheReferenceResults) {
  int compared = 0, beyond = 0;
  for (double velocity = 1000; velocity <= 4500; velocity += 100) {
    for (double bc = 0.1; bc <= 1.0001; bc += 0.1) {
      for (double sight : {0.1, 0.75, 1.5, 2.25, 3.0}) {
        for (double radius : {big_game_radius, varmint_radius}) {
          PointBlankResult fast = point_blank_search(velocity, bc, sight, radius);
          PointBlankResult slow = reference_search(velocity, bc, sight, radius);
          const bool equal = fast.computed == slow.computed && fast.beyond_search == slow.beyond_search &&
                             same(fast.zero, slow.zero) && same(fast.height_at_100, slow.height_at_100) &&
                             same(fast.highest_point, slow.highest_point) &&
                             same(fast.highest_range, slow.highest_range) && same(fast.max_range, slow.max_range);
          ASSERT_TRUE(equal) << "velocity " << velocity << " bc " << bc << " sight " << sight << " radius " << radius;
          ++compared;
          beyond += slow.beyond_search;
        }
      }
    }
  }
  // The sweep reaches both ends of the search: zeros that break the radius and
  // loads so flat that none does.
  EXPECT_GT(beyond, 0);
  EXPECT_LT(beyond, compared);
}
