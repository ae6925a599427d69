#include "data/rifle_file.h"

#include "platform/files.h"

bool append_rifle_record(const std::string& path, const RifleRecord& record) {
  return append_record(path, pack_rifle(record));
}
