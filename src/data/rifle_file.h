// rifle.dbr on disk.
#pragma once
#include <string>

#include "data/rifle_record.h"

inline constexpr const char* rifle_file_name = "rifle.dbr";

// Adds the record at the end of the file at path, creating it when needed.
// An unreadable incomplete record at the end is dropped first, so the new
// record starts on a record boundary. False when nothing was written; the
// file is then as it was.
bool append_rifle_record(const std::string& path, const RifleRecord& record);
