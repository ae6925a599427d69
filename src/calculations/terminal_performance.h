// Terminal performance of a bullet: its momentum and the optimum game weight.
#pragma once

// v W / 7000, shown as pounds/feet.
double momentum(double velocity, double weight_gr);
// 1.5012e-12 W^2 v^3, pounds.
double optimum_game_weight(double weight_gr, double velocity);
