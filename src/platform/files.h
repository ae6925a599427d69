// File helpers: whole-record reads, safe replace, checked appends, and the
// case-blind lookup of the program's lower-case names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The name to open for one of the program's lower-case names: the name itself
// when it exists (or when no variant exists), else an existing file in the
// same folder whose name differs only in letter case.
std::string resolve_name(const std::string& name);

// The whole file, or nothing when it cannot be opened or read or is not a
// plain file.
std::optional<std::string> read_whole_file(const std::string& path);
// Size in bytes, or -1 when the file does not exist.
long long file_size(const std::string& path);
bool file_exists(const std::string& path);

// The file a symbolic link leads to; any other path as it is.
std::string link_target(const std::string& path);
// Writes a temporary file beside path, flushes it to disk and renames it over
// path (over the file a symbolic link leads to, keeping the link). On failure
// the old file is untouched and false is returned.
bool replace_file(const std::string& path, const std::string& bytes);
// replace_file for a regular file or a new name; anything else (a device,
// a pipe) is written directly.
bool save_file(const std::string& path, const std::string& bytes);
// Appends the bytes in one write, creating the file when needed. On a short
// write the file is cut back to its old size and false is returned.
bool append_to_file(const std::string& path, const std::string& bytes);
// Appends one fixed-size record. A file whose size is not a whole number of
// records (a copy cut short) would put the record out of step with all the
// others: it is rewritten safely with its whole records and the new one.
bool append_record(const std::string& path, const std::string& record);
// Renames from over to in one step; an existing to keeps its permissions, and
// one the user may not write to is left as it is. False on failure.
bool rename_over(const std::string& from, const std::string& to);
// Writes bytes to a new file (created or truncated), flushed; false on failure.
bool write_new_file(const std::string& path, const std::string& bytes);
