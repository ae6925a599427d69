#include "cli/load_choice.h"

#include <cerrno>
#include <cstring>

#include "console/cp437.h"
#include "data/database_file.h"
#include "load/conversions.h"
#include "platform/files.h"

const std::array<NamedField, 16> named_fields = {{
    {"barrel_length", &LoadTexts::barrel_length},
    {"table_barrel_length", &LoadTexts::table_barrel_length},
    {"altitude", &LoadTexts::altitude},
    {"temperature", &LoadTexts::temperature},
    {"pressure", &LoadTexts::pressure},
    {"wind_speed", &LoadTexts::wind_speed},
    {"wind_angle", &LoadTexts::wind_angle},
    {"elevation_angle", &LoadTexts::elevation_angle},
    {"step_distance", &LoadTexts::step_distance},
    {"cartridge_name", &LoadTexts::cartridge_name},
    {"muzzle_velocity", &LoadTexts::muzzle_velocity},
    {"bullet_diameter", &LoadTexts::bullet_diameter},
    {"ballistic_coefficient", &LoadTexts::ballistic_coefficient},
    {"bullet_weight", &LoadTexts::bullet_weight},
    {"sight_height", &LoadTexts::sight_height},
    {"zero_range", &LoadTexts::zero_range},
}};

namespace {

const std::string prefix = "velocitra: ";

std::string reason_now() { return std::strerror(errno ? errno : EIO); }

Failure unreadable(const std::string& what, const std::string& file) {
  return {1, prefix + "cannot read " + what + file + ": " + reason_now()};
}

std::variant<LoadTexts, Failure> load_file(const std::string& file, const std::string& what) {
  errno = 0;
  auto bytes = read_whole_file(file);
  if (!bytes) return unreadable(what, file);
  if (bytes->size() < load_record_size)
    return Failure{1, prefix + what + file + " is damaged: it holds " + std::to_string(bytes->size()) +
                          " bytes, a load is " + std::to_string(load_record_size)};
  return unpack_load(std::string_view(*bytes).substr(0, load_record_size));
}

// The database as named, or as the database screens name it (a stem without
// ".dta", in any letter case).
std::string database_path(const std::string& file) {
  if (file_exists(file)) return file;
  std::string resolved = resolve_name(file);
  if (file_exists(resolved)) return resolved;
  if (file.find('.', file.rfind('/') + 1) == std::string::npos && file_exists(resolve_name(file + ".dta")))
    return resolve_name(file + ".dta");
  return file;
}

std::optional<Failure> readable_database(const std::string& path, const std::string& given) {
  errno = 0;
  if (!read_whole_file(path)) return unreadable("the database ", given);
  return std::nullopt;
}

}  // namespace

std::variant<LoadTexts, Failure> chosen_load(const Options& options) {
  if (!options.load_file.empty()) return load_file(options.load_file, "");
  if (!options.db_file.empty()) {
    std::string path = database_path(options.db_file);
    if (auto failure = readable_database(path, options.db_file)) return *failure;
    long long count = record_count(path);
    auto record = read_record(path, *options.record);
    if (!record)
      return Failure{1, prefix + options.db_file + " has no record " + std::to_string(*options.record) + ": it holds " +
                            (count == 0 ? std::string("no records") : "records 1 to " + std::to_string(count))};
    return *record;
  }
  return load_file(resolve_name(startup_file_name), "");
}

std::variant<std::vector<ListedRecord>, Failure> database_records(const std::string& file) {
  std::string path = database_path(file);
  if (auto failure = readable_database(path, file)) return *failure;
  std::vector<ListedRecord> records;
  long long count = record_count(path);
  for (long long n = 1; n <= count; ++n) {
    auto record = read_record(path, n);
    if (!record) break;
    records.push_back({n, *record});
  }
  return records;
}

namespace {

// How each field's editor checks a value before accepting it.
enum class Kind { whole, real, text };
struct FieldCheck {
  const char* name;
  size_t at_most;
  Kind kind;
  bool (*valid)(std::string_view);
  const char* valid_values;
};

const FieldCheck field_checks[] = {
    {"barrel_length", 2, Kind::whole, [](std::string_view t) { return whole_number(t) != 0; },
     "whole inches, not 0"},
    {"table_barrel_length", 2, Kind::whole, [](std::string_view t) { return whole_number(t) != 0; },
     "whole inches, not 0"},
    {"altitude", 5, Kind::whole, [](std::string_view t) { return real_number(t) <= 15000; },
     "feet up to 15000"},
    {"temperature", 3, Kind::real, nullptr, "degrees Fahrenheit"},
    {"pressure", 5, Kind::real, [](std::string_view t) { return real_number(t) >= 15 && real_number(t) <= 35; },
     "station pressure from 15 to 35 inches of mercury"},
    {"wind_speed", 2, Kind::real, nullptr, "miles per hour"},
    {"wind_angle", 3, Kind::real, nullptr, "degrees to the bore"},
    {"elevation_angle", 2, Kind::whole, nullptr, "whole degrees up or down hill"},
    {"step_distance", 3, Kind::whole, [](std::string_view t) { return whole_number(t) >= 1 && whole_number(t) <= 101; },
     "whole yards from 1 to 101"},
    {"cartridge_name", 29, Kind::text, nullptr, "any text"},
    {"muzzle_velocity", 4, Kind::whole, [](std::string_view t) { return whole_number(t) >= 100; },
     "whole feet per second from 100"},
    {"bullet_diameter", 4, Kind::real, [](std::string_view t) { return real_number(t) >= 0.177; },
     "inches from 0.177"},
    {"ballistic_coefficient", 4, Kind::real, [](std::string_view t) { return real_number(t) >= 0.05; },
     "from 0.05"},
    {"bullet_weight", 3, Kind::real, [](std::string_view t) { return real_number(t) >= 1; }, "grains from 1"},
    {"sight_height", 4, Kind::real, [](std::string_view t) { return real_number(t) > 0.1; },
     "inches above 0.1"},
    {"zero_range", 3, Kind::real, [](std::string_view t) { return real_number(t) != 0; }, "yards, not 0"},
};

// Where the number that a conversion reads ends; 0 when there is none.
size_t number_end(std::string_view t, Kind kind) {
  size_t i = t.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  size_t digits = 0;
  auto run = [&] {
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  };
  run();
  if (kind == Kind::real) {
    if (i < t.size() && t[i] == '.') {
      ++i;
      run();
    }
    if (digits && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
      size_t j = i + 1;
      if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
      if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
        i = j;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
      }
    }
  }
  return digits ? i : 0;
}

std::string field_list() {
  std::string names;
  for (const NamedField& f : named_fields) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

}  // namespace

std::optional<Failure> apply_set(LoadTexts& texts, std::string_view assignment) {
  auto refused = [&](const std::string& why) {
    return Failure{2, prefix + "--set " + std::string(assignment) + ": " + why};
  };
  size_t eq = assignment.find('=');
  if (eq == std::string_view::npos)
    return refused("give FIELD=VALUE, such as temperature=40");
  std::string_view name = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  const FieldCheck* check = nullptr;
  for (const FieldCheck& c : field_checks)
    if (name == c.name) check = &c;
  if (!check) return refused("unknown field; the fields are " + field_list());
  std::string described = std::string(check->name) + " takes " + check->valid_values + ", at most " +
                          std::to_string(check->at_most) + " characters";
  std::string stored(value);
  if (check->kind == Kind::text) {
    stored = cp437(value);
    if (utf8_from_cp437(stored) != value) return refused("a character that code page 437 lacks; " + described);
    for (char c : stored)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refused("a control character; " + described);
  } else {
    size_t end = number_end(value, check->kind);
    if (end == 0) return refused("not a number; " + described);
    if (value.find_first_not_of(' ', end) != std::string_view::npos)
      return refused("something follows the number; " + described);
  }
  if (stored.size() > check->at_most) return refused("too long; " + described);
  if (check->valid && !check->valid(stored)) return refused("out of range; " + described);
  for (const NamedField& f : named_fields)
    if (name == f.name) texts.*f.text = stored;
  return std::nullopt;
}
