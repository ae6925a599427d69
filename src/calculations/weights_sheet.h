// The weights and measures sheet: a blank worksheet for the ten
// measurements of the powder charge calculator.
#pragma once
#include <string>

// One sheet as written to the printer (line feeds not yet CR LF).
std::string weights_sheet_text();
