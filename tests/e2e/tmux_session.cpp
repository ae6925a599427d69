#include "e2e/tmux_session.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
int session_counter = 0;

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// ANSI colour index to PC colour number.
int pc_of(int ansi) {
  static constexpr int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi >= 8 ? map[ansi - 8] + 8 : map[ansi];
}
}  // namespace

std::string run_command(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string make_run_folder(bool with_startup) {
  char tmpl[] = "/tmp/velocitra-e2e-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  if (with_startup) run_command("cp " + quote(std::string(VELOCITRA_EXAMPLES) + "/start.up") + " " + quote(dir));
  return dir;
}

TmuxSession::TmuxSession(const std::string& dir, const std::string& args, const std::string& env,
                         const std::string& term, const std::string& then, int rows) {
  socket_ = "velocitra-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++session_counter);
  // A shell that goes on after the program must not be stopped by the
  // program's Ctrl-C or Ctrl-\ (dash, a plain user's /bin/sh, dies of
  // SIGQUIT); the program sets its own handlers.
  std::string command = std::string(then.empty() ? "" : "trap '' INT QUIT; ") + "cd " + quote(dir) + " && " +
                        (then.empty() ? "exec " : "") +
                        "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=" + term + " SHELL=/bin/sh " + env + " " +
                        quote(VELOCITRA_BINARY) + " " + args + (then.empty() ? "" : "; " + then);
  tmux("-f /dev/null new-session -d -x 80 -y " + std::to_string(rows) + " " + quote(command) + " \\; set -g escape-time 0" +
       " \\; set -g remain-on-exit on \\; set -g default-terminal " + term);
}

TmuxSession::~TmuxSession() { tmux("kill-server 2>/dev/null"); }

std::string TmuxSession::tmux(const std::string& args) {
  return run_command("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

void TmuxSession::send(const std::string& keys) { tmux("send-keys -t 0 " + keys); }

std::string TmuxSession::capture() {
  last_ = tmux("capture-pane -p -t 0");
  return last_;
}

std::string TmuxSession::line(int row) {
  std::istringstream in(last_);
  std::string l;
  for (int i = 1; std::getline(in, l); ++i)
    if (i == row) return l;
  return {};
}

bool TmuxSession::wait_for(const std::string& text, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  do {
    if (capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool TmuxSession::wait_gone(const std::string& text, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  do {
    if (capture().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool TmuxSession::running() { return tmux("display -p -t 0 '#{pane_dead}'").rfind("0", 0) == 0; }

int TmuxSession::wait_exit(std::chrono::milliseconds limit) {
  using namespace std::chrono_literals;
  auto end = std::chrono::steady_clock::now() + limit;
  auto next_nudge = std::chrono::steady_clock::now() + 200ms;
  do {
    // The pane is dead once its terminal closes, which comes before tmux has
    // reaped the process: status and signal are empty until then. A process
    // ended by a signal gives 128 + its number, as a shell does.
    std::string dead = tmux("display -p -t 0 '#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}'");
    if (dead.rfind("1:", 0) == 0) {
      const char* status = dead.c_str() + 2;
      const char* signal = std::strchr(status, ':');
      if (std::isdigit(static_cast<unsigned char>(*status))) return std::atoi(status);
      if (signal && std::isdigit(static_cast<unsigned char>(signal[1]))) return 128 + std::atoi(signal + 1);
      // The tmux server now and then leaves its child a zombie until the next
      // SIGCHLD comes; one more makes it reap the process and keep its status.
      if (std::chrono::steady_clock::now() > next_nudge) {
        ::kill(std::atoi(tmux("display -p '#{pid}'").c_str()), SIGCHLD);
        next_nudge = std::chrono::steady_clock::now() + 200ms;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  return -1;
}

void TmuxSession::resize(int columns, int rows) {
  tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

int TmuxSession::pid() { return std::atoi(tmux("display -p -t 0 '#{pane_pid}'").c_str()); }

std::vector<std::vector<TermCell>> TmuxSession::capture_cells() {
  std::string raw = tmux("capture-pane -p -e -N -t 0");
  std::vector<std::vector<TermCell>> rows(1);
  TermCell attr;
  auto reset = [&] { attr = TermCell{}; };
  for (size_t i = 0; i < raw.size();) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (c == 0x1b && i + 1 < raw.size() && raw[i + 1] == '[') {
      size_t j = i + 2;
      while (j < raw.size() && raw[j] != 'm') ++j;
      std::vector<int> params;
      std::stringstream ss(raw.substr(i + 2, j - i - 2));
      std::string p;
      while (std::getline(ss, p, ';')) params.push_back(p.empty() ? 0 : std::atoi(p.c_str()));
      if (params.empty()) params.push_back(0);
      for (size_t k = 0; k < params.size(); ++k) {
        int v = params[k];
        if (v == 0) reset();
        else if (v == 1) attr.bold = true;
        else if (v == 5) attr.blink = true;
        else if (v == 22) attr.bold = false;
        else if (v == 25) attr.blink = false;
        else if (v >= 30 && v <= 37) attr.fg = pc_of(v - 30);
        else if (v == 39) attr.fg = 7;
        else if (v >= 40 && v <= 47) attr.bg = pc_of(v - 40);
        else if (v == 49) attr.bg = 0;
        else if (v >= 90 && v <= 97) attr.fg = pc_of(v - 90 + 8);
        else if (v >= 100 && v <= 107) attr.bg = pc_of(v - 100 + 8);
        else if ((v == 38 || v == 48) && k + 2 < params.size() && params[k + 1] == 5) {
          int n = params[k + 2];
          int pc = n < 16 ? pc_of(n) : 7;
          (v == 38 ? attr.fg : attr.bg) = pc;
          k += 2;
        }
      }
      i = j + 1;
      continue;
    }
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    TermCell cell = attr;
    cell.ch = raw.substr(i, len);
    rows.back().push_back(cell);
    i += len;
  }
  // Rows end where their last non-default cell ends; pad to 80.
  for (auto& r : rows)
    while (r.size() < 80) {
      TermCell blank = attr;
      blank = TermCell{};
      blank.ch = " ";
      r.push_back(blank);
    }
  return rows;
}
