// Ballistic coefficient calculator (menu key C): the coefficient estimated
// from the bullet's weight, diameter and shape.
#pragma once

// Asks for the bullet type, shows the estimate and on Yes puts it into the
// current load (ballistic_coefficient and bc_value).
void bc_calculator();
