// Figures of the real program on a pseudo-terminal of 80 x 25, each beside a
// bare process measured in the same harness:
//  - exec to the title screen drawn, against exec to the first byte of tput;
//  - a key at the title to the main screen drawn, against a bare process that
//    echoes a key;
//  - wake-ups a second while idle (voluntary context switches in /proc);
//  - bytes and write(2) calls per redraw, counted with strace.
// Prints them, and writes them as "name: value unit" lines: the main figures
// to FIGURES, the others to DETAILS.
// Usage: velocitra_terminal_bench VELOCITRA START_UP FIGURES DETAILS
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const terminal_type = "xterm-256color";
constexpr int runs = 15;

// Thrown so that every program started is stopped on the way out.
struct Failure {
  std::string why;
};
[[noreturn]] void fail(const std::string& why) { throw Failure{why}; }

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Seconds since the epoch, the clock strace -ttt stamps its lines with.
double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The text a terminal would show, in order of arrival, without escape
// sequences, control characters or spaces: curses may replace any run of
// blanks with a cursor movement, so markers are matched without them.
class VisibleText {
 public:
  void add(const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) take(static_cast<unsigned char>(data[i]));
  }
  const std::string& text() const { return text_; }

 private:
  enum class State { text, escape, csi, osc, charset };
  void take(unsigned char c) {
    switch (state_) {
      case State::text:
        if (c == 0x1b) state_ = State::escape;
        else if (c > ' ' && c != 0x7f) text_ += static_cast<char>(c);
        break;
      case State::escape:
        if (c == '[') state_ = State::csi;
        else if (c == ']' || c == 'P') state_ = State::osc;
        else if (c == '(' || c == ')' || c == '*' || c == '+') state_ = State::charset;
        else state_ = State::text;
        break;
      case State::csi:
        if (c >= 0x40 && c <= 0x7e) state_ = State::text;
        break;
      case State::osc:
        if (c == 0x07 || c == '\\') state_ = State::text;
        break;
      case State::charset:
        state_ = State::text;
        break;
    }
  }
  State state_ = State::text;
  std::string text_;
};

// One program on a pseudo-terminal of its own.
class Pty {
 public:
  // argv[0] is run from PATH; dir is its working folder.
  Pty(const std::vector<std::string>& argv, const std::string& dir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) fail("cannot open a pseudo-terminal");
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      signal(SIGPIPE, SIG_DFL);
      setenv("TERM", terminal_type, 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Pty() { stop(); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }
  size_t bytes() const { return bytes_; }
  const std::string& text() const { return visible_.text(); }

  void send(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) fail("cannot send a key");
  }

  // Reads what arrives for at most ms milliseconds; false when nothing came.
  bool read_for(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;  // the program and every other holder of the terminal are gone
      return false;
    }
    bytes_ += static_cast<size_t>(n);
    visible_.add(buffer, static_cast<size_t>(n));
    return true;
  }

  // Waits until every marker has shown since the text had length from;
  // returns the moment the last of them arrived.
  Clock::time_point wait_for(const std::vector<std::string>& markers, size_t from, const char* what) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      bool all = std::all_of(markers.begin(), markers.end(),
                             [&](const std::string& m) { return text().find(m, from) != std::string::npos; });
      if (all) return Clock::now();
      if (ended_) fail(std::string("the program ended before ") + what + "; it showed: " + text());
      if (Clock::now() > deadline) fail(std::string("timed out waiting for ") + what);
      read_for(50);
    }
  }
  Clock::time_point wait_for(const std::string& marker, size_t from, const char* what) {
    return wait_for(std::vector<std::string>{marker}, from, what);
  }

  // Reads until nothing has arrived for quiet_ms.
  void settle(int quiet_ms) {
    while (read_for(quiet_ms)) {
    }
  }

  // Reads while time passes, so that output never blocks the program.
  void idle(int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
      if (!read_for(static_cast<int>(ms_between(Clock::now(), end)) + 1) && ended_) fail("the program ended early");
  }

  // Waits for the program to end by itself, at most ms milliseconds.
  bool wait_exit(int ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      read_for(10);
    }
    return false;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  size_t bytes_ = 0;
  bool ended_ = false;
  VisibleText visible_;
};

// Voluntary context switches of every thread of pid: each is one time the
// process went to sleep and was woken again.
long voluntary_switches(pid_t pid) {
  long total = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atol(line.c_str() + 24);
  }
  if (error) fail("cannot read /proc for the program's context switches");
  return total;
}

const std::string title_marker = "32BITOS/2VERSION-Build0.3f";
// The menu box and the bottom line: the last rows of the main screen drawn.
const std::vector<std::string> main_markers = {"Zero,PBR,Coefficient,Graphs,Lead,Compare,System,Rifle,Quit",
                                               "Selectafunctionbyhittingtheletterhighlightedinthefunctionname"};
const std::string editor_marker = "ENVIRONMENTALVARIABLES";
const std::string help_marker = "BALLISTICSTABLEHELPSCREEN";
const std::string escape = "\x1b";
const std::string f1 = "\x1bOP";

struct WorkFolder {
  std::string path;
  ~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

struct Redraw {
  const char* what;
  double from, to;  // wall seconds
  long bytes = 0;
  long writes = 0;
};

// Adds the write(2) and writev(2) calls to the terminal in strace's log to the
// redraw whose time span holds them.
void count_writes(const std::string& log, std::vector<Redraw>& redraws) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double when = 0;
    std::string call;
    if (!(fields >> when >> call)) continue;
    if (call.rfind("write(", 0) != 0 && call.rfind("writev(", 0) != 0) continue;
    if (line.find("</dev/pts/") == std::string::npos && line.find("</dev/tty") == std::string::npos) continue;
    size_t equals = line.rfind(") = ");
    if (equals == std::string::npos) continue;
    long written = std::atol(line.c_str() + equals + 4);
    if (written <= 0) continue;
    for (Redraw& r : redraws) {
      if (when >= r.from && when <= r.to) {
        r.bytes += written;
        ++r.writes;
      }
    }
  }
}

}  // namespace

int measure_all(char** argv) {
  const std::string program = fs::absolute(argv[1]).string();
  char dir_template[] = "/tmp/velocitra-bench-XXXXXX";
  if (!mkdtemp(dir_template)) fail("cannot make a working folder");
  const WorkFolder work{dir_template};
  const std::string& dir = work.path;
  std::error_code error;
  fs::copy_file(argv[2], dir + "/start.up", fs::copy_options::overwrite_existing, error);
  if (error) fail(std::string("cannot copy ") + argv[2] + ": " + error.message());
  signal(SIGPIPE, SIG_IGN);

  // Exec to the title, each run beside one of tput: a loaded machine slows both alike.
  std::vector<double> title_ms, bare_ms;
  for (int run = 0; run < runs; ++run) {
    {
      Pty tput({"tput", "clear"}, dir);
      while (tput.bytes() == 0)
        if (!tput.read_for(5000)) fail("tput wrote nothing");
      bare_ms.push_back(ms_between(tput.started(), Clock::now()));
    }
    Pty velocitra({program}, dir);
    title_ms.push_back(ms_between(velocitra.started(), velocitra.wait_for(title_marker, 0, "the title screen")));
  }

  // A key at the title to the main screen; the key follows the title's own
  // flush of the keyboard, which it would otherwise lose.
  std::vector<double> key_ms, echo_ms;
  for (int run = 0; run < runs; ++run) {
    {
      Pty echo({"sh", "-c", "stty raw -echo && printf R && exec head -c 1"}, dir);
      echo.wait_for("R", 0, "the bare process");
      echo.idle(20);
      size_t from = echo.text().size();
      auto sent = Clock::now();
      echo.send("x");
      echo_ms.push_back(ms_between(sent, echo.wait_for("x", from, "the echoed key")));
    }
    Pty velocitra({program}, dir);
    velocitra.wait_for(title_marker, 0, "the title screen");
    velocitra.idle(100);
    size_t from = velocitra.text().size();
    auto sent = Clock::now();
    velocitra.send("x");
    key_ms.push_back(ms_between(sent, velocitra.wait_for(main_markers, from, "the main screen")));
  }

  // Wake-ups: over the title's pause, idle at the main menu, in an editor and
  // over a help screen's pause.
  double title_wakeups, menu_per_s, editor_per_s, help_wakeups;
  {
    Pty velocitra({program}, dir);
    velocitra.wait_for(title_marker, 0, "the title screen");
    long a = voluntary_switches(velocitra.pid());
    velocitra.wait_for(main_markers, 0, "the main screen after the title's pause");
    title_wakeups = static_cast<double>(voluntary_switches(velocitra.pid()) - a);
    velocitra.idle(300);
    a = voluntary_switches(velocitra.pid());
    velocitra.idle(3000);
    menu_per_s = static_cast<double>(voluntary_switches(velocitra.pid()) - a) / 3;

    size_t from = velocitra.text().size();
    velocitra.send("e");
    velocitra.wait_for(editor_marker, from, "the environment editor");
    velocitra.idle(300);
    a = voluntary_switches(velocitra.pid());
    velocitra.idle(2000);
    editor_per_s = static_cast<double>(voluntary_switches(velocitra.pid()) - a) / 2;
    velocitra.send(escape);
    velocitra.settle(300);

    from = velocitra.text().size();
    velocitra.send(f1);
    velocitra.wait_for(help_marker, from, "the help screen");
    a = voluntary_switches(velocitra.pid());
    velocitra.idle(2500);
    help_wakeups = static_cast<double>(voluntary_switches(velocitra.pid()) - a);
  }

  // Redraws, the program run under strace: the main screen's first draw after
  // the title, the return from the environment editor with nothing changed,
  // and the return after one field (the altitude) changed.
  std::vector<Redraw> redraws = {{"first draw of the main screen (from the title)", 0, 0},
                                 {"return from an editor, nothing changed", 0, 0},
                                 {"return from an editor, one field changed", 0, 0}};
  {
    const std::string log = dir + "/strace.log";
    Pty traced({"strace", "-ttt", "-y", "-s", "0", "-e", "trace=write,writev", "-o", log, program}, dir);
    constexpr int quiet_ms = 500;
    traced.wait_for(title_marker, 0, "the title screen under strace");
    traced.settle(quiet_ms);
    auto measure = [&](Redraw& r, const std::string& key) {
      r.from = wall_seconds();
      traced.send(key);
      traced.read_for(5000);
      traced.settle(quiet_ms);
      r.to = wall_seconds();
    };
    measure(redraws[0], "x");
    traced.send("e");
    traced.read_for(5000);
    traced.settle(quiet_ms);
    measure(redraws[1], escape);
    traced.send("e");
    traced.read_for(5000);
    traced.settle(quiet_ms);
    traced.send("5000\r");
    traced.settle(quiet_ms);
    measure(redraws[2], escape);
    traced.send(escape);  // quit, so that strace ends with the program
    if (!traced.wait_exit(5000)) fail("the program did not quit under strace");
    std::ifstream saved(dir + "/start.up");
    std::string load((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    if (load.find("5000") == std::string::npos) fail("the altitude typed in the editor did not reach start.up");
    count_writes(log, redraws);
  }

  std::printf("Terminal figures (%s, 80 x 25, medians of %d runs):\n", terminal_type, runs);
  std::printf("  exec to the title drawn:            %7.2f ms\n", median(title_ms));
  std::printf("  exec to tput's first byte:          %7.2f ms\n", median(bare_ms));
  std::printf("  key at the title to the main screen:%7.2f ms\n", median(key_ms));
  std::printf("  key echoed by a bare process:       %7.2f ms\n", median(echo_ms));
  std::printf("  wake-ups over the title's pause:    %7.0f\n", title_wakeups);
  std::printf("  wake-ups a second at the main menu: %7.2f\n", menu_per_s);
  std::printf("  wake-ups a second in an editor:     %7.2f\n", editor_per_s);
  std::printf("  wake-ups over a help screen's pause (2.5 s): %.0f\n", help_wakeups);
  for (const Redraw& r : redraws) std::printf("  %s: %ld bytes in %ld writes\n", r.what, r.bytes, r.writes);

  FILE* figures = std::fopen(argv[3], "w");
  FILE* details = std::fopen(argv[4], "w");
  if (!figures || !details) fail(std::string("cannot write ") + (figures ? argv[4] : argv[3]));
  std::fprintf(figures, "exec_to_title_ms: %.2f ms\n", median(title_ms));
  std::fprintf(figures, "bare_process_ms: %.2f ms\n", median(bare_ms));
  std::fprintf(figures, "key_to_main_ms: %.2f ms\n", median(key_ms));
  std::fprintf(figures, "idle_wakeups_per_s: %.2f wakeups/s\n", menu_per_s);
  std::fprintf(figures, "redraw_bytes: %ld bytes\n", redraws[0].bytes);
  std::fprintf(figures, "redraw_writes: %ld writes\n", redraws[0].writes);
  std::fprintf(details, "key_echo_ms: %.2f ms\n", median(echo_ms));
  std::fprintf(details, "title_pause_wakeups: %.0f wakeups\n", title_wakeups);
  std::fprintf(details, "editor_wakeups_per_s: %.2f wakeups/s\n", editor_per_s);
  std::fprintf(details, "help_pause_wakeups: %.0f wakeups\n", help_wakeups);
  std::fprintf(details, "redraw_unchanged_bytes: %ld bytes\n", redraws[1].bytes);
  std::fprintf(details, "redraw_unchanged_writes: %ld writes\n", redraws[1].writes);
  std::fprintf(details, "redraw_one_field_bytes: %ld bytes\n", redraws[2].bytes);
  std::fprintf(details, "redraw_one_field_writes: %ld writes\n", redraws[2].writes);
  if (std::fclose(details) != 0) fail(std::string("cannot write ") + argv[4]);
  return std::fclose(figures) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: velocitra_terminal_bench VELOCITRA START_UP FIGURES DETAILS\n");
    return 2;
  }
  try {
    return measure_all(argv);
  } catch (const Failure& f) {
    std::fprintf(stderr, "velocitra_terminal_bench: %s\n", f.why.c_str());
    return 1;
  }
}
