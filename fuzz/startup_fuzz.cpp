// The start-up file reader and the text conversions over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "load/conversions.h"
#include "load/load_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LoadValues load;
  static_cast<LoadTexts&>(load) = unpack_load(bytes.substr(0, load_record_size));
  parse_load(load);
  LoadRecord again = pack_load(load);
  LoadTexts round = unpack_load(std::string_view(again.data(), again.size()));
  for (const auto& f : load_fields)
    if (round.*f.text != load.*f.text || (load.*f.text).size() >= f.width) __builtin_trap();
  whole_number(bytes);
  real_number(bytes);
  return 0;
}
