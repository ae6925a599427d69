// Whether the full screen can run here.
#pragma once
#include <optional>
#include <string>

// Why the full screen cannot start (one line, for standard error), or
// nothing when it can: standard input and output must be a terminal whose
// type is known and can move the cursor.
std::optional<std::string> terminal_problem();

// The Debian package that holds the description of a terminal type in use
// today that a minimal system does not have, or nothing for a type it does
// not know.
std::optional<std::string> terminal_type_package(const std::string& type);
