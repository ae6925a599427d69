// The database readers over an arbitrary file: counting, pages of every
// number, single records, and a deletion that must keep whole records.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/database_file.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The database's backup and temporary files are made in the working
  // folder, so each run works in a folder of its own and comes back.
  static const std::string folder = [] {
    char tmpl[] = "/tmp/velocitra-fuzz-XXXXXX";
    return std::string(::mkdtemp(tmpl));
  }();
  char back[4096];
  if (!::getcwd(back, sizeof back) || ::chdir(folder.c_str()) != 0) __builtin_trap();
  const std::string name = "velotra.dta";
  write_new_file(name, std::string(reinterpret_cast<const char*>(data), size));
  long long count = record_count(name);
  if (count != static_cast<long long>(size / database_record_size)) __builtin_trap();
  for (int n = -2; n <= 3; ++n) {
    if (read_page(name, n).size() > 10) __builtin_trap();
    for (int k = -12; k <= 12; ++k) read_record(name, record_position(n, k));
  }
  if (size > 0) {
    auto result = remove_record(name, record_position(1, static_cast<int>(data[0] % 12)));
    long long after = file_size(name);
    if (result.outcome == RemovalResult::removed &&
        (after % static_cast<long long>(database_record_size) != 0 || after >= static_cast<long long>(size)))
      __builtin_trap();
    if (result.outcome != RemovalResult::removed && after != static_cast<long long>(size)) __builtin_trap();
  }
  if (::chdir(back) != 0) __builtin_trap();
  return 0;
}
