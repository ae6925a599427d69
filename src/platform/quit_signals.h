// The signals that end the full screen (Ctrl-C, Ctrl-\, hang-up,
// termination) and the wake-up pipe that tells a waiting read of them.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <string_view>

// Installed once, before the full screen starts. Each of these signals asks
// the program to end: the next wait sees it, and the program ends with status
// 128 + the signal's number, writing nothing. Should it still run half a
// second later (its output blocked on a terminal that reads no more, a
// command that does not end), the program is ended from the handler: a
// printer command's process group with it, the terminal's modes put back
// and the bytes that leave the screen sent where they go out at once.
void install_quit_signals();
bool quit_signals_installed();

// The signal that asked the program to end, or 0.
int quit_signal();
// Asks the program to end as that signal does (a Ctrl-C read as a key, a
// terminal that went away).
void request_quit(int signal);

// Readable after a quit signal or a resize; -1 when there is no pipe.
int wake_fd();
void drain_wake_fd();
// A wake-up, from a signal handler.
void wake();
// Waits up to the milliseconds (-1: for as long as it takes) for the
// descriptor to become readable, asleep meanwhile: true once it is (or when
// it cannot be waited on), false at the time limit. A quit signal meanwhile
// ends the program (ProgramExit); a resize's wake-up is taken and the wait
// goes on.
bool wait_readable(int fd, int milliseconds);

// The process group of the printer command that runs now, 0 for none.
void set_running_command_group(pid_t group);

// How the terminal is put back when the program must end at once: the
// shell's modes and the bytes that leave the program's screen. Forgotten
// again once the terminal has been restored the ordinary way.
void set_terminal_reset(int fd, const termios& modes, std::string_view bytes);
void forget_terminal_reset();
