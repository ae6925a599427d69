#include "load/table_text.h"

#include "load/format_text.h"

double shown_path(double path) { return path >= -0.001 && path <= 0.001 ? 0 : path; }

std::array<RowPiece, 4> table_row_pieces(const TableRow& row) {
  return {{
      {5, format_text("%4.0f      %4.0f       %4.0f       %4.3f", {row.range, row.velocity, row.energy, row.time})},
      {48, format_text("%6.2f", {row.drop})},
      {57, format_text("%6.2f", {shown_path(row.path)})},
      {68, format_text("%5.2f", {row.drift})},
  }};
}
