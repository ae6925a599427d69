#include "data/rifle_file.h"

#include "platform/files.h"

bool append_rifle_record(const std::string& path, const RifleRecord& record, const LockWait& wait) {
  return append_record(path, pack_rifle(record), {}, wait);
}

RifleLookup find_rifle_in_file(const std::string& path, std::string_view cartridge_name) {
  constexpr size_t block = 117 * rifle_record_size;
  RifleLookup lookup;
  for (long long at = 0;; at += static_cast<long long>(block)) {
    auto bytes = read_part(path, at, block);
    if (!bytes) return {};
    lookup.readable = true;
    lookup.record = find_rifle(*bytes, cartridge_name);
    if (lookup.record || bytes->size() < block) return lookup;
  }
}
