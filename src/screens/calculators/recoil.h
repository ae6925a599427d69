// Free recoil and terminal performance (menu key O).
#pragma once

// v W / 7000, shown as pounds/feet.
double momentum(double velocity, double weight_gr);
// 1.5012e-12 W^2 v^3, pounds.
double optimum_game_weight(double weight_gr, double velocity);
// Foot-pounds: the bullet and 1.75 times the charge (grains) leaving at the
// velocity, against the rifle's weight (pounds).
double free_recoil(double bullet_gr, double charge_gr, double velocity, double rifle_lb);

// The momentum and optimum game weight table of the current load, then the
// free recoil for the charge and rifle weights the user enters.
void recoil_screen();
