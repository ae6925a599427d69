#include "calculations/shot_group.h"

#include <cmath>

#include "load/format_text.h"

namespace {

double distance(const ShotGroup& g, int i, int j) {
  return std::sqrt(std::pow(std::fabs(g.y[i] - g.y[j]), 2.0) + std::pow(std::fabs(g.x[i] - g.x[j]), 2.0));
}

}  // namespace

double largest_distance(const ShotGroup& g, int count) {
  double largest = 0;
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (i != j) {
        double d = distance(g, i, j);
        if (d >= largest) largest = d;
      }
  return largest;
}

void group_statistics(ShotGroup& g) {
  int n = g.count;
  if (n < 1) return;
  double sum_x = 0, sum_y = 0;
  g.max_x = g.min_x = static_cast<float>(g.x[0]);
  g.max_y = g.min_y = static_cast<float>(g.y[0]);
  for (int k = 0; k < n; ++k) {
    sum_x += g.x[k];
    sum_y += g.y[k];
    if (k == 2 && n > 3) {
      g.first3_x = sum_x / 3;
      g.first3_y = sum_y / 3;
    }
    if (k == 4 && n > 5) {
      g.first5_x = sum_x / 5;
      g.first5_y = sum_y / 5;
    }
    if (g.x[k] > g.max_x) g.max_x = static_cast<float>(g.x[k]);
    if (g.x[k] < g.min_x) g.min_x = static_cast<float>(g.x[k]);
    if (g.y[k] > g.max_y) g.max_y = static_cast<float>(g.y[k]);
    if (g.y[k] < g.min_y) g.min_y = static_cast<float>(g.y[k]);
  }
  g.center_x = sum_x / n;
  g.center_y = sum_y / n;
  g.size = largest_distance(g, n);
  if (n > 3) g.first3_size = largest_distance(g, 3);
  if (n > 5) g.first5_size = largest_distance(g, 5);
}

void running_values(ShotGroup& g) {
  float sum_x = 0, sum_y = 0;
  for (int k = 0; k < g.count; ++k) {
    sum_x = static_cast<float>(sum_x + g.x[k]);
    sum_y = static_cast<float>(sum_y + g.y[k]);
    g.running_x[k] = sum_x / (k + 1.0);
    g.running_y[k] = sum_y / (k + 1.0);
    g.running_size[k] = static_cast<float>(largest_distance(g, k + 1));
  }
}

void group_variations(ShotGroup& g) {
  int n = g.count;
  double squares_x = 0, squares_y = 0;
  for (int k = 0; k < n; ++k) {
    squares_x += std::pow(std::fabs(g.x[k] - g.center_x), 2.0);
    squares_y += std::pow(std::fabs(g.y[k] - g.center_y), 2.0);
  }
  // One shot has no variation; n - 1 would be 0.
  g.variance_x = n > 1 ? squares_x / (n - 1) : 0.0;
  g.variance_y = n > 1 ? squares_y / (n - 1) : 0.0;
  g.total_variation = std::sqrt(g.variance_y * g.variance_y + g.variance_x * g.variance_x);
  g.deviation_x = std::sqrt(g.variance_x);
  g.deviation_y = std::sqrt(g.variance_y);
  g.total_deviation = std::sqrt(g.total_variation);
}

std::string center_line(const ShotGroup& g) {
  return format_text("  The group center is %2.1f inches %s and %2.1f inches to the %s of center.",
                     {g.center_y, above_below(g.center_y), g.center_x, right_left(g.center_x)});
}

std::string spread_line(const ShotGroup& g) {
  return format_text("  The maximum spread is %2.2f inches vertically and %2.2f inches horizontally.",
                     {static_cast<double>(g.max_y) - static_cast<double>(g.min_y),
                      static_cast<double>(g.max_x) - static_cast<double>(g.min_x)});
}

std::string size_line(const ShotGroup& g) {
  return format_text("  This group measures %2.3f inches on centers.", {g.size});
}

std::string centered_line(double y, double x) {
  return format_text("  Centered %2.1f inches %s and %2.1f inches to the %s.",
                     {std::fabs(y), high_low(y), std::fabs(x), right_left(x)});
}
