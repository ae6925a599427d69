// What every end-to-end test needs to reach the main menu.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

inline constexpr const char* title_line = "32 BIT OS/2 VERSION - Build 0.3f";
// The menu box is drawn after the menu has flushed the keys typed ahead.
inline constexpr const char* menu_line = "System, Rifle, Quit";

// Waits for the title, ends it with a key and waits for the menu. A key that
// arrives while the title flushes the keyboard is discarded, so it is sent again.
inline void to_main_screen(TmuxSession& t) {
  using namespace std::chrono_literals;
  ASSERT_TRUE(t.wait_for(title_line));
  for (int i = 0; i < 20 && !t.wait_for(menu_line, 250ms); ++i) t.send("Space");
  ASSERT_TRUE(t.wait_for(menu_line));
}

// A text slot of a record, up to its terminator.
inline std::string record_text(const std::string& record, size_t offset, size_t width) {
  if (offset >= record.size()) return {};
  std::string s = record.substr(offset, width);
  return s.substr(0, s.find('\0'));
}

// Sets start.up an hour back and gives that time, so that any write of it shows.
inline std::filesystem::file_time_type age_startup(const std::string& dir) {
  using namespace std::chrono_literals;
  std::filesystem::last_write_time(dir + "/start.up", std::filesystem::file_time_type::clock::now() - 1h);
  return std::filesystem::last_write_time(dir + "/start.up");
}
