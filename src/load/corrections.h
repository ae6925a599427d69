// The closed form's working values of a shot: muzzle velocity corrected for
// the barrel and the wind along the line of fire, ballistic coefficient
// corrected for the air.
#pragma once
#include <array>
#include <string_view>

#include "load/shot.h"

struct AltitudeRow {
  int altitude;        // feet
  double temperature;  // standard, degrees Fahrenheit
  double factor;       // ballistic-coefficient factor
  double pressure;     // standard, inches of mercury
};

using AltitudeTable = std::array<AltitudeRow, 16>;

inline constexpr AltitudeTable altitude_table = {{
    {0, 59.0, 1, 29.53},
    {1000, 55.4, 1.032, 28.67},
    {2000, 51.9, 1.065, 27.84},
    {3000, 48.3, 1.099, 27.02},
    {4000, 44.7, 1.135, 26.22},
    {5000, 41.2, 1.171, 25.44},
    {6000, 37.6, 1.209, 24.68},
    {7000, 34.0, 1.247, 23.94},
    {8000, 30.5, 1.287, 23.21},
    {9000, 26.9, 1.329, 22.50},
    {10000, 23.3, 1.371, 21.80},
    {11000, 19.8, 1.415, 21.12},
    {12000, 16.2, 1.461, 20.47},
    {13000, 12.6, 1.508, 19.82},
    {14000, 9.1, 1.556, 19.19},
    {15000, 5.5, 1.606, 18.58},
}};

// Standard pressures, inches of mercury, at an altitude in feet: the one the
// closed-form model's BC correction is made for, 29.92 e^(-0.00003158 h),
// and the ICAO standard atmosphere's.
double standard_pressure(double altitude_ft);
double icao_standard_pressure(double altitude_ft);

// Standard temperature, pressure and factor for an altitude in feet,
// interpolated in its band of a thousand feet (rounded toward zero). From
// 15000 ft up the 15000 ft row holds; below -999 ft the first two rows are
// extended downwards.
AltitudeRow standard_air(double altitude);
// The ballistic coefficient corrected for the shot's altitude, temperature
// and pressure; NaN when it cannot be.
double air_corrected_bc(const Shot& shot);

// Feet per second to take off the muzzle velocity for a barrel shorter than
// the loading manual's (negative for a longer one), by the band of the
// velocity's whole number.
double barrel_correction(const Shot& shot);
// The same for a velocity text, as the stored load gives it.
int barrel_correction(std::string_view muzzle_velocity_text, int barrel_in, int table_barrel_in);
// The wind's component along the line of fire, feet per second (a wind from
// the target is positive).
double wind_component(const Shot& shot);
// The closed form's muzzle velocity: after the barrel correction and the
// wind along the line of fire.
double corrected_velocity(const Shot& shot);
