// A full disk or a failed write: what is on disk stays whole and the
// user is told.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "data/database_file.h"
#include "data/rifle_file.h"
#include "load/load_record.h"
#include "screens/table_output.h"
#include "platform/files.h"
#include "console/keys.h"
#include "program/main_menu.h"
#include "platform/program_exit.h"
#include "support/file_size_limit.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

class FileFaults : public ScreenTest {
 protected:
  FileFaults() {
    static_cast<LoadTexts&>(current_load) = unpack_load(*read_whole_file(std::string(VELOCITRA_EXAMPLES) + "/start.up"));
    parse_load(current_load);
    table_file_name = "default.log";
  }
  TempDir dir_;
};

TEST_F(FileFaults, QuittingOnAFullDiskKeepsTheOldStartupFileAndSaysSo) {
  const std::string old(94, 'o');
  ASSERT_TRUE(write_new_file("start.up", old));
  current_load.cartridge_name = "changed";
  terminal_.add_keys({ScriptedTerminal::pause, 'q', 'x'});
  {
    FileSizeLimit full_disk(10);
    EXPECT_THROW(main_menu(), ProgramExit);
  }
  EXPECT_EQ(*read_whole_file("start.up"), old);
  EXPECT_EQ(terminal_.keys_left(), 0u) << "the message waits for a key";
  EXPECT_NE(terminal_.shown.text(13, 1, 80).find("UNABLE TO WRITE START.UP"), std::string::npos);
}

TEST_F(FileFaults, ATableFileThatCannotBeWrittenKeepsTheOldOne) {
  const std::string old = "an earlier table\r\n";
  ASSERT_TRUE(write_new_file("default.log", old));
  terminal_.add_keys({key::enter, 'x'});
  {
    FileSizeLimit full_disk(100);
    write_table_file();
  }
  EXPECT_EQ(*read_whole_file("default.log"), old);
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_NE(terminal_.shown.text(13, 1, 80).find("UNABLE TO WRITE default.log"), std::string::npos);
}

TEST(Files, AFailedReplacementReportsItsOwnReason) {
  TempDir dir;
  ASSERT_TRUE(write_new_file("start.up", "old"));
  // No file can be opened: the temporary file cannot be made (as in a
  // folder the user may not write to), and cleaning up must not change why.
  rlimit old{};
  getrlimit(RLIMIT_NOFILE, &old);
  int lowest_free = ::dup(0);
  ::close(lowest_free);
  rlimit none = old;
  none.rlim_cur = static_cast<rlim_t>(lowest_free);
  setrlimit(RLIMIT_NOFILE, &none);
  errno = 0;
  bool replaced = replace_file("start.up", "new");
  int reason = errno;
  setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(reason, EMFILE);
  EXPECT_EQ(*read_whole_file("start.up"), "old");
}

TEST(Files, ReplacingThroughASymbolicLinkKeepsTheLink) {
  TempDir dir;
  ASSERT_EQ(::mkdir("loads", 0755), 0);
  ASSERT_TRUE(write_new_file("loads/start.up", "old"));
  ASSERT_EQ(::symlink("loads/start.up", "start.up"), 0);
  ASSERT_TRUE(replace_file("start.up", "new"));
  struct stat st{};
  ASSERT_EQ(::lstat("start.up", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(*read_whole_file("loads/start.up"), "new");
}

TEST(Files, OnlyPlainFilesAreReadWhole) {
  TempDir dir;
  // /dev/zero would never end; a pipe with no writer would block.
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  for (const char* path : {"/dev/zero", "pipe", "folder", "missing"}) EXPECT_FALSE(read_whole_file(path)) << path;
  read_whole_file("folder");
  EXPECT_EQ(errno, EISDIR) << "the reason shown for a folder";
  ASSERT_TRUE(write_new_file("plain", "bytes"));
  EXPECT_EQ(read_whole_file("plain"), "bytes");
}

TEST(Files, AReplacedFileKeepsItsPermissions) {
  TempDir dir;
  ASSERT_TRUE(write_new_file("start.up", "old"));
  ASSERT_EQ(::chmod("start.up", 0600), 0);
  ASSERT_TRUE(replace_file("start.up", "new"));
  struct stat st{};
  ASSERT_EQ(::stat("start.up", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(*read_whole_file("start.up"), "new");

  // Root too: the mode bits are asked, not only the system.
  ASSERT_EQ(::chmod("start.up", 0400), 0);
  EXPECT_FALSE(replace_file("start.up", "newer"));
  EXPECT_EQ(*read_whole_file("start.up"), "new");
}

TEST(Files, FilesWithoutWriteBitsAreNeverChangedEvenByRoot) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can open a file without write bits for writing; for anyone else the "
                    "system itself refuses";
  TempDir dir;
  const std::string load(94, 'o');
  const std::string records = database_record_bytes(LoadTexts{}) + database_record_bytes(LoadTexts{});
  ASSERT_TRUE(write_new_file("start.up", load));
  ASSERT_TRUE(write_new_file("velotra.dta", records));
  ASSERT_TRUE(write_new_file("rifle.dbr", std::string(559, 'r')));
  for (const char* name : {"start.up", "velotra.dta", "rifle.dbr"}) ASSERT_EQ(::chmod(name, 0444), 0);

  EXPECT_FALSE(save_startup());
  std::string reason;
  EXPECT_FALSE(append_load("velotra.dta", LoadTexts{}, &reason));
  EXPECT_EQ(reason, "Permission denied");
  RemovalResult removal = remove_record("velotra.dta", 1);
  EXPECT_EQ(removal.outcome, RemovalResult::failed);
  EXPECT_EQ(removal.reason, "Permission denied");
  EXPECT_FALSE(append_rifle_record("rifle.dbr", RifleRecord{}));

  EXPECT_EQ(*read_whole_file("start.up"), load);
  EXPECT_EQ(*read_whole_file("velotra.dta"), records);
  EXPECT_EQ(file_size("rifle.dbr"), 559);
  EXPECT_FALSE(file_exists("bdata.bak"));
}

TEST(Files, PipesFoldersAndDevicesAreNeverWaitedOnNorReplaced) {
  TempDir dir;
  for (const char* name : {"velotra.dta", "start.up", "rifle.dbr"}) ASSERT_EQ(::mkfifo(name, 0644), 0);
  ASSERT_EQ(::mkdir("deer.dta", 0755), 0);
  ASSERT_EQ(::symlink("/dev/null", "elk.dta"), 0);
  EXPECT_EQ(not_plain_file("velotra.dta"), "a pipe");
  EXPECT_EQ(not_plain_file("deer.dta"), "a folder");
  EXPECT_EQ(not_plain_file("elk.dta"), "a device");
  EXPECT_EQ(not_plain_file("missing"), "");

  for (const char* name : {"velotra.dta", "deer.dta", "elk.dta"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(read_page(name, 0).empty());
    EXPECT_EQ(record_count(name), 0);
    EXPECT_FALSE(read_record(name, 1));
    EXPECT_EQ(remove_record(name, 1).outcome, RemovalResult::no_record);
    EXPECT_FALSE(append_load(name, LoadTexts{}));
  }
  EXPECT_FALSE(read_startup());
  EXPECT_FALSE(save_startup());
  EXPECT_FALSE(find_rifle_in_file("rifle.dbr", "").readable);
  EXPECT_FALSE(append_rifle_record("rifle.dbr", RifleRecord{}));
  for (const char* name : {"velotra.dta", "start.up", "rifle.dbr"}) {
    struct stat st{};
    ASSERT_EQ(::lstat(name, &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name;
  }
  struct stat st{};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

namespace {
// Bytes of address space the process uses now.
long long address_space_in_use() {
  auto status = read_whole_file("/proc/self/status").value_or("");
  auto at = status.find("VmSize:");
  return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + 7) * 1024;
}

void make_sparse(const std::string& name, const std::string& start, long long size) {
  ASSERT_TRUE(write_new_file(name, start));
  ASSERT_EQ(::truncate(name.c_str(), static_cast<off_t>(size)), 0);
}
}  // namespace

// Only 94 bytes of start.up and one page of a database are read, and a
// deletion or a rewrite streams the file: memory stays flat however large the
// file, as a child under a small limit of address space shows.
TEST(Files, HugeFilesAreReadInPartsAndTheMemoryStaysFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  TempDir dir;
  constexpr long long gigabytes = 1LL << 30;
  constexpr long long big = 96LL << 20;  // larger than the limit, small enough to copy quickly
  LoadTexts first = unpack_load(*read_whole_file(std::string(VELOCITRA_EXAMPLES) + "/start.up"));
  LoadRecord packed = pack_load(first);
  const std::string record = database_record_bytes(first);
  make_sparse("start.up", std::string(packed.data(), packed.size()), 3 * gigabytes);
  make_sparse("velotra.dta", record + record, 3 * gigabytes);
  make_sparse("rifle.dbr", pack_rifle(RifleRecord{first.cartridge_name, "Maker", {}, {}, {}, {}, {}, {}}),
              3 * gigabytes);
  make_sparse("big.dta", record, big / 95 * 95);
  make_sparse("cut.dta", record, big / 95 * 95 + 40);

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(address_space_in_use() + (64LL << 20));
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(99);
    int check = 0;
    auto expect = [&check](bool ok) {
      ++check;
      if (!ok) ::_exit(check);
    };
    try {
      expect(read_startup().has_value() && read_startup()->cartridge_name == first.cartridge_name);
      expect(record_count("velotra.dta") == 3 * gigabytes / 95);
      expect(read_page("velotra.dta", 0).size() == 10 && page_records == 10);
      expect(read_page("velotra.dta", static_cast<int>(3 * gigabytes / 950)).size() == 3 * gigabytes / 95 % 10);
      expect(find_rifle_in_file("rifle.dbr", first.cartridge_name).record.has_value());
      expect(remove_record("big.dta", 1).outcome == RemovalResult::removed);
      expect(file_size("big.dta") == big / 95 * 95 - 95 && file_size("bdata.bak") == big / 95 * 95);
      expect(append_load("cut.dta", first));
      expect(file_size("cut.dta") == big / 95 * 95 + 95);
    } catch (...) {
      ::_exit(98);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status)
                                    << " failed (98: out of memory, 99: no limit could be set)";
}

TEST(Files, TemporaryFilesOfProgramsThatNoLongerRunAreRemovedAtStart) {
  TempDir dir;
  // A program that named its temporary files and was killed.
  pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) {
    bool made = write_new_file(temp_file_name(".", "1"), "x") && write_new_file(temp_file_name(".", "Ab3xYz"), "x");
    ::_exit(made ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(gone, &status, 0), gone);
  ASSERT_EQ(status, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
  const std::vector<std::string> kept = {
      ".velotra-" + alive + "-1.tmp",  // this program's own
      ".velotra-1-1.tmp",              // another that runs
      ".velotra-Ab3xYz.tmp",           // an earlier version's: whose it is cannot be told
      ".velotra-" + dead + ".tmp",     ".velotra-" + dead + "-.tmp", ".velotra--1.tmp",
      ".velotra-" + dead + "-1.tmpx",  "velotra-" + dead + "-1.tmp",
      ".velotra-99999999999999999999-1.tmp", "start.up"};
  for (const auto& name : kept) ASSERT_TRUE(write_new_file(name, "x"));
  ASSERT_EQ(::mkdir((".velotra-" + dead + "-2.tmp").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("start.up", (".velotra-" + dead + "-3.tmp").c_str()), 0);

  remove_stray_temp_files(".");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(".")) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  expected.push_back(".velotra-" + dead + "-2.tmp");
  expected.push_back(".velotra-" + dead + "-3.tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}
