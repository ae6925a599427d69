// The ballistic coefficient estimated from a bullet's weight, diameter and
// shape: the sectional density over the form factor of its type.
#pragma once
#include <string>

// The form factor of bullet type 1 to 11 (a negative type counts as type 1);
// NaN for 0 and above 11.
double form_factor(int bullet_type, double diameter_in, double weight_gr);
// (W / 7000) / (i D^2); not finite for a diameter of 0.
double estimated_bc(int bullet_type, double weight_gr, double diameter_in);
// The short text of a coefficient for the load's field: three significant
// digits, the leading 0 dropped, at most 4 characters (.418, .25, .085);
// from 1 up the digits stay whole (1.23, 12.3).
std::string bc_text(double bc);
// True when the coefficient can go into the load: its short text holds it
// (from 0.001 up to 999).
bool usable_bc(double bc);
