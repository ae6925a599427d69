#include "screens/toolkit.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/printer.h"
#include "console/colours.h"
#include "console/keys.h"
#include "support/output_support.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

class Toolkit : public ScreenTest {};

TEST_F(Toolkit, PutTextAlignments) {
  put_text(std::string(20, 'c'), 3, align::centre, colour::red, colour::light_grey);
  EXPECT_EQ(text(3, 30, 20), std::string(20, 'c'));
  EXPECT_EQ(text(3, 29, 1), " ");
  EXPECT_EQ(cell(3, 30).fg, colour::red);
  EXPECT_EQ(cell(3, 30).bg, colour::light_grey);

  put_text("right", 5, align::right, colour::yellow, colour::blue);
  EXPECT_EQ(text(5, 75, 5), "right");  // last character in column 79
  put_text("left", 6, align::left, colour::yellow, colour::blue);
  EXPECT_EQ(text(6, 1, 4), "left");

  // Afterwards the resting colours are back.
  EXPECT_EQ(con_.screen().attribute().fg, colour::white);
  EXPECT_EQ(con_.screen().attribute().bg, colour::blue);
}

TEST_F(Toolkit, PutTextThatCannotBePlacedIsWrittenAtTheCursor) {
  con_.go_to(1, 10);
  put_text(std::string(80, 'w'), 12, align::centre, colour::white, colour::blue);
  EXPECT_EQ(text(10, 1, 80), std::string(80, 'w'));
  con_.go_to(7, 14);
  put_text("here", 2, 9, colour::white, colour::blue);
  EXPECT_EQ(text(14, 7, 4), "here");
}

TEST_F(Toolkit, BoxWithItsShadow) {
  draw_box(20, 23, 3, 76, colour::yellow, colour::light_grey);
  EXPECT_EQ(text(20, 3, 1), "\xDA");
  EXPECT_EQ(text(20, 4, 72), std::string(72, '\xC4'));
  EXPECT_EQ(text(20, 76, 1), "\xBF");
  EXPECT_EQ(text(21, 3, 74), "\xB3" + std::string(72, ' ') + "\xB3");
  EXPECT_EQ(text(23, 3, 1), "\xC0");
  EXPECT_EQ(text(23, 76, 1), "\xD9");
  EXPECT_EQ(cell(21, 10).bg, colour::light_grey);
  EXPECT_EQ(cell(20, 3).fg, colour::yellow);
  for (int r = 21; r <= 23; ++r) {
    EXPECT_EQ(text(r, 77, 2), "\xDB\xDB") << r;
    EXPECT_EQ(cell(r, 77).fg, colour::black);
  }
  EXPECT_EQ(text(20, 77, 2), "  ");
  EXPECT_EQ(text(24, 5, 74), std::string(74, '\xDB'));
  EXPECT_EQ(text(24, 4, 1), " ");
  EXPECT_EQ(text(24, 79, 1), " ");
  EXPECT_EQ(con_.screen().attribute().fg, colour::white);
  EXPECT_EQ(con_.screen().attribute().bg, colour::blue);
}

TEST_F(Toolkit, EditFieldOvertypes) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string result;
    int escape;
  };
  const std::vector<Case> cases = {
      {"overtype keeps the old tail", {'3', '1', key::enter}, "310", 0},
      {"at most the maximum", {'1', '2', '3', '4', '5', key::enter}, "1234", 0},
      {"Enter with nothing typed", {key::enter}, "280", 0},
      {"Esc keeps the text", {'9', '9', key::escape}, "280", 1},
      {"Backspace blanks inside the old text", {'3', '1', key::backspace, key::enter}, "3 0", 0},
      {"Left arrow is Backspace", {'7', '7', '7', '7', key::left, key::enter}, "777", 0},
      {"Backspace with nothing typed", {key::backspace, '5', key::enter}, "580", 0},
      {"other extended keys ignored", {key::f1, key::right, key::up, key::home, '4', key::enter}, "480", 0},
      {"control characters are not stored", {key::tab, 1, 31, '5', key::enter}, "580", 0},
      {"Delete blanks the rest", {'5', key::del, key::enter}, "5  ", 0},
      {"Ctrl-K blanks the rest, typing goes on", {'5', key::ctrl_k, '1', key::enter}, "51 ", 0},
      {"Ctrl-K alone blanks the whole field", {key::ctrl_k, key::enter}, "   ", 0},
      {"Ctrl-U blanks the whole field", {'9', '9', key::ctrl_u, '7', key::enter}, "7  ", 0},
      {"Esc after a clear keeps the text", {key::ctrl_u, key::escape}, "280", 1},
  };
  for (const Case& c : cases) {
    escape_flag = 0;
    for (int k : c.keys) terminal_.add_keys({k});
    EXPECT_EQ(edit_field("280", 6, 54, 4), c.result) << c.name;
    EXPECT_EQ(escape_flag, c.escape) << c.name;
    EXPECT_EQ(terminal_.keys_left(), 0u) << c.name;
  }
}

TEST_F(Toolkit, EditFieldShowsWhatItEdits) {
  con_.text_colour(colour::white);
  con_.background(colour::black);
  terminal_.add_keys({'3', '1', '2', key::backspace, key::enter});
  edit_field("280", 6, 54, 4);
  // Row and column count from zero.
  EXPECT_EQ(text(7, 55, 3), "31 ");
  EXPECT_EQ(cell(7, 55).bg, colour::black);
}

TEST_F(Toolkit, ClearingShowsBlanksToTheEndOfTheField) {
  con_.text_colour(colour::white);
  con_.background(colour::black);
  terminal_.add_keys({'5', key::ctrl_k, key::enter});
  EXPECT_EQ(edit_field("6500", 6, 54, 5), "5   ");
  EXPECT_EQ(text(7, 55, 6), "5     ");
  EXPECT_EQ(cell(7, 59).bg, colour::black);
}

TEST_F(Toolkit, EscapeFlagIsNeverLoweredByTheEditor) {
  escape_flag = 1;
  terminal_.add_keys({'1', key::enter});
  EXPECT_EQ(edit_field("22", 0, 0, 2), "12");
  EXPECT_EQ(escape_flag, 1);
}

TEST_F(Toolkit, FlushKeysDiscardsExtendedKeysWhole) {
  terminal_.add_keys({key::f1, 'a', ScriptedTerminal::pause, 'b'});
  flush_keys();
  EXPECT_EQ(con_.read_key(), 'b');
}

TEST_F(Toolkit, AskLoadNumber) {
  struct Case {
    const char* typed;
    int result;
  };
  // 11 is above the maximum and is asked again.
  for (const Case& c : {Case{"11\r10\r", 10}, Case{"0\r", 0}, Case{"-3\r", -3}, Case{"abc\r", 0}, Case{"\r", 0},
                        Case{"4x\r", 4}}) {
    terminal_.add_text(c.typed);
    EXPECT_EQ(ask_load_number(10), c.result) << c.typed;
    EXPECT_EQ(terminal_.keys_left(), 0u) << c.typed;
  }
  EXPECT_EQ(text(18, 3, 1), "\xDA");
  EXPECT_EQ(text(18, 46, 1), "\xBF");
  EXPECT_EQ(text(19, 5, 33), " Enter the number of the load... ");
  EXPECT_EQ(text(19, 38, 2), "->");
  EXPECT_EQ(colours_of(cell(19, 38)), colour::yellow | colour::blink);
  EXPECT_EQ(cell(18, 3).fg, colour::yellow);
  EXPECT_EQ(text(20, 3, 1), "\xC0");
}

TEST_F(Toolkit, HelpFrame) {
  help_frame();
  EXPECT_EQ(cell(10, 1).bg, colour::red);
  EXPECT_EQ(text(2, 11, 1), "\xDA");
  EXPECT_EQ(text(4, 68, 1), "\xD9");
  EXPECT_EQ(cell(3, 20).bg, colour::light_grey);
  EXPECT_EQ(con_.screen().attribute().fg, colour::red);
  EXPECT_EQ(con_.screen().attribute().bg, colour::blue);
}

TEST_F(Toolkit, PrintChoiceAndYesNo) {
  terminal_.add_keys({'p', 'x', 'P'});
  EXPECT_TRUE(print_choice("  <<  Hit any key to return  >>  "));
  EXPECT_EQ(text(24, 67, 9), "<<Print>>");
  EXPECT_EQ(cell(24, 69).fg, colour::light_red);
  EXPECT_EQ(cell(24, 67).bg, colour::black);
  EXPECT_EQ(text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_FALSE(print_choice());
  EXPECT_TRUE(print_choice());

  yes_no_choice("Use it?", 2, 50, 60);
  EXPECT_EQ(text(24, 2, 7), "Use it?");
  EXPECT_EQ(cell(24, 2).fg, colour::red);
  EXPECT_EQ(cell(24, 2).bg, colour::light_grey);
  EXPECT_EQ(text(24, 50, 7), "<<Yes>>");
  EXPECT_EQ(text(24, 60, 6), "<<No>>");
  EXPECT_EQ(cell(24, 52).fg, colour::light_red);
  EXPECT_EQ(cell(24, 62).fg, colour::light_red);
  EXPECT_EQ(cell(24, 53).fg, colour::white);
}

TEST_F(Toolkit, AFailedPrintoutIsReportedInFullWithWhy) {
  struct Case {
    const char* command;
    const char* why;  // row 14, centred in the box
  };
  const Case cases[] = {
      {"|cat >/dev/null; exit 3", "The command ended with status 3"},
      // The command's own first line, its control bytes made visible.
      {"|cat >/dev/null; printf 'lp: \\033[2J\\tno paper\\nmore\\n' >&2; exit 1", "lp: \\x1b[2J\\x09no paper"},
  };
  for (const Case& c : cases) {
    ::setenv("VELOCITRA_PRINTER", c.command, 1);
    Printer printer;
    ASSERT_TRUE(open_printer(printer));
    printer.write("line\n");
    terminal_.add_keys({' '});
    close_printer(printer);
    EXPECT_NE(row_text(13).find("Printing to |cat >/dev/null; "), std::string::npos) << row_text(13);
    const int length = static_cast<int>(std::strlen(c.why));
    EXPECT_EQ(text(14, (80 - length) / 2, length), c.why) << row_text(14);
    EXPECT_EQ(row_text(15), "          \xB3 Printout may be incomplete. Hit any key to continue... \xB3\xDB\xDB");
    EXPECT_EQ(text(16, 11, 1), "\xC0");
  }
  ::unsetenv("VELOCITRA_PRINTER");
}

TEST_F(Toolkit, AnUnusablePrinterSaysWhereAndWhy) {
  struct Case {
    const char* destination;
    const char* reason;
  };
  for (const Case& c : {Case{"/tmp", "Is a directory"}, Case{"/no-such-folder/x", "No such file or directory"},
                        Case{"|  ", "No printer command is given"}}) {
    ::setenv("VELOCITRA_PRINTER", c.destination, 1);
    Printer printer;
    terminal_.add_keys({' '});
    EXPECT_FALSE(open_printer(printer)) << c.destination;
    EXPECT_NE(row_text(13).find(std::string("Cannot print to ") + c.destination), std::string::npos) << row_text(13);
    EXPECT_NE(row_text(14).find(std::string(c.reason) + ". Hit any key to continue..."), std::string::npos)
        << row_text(14);
  }
  ::unsetenv("VELOCITRA_PRINTER");
}

TEST_F(Toolkit, APrinterNamingADataFileIsRefusedAndTheFileKept) {
  TempDir dir;
  ASSERT_TRUE(write_new_file("velotra.dta", std::string(95, 'x')));
  ASSERT_TRUE(write_new_file("start.up", std::string(94, 'y')));
  for (const char* destination : {"velotra.dta", "./start.up", "elk.DTA"}) {
    ::setenv("VELOCITRA_PRINTER", destination, 1);
    Printer printer;
    terminal_.add_keys({' '});
    EXPECT_FALSE(open_printer(printer)) << destination;
    EXPECT_NE(row_text(13).find(std::string("Cannot print to ") + destination), std::string::npos) << row_text(13);
    EXPECT_NE(row_text(14).find("one of the program's data files"), std::string::npos) << row_text(14);
  }
  ::unsetenv("VELOCITRA_PRINTER");
  EXPECT_EQ(*read_whole_file("velotra.dta"), std::string(95, 'x'));
  EXPECT_EQ(*read_whole_file("start.up"), std::string(94, 'y'));
  EXPECT_FALSE(file_exists("elk.DTA"));
}

TEST_F(Toolkit, PrinterPromptEscQuits) {
  terminal_.add_keys({key::escape, ' '});
  EXPECT_FALSE(printer_prompt());
  EXPECT_EQ(text(13, 14, 51), "Make sure your printer has paper, and is turned on.");
  EXPECT_EQ(text(14, 14, 52), "Hit ESC to quit, or any other key to start printing.");
  EXPECT_TRUE(printer_prompt());
}

TEST_F(Toolkit, ReadLineEchoesAndBackspaceErases) {
  con_.go_to(30, 5);
  terminal_.add_text("1.5x");
  terminal_.add_keys({key::backspace, key::f1, ' ', '2', key::enter});
  EXPECT_EQ(con_.read_line(), "1.5 2");
  EXPECT_EQ(text(5, 30, 6), "1.5 2 ");
  con_.go_to(1, 6);
  terminal_.add_text("123456\r");
  EXPECT_EQ(con_.read_line(3), "123");
  terminal_.add_text(" 42 shots\r");
  EXPECT_EQ(con_.read_number(), 42);
}

// A field on row 7 that refuses a value beginning with 1.
TEST_F(Toolkit, RefusedValueIsMarkedEditedAgainAndUnmarked) {
  std::string value = "12";
  Screen while_refused;
  int edits = 0;
  auto edit_again = [&] {
    ++edits;
    while_refused = con_.screen();
    value = edit_field(value, 6, 39, 2);
  };
  auto accepted = [&] { return value.front() != '1'; };
  terminal_.add_keys({'3', key::enter});
  EXPECT_TRUE(edit_while_refused({50, 7, "<-ERROR"}, accepted, edit_again));
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(while_refused.text(7, 50, 7), "<-ERROR");
  EXPECT_EQ(colours_of(while_refused.cell(7, 50)), colour::yellow | colour::blink);
  EXPECT_EQ(while_refused.cell(7, 56).bg, colour::blue);
  EXPECT_EQ(text(7, 50, 7), "       ");
  EXPECT_EQ(cell(7, 50), (Cell{' ', colour::white, colour::blue, false}));

  EXPECT_EQ(value, "32");

  // An accepted value is not edited again; nothing is written.
  const Screen before = con_.screen();
  EXPECT_TRUE(edit_while_refused({50, 7}, accepted, edit_again));
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(con_.screen(), before);
}

TEST_F(Toolkit, GivingUpOnARefusedValueEndsTheLoopWithTheMarkShown) {
  std::string value = "12";
  terminal_.add_keys({'4', '4', key::enter, '7', key::escape});
  auto edit_again = [&] { value = edit_field(value, 6, 39, 2); };
  EXPECT_FALSE(edit_while_refused({55, 7}, [&] { return value.size() == 1; }, edit_again,
                                  [] { return escape_flag != 0; }));
  EXPECT_EQ(value, "44");
  EXPECT_EQ(text(7, 55, 5), "ERROR");
  EXPECT_EQ(terminal_.keys_left(), 0u);
}

TEST_F(Toolkit, ReturnHintKeyAndLeaving) {
  terminal_.add_keys({'q'});
  EXPECT_EQ(hit_any_key(), 'q');
  EXPECT_EQ(terminal_.shown.text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(terminal_.shown.cell(24, 24), (Cell{' ', colour::white, colour::black, false}));
  EXPECT_EQ(terminal_.shown.attribute(), (Cell{' ', colour::white, colour::blue, false}));

  show_return_hint(" Hit any key to return to program ", 22, style::question);
  EXPECT_EQ(text(24, 22, 34), " Hit any key to return to program ");
  EXPECT_EQ(cell(24, 23).fg, colour::red);
  EXPECT_EQ(cell(24, 23).bg, colour::light_grey);

  escape_flag = 1;
  con_.set_style(style::field);
  leave_screen();
  EXPECT_EQ(escape_flag, 0);
  EXPECT_EQ(con_.screen().attribute(), (Cell{' ', colour::white, colour::blue, false}));
}

TEST(WrappedLines, CutAtBlanksAndLineFeedsAWordTooLongWhereItMust) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(wrapped_lines("spin drift needs both twist and bullet_length", 20),
            (Lines{"spin drift needs", "both twist and", "bullet_length"}));
  EXPECT_EQ(wrapped_lines("one.\nNothing is saved.", 56), (Lines{"one.", "Nothing is saved."}));
  EXPECT_EQ(wrapped_lines("abcdefghij klm", 4), (Lines{"abcd", "efgh", "ij", "klm"}));
  EXPECT_EQ(wrapped_lines("  ", 10), Lines{});
}

TEST_F(Toolkit, AWrappedMessageFitsItsBoxAndEndsInDotsWhenTooLong) {
  terminal_.add_keys({'x', 'x'});
  show_wrapped_message("velocitra.conf line 2: unknown name windage; the names are model, humidity, twist");
  EXPECT_EQ(terminal_.shown.text(13, 11, 58), "\xB3 velocitra.conf line 2: unknown name windage; the names \xB3");
  EXPECT_EQ(terminal_.shown.text(14, 27, 26), "are model, humidity, twist");
  EXPECT_EQ(terminal_.shown.text(15, 11, 1), "\xC0");
  std::string many;
  for (int i = 0; i < 12; ++i) many += "line\n";
  show_wrapped_message(many);
  EXPECT_EQ(terminal_.shown.text(22, 36, 7), "line...");
  EXPECT_EQ(terminal_.shown.text(23, 11, 1), "\xC0");
  EXPECT_EQ(terminal_.keys_left(), 0u);
}

TEST_F(Toolkit, TitleBoxesAndThePrintingNotice) {
  con_.set_style(style::field);
  open_titled_screen("TEST");
  EXPECT_EQ(cell(10, 10), (Cell{' ', colour::white, colour::blue, false}));
  EXPECT_EQ(text(3, 38, 4), "TEST");
  EXPECT_EQ(cell(3, 38).fg, colour::red);
  EXPECT_EQ(text(2, 11, 1), "\xDA");
  EXPECT_EQ(text(4, 68, 1), "\xD9");

  draw_title_box("7mm", 18, 61);
  EXPECT_EQ(text(2, 18, 1), "\xDA");
  EXPECT_EQ(text(3, 62, 2), "\xDB\xDB");
  EXPECT_EQ(text(3, 38, 3), "7mm");

  show_printing_notice();
  EXPECT_EQ(terminal_.shown.text(13, 28, 23), "STAND BY....  PRINTING!");
  EXPECT_EQ(terminal_.shown.text(14, 11, 1), "\xC0");
  EXPECT_EQ(text(3, 38, 3), "   ");
}

TEST_F(Toolkit, ProgressShowsOnlyOnceTheOperationHasTakenItsTime) {
  const auto delay = progress_delay;
  // Quick: nothing is drawn.
  progress_delay = std::chrono::hours(1);
  auto quick = progress_notice("STAND BY....  DELETING THE RECORD:");
  quick(50, 100);
  EXPECT_EQ(terminal_.shown.text(13, 11, 1), " ");
  // The time before the first report, a wait for another program's lock, is
  // not the operation's.
  progress_delay = std::chrono::milliseconds(20);
  auto after_wait = progress_notice("STAND BY....  DELETING THE RECORD:");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  after_wait(0, 100);
  EXPECT_EQ(terminal_.shown.text(13, 11, 1), " ");

  progress_delay = std::chrono::milliseconds(0);
  auto slow = progress_notice("STAND BY....  DELETING THE RECORD:");
  slow(7, 100);
  EXPECT_EQ(terminal_.shown.text(13, 20, 40), "STAND BY....  DELETING THE RECORD:   7 %");
  EXPECT_EQ(terminal_.shown.cell(13, 20).fg, colour::red);
  EXPECT_EQ(terminal_.shown.text(12, 11, 1), "\xDA");
  EXPECT_EQ(terminal_.shown.text(14, 68, 1), "\xD9");
  // Read to its end, the file is still to be flushed.
  slow(190000, 190000);
  EXPECT_EQ(terminal_.shown.text(13, 20, 40), "STAND BY....  DELETING THE RECORD:  99 %");
  auto empty = progress_notice("STAND BY....  ADDING THE LOAD:");
  empty(0, 0);
  EXPECT_EQ(terminal_.shown.text(13, 22, 36), "STAND BY....  ADDING THE LOAD:  99 %");
  progress_delay = delay;
}

// The lock another program holds: quiet at first; then the box, and the
// answer to Esc (give up) or to the lock coming free (go on, box gone).
TEST_F(Toolkit, AWaitForAnotherProgramsLockIsShownOnceItTakesItsTimeAndEscGivesItUp) {
  const auto delay = progress_delay;
  int granted[2];
  ASSERT_EQ(::pipe(granted), 0);
  ASSERT_EQ(::write(granted[1], "x", 1), 1);
  // Had within the delay: nothing is drawn.
  progress_delay = std::chrono::milliseconds(200);
  EXPECT_TRUE(lock_wait_notice("velotra.dta")(granted[0]));
  EXPECT_EQ(con_.screen().text(13, 11, 1), " ");
  char byte;
  ASSERT_EQ(::read(granted[0], &byte, 1), 1);

  progress_delay = std::chrono::milliseconds(0);
  // Keys typed before the box are not its answer; a key but Esc is none.
  terminal_.add_keys({key::escape, ScriptedTerminal::pause, 'y', key::escape});
  EXPECT_FALSE(lock_wait_notice("velotra.dta")(granted[0]));
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(13, 17, 46), "Waiting for another program using velotra.dta.");
  EXPECT_EQ(s.text(14, 20, 39), "Hit ESC to give up; nothing is changed.");
  EXPECT_EQ(s.cell(13, 17).fg, colour::red);
  EXPECT_EQ(s.text(12, 11, 1), "\xDA");
  EXPECT_EQ(s.text(15, 68, 1), "\xD9");
  EXPECT_EQ(terminal_.keys_left(), 0u);

  // The lock had while the box is up: the box goes.
  terminal_.add_keys({ScriptedTerminal::pause, 'y'});
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(::write(granted[1], "x", 1), 1);
  });
  EXPECT_TRUE(lock_wait_notice("rifle.dbr")(granted[0]));
  other.join();
  EXPECT_EQ(terminal_.keys_left(), 0u) << "the box was up and read the key";
  for (int row = 12; row <= 16; ++row) EXPECT_EQ(con_.screen().text(row, 11, 60), std::string(60, ' ')) << row;
  ::close(granted[0]);
  ::close(granted[1]);
  progress_delay = delay;
}

class PrintText : public Toolkit {
 protected:
  TempDir dir_;
  PrinterToFile printer_;
};

TEST_F(PrintText, TheReadyQuestionBeforeOrAfterOpeningAndEscSendsNothing) {
  terminal_.add_keys({key::escape});
  EXPECT_FALSE(print_text("one\n", ReadyQuestion::before_opening));
  terminal_.add_keys({key::escape});
  EXPECT_FALSE(print_text("two\n", ReadyQuestion::after_opening));
  EXPECT_FALSE(printer_.exists());

  terminal_.add_keys({' ', ' '});
  EXPECT_TRUE(print_text("one\n", ReadyQuestion::before_opening));
  EXPECT_TRUE(print_text("two\n", ReadyQuestion::after_opening));
  EXPECT_TRUE(print_text("three\n", ReadyQuestion::none, show_printing_notice));
  EXPECT_EQ(printer_.printed(), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(con_.screen().attribute().bg, colour::blue);
}

// Without a printer the ready question is never asked after opening.
TEST_F(PrintText, AnUnusablePrinterIsReportedOnce) {
  ::setenv("VELOCITRA_PRINTER", "/no-such-folder/x", 1);
  terminal_.add_keys({' '});
  EXPECT_FALSE(print_text("one\n", ReadyQuestion::after_opening));
  EXPECT_NE(row_text(13).find("Cannot print to /no-such-folder/x"), std::string::npos) << row_text(13);
  EXPECT_EQ(terminal_.keys_left(), 0u);
}
