// The load the command line works on: start.up, another file in its format
// or a text load, or a database record, with the changes of --set; and the
// only places where it writes one, --save and --add.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/text_load.h"
#include "load/field_rules.h"
#include "load/load_record.h"
#include "platform/files.h"

struct Failure {
  int status;  // 1: a file that cannot be read, 2: bad usage
  std::string message;
};

// The load the options choose, before --set. A database is read under its
// lock, shared with other readers: while another program changes it, wait is
// called as LockedFile says.
std::variant<GivenLoad, Failure> chosen_load(const Options& options, const LockWait& wait = {});
// Where that load comes from, for a message: "start.up", "record 3 of velotra.dta".
std::string load_source(const Options& options);
// A failure naming the first field whose text the load cannot be computed
// from; nothing when it can be.
std::optional<Failure> uncomputable(const LoadTexts& texts, const std::string& source);
// A failure naming the first number field of a load from --load or --db
// whose value --set would refuse as out of range; nothing when every value
// is within. The table step, which only chooses the rows, and the wind's
// angle, which names the same direction whatever turn it is given in, are
// taken as the editors take them.
std::optional<Failure> outside_set_ranges(const LoadTexts& texts, const std::string& source);
// Applies one FIELD=VALUE; a failure when the field is unknown or the value
// is refused. With metric, plain numbers are in the fields' metric units.
std::optional<Failure> apply_set(GivenLoad& load, std::string_view assignment, bool metric);
// Every complete record of a database file, read as chosen_load reads one,
// and what else the file holds: a part of a record at its end is named in
// note, for stderr. A file with no whole record but such a part is a failure.
struct DatabaseListing {
  std::vector<ListedRecord> records;
  std::string note;
};
std::variant<DatabaseListing, Failure> database_records(const std::string& file, const LockWait& wait = {});

// --save FILE: the texts as a record in FILE, replaced safely (a temporary
// file renamed over it, the folder flushed). Refused when a text does not
// fit its slot, and for any file but a load or a new name: never a
// database or another of the program's files.
std::optional<Failure> save_load(const std::string& file, const LoadTexts& texts);
// --db FILE --add: the texts appended to the database under its lock, as
// the browser adds; the new record's number. A new database is made.
std::variant<long long, Failure> add_load(const std::string& database, const LoadTexts& texts,
                                          const LockWait& wait = {});
