// A bullet's own drag curve from a text file: Mach and drag-coefficient
// pairs, two numbers a line separated by a comma, blanks or a tab, with #
// comments and an optional header line before the first pair.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calculations/drag_tables.h"

inline constexpr size_t fewest_curve_points = 2;
inline constexpr size_t most_curve_points = 2000;
inline constexpr double highest_curve_mach = 10;
inline constexpr double highest_curve_cd = 2;

// The points of a curve's text, or the message of the first line refused,
// naming the file, the line and the rule it breaks.
std::variant<std::vector<DragPoint>, std::string> parse_drag_curve(std::string_view text, const std::string& file_name);
// The curve of the file at path (named by its file name, own), or why it
// cannot be read or is refused.
std::variant<DragCurve, std::string> read_drag_curve(const std::string& path);
