// rifle.dbr on disk.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/rifle_record.h"
#include "platform/files.h"

inline constexpr const char* rifle_file_name = "rifle.dbr";

// Adds the record at the end of the file at path, creating it when needed.
// An unreadable incomplete record at the end is dropped first, so the new
// record starts on a record boundary. False when nothing was written; the
// file is then as it was. While another program holds the lock, wait is
// called as LockedFile says (errno ECANCELED when it gave up).
bool append_rifle_record(const std::string& path, const RifleRecord& record, const LockWait& wait = {});

struct RifleLookup {
  bool readable = false;  // false: the file could not be opened or read
  std::optional<RifleRecord> record;
};
// The first whole record of the file whose cartridge name matches, read a
// block at a time, so a file of any size is searched in the same memory.
RifleLookup find_rifle_in_file(const std::string& path, std::string_view cartridge_name);
