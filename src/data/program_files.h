// The program's own files, named in one place.
#pragma once
#include <string>

// True when path is one of the program's own files: start.up, rifle.dbr,
// bdata.bak, velocitra.conf, a database (*.dta) or a temporary file of the
// program, by its name in any letter case or because it is the same file as
// one of those in the current folder under another name (a link).
bool is_program_file(const std::string& path);
