// The hit probability's inputs as typed, on the command line (--target,
// --sd, --wind-brackets) and in the W calculator: a target's size, a
// standard deviation by name, a card's wind speeds. Each parse gives the
// value or the message of what is wrong with it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calculations/hit_probability.h"

// "10in", "25cm", "2moa", "0.6mil": a circle's diameter; "12x18in": a
// rectangle's width and height. A plain number is inches, or centimetres
// when metric.
std::variant<HitTarget, std::string> parse_target(std::string_view text, bool metric);
// "muzzle_velocity, ballistic_coefficient, wind_speed, wind_angle, range, precision".
std::string spread_names_text();
// "NAME=VALUE": the standard deviation set in the spreads, or why not. Plain
// numbers are in the name's unit (fps, mph, yd), or its metric one (m/s,
// m/s, m) when metric; the coefficient's may be a percentage ("2%"), the
// wind's angle is degrees, the precision MOA unless "mil" is given.
std::optional<std::string> set_spread(ShotSpreads& spreads, std::string_view assignment, bool metric);
inline constexpr size_t most_wind_brackets = 3;
// "5,10,15" or "8km/h,16km/h": one to three wind speeds, mph (m/s when metric).
std::variant<std::vector<double>, std::string> parse_wind_brackets(std::string_view list, bool metric);
