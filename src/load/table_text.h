// The ballistics table's texts as the main screen shows them, shared with
// the command line so that both print the same figures.
#pragma once
#include <array>
#include <string>

#include "load/trajectory.h"

// The column header, written from column 3.
inline constexpr const char* table_header =
    "   RANGE    VELOC     ENERGY       TOF        DROP      PATH     DRIFT   ";
inline constexpr int table_header_column = 3;

// A path this close to the line of sight is shown as 0 (never as -0.00).
double shown_path(double path);

struct RowPiece {
  int column;  // 1-based screen column
  std::string text;
};
// A row's numbers in their formats and columns; a number wider than its
// format pushes the rest of its piece to the right.
std::array<RowPiece, 4> table_row_pieces(const TableRow& row);
