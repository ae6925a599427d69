#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "console/cp437.h"
#include "platform/files.h"
#include "platform/quit_signals.h"

std::string Printer::configured_destination() {
  const char* env = std::getenv("VELOCITRA_PRINTER");
  return env && *env ? std::string(env) : std::string("printer.txt");
}

namespace {
bool same_file(const std::string& a_path, const std::string& b_path) {
  struct stat a{}, b{};
  if (::stat(a_path.c_str(), &a) == 0 && ::stat(b_path.c_str(), &b) == 0)
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  std::error_code ec;
  auto normal = [&](const std::string& p) { return std::filesystem::absolute(p, ec).lexically_normal(); };
  return normal(a_path) == normal(b_path);
}
}  // namespace

bool Printer::is_destination_file(const std::string& path) {
  // printer.txt keeps the printouts made without VELOCITRA_PRINTER, whatever
  // the destination is now.
  if (same_file(path, "printer.txt")) return true;
  std::string destination = configured_destination();
  return destination[0] != '|' && same_file(path, destination);
}

bool Printer::open() {
  close();
  destination_ = configured_destination();
  failed_ = false;
  abandoned_ = false;
  reason_.clear();
  if (destination_[0] == '|') {
    if (destination_.find_first_not_of(" \t", 1) == std::string::npos) {
      reason_ = "No printer command is given";
      return false;
    }
    pipe_ = true;
  } else {
    pipe_ = false;
    struct stat st{};
    if (!followed_path(destination_)) {
      reason_ = file_error(errno);
      return false;
    }
    if (::stat(destination_.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        reason_ = std::strerror(EISDIR);
        return false;
      }
      if (S_ISREG(st.st_mode) ? !may_change(destination_, st) : ::access(destination_.c_str(), W_OK) != 0) {
        reason_ = std::strerror(errno);
        return false;
      }
      if (S_ISFIFO(st.st_mode)) {
        // Opening a pipe nobody reads would wait for ever.
        int fd = open_followed(destination_, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
          reason_ = errno == ENXIO ? "No program reads from the pipe" : std::strerror(errno);
          return false;
        }
        ::close(fd);
      }
    } else if (::access(folder_of(destination_).c_str(), W_OK | X_OK) != 0) {
      reason_ = std::strerror(errno);
      return false;
    }
  }
  open_ = true;
  return true;
}

bool Printer::start_command() {
  int fds[2];
  command_log_ = std::tmpfile();
  if (!command_log_ || ::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  // On the command line the command stays in the caller's group, so that a
  // Ctrl-C there reaches it as it reaches the program.
  own_group_ = quit_signals_installed();
  if (pid == 0) {
    if (own_group_) ::setpgid(0, 0);
    // What the command says (lp's "request id is ...") would land on the
    // screen: its output goes nowhere, its errors into the log.
    int nowhere = ::open("/dev/null", O_WRONLY);
    if (::dup2(fds[0], 0) < 0 || ::dup2(nowhere, 1) < 0 || ::dup2(fileno(command_log_), 2) < 0) ::_exit(127);
    if (nowhere > 2) ::close(nowhere);
    // The program ignores a broken pipe; the command must not inherit that.
    std::signal(SIGPIPE, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", destination_.c_str() + 1, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  command_pid_ = pid;
  if (own_group_) {
    ::setpgid(pid, pid);  // as the child does, whichever runs first
    set_running_command_group(pid);
  }
  // Without it (an old kernel) the command is waited on without a limit.
  command_end_fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  out_ = ::fdopen(fds[1], "w");
  if (!out_) ::close(fds[1]);
  return out_ != nullptr;
}

bool Printer::start_output() {
  if (out_) return true;
  if (failed_) return false;
  if (pipe_) {
    if (!start_command()) {
      reason_ = std::strerror(errno);
      failed_ = true;
    }
    return !failed_;
  }
  // Not waiting on a pipe or a device that is not ready.
  int fd = open_followed(destination_, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd >= 0 && ::fcntl(fd, F_SETFL, O_APPEND) == 0) out_ = ::fdopen(fd, "ab");
  if (!out_) {
    reason_ = file_error(errno);
    if (fd >= 0) ::close(fd);
    failed_ = true;
  }
  return out_ != nullptr;
}

void Printer::write(std::string_view text) {
  if (!open_ || text.empty() || !start_output()) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  if (std::fwrite(out.data(), 1, out.size(), out_) != out.size()) {
    if (reason_.empty()) reason_ = std::strerror(errno);
    failed_ = true;
  }
}

namespace {
// The first line of the command's errors, for the message.
std::string first_line(FILE* log) {
  char line[200] = "";
  std::rewind(log);
  if (!std::fgets(line, sizeof line, log)) return {};
  std::string text = line;
  return text.substr(0, text.find_first_of("\r\n"));
}
}  // namespace

void Printer::end_output() {
  if (!out_) return;
  if (std::fflush(out_) != 0) failed_ = true;
  if (std::fclose(out_) != 0) failed_ = true;
  out_ = nullptr;
}

bool Printer::wait_for_command(int milliseconds) {
  end_output();
  if (command_pid_ <= 0 || command_end_fd_ < 0) return true;
  return wait_readable(command_end_fd_, milliseconds);  // on a failed wait, close() waits
}

void Printer::end_command() {
  const pid_t target = own_group_ ? -command_pid_ : command_pid_;
  ::kill(target, SIGTERM);
  // A moment to end as asked; then the group ends whether it listens or not.
  pollfd ended{command_end_fd_, POLLIN, 0};
  ::poll(&ended, 1, 200);
  ::kill(target, SIGKILL);
}

void Printer::abandon() {
  if (command_pid_ <= 0 || abandoned_) return;
  end_output();
  end_command();
  abandoned_ = true;
}

// Waits for the command's end without reaping it, so that its process
// group cannot be another's while the program may still signal it.
int Printer::reap_command() {
  bool ended = abandoned_;
  siginfo_t info{};
  for (;;) {
    if (quit_signal() && !ended) {
      end_command();
      ended = true;
    }
    if (::waitid(P_PID, static_cast<id_t>(command_pid_), &info, WEXITED | WNOWAIT) == 0 || errno != EINTR) break;
  }
  set_running_command_group(0);
  int status = 0;
  while (::waitpid(command_pid_, &status, 0) < 0 && errno == EINTR) {
  }
  command_pid_ = -1;
  if (command_end_fd_ >= 0) ::close(command_end_fd_);
  command_end_fd_ = -1;
  return status;
}

bool Printer::close() {
  if (!open_) return !failed_;
  open_ = false;
  end_output();
  if (command_pid_ > 0) {
    const int status = reap_command();
    if (abandoned_) {
      failed_ = true;
      reason_ = "The printout was abandoned";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      failed_ = true;
      std::string said = visible_controls(first_line(command_log_));
      reason_ = !said.empty() ? said
                : WIFEXITED(status) ? "The command ended with status " + std::to_string(WEXITSTATUS(status))
                                    : "The command was stopped";
    }
  }
  if (command_log_) {
    std::fclose(command_log_);
    command_log_ = nullptr;
  }
  return !failed_;
}
