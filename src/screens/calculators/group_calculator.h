// The group calculator: shot coordinates in, group statistics out.
#pragma once

// Runs the calculator from the main menu.
void group_calculator();
