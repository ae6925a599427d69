// Another program holding a database's lock: the real program waits for it,
// says so, and on the full screen lets Esc give the change up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "e2e/database_helpers.h"

using namespace std::chrono_literals;

namespace {

// A second process that holds the file's lock until released.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    // Close-on-exec keeps the pipes out of programs started meanwhile. One that inherited the
    // release pipe's writing end would hold it open, and the release would never reach the child.
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release_, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(release_[1]);  // so that the release, the pipe's end, reaches it
      int fd = ::open(path.c_str(), O_RDONLY);
      // The byte is written only with the lock in hand, so the constructor's read returns when
      // others already have to wait.
      bool ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::write(ready[1], "x", 1) == 1;
      char c;
      // Nothing is ever sent: the read returns 0 when the parent closes its end, and the child's
      // exit then drops the lock.
      if (ok && ::read(release_[0], &c, 1) < 0) ok = false;
      ::_exit(ok ? 0 : 1);
    }
    char c;
    held_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool held() const { return held_; }
  // Returns only after the child has ended, so the lock is free by then.
  void release() {
    if (pid_ <= 0) return;
    ::close(release_[1]);
    ::close(release_[0]);
    ::waitpid(pid_, nullptr, 0);
    // Makes a second call do nothing, such as the destructor's after an explicit release.
    pid_ = -1;
  }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

const char* waiting = "Waiting for another program using velotra.dta.";

}  // namespace

TEST(LockWait, TheFullScreenSaysItWaitsAndEscGivesTheChangeUp) {
  for (int rows : {25, 24}) {
    SCOPED_TRACE(rows);
    std::string dir = make_run_folder();
    const std::string all = make_database(dir, 3);
    TmuxSession t(dir, "-d", "", "tmux-256color", "", rows);
    open_browser(t);
    {
      LockHolder other(dir + "/velotra.dta");
      ASSERT_TRUE(other.held());
      // Add Current, given up.
      t.send("c");
      ASSERT_TRUE(t.wait_for(waiting));
      EXPECT_TRUE(t.wait_for("Hit ESC to give up; nothing is changed."));
      t.send("Escape");
      ASSERT_TRUE(t.wait_gone(waiting));
      EXPECT_TRUE(t.wait_for("Current file: - VELOTRA.DTA  3 Records"));
      EXPECT_TRUE(t.wait_for(key_line));
      EXPECT_EQ(read_bytes(dir + "/velotra.dta"), all);

      // A deletion waits until the other program lets go, then is made.
      choose_record_to_delete(t, 2);
      t.send("Enter");
      ASSERT_TRUE(t.wait_for(waiting));
      // The wait comes before any change to the file.
      EXPECT_EQ(read_bytes(dir + "/velotra.dta"), all);
      other.release();
    }
    ASSERT_TRUE(t.wait_for("Current file: - VELOTRA.DTA  2 Records"));
    EXPECT_TRUE(t.wait_gone(waiting));
    EXPECT_EQ(read_bytes(dir + "/velotra.dta"), without_record(all, 2));
    EXPECT_EQ(read_bytes(dir + "/bdata.bak"), all);
    t.send("x");
    t.send("q");
  }
}

TEST(LockWait, TheCommandLineSaysOnStderrThatItWaitsThenReads) {
  std::string dir = make_run_folder();
  // The 94 bytes of start.up and one more make a record of 95.
  const std::string record = read_bytes(dir + "/start.up") + "n";
  write_bytes(dir + "/velotra.dta", record + record + record);
  const struct {
    const char* args;
    const char* shown;
  } cases[] = {
      {"--list velotra.dta", "   3  .308 Win. Spitzer Boat Tail"},
      {"--table --db velotra.dta --record 2", "RANGE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    LockHolder other(dir + "/velotra.dta");
    ASSERT_TRUE(other.held());
    int status = -1;
    // system() returns only when the command ends, and the command waits for the lock, so it needs
    // a thread of its own. status is read only after the join.
    std::thread run([&] {
      std::string command = "cd '" + dir + "' && timeout 20 " + VELOCITRA_BINARY + " " + c.args + " >cli.out 2>cli.err";
      status = std::system(command.c_str());
    });
    bool said = false;
    // Ten seconds at most, well inside the command's own limit of 20.
    for (int i = 0; i < 200 && !said; ++i) {
      std::this_thread::sleep_for(50ms);
      said = read_bytes(dir + "/cli.err") == "velocitra: waiting for another program using velotra.dta\n";
    }
    EXPECT_TRUE(said) << read_bytes(dir + "/cli.err");
    EXPECT_EQ(read_bytes(dir + "/cli.out"), "") << "nothing is read while the other program holds the lock";
    // Must come before the join, which would otherwise wait for a command that is itself waiting
    // for this lock.
    other.release();
    run.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_bytes(dir + "/cli.err");
    EXPECT_NE(read_bytes(dir + "/cli.out").find(c.shown), std::string::npos) << read_bytes(dir + "/cli.out");
  }
}
