// Whether the full screen can run here.
#pragma once
#include <optional>
#include <string>

// Why the full screen cannot start (one line, for standard error), or
// nothing when it can: standard input and output must be a terminal whose
// type is known and can move the cursor.
std::optional<std::string> terminal_problem();
