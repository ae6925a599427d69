// A full disk or a failed write: what is on disk stays whole and the
// user is told.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

  if (::geteuid() == 0) GTEST_SKIP() << "root may write to any file";
  ASSERT_EQ(::chmod("start.up", 0400), 0);
  EXPECT_FALSE(replace_file("start.up", "newer"));
  EXPECT_EQ(*read_whole_file("start.up"), "new");
}
