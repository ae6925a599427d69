#include "calculations/shot_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Shots as (x, y) pairs.
ShotGroup make_group(std::initializer_list<std::pair<double, double>> shots) {
  ShotGroup g;
  for (auto [x, y] : shots) {
    g.x[static_cast<size_t>(g.count)] = x;
    g.y[static_cast<size_t>(g.count)] = y;
    ++g.count;
  }
  group_statistics(g);
  running_values(g);
  group_variations(g);
  return g;
}

}  // namespace

TEST(ShotGroup, CentreSpreadAndSize) {
  struct Case {
    const char* name;
    ShotGroup g;
    double center_x, center_y, spread_y, spread_x, size;
  };
  const Case cases[] = {
      {"one shot", make_group({{2, -3}}), 2, -3, 0, 0, 0},
      {"3-4-5", make_group({{0, 0}, {3, 4}}), 1.5, 2, 4, 3, 5},
      {"triangle", make_group({{0, 0}, {1, 0}, {0, 1}}), 1.0 / 3, 1.0 / 3, 1, 1, std::sqrt(2.0)},
      {"below left", make_group({{-1, -2}, {-3, -4}, {-2, -6}}), -2, -4, 4, 2, std::sqrt(17.0)},
      {"widest pair last", make_group({{0, 0}, {0.5, 0.5}, {-1, 0}, {2, 1}}), 0.375, 0.375, 1, 3, std::sqrt(10.0)},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.g.center_x, c.center_x) << c.name;
    EXPECT_DOUBLE_EQ(c.g.center_y, c.center_y) << c.name;
    EXPECT_DOUBLE_EQ(double(c.g.max_y) - c.g.min_y, c.spread_y) << c.name;
    EXPECT_DOUBLE_EQ(double(c.g.max_x) - c.g.min_x, c.spread_x) << c.name;
    EXPECT_DOUBLE_EQ(c.g.size, c.size) << c.name;
  }
}

TEST(ShotGroup, ExtremesAreHeldInSinglePrecision) {
  ShotGroup g = make_group({{0.1, -0.3}, {0.7, 0.9}});
  EXPECT_EQ(g.max_x, 0.7f);
  EXPECT_EQ(g.min_x, 0.1f);
  EXPECT_EQ(g.max_y, 0.9f);
  EXPECT_EQ(g.min_y, -0.3f);
}

TEST(ShotGroup, RunningCentreAndSize) {
  ShotGroup g = make_group({{1, 1}, {3, 1}, {2, 4}, {2, 2}});
  const double want_x[] = {1, 2, 2, 2};
  const double want_y[] = {1, 1, 2, 2};
  const double want_size[] = {0, 2, static_cast<float>(std::sqrt(10.0)), static_cast<float>(std::sqrt(10.0))};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(g.running_x[k], want_x[k]) << k;
    EXPECT_DOUBLE_EQ(g.running_y[k], want_y[k]) << k;
    // Rounded through single precision: exactly the float value.
    EXPECT_EQ(g.running_size[k], want_size[k]) << k;
  }
}

TEST(ShotGroup, RunningSumsAreSinglePrecisionAndSizeNeverShrinks) {
  ShotGroup g = make_group({{0.1, 0.2}, {0.1, 0.2}, {0.1, 0.2}, {-0.4, 0.35}, {0.05, -0.6}});
  float sum = 0;
  for (size_t k = 0; k < 3; ++k) {
    sum = static_cast<float>(sum + 0.1);
    EXPECT_EQ(g.running_x[k], sum / (static_cast<double>(k) + 1)) << k;
  }
  EXPECT_NE(g.running_x[0], 0.1);  // not the double sum
  for (size_t k = 1; k < 5; ++k) EXPECT_GE(g.running_size[k], g.running_size[k - 1]) << k;
  EXPECT_EQ(g.running_size[4], static_cast<float>(g.size));
}

TEST(ShotGroup, VariationAndDeviation) {
  struct Case {
    const char* name;
    ShotGroup g;
    double var_x, var_y, total, dev_x, dev_y, total_dev;
  };
  const Case cases[] = {
      {"two shots", make_group({{0, 0}, {2, 4}}), 2, 8, std::sqrt(68.0), std::sqrt(2.0), std::sqrt(8.0),
       std::sqrt(std::sqrt(68.0))},
      {"four in a row", make_group({{1, 0}, {2, 0}, {3, 0}, {4, 0}}), 5.0 / 3, 0, 5.0 / 3, std::sqrt(5.0 / 3), 0,
       std::sqrt(5.0 / 3)},
      // n - 1 is 0: one shot has no variation.
      {"one shot", make_group({{1.5, -2}}), 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.g.variance_x, c.var_x) << c.name;
    EXPECT_DOUBLE_EQ(c.g.variance_y, c.var_y) << c.name;
    EXPECT_DOUBLE_EQ(c.g.total_variation, c.total) << c.name;
    EXPECT_DOUBLE_EQ(c.g.deviation_x, c.dev_x) << c.name;
    EXPECT_DOUBLE_EQ(c.g.deviation_y, c.dev_y) << c.name;
    EXPECT_DOUBLE_EQ(c.g.total_deviation, c.total_dev) << c.name;
  }
}

TEST(ShotGroup, FirstThreeAndFirstFiveOnlyFromTheirShots) {
  struct Case {
    int shots;
    double first3_x, first3_y, first3_size, first5_x, first5_y, first5_size;
  };
  // Shots 1-3 a 3-4-5 triangle, shots 4-5 far right, shot 6 far away.
  const std::pair<double, double> shots[] = {{0, 0}, {3, 0}, {0, 4}, {10, 0}, {10, 5}, {-50, -50}};
  const Case cases[] = {
      {3, 0, 0, 0, 0, 0, 0},
      {4, 1, 4.0 / 3, 5, 0, 0, 0},
      {5, 1, 4.0 / 3, 5, 0, 0, 0},
      {6, 1, 4.0 / 3, 5, 23.0 / 5, 9.0 / 5, std::sqrt(125.0)},
  };
  for (const Case& c : cases) {
    ShotGroup g;
    g.count = c.shots;
    for (size_t k = 0; k < static_cast<size_t>(c.shots); ++k) {
      g.x[k] = shots[k].first;
      g.y[k] = shots[k].second;
    }
    group_statistics(g);
    EXPECT_DOUBLE_EQ(g.first3_x, c.first3_x) << c.shots;
    EXPECT_DOUBLE_EQ(g.first3_y, c.first3_y) << c.shots;
    EXPECT_DOUBLE_EQ(g.first3_size, c.first3_size) << c.shots;
    EXPECT_DOUBLE_EQ(g.first5_x, c.first5_x) << c.shots;
    EXPECT_DOUBLE_EQ(g.first5_y, c.first5_y) << c.shots;
    EXPECT_DOUBLE_EQ(g.first5_size, c.first5_size) << c.shots;
  }
}

TEST(ShotGroup, SignsAndWords) {
  struct Case {
    double value;
    const char *above, *high, *right;
  };
  for (const Case& c :
       {Case{0, "above", "high", "right"}, Case{0.01, "above", "high", "right"}, Case{-0.01, "below", "low", "left"}}) {
    EXPECT_STREQ(above_below(c.value), c.above) << c.value;
    EXPECT_STREQ(high_low(c.value), c.high) << c.value;
    EXPECT_STREQ(right_left(c.value), c.right) << c.value;
  }
  // The whole group keeps its signs; the first shots are shown as sizes.
  ShotGroup g = make_group({{-1.16, -0.46}, {-1.28, -0.5}});
  EXPECT_EQ(center_line(g), "  The group center is -0.5 inches below and -1.2 inches to the left of center.");
  EXPECT_EQ(centered_line(-0.46, -1.24), "  Centered 0.5 inches low and 1.2 inches to the left.");
  EXPECT_EQ(centered_line(0, 0), "  Centered 0.0 inches high and 0.0 inches to the right.");
  EXPECT_EQ(spread_line(g), "  The maximum spread is 0.04 inches vertically and 0.12 inches horizontally.");
  EXPECT_EQ(size_line(g), "  This group measures 0.126 inches on centers.");
}
