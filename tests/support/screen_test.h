// Runs screens on the scripted terminal and reads the grid.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "platform/scripted_terminal.h"
#include "screens/toolkit.h"

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : con_(terminal_) {
    set_console(&con_);
    escape_flag = 0;
    con_.text_colour(15);
    con_.background(1);
    con_.clear();
  }
  ~ScreenTest() override { set_console(nullptr); }

  // Text at a 1-based row and column.
  std::string text(int row, int column, int length) const { return con_.screen().text(row, column, length); }
  const Cell& cell(int row, int column) const { return con_.screen().cell(row, column); }
  // The whole row, trailing blanks removed.
  std::string row_text(int row) const {
    std::string t = text(row, 1, 80);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }

  ScriptedTerminal terminal_;
  Console con_;
};

// Text colour (with 0x80 for blink) and background of a cell.
inline int colours_of(const Cell& c) { return (c.blink ? 0x80 : 0) | c.fg; }
