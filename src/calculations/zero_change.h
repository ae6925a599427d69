// The change of the sight angle that moves a rifle's zero to another range,
// in minutes of angle and scope clicks.
#pragma once
#include <string>

// The angle between the bore and the line of sight, in minutes of angle, of a
// rifle zeroed at the range (yards) with the drop (inches, negative) there.
double sight_angle_moa(double sight_height_in, double drop_in, double range_yd);

struct ZeroChangeLine {
  int column;  // on row 11
  std::string text;
};
// The result for a change of the sight angle by moa with the clicks per inch:
// no change within 0.15 MOA, otherwise the clicks up or down.
ZeroChangeLine zero_change_line(double moa, double clicks_per_inch);
