// Free recoil and terminal performance (menu key O).
#pragma once

// The momentum and optimum game weight table of the current load, then the
// free recoil for the charge and rifle weights the user enters.
void recoil_screen();
