#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

// The printer destination for one test.
class PrinterTest : public ::testing::Test {
 protected:
  ~PrinterTest() override { ::unsetenv("VELOCITRA_PRINTER"); }
  void destination(const std::string& d) { ::setenv("VELOCITRA_PRINTER", d.c_str(), 1); }
  TempDir dir_;
};

// What the program's own standard output and error streams received while
// the function ran.
template <typename F>
std::string terminal_output(F run) {
  std::fflush(stdout);
  std::fflush(stderr);
  int saved_out = ::dup(1), saved_err = ::dup(2);
  int log = ::open("terminal.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(log, 1);
  ::dup2(log, 2);
  ::close(log);
  run();
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(saved_out, 1);
  ::dup2(saved_err, 2);
  ::close(saved_out);
  ::close(saved_err);
  return read_whole_file("terminal.out").value_or("<none>");
}

}  // namespace

TEST_F(PrinterTest, ACommandsOutputAndErrorsNeverReachTheScreen) {
  struct Case {
    const char* command;
    bool delivered;
    const char* reason;
  };
  const Case cases[] = {
      {"|cat > printed; echo request id is 7", true, ""},
      {"|cat > printed; echo the queue is full >&2; echo more >&2; exit 3", false, "the queue is full"},
      {"|cat > printed; exit 4", false, "The command ended with status 4"},
      // A full path, so that a folder of PATH this user may not enter cannot
      // turn "not found" into "Permission denied".
      {"|/nonexistent/velocitra-no-such-command", false, "sh: 1: /nonexistent/velocitra-no-such-command: not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    destination(c.command);
    ::unlink("printed");
    Printer printer;
    bool delivered = true;
    std::string shown = terminal_output([&] {
      ASSERT_TRUE(printer.open());
      printer.write("line 1\nline 2\n");
      delivered = printer.close();
    });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(delivered, c.delivered);
    EXPECT_EQ(printer.reason(), c.reason);
    if (std::string(c.command).find("cat") != std::string::npos) {
      EXPECT_EQ(read_whole_file("printed").value_or(""), "line 1\r\nline 2\r\n");
    }
  }
}

TEST_F(PrinterTest, APipeNobodyReadsIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("lp", 0644), 0);
  destination("lp");
  Printer printer;
  EXPECT_FALSE(printer.open());
  EXPECT_EQ(printer.reason(), "No program reads from the pipe");

  // With a reader the printout goes through.
  pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    // Read and write, so that the printer's probe closing its end is no end
    // of input.
    int fd = ::open("lp", O_RDWR);
    char buf[64];
    ssize_t n = fd >= 0 ? ::read(fd, buf, sizeof buf) : -1;
    ::_exit(n == 3 && std::string(buf, 3) == "x\r\n" ? 0 : 1);
  }
  bool opened = false;
  for (int i = 0; i < 200 && !(opened = printer.open()); ++i) ::usleep(10000);
  ASSERT_TRUE(opened);
  printer.write("x\n");
  EXPECT_TRUE(printer.close());
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PrinterTest, AFileWithoutWriteBitsIsRefusedEvenForRoot) {
  ASSERT_TRUE(write_new_file("kept.prn", "earlier"));
  ASSERT_EQ(::chmod("kept.prn", 0444), 0);
  destination("kept.prn");
  Printer printer;
  EXPECT_FALSE(printer.open());
  EXPECT_EQ(printer.reason(), "Permission denied");
  EXPECT_EQ(*read_whole_file("kept.prn"), "earlier");
}
