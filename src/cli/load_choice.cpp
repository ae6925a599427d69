#include "cli/load_choice.h"

#include <unistd.h>

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "calculations/model_settings.h"
#include "cli/text_load.h"
#include "console/cp437.h"
#include "data/database_file.h"
#include "data/program_files.h"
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
  return file_error(errno);
}

Failure unreadable(const std::string& what, const std::string& file) {
  return {1, prefix + "cannot read " + what + file + ": " + reason_now(file)};
}

std::string holds_bytes(const std::string& what, size_t size) {
  return what + ": it holds " + std::to_string(size) + " bytes, a load is " + std::to_string(load_record_size);
}

// start.up, which only the program writes: a short one is damaged.
std::variant<GivenLoad, Failure> startup_file(const std::string& file) {
  errno = 0;
  auto bytes = read_part(file, 0, load_record_size);
  if (!bytes) return unreadable("", file);
  if (bytes->size() < load_record_size) return Failure{1, prefix + holds_bytes(file + " is damaged", bytes->size())};
  return given_load(unpack_load(*bytes));
}

// A text load is a few lines; anything larger is not one.
constexpr size_t most_text_load_bytes = 64 * 1024;

// The bytes of --load: one record of exactly 94 bytes, or a text load.
// size: the whole file's where known.
std::variant<GivenLoad, Failure> load_of_bytes(const std::string& bytes, const std::string& source, long long size,
                                               bool metric) {
  const std::string not_a_load = source + " is not a load file";
  if (is_text_load(bytes)) {
    if (bytes.size() > most_text_load_bytes)
      return Failure{1, prefix + not_a_load + ": it holds more than " + std::to_string(most_text_load_bytes) +
                            " bytes of text"};
    auto text = parse_text_load(bytes, metric);
    if (auto* why = std::get_if<std::string>(&text)) return Failure{1, prefix + source + ": " + *why};
    return std::get<GivenLoad>(text);
  }
  if (bytes.size() == load_record_size) return given_load(unpack_load(bytes));
  if (size < 0 && bytes.size() > load_record_size)
    return Failure{1, prefix + not_a_load + ": it holds more than " + std::to_string(load_record_size) +
                          " bytes, a load is " + std::to_string(load_record_size)};
  return Failure{1, prefix + holds_bytes(not_a_load, size >= 0 ? static_cast<size_t>(size) : bytes.size())};
}

// --load -: one load and nothing more on standard input, which a script
// redirects; a terminal would only wait for bytes nobody types.
std::variant<GivenLoad, Failure> load_from_standard_input(bool metric) {
  if (::isatty(STDIN_FILENO))
    return Failure{1, prefix + "--load - reads a load from standard input, which is a terminal: redirect a file "
                               "(--load - < start.up)"};
  errno = 0;
  auto bytes = read_standard_input(most_text_load_bytes + 1);
  if (!bytes) return Failure{1, prefix + "cannot read standard input: " + file_error(errno)};
  return load_of_bytes(*bytes, "standard input", -1, metric);
}

// A file named by --load: a record, a text load, or some other file. A
// pipe (/dev/stdin, <(...)) is read to its end as standard input is.
std::variant<GivenLoad, Failure> load_file(const std::string& file, bool metric) {
  if (file == "-") return load_from_standard_input(metric);
  errno = 0;
  const std::string kind = not_plain_file(file);
  const bool stream = kind == "a pipe" || kind == "a socket";
  auto bytes = stream ? read_stream(file, most_text_load_bytes + 1) : read_part(file, 0, most_text_load_bytes + 1);
  if (!bytes) return unreadable("", file);
  return load_of_bytes(*bytes, file, stream ? -1 : file_size(file), metric);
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
  if (std::string kind = not_plain_file(path); !kind.empty())
    return Failure{1, prefix + "the database " + given + " is " + kind + ": a database must be a file that can be locked"};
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

std::variant<GivenLoad, Failure> chosen_load(const Options& options, const LockWait& wait) {
  if (!options.load_file.empty()) return load_file(options.load_file, options.units == Units::metric);
  if (!options.db_file.empty() && options.output != Output::add) {
    std::string path = database_path(options.db_file);
    if (auto failure = readable_database(path, options.db_file)) return *failure;
    auto lock = database_lock(path, options.db_file, wait);
    if (auto* f = std::get_if<Failure>(&lock)) return *f;
    auto record = read_record(path, *options.record);
    if (!record)
      return Failure{1, prefix + options.db_file + " has no record " + std::to_string(*options.record) + ": it holds " +
                            holdings(path)};
    return given_load(*record);
  }
  return startup_file(resolve_name(startup_file_name));
}

std::string load_source(const Options& options) {
  if (options.load_file == "-") return "standard input";
  if (!options.load_file.empty()) return options.load_file;
  if (!options.db_file.empty() && options.record)
    return "record " + std::to_string(*options.record) + " of " + options.db_file;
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

std::optional<Failure> apply_set(GivenLoad& load, std::string_view assignment, bool metric) {
  auto refused = [&](const std::string& why) {
    return Failure{2, prefix + "--set " + std::string(assignment) + ": " + why};
  };
  size_t eq = assignment.find('=');
  if (eq == std::string_view::npos) return refused("give FIELD=VALUE, such as temperature=40");
  const FieldRule* rule = find_field_rule(assignment.substr(0, eq));
  if (!rule)
    return refused("unknown field; the fields are " + field_names() + ", and with --model the extras " + extra_names());
  if (auto why = set_field(load, *rule, assignment.substr(eq + 1), metric)) return refused(*why);
  return std::nullopt;
}

namespace {

bool named_start_up(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == startup_file_name;
}

bool ends_in_dta(const std::string& path) {
  return path.size() >= 4 && ::strcasecmp(path.c_str() + path.size() - 4, ".dta") == 0;
}

}  // namespace

std::optional<Failure> save_load(const std::string& file, const LoadTexts& texts) {
  const std::string refused = prefix + "--save " + file + ": ";
  if (auto why = record_refusal(texts)) return Failure{1, refused + *why};
  const std::string path = resolve_name(file);
  if (is_program_file(path) && !named_start_up(path))
    return Failure{1, refused + "a database or another of the program's files; --save writes load files only"};
  if (std::string kind = not_plain_file(path); !kind.empty())
    return Failure{1, refused + "it is " + kind + "; --save writes a load file"};
  if (long long size = file_size(path); size >= 0 && size != static_cast<long long>(load_record_size))
    return Failure{1, refused + "it holds " + std::to_string(size) + " bytes, not a load of " +
                          std::to_string(load_record_size) + "; --save writes over a load file only"};
  const LoadRecord record = pack_load(texts);
  errno = 0;
  if (!replace_file(path, std::string(record.data(), record.size())))
    return Failure{1, refused + "cannot write it: " + file_error(errno)};
  return std::nullopt;
}

std::variant<long long, Failure> add_load(const std::string& database, const LoadTexts& texts, const LockWait& wait) {
  const std::string refused = prefix + "--add to " + database + ": ";
  if (auto why = record_refusal(texts)) return Failure{1, refused + *why};
  std::string path = database_path(database);
  // A new database is named as the database screens name one.
  if (!file_exists(path) && database.find('.', database.rfind('/') + 1) == std::string::npos)
    path = resolve_name(database + ".dta");
  if (std::string kind = not_plain_file(path); !kind.empty())
    return Failure{1, refused + "it is " + kind + ": a database must be a file that can be locked"};
  const long long size = file_size(path);
  if (!ends_in_dta(path) && (is_program_file(path) || size % static_cast<long long>(database_record_size) != 0))
    return Failure{1, refused + "not a database (a .dta file of " + std::to_string(database_record_size) +
                          "-byte records); --add never writes another file"};
  std::string reason;
  long long position = 0;
  if (!append_load(path, texts, &reason, {}, wait, &position))
    return Failure{1, refused + "cannot add the load: " + (reason.empty() ? "the wait for its lock was given up" : reason)};
  return position;
}
