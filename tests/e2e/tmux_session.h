// The real program in a tmux server of its own, 80 x 25, for end-to-end tests.
#pragma once
#include <chrono>
#include <string>
#include <vector>

struct TermCell {
  std::string ch;  // UTF-8
  int fg = 7;      // PC colour numbers
  int bg = 0;
  bool blink = false;
  bool bold = false;
};

class TmuxSession {
 public:
  // Starts the program in dir with the arguments and extra environment
  // ("NAME=value" words).
  // With then, the shell runs that command after the program ends.
  // The terminal has 80 columns and the given rows.
  TmuxSession(const std::string& dir, const std::string& args = "", const std::string& env = "",
              const std::string& term = "tmux-256color", const std::string& then = "", int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux send-keys words, e.g. "q", "Escape", "F1", "-l text".
  void send(const std::string& keys);
  std::string capture();
  std::vector<std::vector<TermCell>> capture_cells();
  // Polls until the text appears on the screen; false after the time limit.
  bool wait_for(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool wait_gone(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Polls until the program has ended; its exit status, or -1 on time-out.
  int wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool running();
  void resize(int columns, int rows);
  // The program's process id.
  int pid();
  std::string line(int row);  // 1-based, from the last capture

  const std::string& socket() const { return socket_; }

 private:
  std::string tmux(const std::string& args);

  std::string socket_;
  std::string last_;
};

// Runs a shell command and gives its standard output.
std::string run_command(const std::string& command);
// A fresh folder with examples/start.up in it.
std::string make_run_folder(bool with_startup = true);
std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);
