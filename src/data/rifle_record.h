// A rifle description as stored in rifle.dbr: 559-byte records of
// NUL-terminated texts in fixed slots, keyed by the load's cartridge name.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

constexpr size_t rifle_record_size = 559;

struct RifleRecord {
  std::string cartridge_name;
  std::string rifle_manufacturer;
  std::string rifle_model;
  std::string scope_manufacturer;
  std::string scope_model;
  std::string barrel_length;
  std::string serial_number;
  std::array<std::string, 5> comments;
};

// Slot widths; a text holds at most width - 1 characters.
constexpr size_t rifle_name_width = 30;
constexpr size_t rifle_barrel_width = 3;
constexpr size_t rifle_comment_width = 75;

// The 559 bytes of a record: each text cut to its slot, NUL padded.
std::string pack_rifle(const RifleRecord& record);
// Reads a record from its bytes; bytes beyond the data given count as
// missing, and a slot without a terminator is cut to its maximum.
RifleRecord unpack_rifle(std::string_view bytes);

// Cartridge names compared without regard to letter case.
bool same_cartridge(std::string_view a, std::string_view b);
// The first whole record of the file's bytes whose cartridge name matches;
// an incomplete record at the end is not read.
std::optional<RifleRecord> find_rifle(std::string_view file_bytes, std::string_view cartridge_name);

// The printout, before the printer turns each line feed into CR LF.
std::string rifle_printout(const RifleRecord& record);
