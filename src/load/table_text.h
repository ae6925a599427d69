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

// The angle that a height subtends at a range, with the height's sign. MOA
// are sixtieths of a degree, mils thousandths of a radian.
double subtended_moa(double inches, double range_yd);
double subtended_mil(double inches, double range_yd);

struct RowPiece {
  int column;  // 1-based screen column
  std::string text;
};
// A row's numbers in their formats and columns; a number wider than its
// format pushes the rest of its piece to the right.
std::array<RowPiece, 4> table_row_pieces(const TableRow& row);
