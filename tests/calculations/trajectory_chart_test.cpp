#include "calculations/trajectory_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint8_t lower_half = 0xDC;

bool is_round(double step) {
  double power = std::pow(10.0, std::floor(std::log10(step)));
  double m = step / power;
  for (double r : {1.0, 2.0, 5.0, 10.0})
    if (std::fabs(m - r) < 1e-9) return true;
  return false;
}

// One value per plot column from f(0) to f(1).
std::vector<double> curve_of(double (*f)(double)) {
  std::vector<double> values;
  for (int c = 0; c <= 70; ++c) values.push_back(f(c / 70.0));
  return values;
}

bool is_curve(const ChartCell& cell) { return cell.ink == ChartInk::curve1 || cell.ink == ChartInk::curve2; }

TEST(ValueScale, RoundTicksOnEvenlySpacedRows) {
  struct Case {
    double lowest, highest;
    double low, step;
    int intervals;
  };
  const Case cases[] = {
      {-7.74, 0.09, -10, 2, 6},    // five needed; the sixth keeps the rows even, where the curve is nearest the edge
      {-15.77, 0, -20, 5, 4},
      {-11.82, 0.26, -15, 5, 4},
      {0, 0, -1, 0.5, 4},          // no wind: a scale around the flat line
      {7, 7, 6, 0.5, 4},
      {-3.2e7, 0, -4e7, 1e7, 4},   // a curve far larger than any rifle's
      {0, 3e-5, 0, 5e-6, 6},       // and far smaller
      {0.3, 0.7, 0.3, 0.1, 4},
  };
  for (const Case& c : cases) {
    ValueScale s = value_scale(c.lowest, c.highest, 12);
    EXPECT_NEAR(s.low, c.low, std::fabs(c.step) * 1e-9) << c.lowest << " " << c.highest;
    EXPECT_NEAR(s.step, c.step, std::fabs(c.step) * 1e-9) << c.lowest << " " << c.highest;
    EXPECT_EQ(s.intervals, c.intervals) << c.lowest << " " << c.highest;
  }
  const double ranges[][2] = {{-1.5, 0.08}, {-123456, 1}, {-0.001, 0.002}, {-55.2, 12.9}, {1e-300, 2e-300},
                              {-1e300, 1e300}, {99.9, 100.1}, {-0.26, -0.25}};
  for (const auto& r : ranges) {
    ValueScale s = value_scale(r[0], r[1], 12);
    EXPECT_TRUE(is_round(s.step)) << s.step;
    EXPECT_LE(s.intervals, 6);
    EXPECT_EQ(12 % s.intervals, 0) << s.intervals;
    EXPECT_LE(s.low, r[0]);
    EXPECT_GE(s.high(), r[1]);
    EXPECT_NEAR(s.low / s.step, std::round(s.low / s.step), 1e-6);
  }
}

TEST(ValueScale, LabelsFitTheirColumns) {
  struct Case {
    double value, step;
    const char* label;
  };
  const Case cases[] = {
      {4, 2, "4"},         {-20, 5, "-20"},         {-0.5, 0.5, "-0.5"},       {-1e-17, 0.5, "0.0"},
      {0.3, 0.1, "0.3"},   {0.05, 0.05, "0.05"},    {1234567, 1, "1234567"},   {-4e7, 1e7, "-4e7"},
      {5e-6, 5e-6, "5e-6"}, {-2.5e-6, 5e-7, "-2.5e-6"}, {-1e300, 5e299, "-1e300"},
      // The zero tick of a scale too fine for fixed decimals.
      {0, 1e-7, "0"},      {-3e-16, 1e-7, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(tick_label(c.value, c.step, 7), c.label) << c.value;
}

TEST(RangeLabels, EverySecondStepWhereTheyWouldCrowd) {
  EXPECT_EQ(range_label_every({"0", "25", "250"}, 7), 1);
  EXPECT_EQ(range_label_every({"0", "999", "9990"}, 7), 1);
  EXPECT_EQ(range_label_every({"0", "999", "9990"}, 5), 1);
  EXPECT_EQ(range_label_every({"0", "999", "9990"}, 4), 2);

  ChartInput input;
  input.shape.columns_per_step = 4;
  input.step_yards = 101;
  input.curves = {std::vector<double>(41, 1.0)};
  Chart chart = layout_chart(input);
  EXPECT_EQ(chart.columns, 50);
  // Ticks every four columns from column 9; labels at 0, 202, ... 1010, the
  // last kept inside the chart.
  EXPECT_EQ(chart.row_text(chart.rows - 1), " yards  0" + std::string(6, ' ') + "202" + std::string(5, ' ') + "404" +
                                                std::string(5, ' ') + "606" + std::string(5, ' ') + "808" +
                                                std::string(4, ' ') + "1010");
}

TEST(Chart, AxesTicksAndTheLineOfSight) {
  ChartInput input;
  input.step_yards = 25;
  input.sight_line = true;
  input.curves = {curve_of([](double f) { return -10 + 20 * f; })};
  Chart chart = layout_chart(input);
  ASSERT_EQ(chart.rows, 15);
  ASSERT_EQ(chart.columns, 80);
  EXPECT_EQ(chart.scale.step, 5);
  EXPECT_EQ(chart.scale.intervals, 4);
  // Ticks on every third row, 0 in the middle with the line of sight across.
  EXPECT_EQ(chart.row_text(0).substr(0, 9), "     10\xC5\xFA");
  EXPECT_EQ(chart.row_text(1).substr(0, 9), "       \xB3 ");
  EXPECT_EQ(chart.row_text(3).substr(0, 9), "      5\xC5\xFA");
  EXPECT_EQ(chart.row_text(6).substr(0, 9), "      0\xC5\xC4");
  EXPECT_EQ(chart.at(6, 20).ink, ChartInk::sight_line);
  EXPECT_EQ(chart.row_text(12).substr(0, 7), "    -10");
  EXPECT_EQ(chart.row_text(13), "       \xC0" + [] {
    std::string axis;
    for (int c = 0; c <= 70; ++c) axis += c > 0 && c % 7 == 0 ? '\xC5' : '\xC4';
    return axis + " ";
  }());
  EXPECT_EQ(chart.row_text(14), " yards  0      25     50     75    100    125    150    175    200    225    250");
  // The line: lowest point at the muzzle, 0 half way, highest at the end.
  EXPECT_EQ(chart.at(12, 8).ch, lower_half);
  EXPECT_EQ(chart.at(6, 43).ch, lower_half);
  EXPECT_EQ(chart.at(0, 78).ch, lower_half);
  EXPECT_EQ(chart.at(0, 78).ink, ChartInk::curve1);

  input.sight_line = false;  // drop and drift: 0 is a tick like the others
  EXPECT_EQ(layout_chart(input).at(6, 20).ch, 0xFA);
}

TEST(Chart, EveryCurveStaysInsideAndUnbroken) {
  const std::vector<std::vector<double>> curves = {
      curve_of([](double f) { return -1.5 + 8 * f - 30 * f * f; }),
      curve_of([](double f) { return -3e9 * (std::exp(12 * f) - 1); }),  // steep, huge
      curve_of([](double f) { return 2e-7 * std::sin(9 * f); }),          // tiny, up and down
      curve_of([](double f) { return 1e6 + f; }),                         // far from 0
      std::vector<double>(71, 0.0),
  };
  for (const auto& curve : curves) {
    for (bool sight : {false, true}) {
      ChartInput input;
      input.step_yards = 101;
      input.sight_line = sight;
      input.curves = {curve};
      Chart chart = layout_chart(input);
      for (int column = 8; column <= 78; ++column) {
        int first = -1, last = -1;
        for (int row = 0; row < chart.rows; ++row) {
          if (!is_curve(chart.at(row, column))) continue;
          EXPECT_LT(row, 13) << column;
          if (first < 0) first = row;
          last = row;
        }
        ASSERT_GE(first, 0) << "column " << column << " of curve from " << curve[0];
        for (int row = first; row <= last; ++row) EXPECT_TRUE(is_curve(chart.at(row, column))) << column;
      }
      for (int row = 0; row < chart.rows; ++row) {
        EXPECT_FALSE(is_curve(chart.at(row, 7)));
        for (int column = 0; column < 7; ++column) EXPECT_FALSE(is_curve(chart.at(row, column)));
      }
    }
  }
}

TEST(Chart, TwoCurvesEachInItsInk) {
  ChartInput input;
  input.step_yards = 25;
  input.curves = {curve_of([](double f) { return 10 * f; }), curve_of([](double f) { return 10 * f * f; })};
  Chart chart = layout_chart(input);
  // Both start at 0 and end at 10: the shared cells are the second's.
  for (int column : {8, 78})
    for (int row = 0; row < 13; ++row) {
      if (is_curve(chart.at(row, column))) {
        EXPECT_EQ(chart.at(row, column).ink, ChartInk::curve2) << column;
      }
    }
  int first_only = 0, second_only = 0;
  for (int row = 0; row < 13; ++row)
    for (int column = 8; column <= 78; ++column) {
      first_only += chart.at(row, column).ink == ChartInk::curve1;
      second_only += chart.at(row, column).ink == ChartInk::curve2;
    }
  EXPECT_GT(first_only, 30);
  EXPECT_GT(second_only, 30);
}

}  // namespace
