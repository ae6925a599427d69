// The screen of the nine rifle and bullet values of a load.
#pragma once

// The load editor on the current load.
void edit_load();
// The same editor on the comparison load; with copy the current load's
// rifle and bullet texts are taken first.
void edit_load_second(bool copy);
