// A terminal for tests: keys come from a list, the clock moves on one second
// each time it is read, and the grid stays open for assertions. A timed wait
// that finds no key moves the clock on to its end.
#pragma once
#include <poll.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "console/terminal.h"

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("scripted keys exhausted") {}
};

class ScriptedTerminal : public Terminal {
 public:
  // In the key list: "no key yet" for one key-waiting test, or no key
  // before the end of one timed wait.
  static constexpr int pause = -1;

  void add_keys(std::initializer_list<int> keys) { keys_.insert(keys_.end(), keys); }
  // Each character as a key (code page 437 bytes).
  void add_text(std::string_view text) {
    for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
  }
  size_t keys_left() const { return keys_.size(); }

  int read_key(const Screen& screen) override {
    shown = screen;
    while (!keys_.empty() && keys_.front() == pause) keys_.pop_front();
    if (keys_.empty()) throw ScriptExhausted();
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool key_waiting(const Screen& screen) override {
    shown = screen;
    if (!keys_.empty() && keys_.front() == pause) {
      keys_.pop_front();
      return false;
    }
    return !keys_.empty();
  }
  bool wait_for_key(const Screen& screen, long second) override {
    if (key_waiting(screen)) return true;
    clock_ = std::max(clock_, second);
    return false;
  }
  // With no key pending, the event (a real command's end) is waited for;
  // one that does not come within seconds ends the script.
  bool wait_for_key_or(const Screen& screen, int event_fd) override {
    if (key_waiting(screen)) return true;
    pollfd event{event_fd, POLLIN, 0};
    if (::poll(&event, 1, 10'000) > 0) return false;
    throw ScriptExhausted();
  }
  void wait_until(const Screen& screen, long second) override {
    shown = screen;
    clock_ = std::max(clock_, second);
  }
  void discard_keys() override {
    while (!keys_.empty() && keys_.front() != pause) keys_.pop_front();
    if (!keys_.empty()) keys_.pop_front();
  }
  void show(const Screen& screen) override { shown = screen; }
  long clock_seconds() override { return clock_++; }
  std::optional<std::string> run_command_processor() override {
    ++command_processor_runs;
    return command_processor_failure;
  }

  int command_processor_runs = 0;
  // What run_command_processor reports.
  std::optional<std::string> command_processor_failure;
  // The screen as it was at the last key read or key test.
  Screen shown;

 private:
  std::deque<int> keys_;
  long clock_ = 1000;
};
