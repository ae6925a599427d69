#include "data/database_file.h"
#include "screens/database_browser.h"
#include "screens/database_records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/database_fixture.h"
#include "console/keys.h"
#include "data/rifle_file.h"

namespace {
// The names in the current folder, sorted.
std::vector<std::string> folder_names() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
std::string file_bytes(const std::string& name) { return read_whole_file(name).value_or("<missing>"); }
// Why /dev/shm cannot hold a database on another file system than the
// current folder, where bdata.bak goes; empty when it can.
std::string no_other_file_system() {
  struct stat here{}, shm{};
  if (::stat(".", &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
    return "needs /dev/shm on another file system";
  if (::access("/dev/shm", W_OK | X_OK) != 0) return "needs /dev/shm writable by this user";
  return {};
}
std::string record_bytes(const std::string& all, int r) {
  return all.substr(static_cast<size_t>(r - 1) * database_record_size, database_record_size);
}
}  // namespace

TEST_F(DatabaseTest, RecordLayoutIsTheLoadRecordAndAStatusByte) {
  std::string bytes = database_record_bytes(numbered_load(7));
  ASSERT_EQ(bytes.size(), 95u);
  LoadRecord load = pack_load(numbered_load(7));
  EXPECT_EQ(bytes.substr(0, 94), std::string(load.data(), load.size()));
  EXPECT_EQ(bytes[94], 'n');
  EXPECT_EQ(bytes.substr(36, 7), std::string("Load 7\0", 7));
}

TEST_F(DatabaseTest, PagesOfTenAndTheEndOfTheFile) {
  struct Case {
    int records;
    size_t extra;
    int page;
    int found;
    bool at_end;
    const char* first;
  };
  const Case cases[] = {
      {0, 0, 0, 0, true, ""},          {20, 0, 0, 10, false, "Load 1"}, {20, 0, 1, 10, false, "Load 11"},
      {20, 0, 2, 0, true, ""},         {25, 0, 2, 5, true, "Load 21"},  {25, 0, 3, 0, true, ""},
      {2, 10, 0, 2, true, "Load 1"},   {12, 50, 1, 2, true, "Load 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, page index " + std::to_string(c.page));
    make_database("velotra.dta", c.records, c.extra);
    page_records = -1;
    page_at_end = !c.at_end;
    auto page = read_page("velotra.dta", c.page);
    ASSERT_EQ(page.size(), static_cast<size_t>(c.found));
    EXPECT_EQ(page_records, c.found);
    EXPECT_EQ(page_at_end, c.at_end);
    if (c.found > 0) {
      EXPECT_EQ(page.front().cartridge_name, c.first);
      EXPECT_EQ(page.back().bullet_weight, std::to_string(100 + c.page * 10 + c.found));
    }
    EXPECT_EQ(record_count("velotra.dta"), c.records);
  }
  // The incomplete third record of a 200-byte file is never read.
  make_database("velotra.dta", 2, 10);
  EXPECT_EQ(file_size("velotra.dta"), 200);
  EXPECT_TRUE(read_record("velotra.dta", 2).has_value());
  EXPECT_FALSE(read_record("velotra.dta", 3).has_value());
}

TEST_F(DatabaseTest, AMissingFileIsCreatedEmptyByTheFirstPageRead) {
  EXPECT_EQ(record_count("deer.dta"), 0);
  EXPECT_FALSE(read_record("deer.dta", 1).has_value());
  EXPECT_EQ(remove_record("deer.dta", 1).outcome, RemovalResult::no_record);
  EXPECT_FALSE(file_exists("deer.dta"));
  EXPECT_TRUE(read_page("deer.dta", 0).empty());
  EXPECT_EQ(file_size("deer.dta"), 0);
  EXPECT_EQ(page_records, 0);
  EXPECT_TRUE(page_at_end);
}

TEST_F(DatabaseTest, AppendingWritesWholeRecordsAtTheEnd) {
  std::string before = make_database("velotra.dta", 12);
  ASSERT_TRUE(append_load("velotra.dta", current_load));
  std::string after = file_bytes("velotra.dta");
  ASSERT_EQ(after.size(), 13 * 95u);
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(after.back(), 'n');
  EXPECT_EQ(read_record("velotra.dta", 13)->cartridge_name, "Current load");
  // The bytes of an incomplete last record are dropped, so the new record
  // is the next whole one.
  std::string two = make_database("partial.dta", 2, 10);
  ASSERT_TRUE(append_load("partial.dta", current_load));
  EXPECT_EQ(file_bytes("partial.dta"), two.substr(0, 190) + database_record_bytes(current_load));
  EXPECT_EQ(read_record("partial.dta", 3)->cartridge_name, "Current load");
  // Appending to a file that does not exist yet creates it.
  ASSERT_TRUE(append_load("new.dta", numbered_load(3)));
  EXPECT_EQ(file_bytes("new.dta"), database_record_bytes(numbered_load(3)));
}

TEST_F(DatabaseTest, AppendingToAFileCutShortKeepsTheRecordsInStep) {
  std::string before = make_database("velotra.dta", 3, 40);  // 40 bytes of a fourth record
  ASSERT_TRUE(append_load("velotra.dta", current_load));
  std::string after = file_bytes("velotra.dta");
  ASSERT_EQ(after.size(), 4 * 95u);
  EXPECT_EQ(after.substr(0, 3 * 95), before.substr(0, 3 * 95));
  EXPECT_EQ(read_record("velotra.dta", 4)->cartridge_name, "Current load");
}

TEST_F(DatabaseTest, SelectingARecordAndAppendingItGivesTheSameTexts) {
  make_database("velotra.dta", 12);
  read_page("velotra.dta", 1);
  terminal_.add_text("2\r");
  ASSERT_TRUE(select_record("velotra.dta", 1));
  EXPECT_EQ(current_load.cartridge_name, "Load 12");
  EXPECT_DOUBLE_EQ(current_load.bc_value, .52);
  EXPECT_EQ(current_load.altitude_band, 5000);
  EXPECT_EQ(current_load.wind_angle_deg, -30);
  add_current_load("velotra.dta");
  std::string all = file_bytes("velotra.dta");
  EXPECT_EQ(record_bytes(all, 13), record_bytes(all, 12));
}

TEST_F(DatabaseTest, AddNewLoadAppendsTheLoadAsEdited) {
  make_database("velotra.dta", 1);
  static bool edited = false;
  edited = false;
  add_new_load("velotra.dta", [] {
    edited = true;
    current_load.cartridge_name = "Edited";
    escape_flag = 1;  // left with Esc: the values so far are kept and added
  });
  EXPECT_TRUE(edited);
  EXPECT_EQ(escape_flag, 0);
  EXPECT_EQ(read_record("velotra.dta", 2)->cartridge_name, "Edited");
}

TEST_F(DatabaseTest, RecordNumbersZeroAndBelowAddressRecordsBeforeThePage) {
  struct Case {
    int page;
    const char* typed;
    const char* selected;  // nullptr: no record, nothing changes
  };
  const Case cases[] = {
      {0, "0\r", nullptr}, {0, "-1\r", nullptr}, {1, "0\r", "Load 10"}, {1, "-1\r", "Load 9"},
      {1, "-10\r", nullptr}, {1, "3\r", "Load 13"},
  };
  std::string all = make_database("velotra.dta", 13);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("page index ") + std::to_string(c.page) + ", typed " + c.typed);
    read_page("velotra.dta", c.page);
    current_load.cartridge_name = "Current load";
    terminal_.add_text(c.typed);
    EXPECT_EQ(select_record("velotra.dta", c.page), c.selected != nullptr);
    EXPECT_EQ(current_load.cartridge_name, c.selected ? c.selected : "Current load");

    comparison_load = Load{};
    comparison_load.wind_speed_mph = 77;
    terminal_.add_text(c.typed);
    EXPECT_EQ(load_second_from_record("velotra.dta", c.page), c.selected != nullptr);
    EXPECT_EQ(comparison_load.cartridge_name, c.selected ? c.selected : "");
    if (c.selected) {
      EXPECT_GT(comparison_load.bc_value, .49);
      EXPECT_EQ(comparison_load.temperature_f, 40);
      EXPECT_EQ(comparison_load.barrel_length_in, 22);
      EXPECT_EQ(comparison_load.table_barrel_length_in, 24);
      EXPECT_EQ(comparison_load.zero_range_yd, 200);
      EXPECT_EQ(comparison_load.wind_speed_mph, 77);  // set by the comparison itself
      EXPECT_EQ(comparison_load.altitude_band, 0);
    }

    ::unlink("bdata.bak");
    terminal_.add_text(c.typed);
    delete_record("velotra.dta", c.page);
    if (c.selected) {
      EXPECT_EQ(file_size("velotra.dta"), 12 * 95);
      EXPECT_EQ(file_bytes("bdata.bak"), all);
      write_new_file("velotra.dta", all);
    } else {
      EXPECT_EQ(file_bytes("velotra.dta"), all);
      EXPECT_FALSE(file_exists("bdata.bak"));  // an earlier backup is kept
    }
  }
}

TEST_F(DatabaseTest, DeletingKeepsTheOtherRecordsInOrderAfterABackup) {
  std::string only = make_database("velotra.dta", 1);
  ASSERT_EQ(remove_record("velotra.dta", 1).outcome, RemovalResult::removed);
  EXPECT_EQ(file_size("velotra.dta"), 0);
  EXPECT_EQ(file_bytes("bdata.bak"), only);
  EXPECT_FALSE(file_exists("velotra.tmp"));

  std::string three = make_database("velotra.dta", 3, 20);
  ASSERT_EQ(remove_record("velotra.dta", 2).outcome, RemovalResult::removed);
  EXPECT_EQ(file_bytes("velotra.dta"), record_bytes(three, 1) + record_bytes(three, 3));
  EXPECT_EQ(file_bytes("bdata.bak"), three);
  EXPECT_FALSE(file_exists("velotra.tmp"));
}

TEST_F(DatabaseTest, DeletingThroughASymbolicLinkChangesTheFileItLeadsTo) {
  ASSERT_EQ(::mkdir("loads", 0755), 0);
  std::string three = make_database("loads/deer.dta", 3);
  ASSERT_EQ(::symlink("loads/deer.dta", "velotra.dta"), 0);
  ASSERT_EQ(remove_record("velotra.dta", 1).outcome, RemovalResult::removed);
  struct stat st{};
  ASSERT_EQ(::lstat("velotra.dta", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(file_bytes("loads/deer.dta"), record_bytes(three, 2) + record_bytes(three, 3));
  EXPECT_FALSE(file_exists("loads/velotra.tmp"));
}

TEST_F(DatabaseTest, AFailedDeletionKeepsEveryRecordAndTheBackupAndSaysWhy) {
  std::string all = make_database("velotra.dta", 10);
  ASSERT_TRUE(write_new_file("bdata.bak", "the copy before"));
  // A full disk: the kept records cannot be written.
  RemovalResult r;
  {
    FileSizeLimit limit(600);
    r = remove_record("velotra.dta", 4);
  }
  EXPECT_EQ(r.outcome, RemovalResult::failed);
  EXPECT_EQ(r.reason, "File too large");
  EXPECT_EQ(file_bytes("velotra.dta"), all);
  EXPECT_EQ(file_bytes("bdata.bak"), "the copy before");
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"bdata.bak", "velotra.dta"})) << "no temporary file is left";

  // The screen says it and waits for a key.
  read_page("velotra.dta", 0);
  terminal_.add_text("4\r");
  terminal_.add_keys({'x'});
  {
    FileSizeLimit limit(600);
    delete_record("velotra.dta", 0);
  }
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(terminal_.shown.text(13, 13, 54), "The record was not deleted; the database is unchanged.");
  EXPECT_EQ(terminal_.shown.text(14, 20, 40), " Hit any key to continue: File too large");
  EXPECT_EQ(file_bytes("velotra.dta"), all);
  EXPECT_EQ(file_bytes("bdata.bak"), "the copy before");
}

TEST_F(DatabaseTest, ABackupThatCannotBeMadeRefusesTheDeletion) {
  struct Case {
    const char* what;
    void (*make_backup)();  // bdata.bak as the case has it
    const char* reason;
    bool root_only = false;
  };
  const Case cases[] = {
      {"a symbolic link to the database", [] { ASSERT_EQ(::symlink("velotra.dta", "bdata.bak"), 0); },
       "It is a symbolic link"},
      {"a link to another file", [] {
         ASSERT_TRUE(write_new_file("other", "other"));
         ASSERT_EQ(::symlink("other", "bdata.bak"), 0);
       },
       "It is a symbolic link"},
      {"a folder", [] { ASSERT_EQ(::mkdir("bdata.bak", 0755), 0); }, "It is a folder"},
      {"a pipe", [] { ASSERT_EQ(::mkfifo("bdata.bak", 0644), 0); }, "It is a pipe"},
      {"the database itself", [] {
         // velotra.dta leads to bdata.bak: the backup would be the file deleted from.
         ASSERT_EQ(::rename("velotra.dta", "bdata.bak"), 0);
         ASSERT_EQ(::symlink("bdata.bak", "velotra.dta"), 0);
       },
       "It is the database itself"},
      {"without write bits", [] {
         ASSERT_TRUE(write_new_file("bdata.bak", "the copy before"));
         ASSERT_EQ(::chmod("bdata.bak", 0444), 0);
       },
       "Permission denied", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.root_only && ::geteuid() != 0) continue;
    TempDir folder;
    std::string all = make_database("velotra.dta", 5);
    c.make_backup();
    const auto before = folder_names();
    RemovalResult r = remove_record("velotra.dta", 2);
    EXPECT_EQ(r.outcome, RemovalResult::no_backup);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(file_bytes("velotra.dta"), all);
    EXPECT_EQ(folder_names(), before) << "no file more, none less";

    // The screen names bdata.bak and the reason.
    read_page("velotra.dta", 0);
    terminal_.add_text("2\r");
    terminal_.add_keys({'x'});
    delete_record("velotra.dta", 0);
    EXPECT_EQ(terminal_.keys_left(), 0u);
    auto centred = [&](int row, const std::string& line) {
      const int length = static_cast<int>(line.size());
      return terminal_.shown.text(row, (80 - length) / 2, length) == line;
    };
    EXPECT_TRUE(centred(13, "The record was not deleted: bdata.bak cannot be written."));
    EXPECT_TRUE(centred(14, std::string(c.reason) + ". Hit any key to continue..."));
    EXPECT_EQ(file_bytes("velotra.dta"), all);
  }
}

TEST_F(DatabaseTest, TheBackupIsTheDatabasesOwnFileAndNothingWritesItAgain) {
  std::string all = make_database("velotra.dta", 4);
  struct stat old_file{};
  ASSERT_EQ(::stat("velotra.dta", &old_file), 0);
  ASSERT_EQ(remove_record("velotra.dta", 1).outcome, RemovalResult::removed);
  struct stat backup{};
  ASSERT_EQ(::stat("bdata.bak", &backup), 0);
  EXPECT_EQ(backup.st_ino, old_file.st_ino) << "a second name, not a copy";
  EXPECT_EQ(backup.st_nlink, 1u);
  // Adding to the database never reaches the backup.
  ASSERT_TRUE(append_load("velotra.dta", numbered_load(9)));
  EXPECT_EQ(file_bytes("bdata.bak"), all);

  // bdata.bak already another name of the database: the rename between two
  // names of one file does nothing, and no temporary name is left.
  all = make_database("other.dta", 3);
  ASSERT_EQ(::unlink("bdata.bak"), 0);
  ASSERT_EQ(::link("other.dta", "bdata.bak"), 0);
  ASSERT_EQ(remove_record("other.dta", 3).outcome, RemovalResult::removed);
  EXPECT_EQ(file_bytes("other.dta"), all.substr(0, 2 * 95));
  EXPECT_EQ(file_bytes("bdata.bak"), all);
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"bdata.bak", "other.dta", "velotra.dta"}));
}

TEST_F(DatabaseTest, WhereNoLinkCanBeMadeTheBackupIsACopyAndAFullDiskRefusesTheDeletion) {
  // A database on another file system: bdata.bak, here, cannot be a link.
  if (std::string why = no_other_file_system(); !why.empty()) GTEST_SKIP() << why;
  std::string db = "/dev/shm/velocitra-copy-test-" + std::to_string(::getpid()) + ".dta";
  std::string all = make_database(db, 10);
  ASSERT_EQ(::chmod(db.c_str(), 0600), 0);
  ASSERT_TRUE(write_new_file("bdata.bak", "the copy before"));
  ASSERT_EQ(::chmod("bdata.bak", 0644), 0);
  // Room for the kept records (855 bytes) but not for the copy (950).
  RemovalResult r;
  {
    FileSizeLimit limit(900);
    r = remove_record(db, 4);
  }
  EXPECT_EQ(r.outcome, RemovalResult::no_backup);
  EXPECT_EQ(r.reason, "File too large");
  EXPECT_EQ(file_bytes(db), all);
  EXPECT_EQ(file_bytes("bdata.bak"), "the copy before");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"bdata.bak"});
  // With room, the copy is made, as private as the database.
  EXPECT_EQ(remove_record(db, 4).outcome, RemovalResult::removed);
  EXPECT_EQ(file_bytes("bdata.bak"), all);
  struct stat backup{};
  ASSERT_EQ(::stat("bdata.bak", &backup), 0);
  EXPECT_EQ(backup.st_mode & 07777, 0600u);
  ::unlink(db.c_str());
}

TEST_F(DatabaseTest, ProgressIsToldAsTheFileIsRead) {
  // 2000 records are three blocks of the copy.
  std::string all = make_database("velotra.dta", 2000);
  std::vector<long long> told;
  auto progress = [&](long long done, long long whole) {
    EXPECT_EQ(whole, static_cast<long long>(all.size()));
    told.push_back(done);
  };
  ASSERT_EQ(remove_record("velotra.dta", 7, nullptr, progress).outcome, RemovalResult::removed);
  // None done, once the file's lock is had.
  EXPECT_EQ(told, (std::vector<long long>{0, 65550, 131100, 190000}));
  // An add that rewrites a file cut short tells it too.
  told.clear();
  ASSERT_TRUE(write_new_file("velotra.dta", all + "cut"));
  auto add_progress = [&](long long done, long long) { told.push_back(done); };
  ASSERT_TRUE(append_load("velotra.dta", numbered_load(1), nullptr, add_progress));
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), static_cast<long long>(all.size()));
}

TEST_F(DatabaseTest, TemporaryFilesOfOtherProgramsAreNotInTheWay) {
  // A temporary file of an earlier version, and a folder in its place.
  std::string three = make_database("velotra.dta", 3);
  ASSERT_EQ(::mkdir("velotra.tmp", 0700), 0);
  ASSERT_EQ(remove_record("velotra.dta", 2).outcome, RemovalResult::removed);
  EXPECT_EQ(file_bytes("velotra.dta"), record_bytes(three, 1) + record_bytes(three, 3));
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"bdata.bak", "velotra.dta", "velotra.tmp"}));
}

TEST_F(DatabaseTest, ADatabaseInAnotherFolderIsRewrittenThere) {
  // On another file system than the current folder, where bdata.bak goes.
  if (std::string why = no_other_file_system(); !why.empty()) GTEST_SKIP() << why;
  std::string db = "/dev/shm/velocitra-rename-test-" + std::to_string(::getpid()) + ".dta";
  std::string all = make_database(db, 3);
  EXPECT_EQ(remove_record(db, 2).outcome, RemovalResult::removed);
  EXPECT_EQ(file_bytes(db), record_bytes(all, 1) + record_bytes(all, 3));
  EXPECT_EQ(file_bytes("bdata.bak"), all);
  EXPECT_EQ(folder_names(), std::vector<std::string>{"bdata.bak"});
  ::unlink(db.c_str());
}

TEST_F(DatabaseTest, TemporaryFilesAKilledProgramLeftWhereALinkLeadsAreRemovedThere) {
  // The database's temporary files are made in its own folder.
  ASSERT_EQ(::mkdir("loads", 0755), 0);
  std::string three = make_database("loads/deer.dta", 3);
  ASSERT_EQ(::symlink("loads/deer.dta", "velotra.dta"), 0);
  const std::string stray = "loads/.velotra-" + std::to_string(0x7ffffffe) + "-1.tmp";  // no such process
  const std::string running = "loads/" + temp_file_name(".", "1").substr(2);              // this one's
  ASSERT_TRUE(write_new_file(running, "in use"));
  // Opening the database in the browser.
  ASSERT_TRUE(write_new_file(stray, "left"));
  terminal_.add_keys({ScriptedTerminal::pause, key::enter});
  EXPECT_THROW(database_browser(), ScriptExhausted);
  EXPECT_FALSE(file_exists(stray));
  // Any write there, such as a deletion.
  ASSERT_TRUE(write_new_file(stray, "left"));
  ASSERT_EQ(remove_record("velotra.dta", 1).outcome, RemovalResult::removed);
  EXPECT_FALSE(file_exists(stray));
  EXPECT_TRUE(file_exists(running));
}

// What another program may have done between the page read and the choice.
TEST_F(DatabaseTest, ADeletionIsRefusedWhenTheFileChangedSinceThePageWasRead) {
  struct Case {
    const char* what;
    void (*other_program)();
  };
  const Case cases[] = {
      {"added a record", [] { ASSERT_TRUE(append_load("velotra.dta", numbered_load(50))); }},
      {"deleted a record", [] { ASSERT_EQ(remove_record("velotra.dta", 1).outcome, RemovalResult::removed); }},
      {"wrote it anew with the same size", [] { make_database("velotra.dta", 12); }},
      {"changed the record in place", [] {
         // The stamp cannot see it; the record itself is compared.
         shown_page.bytes[95 + 40] = '#';
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make_database("velotra.dta", 12);
    read_page("velotra.dta", 1);
    c.other_program();
    ASSERT_TRUE(write_new_file("bdata.bak", "the copy before"));
    std::string now = file_bytes("velotra.dta");
    RemovalResult r = remove_record("velotra.dta", 12, &shown_page);
    EXPECT_EQ(r.outcome, RemovalResult::changed);
    EXPECT_EQ(file_bytes("velotra.dta"), now);
    EXPECT_EQ(file_bytes("bdata.bak"), "the copy before");
  }
  // Unchanged, the same deletion goes ahead.
  std::string all = make_database("velotra.dta", 12);
  read_page("velotra.dta", 1);
  EXPECT_EQ(remove_record("velotra.dta", 12, &shown_page).outcome, RemovalResult::removed);
  EXPECT_EQ(file_bytes("velotra.dta"), all.substr(0, 11 * 95));

  // The screen refuses with the reason; the page is shown again after it.
  all = make_database("velotra.dta", 12);
  read_page("velotra.dta", 1);
  ASSERT_TRUE(append_load("velotra.dta", numbered_load(50)));
  terminal_.add_text("1\r");
  terminal_.add_keys({'x'});
  delete_record("velotra.dta", 1);
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(terminal_.shown.text(13, 13, 54), "The record was not deleted; the database is unchanged.");
  EXPECT_EQ(terminal_.shown.text(14, 13, 54), "Another program changed it. Hit any key to continue...");
  EXPECT_EQ(file_bytes("velotra.dta"), all + database_record_bytes(numbered_load(50)));
}

TEST_F(DatabaseTest, ARecordAnotherProgramChangedIsNotTakenForTheOneShown) {
  struct Case {
    const char* what;
    bool deleted_first;  // else a record was added at the end
    int page;
    const char* typed;
    const char* taken;  // nullptr: refused, nothing taken
  };
  const Case cases[] = {
      {"record 1 deleted, 1 chosen", true, 0, "1\r", nullptr},
      {"a record added, 1 chosen", false, 0, "1\r", "Load 1"},
      {"a record added, 0 on page 2 chosen", false, 1, "0\r", nullptr},
      {"record 1 deleted, 0 on page 2 chosen", true, 1, "0\r", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make_database("velotra.dta", 12);
    read_page("velotra.dta", c.page);
    if (c.deleted_first) ASSERT_EQ(remove_record("velotra.dta", 1).outcome, RemovalResult::removed);
    else ASSERT_TRUE(append_load("velotra.dta", numbered_load(50)));
    current_load.cartridge_name = "Current load";
    terminal_.add_text(c.typed);
    if (!c.taken) terminal_.add_keys({'x'});
    EXPECT_EQ(select_record("velotra.dta", c.page), c.taken != nullptr);
    EXPECT_EQ(terminal_.keys_left(), 0u);
    EXPECT_EQ(current_load.cartridge_name, c.taken ? c.taken : "Current load");
    if (!c.taken) {
      EXPECT_EQ(terminal_.shown.text(13, 17, 46), "The record is no longer the one on the screen.");
    }
  }
}

// Another program holds the lock and replaces the file, as a deletion does;
// an append that waited for it lands in the new file.
TEST_F(DatabaseTest, AnAppendWaitsForTheLockAndIsNeverLost) {
  std::string all = make_database("velotra.dta", 5);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    int fd = ::open("velotra.dta", O_RDONLY);
    bool ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::write(ready[1], "x", 1) == 1;
    ::usleep(300000);
    // The kept records renamed over the database while the lock is held.
    ok = ok && write_new_file("kept", all.substr(95)) && ::rename("kept", "velotra.dta") == 0;
    ::_exit(ok ? 0 : 1);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_TRUE(append_load("velotra.dta", numbered_load(6)));
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(file_bytes("velotra.dta"), all.substr(95) + database_record_bytes(numbered_load(6)));
  ::close(ready[0]);
  ::close(ready[1]);
}

// While another program holds the lock, the caller's wait is told, and may
// give up: then nothing changes and no lock is left behind. A free lock asks
// nothing of it.
TEST_F(DatabaseTest, AnotherProgramsLockIsWaitedForThroughTheCallerAndMayBeGivenUp) {
  const std::string all = make_database("velotra.dta", 5);
  int asked = 0;
  auto give_up = [&](int) { ++asked; return false; };
  auto wait_until_granted = [&](int granted_fd) {
    ++asked;
    pollfd granted{granted_fd, POLLIN, 0};
    return ::poll(&granted, 1, 10'000) == 1;
  };
  {
    HeldLock other("velotra.dta", LOCK_EX);
    ASSERT_TRUE(other.held());
    std::string reason = "unset";
    EXPECT_FALSE(append_load("velotra.dta", numbered_load(6), &reason, {}, give_up));
    EXPECT_EQ(reason, "") << "giving up is no failure to report";
    EXPECT_EQ(remove_record("velotra.dta", 1, nullptr, {}, give_up).outcome, RemovalResult::given_up);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(file_bytes("velotra.dta"), all);
    EXPECT_FALSE(file_exists("bdata.bak"));

    // The other program lets go just as this one gives up: the lock that the
    // waiting may have had by then is not kept.
    auto released_then_given_up = [&](int granted_fd) {
      other.release();
      pollfd granted{granted_fd, POLLIN, 0};
      ::poll(&granted, 1, 10'000);
      return false;
    };
    EXPECT_FALSE(append_load("velotra.dta", numbered_load(6), nullptr, {}, released_then_given_up));
    EXPECT_TRUE(lock_is_free("velotra.dta"));
    EXPECT_EQ(file_bytes("velotra.dta"), all);
  }
  {
    // Waited for until the other program lets go, the change is made.
    HeldLock other("velotra.dta", LOCK_EX);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      other.release();
    });
    asked = 0;
    EXPECT_EQ(remove_record("velotra.dta", 1, nullptr, {}, wait_until_granted).outcome, RemovalResult::removed);
    release.join();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(file_bytes("velotra.dta"), all.substr(95));
  }
  // Free, or shared by a reader as the command line shares it: a change
  // waits for a reader, another reader does not.
  asked = 0;
  EXPECT_TRUE(append_load("velotra.dta", numbered_load(6), nullptr, {}, give_up));
  EXPECT_EQ(asked, 0);
  HeldLock reader("velotra.dta", LOCK_SH);
  EXPECT_TRUE(LockedFile::open("velotra.dta", LockedFile::Use::shared, give_up));
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(LockedFile::open("velotra.dta", LockedFile::Use::append, give_up));
  EXPECT_EQ(errno, ECANCELED);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(file_bytes("velotra.dta"), all.substr(95) + database_record_bytes(numbered_load(6)));
  // rifle.dbr's add waits the same way.
  write_new_file("rifle.dbr", "");
  HeldLock rifles("rifle.dbr", LOCK_EX);
  EXPECT_FALSE(append_rifle_record("rifle.dbr", RifleRecord{}, give_up));
  EXPECT_EQ(errno, ECANCELED);
  EXPECT_EQ(file_bytes("rifle.dbr"), "");
}

TEST_F(DatabaseTest, AFailedAppendIsShownAndChangesNothing) {
  std::string all = make_database("velotra.dta", 6);
  terminal_.add_keys({'x'});
  {
    FileSizeLimit limit(600);
    add_current_load("velotra.dta");
  }
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(file_bytes("velotra.dta"), all);
  EXPECT_EQ(terminal_.shown.text(13, 21, 38), "The load was not added: File too large");
  EXPECT_EQ(terminal_.shown.text(14, 13, 53), "The database is unchanged. Hit any key to continue...");
}

TEST_F(DatabaseTest, DatabaseNamesAndTheFileList) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"velotra", "velotra.dta"}, {"deertra", "deertra.dta"}, {"deer    ", "deer.dta"}, {"        ", "velotra.dta"},
      {"", "velotra.dta"},        {" deer", "deer.dta"},      {"DEER", "deer.dta"},     {"a b", "a.dta"},
      {"../x", "velotra.dta"},    {"/etc", "velotra.dta"},
  };
  for (const auto& c : cases) EXPECT_EQ(database_file_name(c.name), c.file) << c.name;
  // The prompt refuses a name that would reach another folder or make a
  // hidden file.
  for (const char* name : {"../x", "/etc", "a/b", ".hidden", "  .x"}) EXPECT_FALSE(is_database_name(name)) << name;
  for (const char* name : {"deer", "deer a/b", "        ", "a.b"}) EXPECT_TRUE(is_database_name(name)) << name;
  // A file brought over from a case-blind system is used when the
  // lower-case one does not exist.
  make_database("ELK.DTA", 2);
  EXPECT_EQ(database_file_name("elk"), "ELK.DTA");
  make_database("elk.dta", 1);
  EXPECT_EQ(database_file_name("Elk"), "elk.dta");

  make_database("b.dta", 3);
  ASSERT_EQ(::mkdir("dir.dta", 0700), 0);
  write_new_file("notes.txt", "x");
  write_new_file("toolongname.dta", "x");
  write_new_file(".dta", "x");
  auto files = list_database_files();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "b.dta");
  EXPECT_EQ(files[0].size, 285);
  EXPECT_EQ(files[1].name, "ELK.DTA");
  EXPECT_EQ(files[2].name, "elk.dta");
}
