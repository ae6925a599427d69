// The chart of one or two curves over the table's ranges, laid out as
// character cells: a value axis with round ticks on the left, a range axis
// with the table's steps below, and each curve in half blocks, two points
// to a cell. Code page 437 bytes; no console.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a cell shows; the screen gives each its colours.
enum class ChartInk : uint8_t { blank, axis, grid, label, sight_line, curve1, curve2 };

struct ChartCell {
  uint8_t ch = ' ';
  ChartInk ink = ChartInk::blank;
  bool operator==(const ChartCell&) const = default;
};

// Round ticks (1, 2 or 5 times a power of ten apart) covering the values.
struct ValueScale {
  double low;    // the lowest tick
  double step;   // between ticks
  int intervals; // the highest tick is low + intervals * step
  double high() const { return low + intervals * step; }
};
// The finest round scale of at most six intervals whose count divides
// row_intervals, so that the ticks fall on evenly spaced rows; values all
// equal get a scale around them.
ValueScale value_scale(double lowest, double highest, int row_intervals);
// A tick's label in at most width characters.
std::string tick_label(double value, double step, int width);

struct ChartShape {
  int label_width = 7;    // value labels, right-aligned, then the value axis
  int plot_rows = 13;     // the curve's rows; the range axis and its labels follow
  int steps = 10;         // table steps along the range axis
  int columns_per_step = 7;
  int width() const { return label_width + 1 + steps * columns_per_step + 2; }
  int height() const { return plot_rows + 2; }
};

// 1 when the range labels fit at every step, 2 when every second step.
int range_label_every(const std::vector<std::string>& labels, int columns_per_step);

struct ChartInput {
  ChartShape shape;
  double step_yards = 0;
  // One value per plot column (shape.steps * columns_per_step + 1, the first
  // at the muzzle, the last at the last range); one or two curves.
  std::vector<std::vector<double>> curves;
  bool sight_line = false;  // the line of value 0 across the chart
};

struct Chart {
  int rows = 0;
  int columns = 0;
  std::vector<ChartCell> cells;  // row by row
  ValueScale scale{};
  // 0-based within the chart.
  const ChartCell& at(int row, int column) const { return cells[static_cast<size_t>(row * columns + column)]; }
  ChartCell& at(int row, int column) { return cells[static_cast<size_t>(row * columns + column)]; }
  std::string row_text(int row) const;  // code page 437
};

// The curves' values must be finite.
Chart layout_chart(const ChartInput& input);
