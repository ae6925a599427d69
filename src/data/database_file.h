// Load databases: files of 95-byte records (a load record and a status
// byte), read ten at a time, appended to and rewritten safely on deletion.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "load/load_record.h"
#include "platform/files.h"

constexpr size_t database_record_size = 95;
constexpr int records_per_page = 10;
constexpr char record_status = 'n';

// A load record followed by its status byte.
struct DatabaseRecord {
  LoadRecord load{};
  char status = record_status;
};
static_assert(sizeof(DatabaseRecord) == database_record_size);

// The raw 95 bytes of a record holding these texts.
std::string database_record_bytes(const LoadTexts& texts);

inline constexpr const char* default_database_name = "velotra";
inline constexpr const char* backup_file_name = "bdata.bak";

// Stem of the database file; edited on the name prompt, "velotra" whenever no
// database screen is open.
extern std::string database_name;
// Complete records found by the last read_page (0 to 10).
extern int page_records;
// The last read_page met the end of the file.
extern bool page_at_end;
// What the last read_page saw, so that a deletion can tell whether the page
// on the screen is still what the file holds.
struct ShownPage {
  std::string file_name;
  int index = -1;
  FileStamp stamp;
  std::string bytes;  // the complete records read
};
extern ShownPage shown_page;
void reset_database_state();

// Record k of the page with index n (both as the screens count them) is this
// record of the file, counted from 1.
constexpr long long record_position(int n, int k) {
  return static_cast<long long>(n) * records_per_page + k;
}
// Complete records in the file; 0 when it is missing or not a plain file.
long long record_count(const std::string& file_name);

// Up to ten records of page n in file order; sets page_records and
// page_at_end. A missing file is created empty.
std::vector<LoadTexts> read_page(const std::string& file_name, int n);
// The record at a 1-based position, or nothing when the position lies before
// the first record or beyond the last complete one.
std::optional<LoadTexts> read_record(const std::string& file_name, long long position);
// The record at a position as the page on the screen shows it. changed is
// raised when another program changed it since the page was read: a record
// of the page whose bytes differ, or one off the page in a file that changed.
struct ShownRecord {
  std::optional<LoadTexts> record;  // nothing when changed or addressing no record
  bool changed = false;
};
ShownRecord read_shown_record(const std::string& file_name, long long position, const ShownPage& shown);
// Appends the texts as a new record at the end of the file (created when
// needed); an incomplete record at the end is dropped first. Whole record or
// nothing. On failure the system's reason is given; none when wait gave up
// waiting for another program's lock (LockedFile). position: the new
// record's number, counted from 1.
bool append_load(const std::string& file_name, const LoadTexts& texts, std::string* reason = nullptr,
                 const Progress& progress = {}, const LockWait& wait = {}, long long* position = nullptr);

struct RemovalResult {
  // changed: the file is no longer what the page shown was read from;
  // no_backup: bdata.bak could not take the copy, so nothing was deleted;
  // given_up: wait gave up waiting for another program's lock.
  enum Outcome { removed, no_record, failed, changed, no_backup, given_up } outcome = no_record;
  std::string reason;  // the system's description when failed, why when no_backup
};
// Removes the record at a 1-based position under the file's lock. The kept
// records go to an unnamed temporary file, flushed to disk; then bdata.bak
// becomes the whole file as it was, flushed with its folder: a second name
// for the file where the file system allows one, else a copy. Only then is
// the temporary file renamed over the database. A bdata.bak that is a
// symbolic link, not a plain file, the database itself or not writable
// refuses the deletion. With shown, the file must still be the one that
// page was read from. On failure or refusal the database is unchanged; a
// position that addresses no record changes no file. Memory stays the same
// whatever the size of the file; progress is told as the file is read.
// While another program holds the lock, wait is called as LockedFile says.
RemovalResult remove_record(const std::string& file_name, long long position, const ShownPage* shown = nullptr,
                            const Progress& progress = {}, const LockWait& wait = {});

struct DatabaseFile {
  std::string name;  // as the file system gives it
  long long size = 0;
};
// The "*.dta" files of the current folder that can be opened by name (a stem
// of one to eight characters, no blank), in name order.
std::vector<DatabaseFile> list_database_files();
// False for a name the prompt must refuse: its first word holds a '/' or
// begins with a dot, so it would name a file in another folder or a hidden one.
bool is_database_name(const std::string& name);
// The file of a database name: its first word, in lower case, with ".dta";
// an existing file whose name differs only in case is used when the
// lower-case one does not exist. A name of only blanks gives the default.
std::string database_file_name(const std::string& name);
