#include "screens/calculators/typed_number.h"

#include <optional>

#include "load/conversions.h"

namespace {
bool junk_after(std::string_view text, std::optional<size_t> end) {
  return end && text.find_first_not_of(' ', *end) != std::string_view::npos;
}
}  // namespace

bool junk_after_whole(std::string_view text) { return junk_after(text, whole_number_end(text)); }
bool junk_after_real(std::string_view text) { return junk_after(text, real_number_end(text)); }
