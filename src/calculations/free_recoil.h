// The free recoil energy of a rifle with a load.
#pragma once

// Foot-pounds: the bullet and 1.75 times the charge (grains) leaving at the
// velocity, against the rifle's weight (pounds).
double free_recoil(double bullet_gr, double charge_gr, double velocity, double rifle_lb);
