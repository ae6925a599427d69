#include "cli/load_choice.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "calculations/model_settings.h"
#include "console/cp437.h"
#include "data/database_file.h"
#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/quantities.h"
#include "platform/files.h"


namespace {

const std::string prefix = "velocitra: ";

// Why a file could not be read, just after the read failed.
std::string reason_now(const std::string& file) {
  std::string kind = not_plain_file(file);
  if (!kind.empty()) return "it is " + kind;
  return std::strerror(errno ? errno : EIO);
}

Failure unreadable(const std::string& what, const std::string& file) {
  return {1, prefix + "cannot read " + what + file + ": " + reason_now(file)};
}

std::string holds_bytes(const std::string& what, size_t size) {
  return what + ": it holds " + std::to_string(size) + " bytes, a load is " + std::to_string(load_record_size);
}

// start.up, which only the program writes: a short one is damaged.
std::variant<LoadTexts, Failure> startup_file(const std::string& file) {
  errno = 0;
  auto bytes = read_part(file, 0, load_record_size);
  if (!bytes) return unreadable("", file);
  if (bytes->size() < load_record_size) return Failure{1, prefix + holds_bytes(file + " is damaged", bytes->size())};
  return unpack_load(*bytes);
}

// --load -: one load and nothing more on standard input, which a script
// redirects; a terminal would only wait for bytes nobody types.
std::variant<LoadTexts, Failure> load_from_standard_input() {
  if (::isatty(STDIN_FILENO))
    return Failure{1, prefix + "--load - reads a load from standard input, which is a terminal: redirect a file "
                               "(--load - < start.up)"};
  errno = 0;
  auto bytes = read_standard_input(load_record_size + 1);
  if (!bytes) return Failure{1, prefix + "cannot read standard input: " + std::strerror(errno ? errno : EIO)};
  if (bytes->size() > load_record_size)
    return Failure{1, prefix + "standard input is not a load file: it holds more than " +
                          std::to_string(load_record_size) + " bytes, a load is " + std::to_string(load_record_size)};
  if (bytes->size() < load_record_size)
    return Failure{1, prefix + holds_bytes("standard input is not a load file", bytes->size())};
  return unpack_load(*bytes);
}

// A file named by --load: exactly one load, or some other file.
std::variant<LoadTexts, Failure> load_file(const std::string& file) {
  if (file == "-") return load_from_standard_input();
  errno = 0;
  auto bytes = read_part(file, 0, load_record_size + 1);
  if (!bytes) return unreadable("", file);
  if (bytes->size() != load_record_size) {
    long long size = file_size(file);
    return Failure{1, prefix + holds_bytes(file + " is not a load file",
                                           size >= 0 ? static_cast<size_t>(size) : bytes->size())};
  }
  return unpack_load(*bytes);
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
  if (!read_part(path, 0, 1)) return Failure{1, prefix + "cannot read the database " + given + ": " + reason_now(path)};
  remove_stray_temp_files_beside(path);
  return std::nullopt;
}

// The database's lock, shared with other readers, held while it is read by
// name: no change by another program cuts into the read. Where no lock can
// be had, the file is read as it is.
std::variant<std::optional<LockedFile>, Failure> database_lock(const std::string& path, const std::string& given,
                                                               const LockWait& wait) {
  errno = 0;
  auto lock = LockedFile::open(path, LockedFile::Use::shared, wait);
  if (!lock && errno == ECANCELED)
    return Failure{1, prefix + "the database " + given + " was not read: another program was changing it"};
  return lock;
}

// "the 40 bytes at its end are not a record (a record is 95 bytes)" for a
// file that ends in part of a record; empty for one that does not.
std::string part_record(long long size) {
  const long long part = size > 0 ? size % static_cast<long long>(database_record_size) : 0;
  if (part == 0) return {};
  return (part == 1 ? std::string("the 1 byte at its end is") : "the " + std::to_string(part) + " bytes at its end are") +
         " not a record (a record is " + std::to_string(database_record_size) + " bytes)";
}

// What a database holds, for a message: "records 1 to 12", "no records", or
// "no whole record: the 94 bytes at its end are not a record (...)".
std::string holdings(const std::string& path) {
  const long long count = record_count(path);
  std::string part = part_record(file_size(path));
  std::string records = count > 0 ? "records 1 to " + std::to_string(count) : part.empty() ? "no records" : "no whole record";
  return part.empty() ? records : records + (count > 0 ? "; " : ": ") + part;
}

}  // namespace

std::variant<LoadTexts, Failure> chosen_load(const Options& options, const LockWait& wait) {
  if (!options.load_file.empty()) return load_file(options.load_file);
  if (!options.db_file.empty()) {
    std::string path = database_path(options.db_file);
    if (auto failure = readable_database(path, options.db_file)) return *failure;
    auto lock = database_lock(path, options.db_file, wait);
    if (auto* f = std::get_if<Failure>(&lock)) return *f;
    auto record = read_record(path, *options.record);
    if (!record)
      return Failure{1, prefix + options.db_file + " has no record " + std::to_string(*options.record) + ": it holds " +
                            holdings(path)};
    return *record;
  }
  return startup_file(resolve_name(startup_file_name));
}

std::string load_source(const Options& options) {
  if (options.load_file == "-") return "standard input";
  if (!options.load_file.empty()) return options.load_file;
  if (!options.db_file.empty()) return "record " + std::to_string(*options.record) + " of " + options.db_file;
  return resolve_name(startup_file_name);
}

namespace {

// A stored text as UTF-8 for a message; control bytes are left as they are,
// for the message's own escaping to show.
std::string message_text(std::string_view cp437_text) {
  std::string out;
  for (char c : cp437_text) {
    unsigned char b = static_cast<unsigned char>(c);
    out += b < 0x20 || b == 0x7f ? std::string(1, c) : utf8_from_cp437(std::string_view(&c, 1));
  }
  return out;
}

}  // namespace

std::optional<Failure> uncomputable(const LoadTexts& texts, const std::string& source) {
  auto fault = uncomputable_field(texts);
  if (!fault) return std::nullopt;
  return Failure{1, prefix + "cannot compute the load in " + source + ": " + fault->rule->name + " is \"" +
                        message_text(texts.*fault->rule->text) + "\" (" + fault->reason + ")"};
}

std::optional<Failure> outside_set_ranges(const LoadTexts& texts, const std::string& source) {
  for (const LoadField& f : load_fields) {
    const FieldRule& rule = field_rule(f.text);
    if (!rule.is_number() || f.text == &LoadTexts::step_distance || f.text == &LoadTexts::wind_angle) continue;
    const std::string& text = texts.*f.text;
    if (!rule.command_line_range.holds(field_number(rule, text)))
      return Failure{1, prefix + "cannot compute the load in " + source + ": " + rule.name + " is \"" +
                            message_text(text) + "\", out of range; " + valid_values(rule)};
  }
  return std::nullopt;
}

std::variant<DatabaseListing, Failure> database_records(const std::string& file, const LockWait& wait) {
  std::string path = database_path(file);
  if (auto failure = readable_database(path, file)) return *failure;
  auto lock = database_lock(path, file, wait);
  if (auto* f = std::get_if<Failure>(&lock)) return *f;
  DatabaseListing listing;
  long long count = record_count(path);
  for (long long n = 1; n <= count; ++n) {
    auto record = read_record(path, n);
    if (!record) break;
    listing.records.push_back({n, *record});
  }
  // A file that is no database (start.up, a text) lists nothing: that is
  // said, not passed over.
  if (count == 0 && !part_record(file_size(path)).empty())
    return Failure{1, prefix + file + " holds " + holdings(path)};
  if (count == 0) listing.note = prefix + file + " holds no records\n";
  else if (std::string part = part_record(file_size(path)); !part.empty())
    listing.note = prefix + file + ": " + part + "\n";
  return listing;
}

namespace {

// A cartridge name: one code page 437 byte a character, as the record keeps it.
std::optional<std::string> name_refusal(const FieldRule& rule, std::string_view value, std::string& stored) {
  const std::string valid = std::string(rule.name) + " takes any text, at most " + std::to_string(rule.at_most) +
                            " characters";
  stored = cp437(value);
  for (char c : stored)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character; " + valid;
  if (utf8_from_cp437(stored) != value) return "a character that code page 437 lacks; " + valid;
  if (stored.size() > static_cast<size_t>(rule.at_most)) return "too long; " + valid;
  return std::nullopt;
}

// The number as typed, without its unit or a plus sign.
std::string typed_number(std::string_view value) {
  size_t first = value.find_first_not_of(" \t+");
  if (first == std::string_view::npos) return "";
  size_t end = value.find_first_not_of("-0123456789.", first);
  return std::string(value.substr(first, end == std::string_view::npos ? end : end - first));
}

std::string field_list() {
  std::string names;
  for (const LoadField& f : load_fields) names += (names.empty() ? "" : ", ") + std::string(field_rule(f.text).name);
  return names;
}

}  // namespace

std::optional<std::string> set_field(LoadTexts& texts, const FieldRule& rule, std::string_view value, bool metric) {
  if (!rule.is_number()) {
    std::string stored;
    if (auto why = name_refusal(rule, value, stored)) return why;
    texts.*rule.text = stored;
    return std::nullopt;
  }
  auto number = command_line_value(rule, value, metric);
  if (auto* why = std::get_if<std::string>(&number)) return *why;
  // Kept as typed when that is the value, so that a record gets the user's
  // own text; a converted or rounded value as its number.
  double v = std::get<double>(number);
  std::string typed = typed_number(value);
  texts.*rule.text = real_number(typed) == v && !typed.empty() ? typed : number_text(v, 12);
  return std::nullopt;
}

std::optional<Failure> apply_set(LoadTexts& texts, std::string_view assignment, bool metric) {
  auto refused = [&](const std::string& why) {
    return Failure{2, prefix + "--set " + std::string(assignment) + ": " + why};
  };
  size_t eq = assignment.find('=');
  if (eq == std::string_view::npos) return refused("give FIELD=VALUE, such as temperature=40");
  const FieldRule* rule = find_field_rule(assignment.substr(0, eq));
  if (!rule)
    return refused("unknown field; the fields are " + field_list() + ", and with --model the extras " + extra_names());
  if (auto why = set_field(texts, *rule, assignment.substr(eq + 1), metric)) return refused(*why);
  return std::nullopt;
}
