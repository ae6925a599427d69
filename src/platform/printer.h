// The printer: VELOCITRA_PRINTER names a device or file (appended to) or
// "|command" to pipe each printout into; unset, printouts are appended to
// printer.txt in the current folder. Output is text mode: LF goes out as
// CR LF. The file or pipe is made at the first byte, so a printer opened and
// closed without output leaves nothing behind. A command's own output and
// error messages never reach the screen; the first line of its errors is the
// reason given when it fails. Run from the full screen, a command has a
// process group of its own, so that it can be ended whole.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer() { close(); }

  // Checks that the destination can be used; false (and why) when not.
  bool open();
  bool is_open() const { return open_; }
  void write(std::string_view text);
  // Ends the printout (a command reads the end of its input), then waits up
  // to the milliseconds for the command to end: true once it has, or when
  // there is none. A quit signal meanwhile ends the program (ProgramExit).
  bool wait_for_command(int milliseconds);
  // Readable once the command has ended; -1 when none runs.
  int command_end_fd() const { return command_end_fd_; }
  // Ends the command with its whole process group: the printout is not made.
  void abandon();
  bool abandoned() const { return abandoned_; }
  // False when anything written could not be delivered (reason() says why).
  // A command still running when the program is told to end is ended.
  bool close();

  const std::string& destination() const { return destination_; }
  const std::string& reason() const { return reason_; }

  static std::string configured_destination();
  // True when path is a file printouts are appended to (by any name): the
  // destination, or printer.txt, where they go without VELOCITRA_PRINTER.
  static bool is_destination_file(const std::string& path);

 private:
  bool start_output();
  bool start_command();
  void end_output();
  void end_command();
  int reap_command();

  std::string destination_;
  std::string reason_;
  FILE* out_ = nullptr;
  FILE* command_log_ = nullptr;  // the command's error output
  int command_pid_ = -1;
  int command_end_fd_ = -1;
  bool own_group_ = false;
  bool abandoned_ = false;
  bool pipe_ = false;
  bool open_ = false;
  bool failed_ = false;
};
