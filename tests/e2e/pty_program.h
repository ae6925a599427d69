// The program on a pseudo-terminal of 80 x 25 driven directly: for keys
// closer together than tmux can send them, a terminal's modes read back,
// and a terminal that stops reading. Also what tells a process has ended.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class PtyProgram {
 public:
  // Extra environment as "NAME=value" words.
  explicit PtyProgram(const std::string& dir, const std::vector<std::string>& env = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  void type(char key);
  // Reads output until the text has come; false after the time limit.
  bool wait_for(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The exit status (128 + N for a signal N), or -1 when it has not ended
  // in time. Unless told to, it reads the output meanwhile, so that the
  // program is never held up by a full terminal.
  int wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(10), bool read_output = true);
  pid_t pid() const { return pid_; }
  // The terminal's side the test holds: its modes are the program's terminal's.
  int master() const { return master_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  size_t searched_ = 0;
};

// A process that has ended, reaped or not, runs no more.
bool process_gone(int pid);
bool gone_within(int pid, std::chrono::milliseconds limit);
int first_child_of(int pid);
// Whether any process of the group still runs (zombies do not count).
bool group_alive(int group);
