// The backup before a deletion, on real files: killed at every step of a
// deletion the folder holds the old database, or the new one with the
// deleted record in bdata.bak; a backup that cannot be made refuses the
// deletion; a long deletion shows how far it has got.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "e2e/database_helpers.h"

using namespace std::chrono_literals;

namespace {

const char* no_backup = "The record was not deleted: bdata.bak cannot be written.";
const std::string earlier_backup = "the copy before";

// Five blocks of the copy: five writes of the kept records.
constexpr int sweep_count = 3000;

enum class End { killed, deleted };

bool gone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Deletes record 1 with strace attached, killing the program at the n-th
// call of the system calls given; how the program ended. The program is
// gone on return: a killed one is waited for.
End delete_killed_at(const std::string& dir, const std::string& calls, int n) {
  int pid = 0;
  End end = End::killed;
  {
    TmuxSession t(dir, "-d");
    open_browser(t);
    choose_record_to_delete(t, 1);
    pid = t.pid();
    StraceAttached strace(pid, {"-e", "trace=" + calls, "-e",
                                "inject=" + calls + ":signal=KILL:when=" + std::to_string(n)});
    EXPECT_TRUE(strace.attached());
    t.send("Enter");
    auto limit = std::chrono::steady_clock::now() + 20s;
    for (;; std::this_thread::sleep_for(10ms)) {
      if (std::chrono::steady_clock::now() > limit) {
        ADD_FAILURE() << "the deletion did not end";
        break;
      }
      // Dead, or not yet waited for: tmux may leave a killed traced
      // process unwaited until it ends itself.
      if (gone(pid) || read_bytes("/proc/" + std::to_string(pid) + "/stat").find(") Z ") != std::string::npos)
        break;
      std::string screen = t.capture();
      if (screen.find("1-   Load 2     150 grain") != std::string::npos &&
          screen.find(record_prompt) == std::string::npos) {
        end = End::deleted;
        break;
      }
    }
  }
  for (int i = 0; i < 1000 && !gone(pid); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(gone(pid));
  return end;
}

// Kills a deletion at each call of these system calls in turn, until one
// deletion runs through them all; after every kill the folder holds the old
// database or the new one with the record in bdata.bak, and the next start
// removes what the killed program left.
void sweep_deletion(const std::string& calls, int most) {
  if (!have_strace()) GTEST_SKIP() << "needs strace (apt-get install strace)";
  bool saw_old = false, saw_new = false;
  for (int n = 1; n <= most; ++n) {
    SCOPED_TRACE("killed at " + calls + " call " + std::to_string(n));
    std::string dir = make_run_folder();
    const std::string all = make_database(dir, sweep_count);
    std::ofstream(dir + "/bdata.bak") << earlier_backup;
    End end = delete_killed_at(dir, calls, n);
    const std::string now = read_bytes(dir + "/velotra.dta"), backup = read_bytes(dir + "/bdata.bak");
    const bool old_database = now == all;
    const bool new_database = now == without_record(all, 1) && backup == all;
    EXPECT_TRUE(old_database || new_database)
        << "database " << now.size() << " bytes, bdata.bak " << backup.size() << " bytes";
    EXPECT_TRUE(backup == earlier_backup || backup == all) << "bdata.bak " << backup.size() << " bytes";
    saw_old = saw_old || old_database;
    saw_new = saw_new || new_database;
    // A start, here from the command line, clears what the kill left.
    run_command("cd " + dir + " && " + VELOCITRA_BINARY + " --list velotra.dta > /dev/null");
    EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
    std::filesystem::remove_all(dir);
    if (end == End::deleted) break;
    if (n == most) ADD_FAILURE() << "every deletion was killed: raise the count";
  }
  EXPECT_TRUE(saw_old && saw_new) << "the kills fell before and after the deletion";
}

// Waits for the backup refusal, dismisses it and gives its second line.
std::string refusal_reason(TmuxSession& t) {
  if (!t.wait_for(no_backup)) return "<no refusal>";
  t.capture();
  std::string line = t.line(14);
  // Inside the box, columns 12 to 67.
  std::string inside = line.substr(line.find("\u2502") + 3);
  size_t first = inside.find_first_not_of(' ');
  std::string reason = inside.substr(first, inside.find(" Hit any key") - first);
  t.send("x");
  EXPECT_TRUE(t.wait_gone(no_backup));
  return reason;
}

}  // namespace

TEST(Backup, AKillAtAnyRenameLeavesTheOldDatabaseOrTheNewOneWithItsBackup) {
  sweep_deletion("rename,renameat,renameat2", 6);
}

// strace counts each system call of a set on its own: one set each.
TEST(Backup, AKillAtAnyLinkLeavesTheOldDatabaseOrTheNewOneWithItsBackup) { sweep_deletion("linkat", 6); }

TEST(Backup, AKillAtAnyUnlinkLeavesTheOldDatabaseOrTheNewOneWithItsBackup) { sweep_deletion("unlink", 6); }

TEST(Backup, AKillAtAnyFlushLeavesTheOldDatabaseOrTheNewOneWithItsBackup) {
  sweep_deletion("fsync", 10);
}

TEST(Backup, AKillAtAnyWriteLeavesTheOldDatabaseOrTheNewOneWithItsBackup) {
  // The kept records' writes, then the screen's.
  sweep_deletion("write", 14);
}

TEST(Backup, AFailedLastRenamePutsTheOldBackupBack) {
  if (!have_strace()) GTEST_SKIP() << "needs strace (apt-get install strace)";
  for (bool had_backup : {true, false}) {
    SCOPED_TRACE(had_backup ? "with an earlier bdata.bak" : "without one");
    std::string dir = make_run_folder();
    const std::string all = make_database(dir, 30);
    if (had_backup) std::ofstream(dir + "/bdata.bak") << earlier_backup;
    TmuxSession t(dir, "-d");
    open_browser(t);
    choose_record_to_delete(t, 1);
    {
      // The first rename puts the new bdata.bak in place, the second the database.
      StraceAttached strace(t.pid(), {"-e", "trace=rename", "-e", "inject=rename:error=EIO:when=2"});
      ASSERT_TRUE(strace.attached());
      t.send("Enter");
      ASSERT_TRUE(t.wait_for(not_deleted));
      EXPECT_TRUE(t.wait_for("Hit any key to continue: Input/output error"));
    }
    EXPECT_EQ(read_bytes(dir + "/velotra.dta"), all);
    EXPECT_EQ(std::filesystem::exists(dir + "/bdata.bak"), had_backup);
    if (had_backup) {
      EXPECT_EQ(read_bytes(dir + "/bdata.bak"), earlier_backup);
    }
    EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
    // bdata.bak is no second name of the database: an add grows the database alone.
    t.send("x");
    ASSERT_TRUE(t.wait_for(key_line));
    t.send("c");
    for (int i = 0; i < 500 && read_bytes(dir + "/velotra.dta").size() == all.size(); ++i)
      std::this_thread::sleep_for(10ms);
    EXPECT_EQ(read_bytes(dir + "/velotra.dta").size(), all.size() + 95);
    EXPECT_EQ(std::filesystem::exists(dir + "/bdata.bak"), had_backup);
    if (had_backup) {
      EXPECT_EQ(read_bytes(dir + "/bdata.bak"), earlier_backup);
    }
    t.send("Escape");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
    std::filesystem::remove_all(dir);
  }
}

TEST(Backup, ABackupThatCannotBeMadeRefusesTheDeletionAndSaysWhy) {
  struct Case {
    const char* what;
    const char* command;  // run in the folder
    const char* reason;
  };
  const Case cases[] = {
      {"a link to the database", "ln -s velotra.dta bdata.bak", "It is a symbolic link."},
      {"a folder", "mkdir bdata.bak", "It is a folder."},
      {"read-only", "echo 'the copy before' > bdata.bak && chmod a-w bdata.bak", "Permission denied."},
      {"the database itself", "mv velotra.dta bdata.bak && ln -s bdata.bak velotra.dta",
       "It is the database itself."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = make_run_folder();
    const std::string all = make_database(dir, 30);
    run_command("cd " + dir + " && " + c.command);
    const std::string listing = run_command("ls -l --time-style=+ " + dir + " | sort");
    TmuxSession t(dir, "-d");
    open_browser(t);
    choose_record_to_delete(t, 1);
    t.send("Enter");
    EXPECT_EQ(refusal_reason(t), c.reason);
    EXPECT_TRUE(t.wait_for("1-   Load 1     150 grain"));
    EXPECT_EQ(read_bytes(dir + "/velotra.dta"), all);
    EXPECT_EQ(run_command("ls -l --time-style=+ " + dir + " | sort"), listing) << "no file changed";
    t.send("Escape");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
    std::filesystem::remove_all(dir);
  }
}

TEST(Backup, OnANearlyFullDiskTheBackupTakesNoSpaceAndAFullOneRefusesTheDeletion) {
  // 3000 records, 285 000 bytes, on a disk of 1 MB.
  struct Case {
    const char* what;
    long long left;       // bytes free before the deletion
    bool database_there;  // else velotra.dta leads to a file on another disk
    bool deleted;
    const char* message;  // the refusal's first line
  };
  const Case cases[] = {
      {"300 KB free", 300000, true, true, nullptr},
      {"too little for the kept records", 100000, true, false, not_deleted},
      {"the backup a copy that does not fit", 100000, false, false, no_backup},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmallDisk disk("1m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
    std::string elsewhere = make_run_folder(false);
    const std::string dir = disk.path();
    run_command("cp " + std::string(VELOCITRA_EXAMPLES) + "/start.up " + dir);
    std::string all;
    if (c.database_there) {
      all = make_database(dir, sweep_count);
    } else {
      all = make_database(elsewhere, sweep_count);
      std::filesystem::create_symlink(elsewhere + "/velotra.dta", dir + "/velotra.dta");
    }
    std::ofstream(dir + "/bdata.bak") << earlier_backup;
    disk.fill_leaving(c.left);
    TmuxSession t(dir, "-d");
    open_browser(t);
    choose_record_to_delete(t, 1);
    t.send("Enter");
    if (c.deleted) {
      EXPECT_TRUE(t.wait_for("1-   Load 2     150 grain"));
      EXPECT_EQ(read_bytes(dir + "/velotra.dta"), without_record(all, 1));
      EXPECT_EQ(read_bytes(dir + "/bdata.bak"), all);
    } else {
      ASSERT_TRUE(t.wait_for(c.message));
      EXPECT_TRUE(t.wait_for("No space left on device"));
      t.send("x");
      EXPECT_TRUE(t.wait_for("1-   Load 1     150 grain"));
      EXPECT_EQ(read_bytes(dir + "/velotra.dta"), all);
      EXPECT_EQ(read_bytes(dir + "/bdata.bak"), earlier_backup);
    }
    std::vector<std::string> left = temporary_files(dir);
    EXPECT_EQ(left, std::vector<std::string>{"filler"});
    t.send("Escape");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("Escape");
    t.wait_exit();
    std::filesystem::remove_all(elsewhere);
  }
}

TEST(Backup, ALongDeletionOrAddShowsHowFarItHasGot) {
  if (!have_strace()) GTEST_SKIP() << "needs strace (apt-get install strace)";
  struct Case {
    const char* what;
    const char* notice;
  };
  // An add is long when it rewrites a database whose last record was cut short.
  const Case cases[] = {{"deletion", "STAND BY....  DELETING THE RECORD:"}, {"add", "STAND BY....  ADDING THE LOAD:"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool deletion = c.what == std::string("deletion");
    std::string dir = make_run_folder();
    std::string all = make_database(dir, sweep_count);
    if (!deletion) {
      std::ofstream(dir + "/velotra.dta", std::ios::app) << "cut";
    }
    TmuxSession t(dir, "-d");
    open_browser(t);
    if (deletion) choose_record_to_delete(t, 1);
    {
      // Each write a quarter of a second late: five blocks take over a second.
      StraceAttached slow(t.pid(), {"-e", "trace=write", "-e", "inject=write:delay_exit=250000"});
      ASSERT_TRUE(slow.attached());
      t.send(deletion ? "Enter" : "c");
      EXPECT_TRUE(t.wait_for(c.notice));
      t.capture();
      const std::string line = t.line(13);
      EXPECT_NE(line.find(" %"), std::string::npos) << line;
      EXPECT_TRUE(t.wait_gone("STAND BY", 30s));
    }
    const std::string now = read_bytes(dir + "/velotra.dta");
    if (deletion) {
      EXPECT_EQ(now, without_record(all, 1));
      EXPECT_EQ(read_bytes(dir + "/bdata.bak"), all);
    } else {
      ASSERT_EQ(now.size(), all.size() + 95);
      EXPECT_EQ(now.substr(0, all.size()), all);
      EXPECT_EQ(record_text(now.substr(all.size()), 36, 30), ".308 Win. Spitzer Boat Tail");
    }
    t.send("Escape");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
    std::filesystem::remove_all(dir);
  }
}
