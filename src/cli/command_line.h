// The non-interactive side of the program: reads a load, prints it as a
// table, CSV, JSON, a range card or a database listing. No terminal needed.
#pragma once
#include <string>
#include <string_view>

struct CommandResult {
  int status = 0;    // 0, 1 for a file that cannot be read, 2 for bad usage
  std::string out;   // for stdout; empty on error
  std::string err;   // one line for stderr on error
};

// True when the arguments ask for the command line rather than the full
// screen: a first argument that starts with "--", or "-h".
bool is_command_line(int argc, char** argv);
// A message for stderr as it is shown: arguments, file names and file
// contents can hold anything, so control bytes (C0, DEL, C1) and bytes that
// are not UTF-8 are written as \xNN, and a message never drives the terminal.
std::string escaped_message(std::string_view text);
// Runs it with stdout and stderr, dated today; the exit status.
int command_line_main(int argc, char** argv);

// The date a range card is printed on: today, or the day SOURCE_DATE_EPOCH
// names (UTC); empty when that is not whole seconds since 1970.
std::string today();
// today: the date the range card is printed on.
CommandResult run_command_line(int argc, char** argv, const std::string& today);

// The usage text of --help, and the text of --version.
std::string usage_text();
// The table of the number fields that --help and the manual give: name,
// range in the field's unit, metric unit, what it is.
std::string fields_table();
std::string version_text();
