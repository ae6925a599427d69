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

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

const char* record_prompt = "Enter the number of the load...";
const char* not_deleted = "The record was not deleted; the database is unchanged.";
const char* key_line = "Next, Previous, Select, Delete, Add New, Add Current, View, Exit";

// Large enough that a deletion takes a while: the other program's key
// arrives while it runs.
constexpr int big_count = 300000;

std::string numbered_record(int i) {
  std::string r(95, '\0');
  std::string name = "Load " + std::to_string(i);
  r.replace(36, name.size(), name);
  r.replace(81, 3, "150");
  r[94] = 'n';
  return r;
}

std::string make_database(const std::string& dir, int count) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count) * 95);
  for (int i = 1; i <= count; ++i) bytes += numbered_record(i);
  std::ofstream(dir + "/velotra.dta", std::ios::binary) << bytes;
  return bytes;
}

// The browser on velotra.dta, past the title and the name prompt.
void open_browser(TmuxSession& t) {
  ASSERT_TRUE(t.wait_for(title_line));
  for (int i = 0; i < 20 && !t.wait_for("Database Files Available", 250ms); ++i) t.send("Space");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("1-   Load 1     150 grain"));
}

// Waits for a deletion to end: true when it was refused (the message is
// then dismissed), false when it went ahead.
bool refused(TmuxSession& t) {
  auto end = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < end) {
    std::string screen = t.capture();
    if (screen.find(not_deleted) != std::string::npos) {
      t.send("x");
      EXPECT_TRUE(t.wait_gone(not_deleted));
      return true;
    }
    if (screen.find(record_prompt) == std::string::npos && screen.find(key_line) != std::string::npos) return false;
    std::this_thread::sleep_for(10ms);
  }
  ADD_FAILURE() << "the deletion did not end";
  return false;
}

std::string without_record(const std::string& all, int position) {
  return all.substr(0, static_cast<size_t>(position - 1) * 95) + all.substr(static_cast<size_t>(position) * 95);
}

std::vector<std::string> temporary_files(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name != "start.up" && name != "velotra.dta" && name != "bdata.bak") found.push_back(name);
  }
  return found;
}

}  // namespace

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
      t->send("1");
    }
    a.send("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    b.send("Enter");
    bool a_refused = refused(a), b_refused = refused(b);
    EXPECT_NE(a_refused, b_refused) << "exactly one deletion goes ahead";
    EXPECT_EQ(read_bytes(dir + "/velotra.dta"), without_record(all, 1));
    EXPECT_EQ(read_bytes(dir + "/bdata.bak"), all);
    EXPECT_TRUE(temporary_files(dir).empty());
    // The refused program shows the page as the file holds it now.
    TmuxSession& other = a_refused ? a : b;
    EXPECT_TRUE(other.wait_for("1-   Load 2     150 grain"));
    std::filesystem::remove_all(dir);
  }
}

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
    for (int i = 0; i < 300; ++i) {
      now = read_bytes(dir + "/velotra.dta");
      if (now.size() % 95 == 0 && record_text(now.substr(now.size() - 95), 36, 30) == added_name) break;
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_GE(now.size(), 95u);
    const std::string added = now.substr(now.size() - 95);
    EXPECT_EQ(record_text(added, 36, 30), added_name) << "the add is never lost";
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
    int pid = t.pid();
    ASSERT_GT(pid, 0);
    t.send("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    EXPECT_NE(t.wait_exit(), -1);
    EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
    // The database is whole: as it was, or without the record.
    std::string now = read_bytes(dir + "/velotra.dta");
    EXPECT_TRUE(now == all || now == without_record(all, 1)) << now.size() << " bytes";
    std::filesystem::remove_all(dir);
  }
}

TEST(Files, HugeFilesUnderAMemoryLimit) {
  std::string dir = make_run_folder();
  constexpr long long size = 3LL << 30;
  std::string load = read_bytes(dir + "/start.up");
  ASSERT_EQ(load.size(), 94u);
  ASSERT_EQ(::truncate((dir + "/start.up").c_str(), size), 0);
  make_database(dir, 12);
  ASSERT_EQ(::truncate((dir + "/velotra.dta").c_str(), size), 0);
  // 256 MB of address space: far less than either file.
  TmuxSession t(dir, "-d", "prlimit --as=268435456 --");
  open_browser(t);
  EXPECT_TRUE(t.wait_for("Current file: - VELOTRA.DTA  " + std::to_string(size / 95) + " Records"));
  t.send("p");  // the last page, its number inside the box
  EXPECT_TRUE(t.wait_for("\u2502   #" + std::to_string(size / 95 / 10 + 1) + "\u2502\u2588\u2588"));
  EXPECT_TRUE(t.wait_for("6-" + std::string(9, ' ') + "grain"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  EXPECT_TRUE(t.wait_for(".308 Win. Spitzer Boat Tail"));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir + "/start.up"), load);
  std::filesystem::remove_all(dir);
}

TEST(Files, PipesNamedLikeTheDatabaseOrTheTableFileAreRefusedAtOnce) {
  std::string dir = make_run_folder();
  ASSERT_EQ(::mkfifo((dir + "/velotra.dta").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir + "/default.log").c_str(), 0644), 0);
  TmuxSession t(dir, "-d");
  ASSERT_TRUE(t.wait_for(title_line));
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
