#include "platform/quit_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>

#include "platform/program_exit.h"

namespace {

volatile std::sig_atomic_t quit_number = 0;
volatile std::sig_atomic_t command_group = 0;
bool installed = false;
int wake_pipe[2] = {-1, -1};

// Filled before the handlers may read it, then marked ready.
volatile std::sig_atomic_t terminal_ready = 0;
int terminal_fd = -1;
termios terminal_modes{};
char reset_bytes[512];
size_t reset_length = 0;

constexpr long last_resort_delay_us = 500'000;

// Only async-signal-safe calls from here on: this runs in a handler.
[[noreturn]] void end_at_once(int) {
  if (command_group > 0) ::kill(-static_cast<pid_t>(command_group), SIGKILL);
  if (terminal_ready) {
    // The bytes go out only if the terminal takes them now.
    const int flags = ::fcntl(terminal_fd, F_GETFL);
    if (flags >= 0 && ::fcntl(terminal_fd, F_SETFL, flags | O_NONBLOCK) == 0) {
      if (::write(terminal_fd, reset_bytes, reset_length) < 0) {
        // A terminal that reads no more keeps the program's screen.
      }
      ::fcntl(terminal_fd, F_SETFL, flags);
    }
    // TCSANOW: never waits for output to drain.
    ::tcsetattr(terminal_fd, TCSANOW, &terminal_modes);
  }
  ::_exit(128 + quit_number);
}

void on_quit_signal(int sig) {
  if (quit_number == 0) {
    quit_number = sig;
    itimerval last_resort{};
    last_resort.it_value.tv_usec = last_resort_delay_us;
    ::setitimer(ITIMER_REAL, &last_resort, nullptr);
  }
  wake();
}

}  // namespace

void wake() {
  const int saved = errno;
  const char byte = 0;
  if (wake_pipe[1] >= 0 && ::write(wake_pipe[1], &byte, 1) < 0) {
    // A full pipe already holds a wake-up.
  }
  errno = saved;
}

void install_quit_signals() {
  if (wake_pipe[0] < 0 && ::pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  struct sigaction sa{};
  sa.sa_handler = on_quit_signal;
  sigfillset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaction(sig, &sa, nullptr);
  sa.sa_handler = end_at_once;
  sigaction(SIGALRM, &sa, nullptr);
  installed = true;
}

bool quit_signals_installed() { return installed; }

int quit_signal() { return quit_number; }

void request_quit(int signal) { on_quit_signal(signal); }

int wake_fd() { return wake_pipe[0]; }

void drain_wake_fd() {
  char bytes[64];
  while (wake_pipe[0] >= 0 && ::read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool wait_readable(int fd, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (quit_signal()) throw ProgramExit{};
    int timeout = -1;
    if (milliseconds >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<long long>(left.count(), 0));
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
    const int n = ::poll(fds, 2, timeout);
    if (n < 0 && errno != EINTR) return true;
    if (fds[0].revents) return true;
    if (fds[1].revents & POLLIN) drain_wake_fd();  // a resize: curses still has it
    if (n == 0) return false;
  }
}

void set_running_command_group(pid_t group) { command_group = group; }

void set_terminal_reset(int fd, const termios& modes, std::string_view bytes) {
  terminal_ready = 0;
  terminal_fd = fd;
  terminal_modes = modes;
  reset_length = std::min(bytes.size(), sizeof reset_bytes);
  std::copy_n(bytes.begin(), reset_length, reset_bytes);
  terminal_ready = 1;
}

void forget_terminal_reset() { terminal_ready = 0; }
