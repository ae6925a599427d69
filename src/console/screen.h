// The 80 x 25 character grid of the console and its writing rules.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;      // text colour 0-15
  uint8_t bg = 0;      // background 0-7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int rows = 25;
  static constexpr int cols = 80;

  Screen();

  // Colour numbers are reduced the console's way: text keeps the low four
  // bits plus bit 7 as blink, a background keeps the low three bits.
  void set_text_colour(int colour);
  void set_background(int colour);
  void clear();
  // 1-based; a position outside the screen leaves the cursor where it is.
  void go_to(int column, int row);
  void write(std::string_view bytes);
  void write_char(uint8_t ch);

  // 1-based accessors.
  const Cell& cell(int row, int column) const;
  std::string text(int row, int column, int length) const;
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_col_ > cols ? cols : cursor_col_; }
  Cell attribute() const { return current_; }

  bool operator==(const Screen&) const = default;

 private:
  void scroll_up();

  std::array<std::array<Cell, cols>, rows> cells_{};
  Cell current_{' ', 7, 0, false};
  int cursor_row_ = 1;
  int cursor_col_ = 1;
};
