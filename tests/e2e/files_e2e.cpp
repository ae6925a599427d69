// Two programs on one database, a kill in the middle of a deletion, and
// files far larger than the program's memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/database_helpers.h"

using namespace std::chrono_literals;

namespace {

// Large enough that a deletion takes a while: the other program's key
// arrives while it runs.
constexpr int big_count = 300000;

// Waits for a deletion to end: true when it was refused (the message is
// then dismissed), false when it went ahead.
bool refused(TmuxSession& t) {
  // Each pass judges one capture, so the tests below all see the same picture. The limit of 30
  // seconds turns a hung program into a failure instead of a test that never ends.
  auto end = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < end) {
    std::string screen = t.capture();
    // Looked for first: a screen with both the message and the key line would otherwise count as a
    // deletion that went ahead.
    if (screen.find(not_deleted) != std::string::npos) {
      t.send("x");
      EXPECT_TRUE(t.wait_gone(not_deleted));
      return true;
    }
    // The key line alone proves nothing, since a capture taken just after Enter can still hold the
    // prompt. Success needs the prompt and STAND BY gone as well.
    if (screen.find(record_prompt) == std::string::npos && screen.find(key_line) != std::string::npos &&
        screen.find("STAND BY") == std::string::npos)
      return false;
    std::this_thread::sleep_for(10ms);
  }
  // This records a failure without leaving the caller, which goes on as if the deletion had gone
  // ahead.
  ADD_FAILURE() << "the deletion did not end";
  return false;
}

}  // namespace

// Both programs pick record 1 from the same view of the file. Once one deletion is made, number 1
// means another record, so carrying out the second would delete a load nobody chose.
TEST(TwoPrograms, DeletingTheSameRecordAtOnceDeletesItOnceAndRefusesTheOther) {
  for (int delay_ms : {0, 15, 60, 200}) {
    SCOPED_TRACE("second Enter after " + std::to_string(delay_ms) + " ms");
    std::string dir = make_run_folder();
    const std::string all = make_database(dir, big_count);
    TmuxSession a(dir, "-d"), b(dir, "-d");
    open_browser(a);
    open_browser(b);
    for (TmuxSession* t : {&a, &b}) {
      t->send("d");
      ASSERT_TRUE(t->wait_for(record_prompt));
      // Both numbers are typed before either Enter, so that only the delay separates the two
      // deletions.
      t->send("1");
    }
    a.send("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    b.send("Enter");
    // The calls run one after the other. That loses nothing, because a refusal in b stays on its
    // screen until refused(b) dismisses it.
    bool a_refused = refused(a), b_refused = refused(b);
    EXPECT_NE(a_refused, b_refused) << "exactly one deletion goes ahead";
    EXPECT_EQ(read_bytes(dir + "/velotra.dta"), without_record(all, 1));
    // The backup is the database before its last deletion, so a second deletion would show here as
    // a file already one record short.
    EXPECT_EQ(read_bytes(dir + "/bdata.bak"), all);
    EXPECT_TRUE(temporary_files(dir).empty());
    // The refused program shows the page as the file holds it now.
    TmuxSession& other = a_refused ? a : b;
    EXPECT_TRUE(other.wait_for("1-   Load 2     150 grain"));
    std::filesystem::remove_all(dir);
  }
}

// Either order is allowed, and the deletion may be refused or made. Whatever happens, the added
// record must end up last in the file, behind the records the deletion left.
TEST(TwoPrograms, AnAddWhileTheOtherDeletesIsNeverLost) {
  // Negative: the add goes first.
  for (int delay_ms : {-20, 0, 10, 40, 150}) {
    SCOPED_TRACE("add " + std::to_string(delay_ms) + " ms after the deletion");
    std::string dir = make_run_folder();
    const std::string all = make_database(dir, big_count);
    const std::string added_name = ".308 Win. Spitzer Boat Tail";
    TmuxSession adder(dir, "-d"), deleter(dir, "-d");
    open_browser(adder);
    open_browser(deleter);
    deleter.send("d");
    ASSERT_TRUE(deleter.wait_for(record_prompt));
    deleter.send("5");
    if (delay_ms < 0) {
      adder.send("c");
      // The sign only chooses who goes first: -20 sends the add, waits 20 ms, then sends the
      // deletion's Enter.
      std::this_thread::sleep_for(std::chrono::milliseconds(-delay_ms));
      deleter.send("Enter");
    } else {
      deleter.send("Enter");
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      adder.send("c");
    }
    bool deletion_refused = refused(deleter);
    // The add ends when its record is the last of the file.
    std::string now;
    // The adder's screen is not consulted; the file itself is polled, with pauses that add up to 6
    // seconds at most.
    for (int i = 0; i < 300; ++i) {
      now = read_bytes(dir + "/velotra.dta");
      // Records are 95 bytes with the name in 30 characters from offset 36. A size that is no
      // multiple of 95 means the tail is not a whole record yet.
      if (now.size() % 95 == 0 && record_text(now.substr(now.size() - 95), 36, 30) == added_name) break;
      std::this_thread::sleep_for(20ms);
    }
    // Sizes are unsigned, so with fewer than 95 bytes the subtraction below would wrap round to a
    // huge offset.
    ASSERT_GE(now.size(), 95u);
    const std::string added = now.substr(now.size() - 95);
    EXPECT_EQ(record_text(added, 36, 30), added_name) << "the add is never lost";
    // The added record's own bytes come from the file, as only its name is known here. Everything
    // before it is compared byte for byte: 300000 records after a refusal, 299999 after a
    // deletion.
    EXPECT_EQ(now, (deletion_refused ? all : without_record(all, 5)) + added);
    EXPECT_TRUE(temporary_files(dir).empty());
    std::filesystem::remove_all(dir);
  }
}

TEST(Files, AKillDuringADeletionLeavesNoTemporaryFile) {
  // A deletion of this database takes about a tenth of a second.
  for (int delay_ms : {0, 20, 50, 100, 400}) {
    SCOPED_TRACE("killed " + std::to_string(delay_ms) + " ms after Enter");
    std::string dir = make_run_folder();
    const std::string all = make_database(dir, big_count);
    TmuxSession t(dir, "-d");
    open_browser(t);
    t.send("d");
    ASSERT_TRUE(t.wait_for(record_prompt));
    t.send("1");
    // Asked for before Enter, so that the lookup does not lengthen the delay being tested.
    int pid = t.pid();
    // kill() takes 0 or a negative number as a group of processes, which could include this test.
    ASSERT_GT(pid, 0);
    t.send("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    // SIGKILL cannot be caught, so no cleanup code of the program can account for an empty list of
    // temporary files.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    EXPECT_NE(t.wait_exit(), -1);
    // Compared with an empty list, not tested with empty(), so that a failure prints the names
    // left behind.
    EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
    // The database is whole: as it was, or without the record.
    std::string now = read_bytes(dir + "/velotra.dta");
    // Only the size is printed on failure, since either text is some 28 MB: 28500000 bytes whole,
    // 28499905 without the record.
    EXPECT_TRUE(now == all || now == without_record(all, 1)) << now.size() << " bytes";
    std::filesystem::remove_all(dir);
  }
}

TEST(Files, HugeFilesUnderAMemoryLimit) {
  std::string dir = make_run_folder();
  // 3 GB needs the LL: shifted as a 32-bit int, the value would overflow.
  constexpr long long size = 3LL << 30;
  std::string load = read_bytes(dir + "/start.up");
  ASSERT_EQ(load.size(), 94u);
  // truncate() lengthens the file with zero bytes behind the 94 real ones. Where the file system
  // supports holes, they take up almost no disk.
  ASSERT_EQ(::truncate((dir + "/start.up").c_str(), size), 0);
  make_database(dir, 12);
  ASSERT_EQ(::truncate((dir + "/velotra.dta").c_str(), size), 0);
  // 256 MB of address space: far less than either file.
  TmuxSession t(dir, "-d", "prlimit --as=268435456 --");
  open_browser(t);
  // 3221225472 / 95 gives 33907636 whole records; the 52 bytes left over are not counted.
  EXPECT_TRUE(t.wait_for("Current file: - VELOTRA.DTA  " + std::to_string(size / 95) + " Records"));
  t.send("p");  // the last page, its number inside the box
  // With ten records to a page, 33907636 / 10 + 1 is page 3390764. The box's right edge is part of
  // the text, so a number that pushed it out of place would fail.
  EXPECT_TRUE(t.wait_for("\u2502  #" + std::to_string(size / 95 / 10 + 1) + " \u2502\u2588\u2588"));
  // The last page holds records 33907631 to 33907636, hence the 6. They are all zero bytes, so the
  // weight before "grain" is blank.
  EXPECT_TRUE(t.wait_for("6-" + std::string(9, ' ') + "grain"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  EXPECT_TRUE(t.wait_for(".308 Win. Spitzer Boat Tail"));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  // Quitting saves the load again as a file of 94 bytes, so the 3 GB of zeros are gone.
  EXPECT_EQ(read_bytes(dir + "/start.up"), load);
  std::filesystem::remove_all(dir);
}

// A plain open of a pipe for reading blocks until somebody opens it for writing, and nobody does
// here. A program that opened either name that way would hang instead of showing its message.
TEST(Files, PipesNamedLikeTheDatabaseOrTheTableFileAreRefusedAtOnce) {
  std::string dir = make_run_folder();
  ASSERT_EQ(::mkfifo((dir + "/velotra.dta").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir + "/default.log").c_str(), 0644), 0);
  TmuxSession t(dir, "-d");
  ASSERT_TRUE(t.wait_for(title_line));
  // Looks before each key, so no further Space is sent once the list is on the screen.
  for (int i = 0; i < 20 && !t.wait_for("Database Files Available", 250ms); ++i) t.send("Space");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("VELOTRA.DTA is a pipe, not a database."));
  t.send("x");
  ASSERT_TRUE(t.wait_gone("is a pipe"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("f");
  ASSERT_TRUE(t.wait_for("Enter a file name and extension"));
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("UNABLE TO WRITE default.log: a pipe"));
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

// A rename changes the folder, not the file, and is sure to survive a power cut only when the
// folder itself has been flushed. strace's log shows the order of the two calls.
TEST(Files, EveryReplacingRenameIsFollowedByAFlushOfItsFolder) {
  if (!have_strace()) GTEST_SKIP() << "needs strace (apt-get install strace)";
  std::string dir = make_run_folder();
  const std::string all = make_database(dir, 30);
  // A last record cut short: the add rewrites the database.
  std::ofstream(dir + "/velotra.dta", std::ios::app) << "cut";
  // The log lies beside the run folder, not in it, and so has to be removed separately at the end.
  const std::string log = dir + ".strace";
  // -y prints the path behind each descriptor, which is how an fsync of the folder is told from
  // one of a file.
  TmuxSession t(dir, "-d", "strace -f -y -o " + log + " -e trace=rename,renameat,renameat2,fsync");
  open_browser(t);
  t.send("c");
  ASSERT_TRUE(t.wait_for("1-   Load 1     150 grain"));
  choose_record_to_delete(t, 2);
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("2-   Load 3     150 grain"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("f");
  ASSERT_TRUE(t.wait_for("Enter a file name and extension"));
  t.send("Enter");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);

  // The file each rename replaced, and whether the folder was flushed
  // before the next rename.
  std::ifstream in(log);
  std::vector<std::pair<std::string, bool>> renames;
  for (std::string line; std::getline(in, line);) {
    if (line.find("rename") != std::string::npos && line.find(") = 0") != std::string::npos) {
      // The new name is the last quoted argument. The 3 skips the comma, the space and the opening
      // quote, so rename("a", "b") gives b.
      size_t to = line.rfind(", \"") + 3;
      renames.emplace_back(line.substr(to, line.find('"', to) - to), false);
    } else if (line.find("fsync(") != std::string::npos && line.find("<" + dir + ">") != std::string::npos &&
               !renames.empty()) {
      renames.back().second = true;
    }
  }
  // In order: the add, the deletion's backup and then its database, the table file, and the load
  // saved on quitting.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"velotra.dta", true}, {"bdata.bak", true}, {"velotra.dta", true}, {"default.log", true}, {"start.up", true}};
  EXPECT_EQ(renames, expected);
  std::filesystem::remove_all(dir);
  std::filesystem::remove(log);
}

TEST(Files, AStartRemovesTheTemporaryFilesOfKilledProgramsAndNoneOfARunningOne) {
  if (!have_strace()) GTEST_SKIP() << "needs strace (apt-get install strace)";
  std::string dir = make_run_folder();
  const std::string load = read_bytes(dir + "/start.up");
  // This test runs: its file is a running program's.
  const std::string running = ".velotra-" + std::to_string(::getpid()) + "-1.tmp";
  // The name carries this test's process number, and that process is alive throughout, so no start
  // may remove the file.
  std::ofstream(dir + "/" + running) << "in use";
  struct Case {
    const char* what;
    const char* keys;  // from the main menu to the rename
  };
  // Each case reaches a rename of its own: q that of start.up, f that of default.log.
  const Case cases[] = {{"quitting", "q"}, {"the table file", "f Enter"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Killed as it renames: the finished file's temporary name is left.
      TmuxSession t(dir, "", "strace -f -o /dev/null -e inject=rename:signal=KILL:when=1");
      to_main_screen(t);
      t.send(c.keys);
      EXPECT_NE(t.wait_exit(), -1);
    }
    std::vector<std::string> left = temporary_files(dir);
    // The killed program's file and the one of this test.
    ASSERT_EQ(left.size(), 2u);
    // This holds in the second round too, because the clean quit that ends the first saves the
    // same load again.
    EXPECT_EQ(read_bytes(dir + "/start.up"), load);
    EXPECT_FALSE(std::filesystem::exists(dir + "/default.log"));
    // The full screen clears it at start.
    TmuxSession t(dir);
    to_main_screen(t);
    EXPECT_EQ(temporary_files(dir), std::vector<std::string>{running});
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  // And the command line.
  std::ofstream(dir + "/.velotra-" + std::to_string(0x7ffffffe) + "-3.tmp") << "left";
  // The number in the name just made, 2147483646, is above any process number Linux gives out, so
  // its program cannot be running.
  run_command("cd " + dir + " && " + VELOCITRA_BINARY + " --table > /dev/null");
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{running});
  std::filesystem::remove_all(dir);
}

TEST(Files, InASharedFolderAnotherUsersLinksAreNeverFollowedAndNothingChanges) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting another user's links needs root (setpriv)";
  // A private folder, and links to it that another user left in a shared one.
  const std::string mine = make_run_folder();
  ASSERT_EQ(::chmod(mine.c_str(), 0700), 0);
  write_bytes(mine + "/table", "a private table");
  const std::string shared = make_run_folder(false);
  // Everyone may add files here, but the sticky bit lets users remove only their own, as in /tmp.
  // chmod sets the mode exactly, whatever the umask.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  // Two links lead to files that exist and two to names that do not, so following one would either
  // alter a file or make one.
  run_command("cd " + shared + " && setpriv --reuid=65534 --regid=65534 --clear-groups sh -c 'ln -s " + mine +
              "/start.up start.up; ln -s " + mine + "/table default.log; ln -s " + mine +
              "/printed printer.txt; ln -s " + mine + "/new.dta velotra.dta'");
  // Times to the nanosecond betray even a file rewritten with the same bytes, and -A lists
  // leftover temporary files too.
  const std::string listing = "ls -lAn --time-style=+%s.%N " + mine + " " + shared + "; md5sum " + mine + "/*";
  const std::string before = run_command(listing);
  // Without the planted links the final comparison would pass and prove nothing.
  ASSERT_NE(before.find("start.up ->"), std::string::npos) << before;

  EXPECT_EQ(run_command("cd " + shared + " && " + VELOCITRA_BINARY + " --card --printer 2>&1; echo status $?"),
            "velocitra: cannot print to printer.txt: Another user's link\nstatus 1\n");
  TmuxSession t(shared);
  to_main_screen(t);
  t.send("f");
  t.send("Enter");
  EXPECT_TRUE(t.wait_for("UNABLE TO WRITE default.log: Another user's link"));
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("d");
  ASSERT_TRUE(t.wait_for("Database Files Available"));
  t.send("Enter");
  EXPECT_TRUE(t.wait_for("VELOTRA.DTA is another user's link in a shared folder."));
  t.send("x");
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_TRUE(t.wait_for("START.UP is another user's link in a shared folder."));
  t.send("x");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(run_command(listing), before) << "no file changed, none made";
  std::filesystem::remove_all(mine);
  std::filesystem::remove_all(shared);
}
