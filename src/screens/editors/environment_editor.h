// The screen of the seven environment values of a load.
#pragma once

// Standard pressures, inches of mercury, at an altitude in feet: the one the
// closed-form model's BC correction is made for, 29.92 e^(-0.00003158 h),
// and the ICAO standard atmosphere's. The editor offers the one that fits
// the model in force.
double standard_pressure(double altitude_ft);
double icao_standard_pressure(double altitude_ft);

// On the current load. Derives nothing (the caller does) and clears the
// screen on leaving.
void edit_environment();
// The same editor on the comparison load; with copy the current load's
// environment texts are taken first.
void edit_environment_second(bool copy);
