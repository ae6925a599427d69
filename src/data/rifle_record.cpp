#include "data/rifle_record.h"

#include <algorithm>

namespace {

struct RifleField {
  std::string RifleRecord::*text;
  size_t offset;
  size_t width;
};

constexpr std::array<RifleField, 7> rifle_fields = {{
    {&RifleRecord::cartridge_name, 0, rifle_name_width},
    {&RifleRecord::rifle_manufacturer, 30, rifle_name_width},
    {&RifleRecord::rifle_model, 60, rifle_name_width},
    {&RifleRecord::scope_manufacturer, 90, rifle_name_width},
    {&RifleRecord::scope_model, 120, rifle_name_width},
    {&RifleRecord::barrel_length, 150, rifle_barrel_width},
    {&RifleRecord::serial_number, 153, rifle_name_width},
}};
constexpr size_t first_comment_offset = 183;

void put_slot(std::string& bytes, size_t offset, size_t width, const std::string& text) {
  size_t n = std::min(text.size(), width - 1);
  std::copy_n(text.data(), n, bytes.data() + offset);
}

std::string get_slot(std::string_view bytes, size_t offset, size_t width) {
  std::string text;
  for (size_t i = 0; i < width - 1; ++i) {
    size_t at = offset + i;
    if (at >= bytes.size() || bytes[at] == '\0') break;
    // As in a load record: a line end from a damaged file reads as a blank.
    text.push_back(bytes[at] == '\n' || bytes[at] == '\r' ? ' ' : bytes[at]);
  }
  return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string pack_rifle(const RifleRecord& record) {
  std::string bytes(rifle_record_size, '\0');
  for (const auto& f : rifle_fields) put_slot(bytes, f.offset, f.width, record.*f.text);
  for (size_t i = 0; i < record.comments.size(); ++i)
    put_slot(bytes, first_comment_offset + i * rifle_comment_width, rifle_comment_width, record.comments[i]);
  return bytes;
}

RifleRecord unpack_rifle(std::string_view bytes) {
  RifleRecord record;
  for (const auto& f : rifle_fields) record.*f.text = get_slot(bytes, f.offset, f.width);
  for (size_t i = 0; i < record.comments.size(); ++i)
    record.comments[i] = get_slot(bytes, first_comment_offset + i * rifle_comment_width, rifle_comment_width);
  return record;
}

bool same_cartridge(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lower(x) == lower(y); });
}

std::optional<RifleRecord> find_rifle(std::string_view file_bytes, std::string_view cartridge_name) {
  for (size_t at = 0; at + rifle_record_size <= file_bytes.size(); at += rifle_record_size) {
    std::string_view bytes = file_bytes.substr(at, rifle_record_size);
    if (same_cartridge(get_slot(bytes, 0, rifle_name_width), cartridge_name)) return unpack_rifle(bytes);
  }
  return std::nullopt;
}

std::string rifle_printout(const RifleRecord& r) {
  std::string out = "RIFLE INFORMATION\n\n\r";
  out += "Cartridge:            " + r.cartridge_name + "\n\n\r";
  out += "Rifle Manufacturer:   " + r.rifle_manufacturer + "\n\r";
  out += "Rifle Model:          " + r.rifle_model + "\n\r";
  out += "Serial Number:        " + r.serial_number + "\n\r";
  out += "Barrel Length:        " + r.barrel_length + "\n\n\r";
  out += "Scope Manufacturer:   " + r.scope_manufacturer + "\n\r";
  out += "Scope Model:          " + r.scope_model + "\n\n\r";
  out += " COMMENTS\n\n\r";
  for (size_t i = 0; i + 1 < r.comments.size(); ++i) out += r.comments[i] + "\n\r";
  out += r.comments.back();
  return out;
}
