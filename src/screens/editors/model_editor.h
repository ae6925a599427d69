// The screen of the trajectory model and its extras: each field of the
// folder's velocitra.conf, with its unit, range and hint. Enter on the last
// field saves them there and puts them in force; Esc leaves, saving nothing.
#pragma once

void edit_model();
