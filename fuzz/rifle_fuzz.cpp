// The rifle file reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/rifle_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RifleRecord first = unpack_rifle(bytes);
  if (unpack_rifle(pack_rifle(first)).cartridge_name != first.cartridge_name) __builtin_trap();
  if (auto found = find_rifle(bytes, first.cartridge_name)) rifle_printout(*found);
  find_rifle(bytes, bytes.substr(0, size < 40 ? size : 40));
  return 0;
}
