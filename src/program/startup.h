// Reading the current load at start.
#pragma once

// Reads start.up into current_load's texts; when it cannot be opened shows
// the message, waits for a key and ends the program with status 1 and a line
// for stderr on how to get a first load.
void load_startup();
