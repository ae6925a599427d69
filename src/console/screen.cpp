#include "console/screen.h"

Screen::Screen() { clear(); }

void Screen::set_text_colour(int colour) {
  current_.fg = static_cast<uint8_t>(colour & 0x0F);
  current_.blink = (colour & 0x80) != 0;
}

void Screen::set_background(int colour) { current_.bg = static_cast<uint8_t>(colour & 0x07); }

void Screen::clear() {
  Cell blank = current_;
  blank.ch = ' ';
  for (auto& row : cells_) row.fill(blank);
  cursor_row_ = 1;
  cursor_col_ = 1;
}

void Screen::go_to(int column, int row) {
  if (column < 1 || column > cols || row < 1 || row > rows) return;
  cursor_col_ = column;
  cursor_row_ = row;
}

void Screen::scroll_up() {
  for (int r = 0; r + 1 < rows; ++r) cells_[r] = cells_[r + 1];
  Cell blank = current_;
  blank.ch = ' ';
  cells_[rows - 1].fill(blank);
}

void Screen::write_char(uint8_t ch) {
  // Filling the last cell of the screen leaves the wrap (and its scroll)
  // pending until something more is written.
  if (cursor_col_ > cols) {
    scroll_up();
    cursor_row_ = rows;
    cursor_col_ = 1;
  }
  if (ch == '\n') {
    if (++cursor_row_ > rows) {
      scroll_up();
      cursor_row_ = rows;
    }
    return;
  }
  if (ch == '\r') {
    cursor_col_ = 1;
    return;
  }
  Cell c = current_;
  c.ch = ch;
  cells_[cursor_row_ - 1][cursor_col_ - 1] = c;
  if (++cursor_col_ > cols && cursor_row_ < rows) {
    cursor_col_ = 1;
    ++cursor_row_;
  }
}

void Screen::write(std::string_view bytes) {
  for (char ch : bytes) write_char(static_cast<uint8_t>(ch));
}

const Cell& Screen::cell(int row, int column) const {
  static const Cell outside{};
  if (row < 1 || row > rows || column < 1 || column > cols) return outside;
  return cells_[row - 1][column - 1];
}

std::string Screen::text(int row, int column, int length) const {
  std::string out;
  for (int i = 0; i < length && column + i <= cols; ++i) out.push_back(static_cast<char>(cell(row, column + i).ch));
  return out;
}
