// Conversion factors and model constants that several computations share.
// Each value is the one the program has always used; some are rounded, and
// results depend on them to the last bit, so they are kept as they are.
#pragma once

namespace units {

// Degrees to radians: angle / degrees_per_radian. A little off 180 / pi.
inline constexpr double degrees_per_radian = 57.295780490442965;
// The coarser divisor the up/down-hill angle has always been converted with.
inline constexpr double hill_degrees_per_radian = 57.2957;
// The true value, for the command line's angles, which owe nothing to the
// rounded divisors above.
inline constexpr double pi = 3.14159265358979323846;

inline constexpr double grains_per_pound = 7000;
inline constexpr double fps_per_mph = 1.467;
// Feet per second squared.
inline constexpr double gravity = 32.174;
// Inches of rise per yard of range to minutes of angle.
inline constexpr double moa_per_inch_per_yard = 95.493;
inline constexpr double feet_per_yard = 3;
inline constexpr double inches_per_foot = 12;

// Metric output, by the exact definitions of the yard and the pound.
inline constexpr double metres_per_yard = 0.9144;
inline constexpr double metres_per_foot = 0.3048;
inline constexpr double centimetres_per_inch = 2.54;
inline constexpr double joules_per_foot_pound = 1.3558179483314004;

// The exponential drag model: a constant per foot, divided by the
// ballistic coefficient, chosen by the velocity (exactly the threshold takes
// the slower constant).
inline constexpr double drag_threshold_fps = 2600;
inline constexpr double drag_fast = 0.0001143;
inline constexpr double drag_slow = 0.0001254;
// Inches of drop per second squared of flight, times the velocity term.
inline constexpr double drop_factor = 64.32;

}  // namespace units
