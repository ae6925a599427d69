#include "screens/toolkit.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "data/program_files.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/quit_signals.h"

int escape_flag = 0;

void put_text(std::string_view text, int row, int alignment, int text_colour, int background) {
  Console& con = console();
  int length = static_cast<int>(text.size());
  if (alignment == align::left) con.go_to(1, row);
  else if (alignment == align::centre) con.go_to((80 - length) / 2, row);
  else if (alignment == align::right) con.go_to(80 - length, row);
  con.text_colour(text_colour);
  con.background(background);
  con.write(text);
  con.set_style(style::normal);
}

void put_text(std::string_view text, int row, int alignment, Style s) {
  put_text(text, row, alignment, s.text, s.background);
}

void draw_box(int top_row, int bottom_row, int left_column, int right_column, int border_colour,
              int background) {
  Console& con = console();
  int n = right_column - left_column;
  con.background(background);
  con.text_colour(border_colour);
  const std::string inner(static_cast<size_t>(n > 1 ? n - 1 : 0), '\xC4');
  const std::string blanks(inner.size(), ' ');
  con.write_at(left_column, top_row, "\xDA" + inner + "\xBF");
  for (int r = top_row + 1; r < bottom_row; ++r) con.write_at(left_column, r, "\xB3" + blanks + "\xB3");
  con.write_at(left_column, bottom_row, "\xC0" + inner + "\xD9");
  con.text_colour(colour::black);
  for (int r = top_row + 1; r <= bottom_row; ++r) con.write_at(right_column + 1, r, "\xDB\xDB");
  con.write_at(left_column + 2, bottom_row + 1, std::string(static_cast<size_t>(n + 1), '\xDB'));
  con.set_style(style::normal);
}

std::string edit_field(const std::string& text, int row, int column, int max_length) {
  Console& con = console();
  con.write_at(column + 1, row + 1, text);
  std::string work = text;
  int typed = 0;
  bool cleared = false;  // Delete, Ctrl-K or Ctrl-U count as typing blanks
  // Blanks the field from position `from` on, on screen and in the result,
  // as if spaces had been typed there; the cursor goes back to `from`.
  auto blank_from = [&](int from) {
    con.go_to(column + 1 + from, row + 1);
    for (int i = from; i < max_length; ++i) {
      con.write_char(' ');
      if (i < static_cast<int>(work.size())) work[static_cast<size_t>(i)] = ' ';
    }
    con.go_to(column + 1 + from, row + 1);
    cleared = true;
  };
  con.go_to(column + 1, row + 1);
  for (;;) {
    int k = con.read_key();
    if (k == key::enter) return typed >= 1 || cleared ? work : text;
    if (k == key::escape) {
      escape_flag = 1;
      con.background(colour::blue);
      return text;
    }
    if (k == key::backspace || k == key::left) {
      if (typed >= 1) {
        --typed;
        con.go_to(column + 1 + typed, row + 1);
        con.write_char(' ');
        con.go_to(column + 1 + typed, row + 1);
        // The result holds what the screen shows: a blank inside the old
        // text, nothing past its end.
        if (typed < static_cast<int>(text.size())) work[static_cast<size_t>(typed)] = ' ';
        else work.resize(static_cast<size_t>(typed));
      }
      continue;
    }
    if (k == key::del || k == key::ctrl_k) {
      blank_from(typed);
      continue;
    }
    if (k == key::ctrl_u) {
      typed = 0;
      blank_from(0);
      continue;
    }
    // Other control characters would corrupt the load on screen and in its
    // files; they are not stored.
    if (key::is_extended(k) || k < ' ' || k == 127 || typed >= max_length) continue;
    con.write_char(static_cast<uint8_t>(k));
    if (typed < static_cast<int>(work.size())) work[static_cast<size_t>(typed)] = static_cast<char>(k);
    else work.push_back(static_cast<char>(k));
    ++typed;
  }
}

void flush_keys() { console().discard_keys(); }

void draw_title_box(std::string_view title, int left_column, int right_column) {
  draw_box(2, 4, left_column, right_column, style::box.text, style::box.background);
  put_text(title, 3, align::centre, style::title);
}

void open_titled_screen(std::string_view title) {
  Console& con = console();
  con.set_style(style::normal);
  con.clear();
  draw_title_box(title);
}

void help_frame() {
  Console& con = console();
  con.set_style(style::help_text);
  con.clear();
  draw_box(2, 4, 11, 68, style::box.text, style::box.background);
  con.text_colour(colour::red);
}

int ask_load_number(int maximum) {
  Console& con = console();
  con.text_colour(colour::yellow);
  const std::string line(42, '\xC4');
  con.write_at(3, 18, "\xDA" + line + "\xBF\n");
  con.write_at(3, 19, "\xB3" + std::string(42, ' ') + "\xB3\n");
  con.write_at(3, 20, "\xC0" + line + "\xD9\n");
  con.text_colour(colour::white);
  con.write_at(5, 19, " Enter the number of the load...      ");
  con.text_colour(style::marker.text);
  con.write_at(38, 19, "->");
  // The box keeps whatever background the calling screen had.
  const int caller_background = con.screen().attribute().bg;
  long n;
  do {
    con.set_style({colour::black, caller_background});
    con.write_at(40, 19, "\xDB\xDB\xDB\xDB");
    con.set_style(style::field);
    con.go_to(41, 19);
    n = con.read_number(3);
  } while (n > maximum);
  con.set_style({colour::black, caller_background});
  return static_cast<int>(n);
}

bool edit_while_refused(const RefusalMark& mark, const std::function<bool()>& accepted,
                        const std::function<void()>& edit_again, const std::function<bool()>& give_up) {
  Console& con = console();
  const std::string blanks(mark.text.size(), ' ');
  while (!accepted()) {
    if (!mark.text.empty()) con.write_at(mark.column, mark.row, style::error_mark, mark.text);
    edit_again();
    if (give_up && give_up()) return false;
    if (!mark.text.empty()) con.write_at(mark.column, mark.row, style::normal, blanks);
  }
  return true;
}

void show_return_hint(std::string_view hint, int column, Style s) {
  Console& con = console();
  con.write_at(column, 24, s, hint);
  con.set_style(style::normal);
}

int hit_any_key(std::string_view hint, int column, Style s) {
  show_return_hint(hint, column, s);
  return console().read_key();
}

void leave_screen() {
  escape_flag = 0;
  console().set_style(style::normal);
}

bool print_choice(std::string_view hint) {
  int k = print_choice_key(hint);
  return k == 'P' || k == 'p';
}

int print_choice_key(std::string_view hint) {
  Console& con = console();
  if (!hint.empty()) con.write_at(24, 24, style::hint, hint);
  con.write_at(67, 24, style::hint, "<<Print>>");
  con.write_at(69, 24, style::key_letter, "P");
  con.set_style(style::normal);
  return con.read_key();
}

void detail_or_return_choice() {
  Console& con = console();
  con.write_at(14, 24, style::normal, "                           or");
  con.write_at(14, 24, style::hint, " <<Detailed Information>> ");
  con.write_at(44, 24, " <<Return to Program>>");
  con.write_at(17, 24, style::key_letter, "D");
  con.set_style(style::normal);
}

bool printer_prompt() {
  Console& con = console();
  con.background(colour::blue);
  con.clear();
  draw_box(12, 15, 11, 68, style::box.text, style::box.background);
  put_text("Make sure your printer has paper, and is turned on.", 13, align::centre, style::title);
  put_text("Hit ESC to quit, or any other key to start printing.", 14, align::centre, style::title);
  con.background(colour::blue);
  return con.read_key() != key::escape;
}

void yes_no_choice(std::string_view question, int question_column, int yes_column, int no_column) {
  Console& con = console();
  con.write_at(question_column, 24, style::question, question);
  con.write_at(yes_column, 24, style::hint, "<<Yes>>");
  con.write_at(no_column, 24, "<<No>>");
  con.set_style(style::key_letter);
  con.write_at(yes_column + 2, 24, "Y");
  con.write_at(no_column + 2, 24, "N");
  con.set_style(style::normal);
}

std::chrono::milliseconds progress_delay{500};

std::function<void(long long, long long)> progress_notice(std::string_view text) {
  // The clock starts with the first report, which the operation makes once
  // it has the file: a wait for another program's lock is not its time.
  return [text = std::string(text), start = std::optional<std::chrono::steady_clock::time_point>(), shown = -1](
             long long done, long long whole) mutable {
    const auto now = std::chrono::steady_clock::now();
    if (!start) start = now;
    if (now - *start < progress_delay) return;
    // 99 at most: once read, the file is still to be flushed to disk.
    const double part = whole > 0 ? static_cast<double>(done) / static_cast<double>(whole) : 1;
    const int percent = std::min(99, static_cast<int>(100 * part));
    if (percent == shown) return;
    if (shown < 0) draw_box(12, 14, 11, 68, style::box.text, style::box.background);
    shown = percent;
    std::string figure = std::to_string(percent);
    put_text(text + std::string(4 - figure.size(), ' ') + figure + " %", 13, align::centre, style::title);
    console().refresh();
  };
}

LockWait lock_wait_notice(std::string_view file_name) {
  return [name = std::string(file_name)](int granted_fd) {
    if (wait_readable(granted_fd, static_cast<int>(progress_delay.count()))) return true;
    Console& con = console();
    con.background(colour::blue);
    draw_box(12, 15, 11, 68, style::box.text, style::box.background);
    put_text(cp437("Waiting for another program using " + name + "."), 13, align::centre, style::title);
    put_text("Hit ESC to give up; nothing is changed.", 14, align::centre, style::title);
    con.background(colour::blue);
    // Only an Esc seen after the offer gives up.
    flush_keys();
    for (;;) {
      if (!con.wait_for_key_or(granted_fd)) break;
      if (con.read_key() == key::escape) return false;
    }
    // The box and its shadow go, so that a progress box can take the place.
    for (int row = 12; row <= 16; ++row) con.write_at(11, row, std::string(60, ' '));
    con.refresh();
    return true;
  };
}

void show_message(std::string_view line1, std::string_view line2) { show_message({line1, line2}); }

namespace {

constexpr size_t message_width = 56;

void show_message_lines(std::span<const std::string_view> lines) {
  Console& con = console();
  con.background(colour::blue);
  const int top = 12;
  draw_box(top, top + static_cast<int>(lines.size()) + 1, 11, 68, style::box.text, style::box.background);
  int row = top + 1;
  for (std::string_view line : lines) put_text(line.substr(0, message_width), row++, align::centre, style::title);
  con.read_key();
}

}  // namespace

void show_message(std::initializer_list<std::string_view> lines) {
  show_message_lines(std::span<const std::string_view>(lines.begin(), lines.size()));
}

std::vector<std::string> wrapped_lines(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    if (text.empty()) break;
    const size_t line_end = std::min(text.find('\n'), text.size());
    size_t cut = line_end <= width ? line_end : text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(width, line_end);
    std::string_view line = text.substr(0, cut);
    while (line.ends_with(' ')) line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(cut == line_end && line_end < text.size() ? cut + 1 : cut);
  }
  return lines;
}

void show_wrapped_message(std::string_view text) {
  // The box ends on row 24 at the lowest.
  constexpr size_t most_lines = 10;
  std::vector<std::string> lines = wrapped_lines(text, message_width);
  if (lines.size() > most_lines) {
    lines.resize(most_lines);
    lines.back() = lines.back().substr(0, message_width - 3) + "...";
  }
  std::vector<std::string_view> views(lines.begin(), lines.end());
  show_message_lines(views);
}

void show_write_failure(std::string_view line1, std::string_view line2, std::string_view shown_name, int error) {
  if (error != foreign_link_error) return show_message(line1, line2);
  show_message({line1, foreign_link_text(shown_name), line2});
}

std::string foreign_link_text(std::string_view shown_name) {
  return std::string(shown_name) + " is another user's link in a shared folder.";
}

bool open_printer(Printer& printer) {
  std::string destination = Printer::configured_destination();
  // Printouts appended to start.up or a database would ruin its records.
  if (destination[0] != '|' && is_program_file(destination)) {
    show_message(cp437("Cannot print to " + destination),
                 "It is one of the program's data files. Hit any key to continue...");
    return false;
  }
  if (printer.open()) return true;
  show_message(cp437("Cannot print to " + printer.destination()),
               cp437(printer.reason() + ". Hit any key to continue..."));
  return false;
}

namespace {

// A printer command that takes this long may be abandoned.
constexpr int patient_milliseconds = 5000;

// Waits for the printer command to end; once it has taken long, the box
// says that Esc abandons the printout, and Esc does.
void wait_for_printer(Printer& printer) {
  if (printer.wait_for_command(patient_milliseconds)) return;
  Console& con = console();
  con.background(colour::blue);
  draw_box(12, 15, 11, 68, style::box.text, style::box.background);
  put_text("STAND BY....  PRINTING!", 13, align::centre, style::title);
  put_text("Still printing. Hit ESC to abandon the printout.", 14, align::centre, style::title);
  con.background(colour::blue);
  // Only an Esc seen after the offer abandons the printout.
  flush_keys();
  while (!printer.wait_for_command(0)) {
    if (con.wait_for_key_or(printer.command_end_fd()) && con.read_key() == key::escape) {
      printer.abandon();
      return;
    }
  }
}

}  // namespace

void close_printer(Printer& printer) {
  wait_for_printer(printer);
  if (printer.close()) return;
  const std::string where = cp437("Printing to " + printer.destination());
  if (printer.abandoned()) {
    show_message(where + " abandoned.", "The printout was not made. Hit any key to continue...");
    return;
  }
  const std::string_view hint = "Printout may be incomplete. Hit any key to continue...";
  if (printer.reason().empty()) show_message(where + " failed.", hint);
  else show_message({where + " failed.", cp437(printer.reason()), hint});
}

bool print_text(std::string_view text, ReadyQuestion question, void (*notice)()) {
  if (question == ReadyQuestion::before_opening && !printer_prompt()) return false;
  Printer printer;
  if (!open_printer(printer)) return false;
  if (question == ReadyQuestion::after_opening && !printer_prompt()) {
    // Nothing was written: closing sends nothing and cannot fail.
    printer.close();
    return false;
  }
  if (notice) notice();
  printer.write(text);
  close_printer(printer);
  console().background(colour::blue);
  return true;
}

void show_printing_notice() {
  Console& con = console();
  con.clear();
  draw_box(12, 14, 11, 68, style::box.text, style::box.background);
  put_text("STAND BY....  PRINTING!", 13, align::centre, style::title);
  con.refresh();
  con.background(colour::blue);
}
