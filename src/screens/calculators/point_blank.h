// Point-blank range calculator (menu key B): the zero that keeps the path
// inside a circle around the line of sight for as far as possible.
#pragma once

// The range of the highest point last found; kept for the whole run.
extern double point_blank_x_high;

// The choice of target, the search and, on Yes, the zero into the current load.
void point_blank_calculator();
