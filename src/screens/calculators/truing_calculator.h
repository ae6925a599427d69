// Truing calculator (menu key T): the current load's muzzle velocity or
// ballistic coefficient trued to a come-up actually shot, or a velocity
// measured, at a range, under the model in force; on Yes, into the load.
#pragma once

void truing_calculator();
