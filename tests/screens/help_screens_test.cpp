/*
 * Runs the help screens against a scripted terminal and reads the result back from the screen
 * grid. The layouts table drives one shared test of position, text and colour. A second test
 * covers lines that the table doesn't describe. Each screen waits for a key before it returns, so
 * the key has to be in the script before the screen is called. The pause test swaps in a terminal
 * of its own that counts clock readings, which shows when the key was taken relative to the pause.
 */
#include "screens/help_screens.h"

#include <string>

#include "console/keys.h"
#include "support/screen_test.h"

namespace {

// Rows and columns count from 1, as in text() and cell(). Only the first and last key lines are
// described, so a change to a line between them isn't noticed by the table test.
struct Layout {
  const char* name;
  void (*show)();
  const char* title;
  int key_column, description_column, first_row, last_row;
  const char* first_key;  // code page 437
  const char* first_description;
  const char* last_key;
  const char* last_description;
  const char* footer;
  int footer_row;
  int added_row = 0;  // a line for a key of this program's own, below the others
};

// In the main entry added_row is 24, directly below last_row 23. The others leave it 0, which
// can't equal last_row + 1, so for them the row below the last key line must be blank.
const Layout layouts[] = {
    {"main", show_main_help, "BALLISTICS TABLE HELP SCREEN", 4, 16, 7, 23, "E  -------",
     "Change or view the 'Environment' variables.", "Q/ESC ----", "Quit VELOCITRA II.",
     " Hit any key to return to VELOCITRA II ", 25, 24},
    {"database", show_database_help, "DATABASE HELP SCREEN", 5, 20, 7, 16, "PgDn, \x19, N --",
     "Go to the next page in the database", "Esc, X  -----", "Exit to the Ballistics Table screen",
     " Hit any key to return to database ", 24},
    {"charge", show_charge_help, "CHARGE CALCULATOR HELP SCREEN", 5, 20, 7, 10, "P  ----------",
     "Print any number of forms then return to VELOCITRA II.", "X/ESC -------", "Exit the Charge Calculator",
     " Hit any key to return to charge calculator", 25},
    {"graph", show_graph_help, "GRAPH HELP SCREEN", 5, 20, 7, 10, "P  ----------", "Path above and below the line of sight",
     "Esc  --------", "Leave the graph", " Hit any key to return to the graph ", 25},
};

class HelpScreens : public ScreenTest {};

// Counts bytes, which equals screen cells because the texts are in code page 437. The int result
// keeps the centring sums signed.
int length(const char* s) { return static_cast<int>(std::string(s).size()); }

}  // namespace

TEST_F(HelpScreens, LayoutTextsAndColours) {
  for (const Layout& h : layouts) {
    terminal_.add_keys({'x'});
    h.show();
    // Centred with the odd column dropped: "GRAPH HELP SCREEN" has 17 characters, so (80 - 17) / 2
    // gives column 31.
    const int title_column = (80 - length(h.title)) / 2;
    EXPECT_EQ(text(3, title_column, length(h.title)), h.title) << h.name;
    EXPECT_EQ(colours_of(cell(3, title_column)), 1) << h.name;
    EXPECT_EQ(cell(3, title_column).bg, 7) << h.name;
    // The corners of the title frame, top left and bottom right. They stay put whatever the length
    // of the title.
    EXPECT_EQ(text(2, 11, 1), "\xDA") << h.name;
    EXPECT_EQ(text(4, 68, 1), "\xD9") << h.name;

    EXPECT_EQ(text(h.first_row, h.key_column, length(h.first_key)), h.first_key) << h.name;
    EXPECT_EQ(text(h.last_row, h.key_column, length(h.last_key)), h.last_key) << h.name;
    EXPECT_EQ(text(h.first_row, h.description_column, length(h.first_description)), h.first_description) << h.name;
    EXPECT_EQ(text(h.last_row, h.description_column, length(h.last_description)), h.last_description) << h.name;
    // Nothing may stand left of the keys: with key_column 4, columns 1 to 3 are blank.
    EXPECT_EQ(text(h.first_row, 1, h.key_column - 1), std::string(static_cast<size_t>(h.key_column - 1), ' '));
    EXPECT_EQ(colours_of(cell(h.last_row, h.key_column)), 14) << h.name;
    EXPECT_EQ(cell(h.last_row, h.key_column).bg, 4) << h.name;
    EXPECT_EQ(colours_of(cell(h.last_row, h.description_column)), 15) << h.name;
    EXPECT_EQ(cell(h.last_row, h.description_column).bg, 4) << h.name;
    if (h.added_row != h.last_row + 1) {
      EXPECT_TRUE(row_text(h.last_row + 1).empty()) << h.name;
    }
    // The main screen uses row 6 for its T line, which the next test checks.
    if (std::string(h.name) != "main") {
      EXPECT_TRUE(row_text(6).empty()) << h.name;
    }

    const int footer_column = (80 - length(h.footer)) / 2;
    EXPECT_EQ(text(h.footer_row, footer_column, length(h.footer)), h.footer) << h.name;
    EXPECT_EQ(colours_of(cell(h.footer_row, footer_column)), 1) << h.name;
    EXPECT_EQ(cell(h.footer_row, footer_column).bg, 7) << h.name;
    // The bar ends exactly with the footer text: the cells just before and after it already have
    // the screen's own background.
    EXPECT_EQ(cell(h.footer_row, footer_column - 1).bg, 4) << h.name;
    EXPECT_EQ(cell(h.footer_row, footer_column + length(h.footer)).bg, 4) << h.name;
    // Background 4 belongs to the help screen only; on return the current attribute must be back
    // on 1, or later output would take the wrong colour.
    EXPECT_EQ(con_.screen().attribute().bg, 1) << h.name;
  }
}

TEST_F(HelpScreens, MainHelpHasNoLineForTheChargeKeyAndDatabaseHelpHasArrows) {
  terminal_.add_keys({'x'});
  show_main_help();
  // Looks at the key column only, so an H inside a description doesn't count.
  for (int row = 7; row <= 23; ++row) EXPECT_NE(text(row, 4, 1), "H") << row;
  EXPECT_EQ(text(14, 4, 10), "U  -------");
  EXPECT_EQ(text(21, 16, 17), "Shell out to DOS.");
  EXPECT_EQ(row_text(24), "   X  -------  Choose the trajectory model and its extras.");
  EXPECT_EQ(colours_of(cell(24, 4)), 14);
  EXPECT_EQ(colours_of(cell(24, 16)), 15);
  // Truing above the others, on the row left free under the title.
  EXPECT_EQ(row_text(6), "   T  -------  True the MV or the BC to a come-up shot or a velocity measured.");
  EXPECT_EQ(colours_of(cell(6, 4)), 14);
  EXPECT_EQ(colours_of(cell(6, 16)), 15);
  terminal_.add_keys({'x'});
  show_database_help();
  EXPECT_EQ(text(8, 5, 13), "PgUp, \x18, P --");
  EXPECT_EQ(text(9, 20, 36), "Go the the last page in the database");
}

namespace {

// Records how often the clock was read before each key was taken.
class ClockedTerminal : public ScriptedTerminal {
 public:
  long clock_seconds() override {
    ++clock_reads;
    return ScriptedTerminal::clock_seconds();
  }
  int read_key(const Screen& s) override {
    // Noted before the base class takes the key, so the entry holds the readings made up to that
    // moment.
    reads_at.push_back(clock_reads);
    return ScriptedTerminal::read_key(s);
  }
  int clock_reads = 0;
  // One entry for each read_key call, in order; its size therefore also tells how many keys were
  // asked for.
  std::vector<int> reads_at;
};

}  // namespace

TEST(HelpPause, AKeyPressedDuringThePauseIsKeptAndEndsTheScreenAfterIt) {
  ClockedTerminal terminal;
  Console con(terminal);
  // The screens draw on the console set here, so it must be in place before show_charge_help().
  set_console(&con);
  // The clock moves on one second a reading: t0, t0 + 1 (still pausing), t0 + 2.
  terminal.add_keys({key::f1, 'n'});
  show_charge_help();
  // A single read shows that f1 arrives as one key, with no second read for a trailing code.
  ASSERT_EQ(terminal.reads_at.size(), 1u);
  // A count of 1 or 2 would mean the key was taken while the pause was still running.
  EXPECT_EQ(terminal.reads_at[0], 3);
  // The extended key ended the screen whole; the next key is still pending.
  EXPECT_EQ(terminal.keys_left(), 1u);
  EXPECT_EQ(terminal.read_key(con.screen()), 'n');
  // con and terminal are locals of this test, so the global pointer must let go of them before
  // they are destroyed.
  set_console(nullptr);
}
