#include "calculations/trajectory_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint8_t horizontal = 0xC4;  // ─
constexpr uint8_t vertical = 0xB3;    // │
constexpr uint8_t cross = 0xC5;       // ┼
constexpr uint8_t corner = 0xC0;      // └
constexpr uint8_t dot = 0xFA;         // ·
constexpr uint8_t upper_half = 0xDF;  // ▀
constexpr uint8_t lower_half = 0xDC;  // ▄
constexpr uint8_t full_block = 0xDB;  // █

constexpr int max_intervals = 6;

std::string printed(const char* format, int precision, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, precision, value);
  return text;
}

// "2.5e-6": the shortest mantissa that gives the value back.
std::string exponent_label(double value, double step, int width) {
  if (value == 0) return "0";  // it has no exponent
  int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  double mantissa = value / std::pow(10.0, exponent);
  std::string best;
  for (int digits = 0; digits <= 3; ++digits) {
    std::string text = printed("%.*f", digits, mantissa) + "e" + std::to_string(exponent);
    if (best.empty() || text.size() <= static_cast<size_t>(width)) best = text;
    if (std::fabs(std::stod(text) - value) <= step * 1e-3) break;
  }
  return best.substr(0, static_cast<size_t>(width));
}

struct Halves {
  bool upper[2] = {false, false};
  bool lower[2] = {false, false};
};

}  // namespace

ValueScale value_scale(double lowest, double highest, int row_intervals) {
  if (lowest > highest) std::swap(lowest, highest);
  if (!(highest > lowest)) {
    double pad = lowest != 0 ? std::fabs(lowest) * 0.1 : 1;
    lowest -= pad;
    highest += pad;
  }
  const double span = highest - lowest;
  double step = std::pow(10.0, std::floor(std::log10(span)) - 1);
  const double multiples[] = {1, 2, 5};
  for (int i = 0; i < 60; ++i) {
    double s = step * multiples[i % 3] * std::pow(10.0, i / 3);
    // A value a rounding away from a tick counts as on it.
    double low = std::floor(lowest / s + 1e-9);
    double high = std::ceil(highest / s - 1e-9);
    if (high - low > max_intervals) continue;
    if (high - low < 1) high = low + 1;
    // Intervals added to keep the rows even go where the values are
    // closest to the edge, so that the curve sits in the middle.
    while (high - low < max_intervals && row_intervals % static_cast<int>(high - low) != 0) {
      if (high * s - highest < lowest - low * s) high += 1;
      else low -= 1;
    }
    return {low * s, s, static_cast<int>(high - low)};
  }
  return {lowest, span, 1};
}

std::string tick_label(double value, double step, int width) {
  value = std::round(value / step) * step;
  if (std::fabs(value) < step * 1e-6) value = 0;
  int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  std::string text = printed("%.*f", decimals, value + 0.0);
  if (text.size() <= static_cast<size_t>(width)) return text;
  return exponent_label(value, step, width);
}

int range_label_every(const std::vector<std::string>& labels, int columns_per_step) {
  for (const std::string& label : labels)
    if (static_cast<int>(label.size()) + 1 > columns_per_step) return 2;
  return 1;
}

std::string Chart::row_text(int row) const {
  std::string text;
  for (int column = 0; column < columns; ++column) text += static_cast<char>(at(row, column).ch);
  return text;
}

Chart layout_chart(const ChartInput& input) {
  const ChartShape& shape = input.shape;
  Chart chart;
  chart.rows = shape.height();
  chart.columns = shape.width();
  chart.cells.assign(static_cast<size_t>(chart.rows * chart.columns), ChartCell{});
  const int axis = shape.label_width;
  const int first = axis + 1;
  const int plot_columns = shape.steps * shape.columns_per_step + 1;
  const int row_intervals = shape.plot_rows - 1;

  double lowest = 0, highest = 0;
  bool any = false;
  for (const auto& curve : input.curves)
    for (double v : curve) {
      lowest = any ? std::min(lowest, v) : v;
      highest = any ? std::max(highest, v) : v;
      any = true;
    }
  if (input.sight_line) {
    lowest = std::min(lowest, 0.0);
    highest = std::max(highest, 0.0);
  }
  chart.scale = value_scale(lowest, highest, row_intervals);
  const ValueScale& scale = chart.scale;
  const int rows_per_tick = row_intervals / scale.intervals;

  // The value axis, its ticks, labels and the grid lines of the ticks.
  for (int row = 0; row < shape.plot_rows; ++row) chart.at(row, axis) = {vertical, ChartInk::axis};
  for (int tick = 0; tick <= scale.intervals; ++tick) {
    int row = tick * rows_per_tick;
    double value = scale.high() - tick * scale.step;
    chart.at(row, axis) = {cross, ChartInk::axis};
    std::string label = tick_label(value, scale.step, shape.label_width);
    int start = axis - static_cast<int>(label.size());
    for (size_t i = 0; i < label.size(); ++i)
      chart.at(row, start + static_cast<int>(i)) = {static_cast<uint8_t>(label[i]), ChartInk::label};
    bool sight = input.sight_line && std::fabs(value) < scale.step * 1e-6;
    for (int c = 0; c < plot_columns; ++c)
      chart.at(row, first + c) = sight ? ChartCell{horizontal, ChartInk::sight_line} : ChartCell{dot, ChartInk::grid};
  }

  // The range axis and the table's ranges under it.
  const int axis_row = shape.plot_rows;
  // The muzzle's tick would stand beside the corner; the corner marks it.
  chart.at(axis_row, axis) = {corner, ChartInk::axis};
  for (int c = 0; c < plot_columns; ++c)
    chart.at(axis_row, first + c) = {c > 0 && c % shape.columns_per_step == 0 ? cross : horizontal, ChartInk::axis};
  std::vector<std::string> labels;
  for (int i = 0; i <= shape.steps; ++i) labels.push_back(printed("%.*f", 0, i * input.step_yards));
  const int every = range_label_every(labels, shape.columns_per_step);
  for (int i = 0; i <= shape.steps; i += every) {
    const std::string& label = labels[static_cast<size_t>(i)];
    int width = static_cast<int>(label.size());
    int start = first + i * shape.columns_per_step - (width - 1) / 2;
    start = std::min(start, chart.columns - width);
    for (int k = 0; k < width; ++k)
      chart.at(axis_row + 1, start + k) = {static_cast<uint8_t>(label[static_cast<size_t>(k)]), ChartInk::label};
  }
  const std::string yards = "yards";
  for (size_t i = 0; i < yards.size() && i < static_cast<size_t>(axis); ++i)
    chart.at(axis_row + 1, axis - 1 - static_cast<int>(yards.size()) + static_cast<int>(i)) = {
        static_cast<uint8_t>(yards[i]), ChartInk::label};

  // The curves: half a row per point; a steep stretch is filled half way
  // to each neighbour so that the curve stays unbroken.
  const int points = shape.plot_rows * 2;
  auto point_of = [&](double v) {
    double y = (scale.high() - v) / (scale.high() - scale.low) * row_intervals;
    double p = std::floor(2 * y + 1);
    return static_cast<int>(std::clamp(p, 0.0, points - 1.0));
  };
  std::vector<Halves> halves(static_cast<size_t>(shape.plot_rows * plot_columns));
  for (size_t n = 0; n < input.curves.size() && n < 2; ++n) {
    const auto& curve = input.curves[n];
    const int count = std::min(static_cast<int>(curve.size()), plot_columns);
    std::vector<int> at(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) at[static_cast<size_t>(c)] = point_of(curve[static_cast<size_t>(c)]);
    for (int c = 0; c < count; ++c) {
      int here = at[static_cast<size_t>(c)];
      int top = here, bottom = here;
      for (int neighbour : {c - 1, c + 1}) {
        if (neighbour < 0 || neighbour >= count) continue;
        int there = at[static_cast<size_t>(neighbour)];
        int half_way = there > here ? (here + there) / 2 : (here + there + 1) / 2;
        top = std::min(top, half_way);
        bottom = std::max(bottom, half_way);
      }
      for (int p = top; p <= bottom; ++p) {
        Halves& h = halves[static_cast<size_t>(p / 2 * plot_columns + c)];
        (p % 2 == 0 ? h.upper : h.lower)[n] = true;
      }
    }
  }
  for (int row = 0; row < shape.plot_rows; ++row)
    for (int c = 0; c < plot_columns; ++c) {
      const Halves& h = halves[static_cast<size_t>(row * plot_columns + c)];
      bool upper = h.upper[0] || h.upper[1];
      bool lower = h.lower[0] || h.lower[1];
      if (!upper && !lower) continue;
      uint8_t ch = upper && lower ? full_block : upper ? upper_half : lower_half;
      bool second = h.upper[1] || h.lower[1];
      chart.at(row, first + c) = {ch, second ? ChartInk::curve2 : ChartInk::curve1};
    }
  return chart;
}
