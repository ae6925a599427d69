// The screen primitives and the flows every screen shares.
#pragma once
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/style.h"
#include "platform/files.h"

class Printer;

// Set by edit_field when Esc is pressed; screens lower it themselves.
extern int escape_flag;

namespace align {
constexpr int left = 0;
constexpr int centre = 1;
constexpr int right = 2;
}  // namespace align

// Places the cursor on the row by the alignment (0 column 1, 1 centred,
// 2 right, other: cursor not moved), writes the text in the colours given,
// then returns to white on blue. The text is code page 437.
void put_text(std::string_view text, int row, int alignment, int text_colour, int background);
void put_text(std::string_view text, int row, int alignment, Style s);
// A single-line box with its shadow; white on blue afterwards.
void draw_box(int top_row, int bottom_row, int left_column, int right_column, int border_colour,
              int background);
// Overtype editor of one field; row and column count from 0. Returns the
// edited text (unchanged on Esc or on Enter with nothing typed).
std::string edit_field(const std::string& text, int row, int column, int max_length);
// Discards every pending key.
void flush_keys();
// The title box of a screen on rows 2 to 4, yellow on light grey, with the
// title centred on row 3 in red. White on blue afterwards.
void draw_title_box(std::string_view title, int left_column = 11, int right_column = 68);
// A new screen: cleared white on blue, with its title box.
void open_titled_screen(std::string_view title);
// Red screen with the help title box; red text on blue current afterwards.
void help_frame();
// The boxed "number of the load" prompt; reads until the number is not above
// the maximum. A line without a number gives 0.
int ask_load_number(int maximum);

// Where a refused value is marked, and with what.
struct RefusalMark {
  int column;
  int row;
  std::string_view text = "ERROR";
};
// The refused-value loop: while accepted() is false the mark is shown in
// blinking yellow on blue, edit_again() runs, and the mark is blanked white
// on blue. give_up, when given, is asked after each edit; when it answers
// true the loop ends at once, the mark still shown, and false is returned.
// An empty mark text shows nothing.
bool edit_while_refused(const RefusalMark& mark, const std::function<bool()>& accepted,
                        const std::function<void()>& edit_again, const std::function<bool()>& give_up = {});

inline constexpr std::string_view return_hint = "  <<  Hit any key to return  >>  ";
// The screen's return hint on row 24 (white on black unless told), then
// white on blue.
void show_return_hint(std::string_view hint = return_hint, int column = 24, Style s = style::hint);
// The return hint, then one key, which is returned.
int hit_any_key(std::string_view hint = return_hint, int column = 24, Style s = style::hint);
// Leaving a screen: escape_flag lowered, white on blue.
void leave_screen();

// "<<Print>>" on row 24 (with the screen's return hint at column 24 when one
// is given), then one key: true for P or p.
bool print_choice(std::string_view hint = {});
// The same, giving the key read.
int print_choice_key(std::string_view hint = {});
// Row 24 of a result screen: " <<Detailed Information>> " or " <<Return to
// Program>>", white on black with the D in light red. Reading the key is the
// caller's.
void detail_or_return_choice();
// The "printer has paper" box and one key: false when Esc was pressed.
bool printer_prompt();
// The yes/no question on row 24 and its two choices with their letters.
// Reading the answer is the caller's.
void yes_no_choice(std::string_view question, int question_column, int yes_column, int no_column);

// Opens the printer destination; when it cannot be used shows why and waits
// for a key, and gives false.
bool open_printer(Printer& printer);
// Closes it; a printout that could not be sent in full is reported, with
// why. A printer command that takes long may be abandoned with Esc.
void close_printer(Printer& printer);
// When a printing screen asks whether the printer is ready.
enum class ReadyQuestion { none, before_opening, after_opening };
// A whole printout: the ready question where the screen has one, opening
// (a failure is shown), the notice when one is given, the text, closing (a
// failure is shown); blue background afterwards. False when nothing was sent.
bool print_text(std::string_view text, ReadyQuestion question, void (*notice)() = nullptr);
// The cleared screen with the "STAND BY....  PRINTING!" box on rows 12 to 14,
// shown at once.
void show_printing_notice();
// A boxed message on rows 12 to 15 and one key.
void show_message(std::string_view line1, std::string_view line2);
// The same with any number of lines, the box one row taller for each.
void show_message(std::initializer_list<std::string_view> lines);
// The text cut at blanks into lines of at most width characters (a word
// longer than that is cut where it must be), and at each line feed.
std::vector<std::string> wrapped_lines(std::string_view text, size_t width);
// A boxed message of any length, wrapped to the box, and one key; a text
// too long for the screen ends in "...".
void show_wrapped_message(std::string_view text);
// "NAME is another user's link in a shared folder.": why a file the program
// does not follow (see followed_path) is refused.
std::string foreign_link_text(std::string_view shown_name);
// The message of a file that was not written, as line1 and line2; when the
// errno of the failure says it is a link the program does not follow (see
// followed_path), a line between them names the file (shown_name) and says so.
void show_write_failure(std::string_view line1, std::string_view line2, std::string_view shown_name, int error);
// How long a file operation runs before its progress is shown.
extern std::chrono::milliseconds progress_delay;
// For a file operation told how far it has got (bytes done of the whole): a
// box on rows 12 to 14 over the screen with the text and the percentage,
// drawn once the operation has run for progress_delay since its first
// report, then as the figure changes. The screen is drawn again by the
// caller afterwards.
std::function<void(long long done, long long whole)> progress_notice(std::string_view text);
// For a file operation that finds the file's lock held by another program:
// nothing for progress_delay, then a box on rows 12 to 15 saying that it
// waits for another program using the file (its name as the screen gave it)
// and that Esc gives up; Esc does. The box is taken off again once the lock
// is had.
LockWait lock_wait_notice(std::string_view file_name);
