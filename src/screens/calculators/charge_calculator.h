// The powder charge calculator's screens: introduction and menu, the ten
// measurements, the result and its details.
#pragma once

void charge_calculator();
