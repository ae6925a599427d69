// The screen of the seven environment values of a load.
#pragma once

// On the current load. Derives nothing (the caller does) and clears the
// screen on leaving.
void edit_environment();
// The same editor on the comparison load; with copy the current load's
// environment texts are taken first.
void edit_environment_second(bool copy);
