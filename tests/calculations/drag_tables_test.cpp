#include "calculations/drag_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::span<const DragPoint> standard_tables[] = {g1_drag_table(), g2_drag_table(), g5_drag_table(),
                                               g6_drag_table(), g7_drag_table(), g8_drag_table()};

}  // namespace

TEST(DragTables, StandardFiguresAndTheEndsHeld) {
  struct Case {
    std::span<const DragPoint> table;
    double mach, cd;
  };
  const Case cases[] = {
      {g1_drag_table(), 1.0, 0.4805}, {g1_drag_table(), 2.0, 0.5934}, {g2_drag_table(), 1.0, 0.3983},
      {g5_drag_table(), 1.0, 0.3379}, {g6_drag_table(), 1.0, 0.3597}, {g7_drag_table(), 1.0, 0.3803},
      {g8_drag_table(), 1.0, 0.4068}, {g7_drag_table(), 0.0, 0.1198}, {g7_drag_table(), 5.0, 0.1618},
      {g7_drag_table(), 7.5, 0.1618}, {g7_drag_table(), -1, 0.1198},  {g7_drag_table(), NAN, 0.1198},
  };
  for (const Case& c : cases) EXPECT_NEAR(drag_coefficient(c.table, c.mach), c.cd, 1e-12) << c.mach;
}

TEST(DragTables, TheMonotoneCubicBetweenThePoints) {
  // Worked by hand: secants 1, 2, 1 give the inner slopes 4/3 (the weighted
  // harmonic mean) and the end slopes 1/2.
  const DragPoint rising[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}};
  EXPECT_NEAR(drag_coefficient(rising, 0.5), 0.0625 + 0.5 - 0.5 / 3, 1e-12);
  EXPECT_NEAR(drag_coefficient(rising, 1.5), 2, 1e-12);
  // A level stretch stays level: no overshoot above a peak.
  const DragPoint peak[] = {{0, 1}, {1, 2}, {2, 2}, {3, 1}};
  EXPECT_NEAR(drag_coefficient(peak, 1.5), 2, 1e-12);
  // Two points: a straight line.
  const DragPoint two[] = {{0.5, 0.2}, {1.5, 0.4}};
  EXPECT_NEAR(drag_coefficient(two, 0.75), 0.25, 1e-12);
  // Every standard table: through its points, and between two of them never
  // beyond the two (the transonic rise has no ripple).
  for (auto t : standard_tables) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      EXPECT_LT(t[i].mach, t[i + 1].mach) << i;
      EXPECT_NEAR(drag_coefficient(t, t[i].mach), t[i].cd, 1e-12) << t[i].mach;
      for (double u : {0.1, 0.37, 0.5, 0.81}) {
        double cd = drag_coefficient(t, t[i].mach + u * (t[i + 1].mach - t[i].mach));
        EXPECT_GE(cd, std::min(t[i].cd, t[i + 1].cd) - 1e-12) << t[i].mach << " " << u;
        EXPECT_LE(cd, std::max(t[i].cd, t[i + 1].cd) + 1e-12) << t[i].mach << " " << u;
      }
    }
  }
}

TEST(DragTables, TheCursorGivesTheSameFigureWhateverCameBefore) {
  // Rising, falling and jumping Mach numbers through one cursor.
  std::vector<double> machs;
  for (double m = 0; m < 5.2; m += 0.013) machs.push_back(m);
  for (double m = 5.2; m > -0.1; m -= 0.029) machs.push_back(m);
  for (int i = 0; i < 200; ++i) machs.push_back(std::fmod(i * 0.7377, 5.3));
  machs.push_back(-1e9);
  machs.push_back(1e9);
  for (auto t : standard_tables) {
    DragSegments segments = drag_segments(t);
    DragCursor cursor;
    for (double m : machs) EXPECT_EQ(drag_coefficient(*segments, m, cursor), drag_coefficient(t, m)) << m;
  }
}
