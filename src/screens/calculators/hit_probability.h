// Hit probability calculator (menu key W): the chance of a first-round hit
// at each of the main table's ranges, on a circle of the diameter given,
// with the standard deviations given, under the model in force.
#pragma once

// Asks for the diameter and the spreads, shows the table and offers its
// printout. Changes nothing in the current load.
void hit_probability_calculator();
