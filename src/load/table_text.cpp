#include "load/table_text.h"

#include <cmath>

#include "load/format_text.h"
#include "load/units.h"

double shown_path(double path) { return path >= -0.001 && path <= 0.001 ? 0 : path; }

double subtended_moa(double inches, double range_yd) {
  return std::atan(inches / (range_yd * 36)) * 180 / units::pi * 60;
}

double subtended_mil(double inches, double range_yd) { return std::atan(inches / (range_yd * 36)) * 1000; }

std::array<RowPiece, 4> table_row_pieces(const TableRow& row) {
  return {{
      {5, format_text("%4.0f      %4.0f       %4.0f       %4.3f", {row.range, row.velocity, row.energy, row.time})},
      {48, format_text("%6.2f", {row.drop})},
      {57, format_text("%6.2f", {shown_path(row.path)})},
      {68, format_text("%5.2f", {row.drift})},
  }};
}
