#include "rifle/rifle_file.h"

#include "platform/files.h"

bool append_rifle_record(const std::string& path, const RifleRecord& record) {
  long long size = file_size(path);
  std::string bytes = pack_rifle(record);
  if (size < 0 || size % static_cast<long long>(rifle_record_size) == 0) return append_to_file(path, bytes);
  auto old = read_whole_file(path);
  if (!old) return false;
  old->resize(old->size() - old->size() % rifle_record_size);
  return replace_file(path, *old + bytes);
}
