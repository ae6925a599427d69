#pragma once

// The title screen; stays until a key is pressed (the key is left unread) or
// the clock has moved on by more than three seconds.
void show_title();
