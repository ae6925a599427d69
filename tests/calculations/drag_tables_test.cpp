#include "calculations/drag_tables.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DragTables, StandardFiguresAndTheirInterpolation) {
  struct Case {
    std::span<const DragPoint> table;
    double mach, cd;
  };
  const Case cases[] = {
      {g1_drag_table(), 1.0, 0.4805},  {g1_drag_table(), 2.0, 0.5934},   {g2_drag_table(), 1.0, 0.3983},
      {g5_drag_table(), 1.0, 0.3379},  {g6_drag_table(), 1.0, 0.3597},   {g7_drag_table(), 1.0, 0.3803},
      {g8_drag_table(), 1.0, 0.4068},  {g7_drag_table(), 0.0, 0.1198},   {g7_drag_table(), 5.0, 0.1618},
      {g7_drag_table(), 0.9625, (0.2054 + 0.2993) / 2},  // halfway between two points
      {g7_drag_table(), 7.5, 0.1618},  {g7_drag_table(), -1, 0.1198},    {g7_drag_table(), NAN, 0.1198},
  };
  for (const Case& c : cases) EXPECT_NEAR(drag_coefficient(c.table, c.mach), c.cd, 1e-12) << c.mach;
}

TEST(DragTables, TheRememberedSegmentGivesTheSameFigureWhereverItPoints) {
  auto table = g1_drag_table();
  for (double mach = 0; mach < 5.2; mach += 0.013) {
    for (size_t start : {size_t{0}, size_t{40}, table.size() - 1, size_t{1000}}) {
      size_t segment = start;
      EXPECT_EQ(drag_coefficient(table, mach, segment), drag_coefficient(table, mach)) << mach << " " << start;
    }
  }
  for (auto t : {g1_drag_table(), g2_drag_table(), g5_drag_table(), g6_drag_table(), g7_drag_table(), g8_drag_table()})
    for (size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i - 1].mach, t[i].mach) << i;
}
