// The start-up file reader, the text conversions and the field checks over
// arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/load_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Load load;
  static_cast<LoadTexts&>(load) = unpack_load(bytes.substr(0, load_record_size));
  parse_load(load);
  LoadRecord again = pack_load(load);
  LoadTexts round = unpack_load(std::string_view(again.data(), again.size()));
  for (const auto& f : load_fields)
    if (round.*f.text != load.*f.text || (load.*f.text).size() >= f.width) __builtin_trap();
  whole_number(bytes);
  real_number(bytes);
  for (const FieldRule& rule : field_rules) {
    FieldCheck check = check_field_text(rule, bytes);
    if (check.ok() != check.reason.empty()) __builtin_trap();
  }
  return 0;
}
