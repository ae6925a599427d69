// Reading the current load at start.
#pragma once

// Reads start.up into current_load's texts; when it cannot be opened shows
// the message, waits for a key and ends the program.
void load_startup();
