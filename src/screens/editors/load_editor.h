// The screen of the nine rifle and bullet values of a load.
#pragma once

// On the current load; derives its corrected ballistic coefficient before
// returning and leaves the screen standing for the caller to redraw.
void edit_load();
// The same editor on the comparison load, deriving nothing; with copy the
// current load's rifle and bullet texts are taken first.
void edit_load_second(bool copy);
