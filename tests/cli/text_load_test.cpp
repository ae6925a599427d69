/*
 * Checks the text form of a load, first through direct calls and then through the command line.
 * The direct tests start from a fixture load, change a line or a field, and compare the shot's
 * numbers, the record's texts or the message that comes back. parse_text_load returns a variant: a
 * GivenLoad on success, a string saying what is wrong otherwise. The command line tests use files
 * in a temporary folder, where start.up is written first because runs without --load take their
 * load from it.
 */
#include "cli/text_load.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "cli/cli_support.h"
#include "data/database_file.h"
#include "support/fixture_loads.h"
#include "support/temp_dir.h"

namespace {

std::string example_text() { return load_text(given_load(example_load())); }

// Swaps the first line that begins with line_start for another, keeping its newline. The search
// includes the newline before the line, so the very first line cannot be matched. The name must be
// present: npos + 1 wraps to 0, and the first line would be replaced instead.
std::string replaced(std::string text, const std::string& line_start, const std::string& line) {
  size_t at = text.find("\n" + line_start) + 1;
  return text.replace(at, text.find('\n', at) - at, line);
}

}  // namespace

TEST(TextLoad, PrintedLoadReadsBackToTheSameTexts) {
  for (const LoadTexts& texts : {example_load(), mountain_load()}) {
    auto back = parse_text_load(load_text(given_load(texts)), false);
    // The streamed std::get runs only when the assertion fails, which is when the variant holds
    // the string; on success it would throw.
    ASSERT_TRUE(std::holds_alternative<GivenLoad>(back)) << std::get<std::string>(back);
    // Comparing packed records checks all the texts at once, in the form a load file stores.
    EXPECT_EQ(pack_load(record_texts(std::get<GivenLoad>(back))), pack_load(texts));
    // Every number carries its unit, so metric reads it the same.
    auto metric = parse_text_load(load_text(given_load(texts)), true);
    ASSERT_TRUE(std::holds_alternative<GivenLoad>(metric));
    EXPECT_EQ(pack_load(record_texts(std::get<GivenLoad>(metric))), pack_load(texts));
  }
  // The newlines on both sides pin the whole line, so an extra digit, a second unit or a leading
  // zero before .409 would fail.
  EXPECT_NE(example_text().find("\nmuzzle_velocity = 2820 fps\n"), std::string::npos);
  EXPECT_NE(example_text().find("\nballistic_coefficient = .409\n"), std::string::npos);
}

TEST(TextLoad, UnitsCommentsAndBlankLinesAreTaken) {
  // Opens with the UTF-8 byte order mark; the # after \xBF also ends that hex escape, since it is
  // no hex digit. The inner replacement runs on the plain text, and the indent it adds to
  // muzzle_velocity does not hinder the search for cartridge_name.
  std::string text = "\xEF\xBB\xBF# my deer load\n\n" +
                     replaced(replaced(example_text(), "muzzle_velocity", "  muzzle_velocity=792.48 m/s  # chrono"),
                              "cartridge_name", "cartridge_name = #2 load, 150 gr\r");
  auto load = parse_text_load(text, false);
  ASSERT_TRUE(std::holds_alternative<GivenLoad>(load)) << std::get<std::string>(load);
  // 792.48 / 0.3048 is 2600, and the comparison is exact, so a conversion that left 2599.9999
  // would fail.
  EXPECT_EQ(std::get<GivenLoad>(load).shot.muzzle_velocity, 2600);  // exactly, not a hair below
  EXPECT_EQ(record_texts(std::get<GivenLoad>(load)).muzzle_velocity, "2600");
  // The # stays because it belongs to the name, while the carriage return of a DOS line end is
  // dropped.
  EXPECT_EQ(std::get<GivenLoad>(load).texts.cartridge_name, "#2 load, 150 gr");  // a name takes the whole line
  // Plain numbers metric when asked: 15 C.
  auto metric = parse_text_load(replaced(example_text(), "temperature", "temperature = 15"), true);
  ASSERT_TRUE(std::holds_alternative<GivenLoad>(metric));
  // 15 C is 15 * 9 / 5 + 32 = 59 F; the shot holds Fahrenheit whichever units were typed.
  EXPECT_EQ(std::get<GivenLoad>(metric).shot.temperature, 59);
  EXPECT_EQ(record_texts(std::get<GivenLoad>(metric)).temperature, "59");
}

// A value goes into the shot as a number; the record's text is the typed one
// where that reads as the value, else made from the number.
TEST(TextLoad, AValueGoesIntoTheShotAndTheRecordGetsItsText) {
  // One typed value with the number expected in the shot and the text expected in the record.
  // Converted values are rounded: 100 m is 100 / 0.9144 = 109.36132983377 yd, expected as
  // 109.361329834. A plain number such as 0.4091234567891 keeps all its digits.
  struct Case {
    const char* field;
    const char* value;
    bool metric;
    double number;
    const char* record_text;
  } cases[] = {
      {"muzzle_velocity", "792.48m/s", false, 2600, "2600"},
      {"temperature", "15", true, 59, "59"},
      {"ballistic_coefficient", "0.4091234567891", false, 0.4091234567891, "0.4091234567891"},
      {"altitude", "-0.4", false, 0, "0"},  // rounded to whole feet, and no -0
      {"zero_range", "100m", false, 109.361329834, "109.361329834"},
      {"step_distance", "2.5", false, 2.5, "2.5"},
      {"wind_speed", "+7.5 MPH", false, 7.5, "7.5"},
  };
  for (const Case& c : cases) {
    GivenLoad load = given_load(example_load());
    // The rule carries two member pointers, one to the number in the shot and one to the text in
    // LoadTexts, so a single loop can serve every field. The lookup is dereferenced unchecked, so
    // a case must use a known field name.
    const FieldRule& rule = *find_field_rule(c.field);
    // set_field returns something that tests false when the value is taken.
    ASSERT_FALSE(set_field(load, rule, c.value, c.metric)) << c.value;
    EXPECT_EQ(load.shot.*rule.number, c.number) << c.value;
    // EXPECT_EQ cannot tell -0 from 0, as they compare equal; only the sign bit shows that -0.4
    // was rounded to a plain 0.
    EXPECT_FALSE(std::signbit(load.shot.*rule.number)) << c.value;
    EXPECT_EQ(record_texts(load).*rule.text, c.record_text) << c.value;
    // Goes from number to text and back to number without tolerance, so a record text with too few
    // digits is caught.
    EXPECT_EQ(shot_of(record_texts(load)).*rule.number, c.number) << "the record reads back the same: " << c.value;
  }
  // A stored velocity that reads as another whole number ("3e3" reads 3)
  // gives way to the value's own.
  LoadTexts odd = example_load();
  odd.muzzle_velocity = "3e3";
  GivenLoad load = given_load(odd);
  // Confirms the odd starting state first; without it the check for 2800 would not show that the
  // old text had given way.
  ASSERT_EQ(whole_muzzle_velocity(load.shot), 3);
  ASSERT_FALSE(set_field(load, *find_field_rule("muzzle_velocity"), "2800", false));
  EXPECT_EQ(whole_muzzle_velocity(load.shot), 2800);
}

TEST(TextLoad, AFaultyLineOrMissingFieldsAreNamed) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {replaced(example_text(), "temperature", "temperature = 999"),
       "line 13: temperature = 999: out of range; temperature takes -80 to 160 F"},
      {replaced(example_text(), "wind_speed", "wind_speed = 5 fps"), "line 15: wind_speed = 5 fps: fps is a velocity"},
      {replaced(example_text(), "altitude", "height = 5"), "line 12: unknown name height; the names are barrel_length"},
      {replaced(example_text(), "altitude", "altitude 5"), "line 12: not name = value"},
      {replaced(example_text(), "altitude", "temperature = 5"), "line 13: temperature again, given on line 12 already"},
      {"temperature = 40\nwind_speed = 5\n",
       "it lacks altitude, pressure, wind_angle, elevation_angle, step_distance, cartridge_name, muzzle_velocity, "
       "bullet_diameter, ballistic_coefficient, bullet_weight, sight_height, zero_range, barrel_length, "
       "table_barrel_length; a text load gives every field"},
  };
  for (const Case& c : cases) {
    auto load = parse_text_load(c.text, false);
    ASSERT_TRUE(std::holds_alternative<std::string>(load)) << c.message;
    // Only the start is compared, since the unknown-name message goes on listing names after
    // barrel_length.
    EXPECT_TRUE(std::get<std::string>(load).starts_with(c.message)) << std::get<std::string>(load);
  }
}

TEST(TextLoad, ARecordTakesOnlyTextsThatFitTheirSlots) {
  // record_refusal gives an empty result when every text fits.
  EXPECT_FALSE(record_refusal(example_load()));
  // Each case overwrites one text of a fitting load. 0.505 has five characters for a slot of four,
  // yet .505 is the same value and fits; 29.921 can only be shortened by rounding to 29.92; 1000
  // has no shorter form to suggest.
  struct Case {
    std::string LoadTexts::*text;
    const char* value;
    const char* message;
  } cases[] = {
      {&LoadTexts::ballistic_coefficient, "0.505",
       "ballistic_coefficient 0.505 does not fit its slot of 4 characters in the load record; the same value fits "
       "as .505"},
      {&LoadTexts::pressure, "29.921", "pressure 29.921 does not fit its slot of 5 characters in the load record; "
                                       "the nearest that fits is 29.92"},
      {&LoadTexts::temperature, "53.6", "the nearest that fits is 54"},
      {&LoadTexts::zero_range, "1000", "the record cannot hold so large a value"},
      {&LoadTexts::elevation_angle, "-45", "elevation_angle -45 does not fit its slot of 2 characters"},
  };
  for (const Case& c : cases) {
    LoadTexts texts = example_load();
    texts.*c.text = c.value;
    auto why = record_refusal(texts);
    ASSERT_TRUE(why) << c.value;
    // Searched anywhere in the message, because some cases give only its tail.
    EXPECT_NE(why->find(c.message), std::string::npos) << *why;
  }
}

TEST(TextLoadCommandLine, SaveWritesARecordAndNeverAnotherFile) {
  TempDir dir;
  write_load_file("start.up", example_load());
  // --print-load, changed, and back through a text file and --save.
  CommandResult printed = run_cli({"--print-load", "--set", "temperature=15C", "--set", "zero_range=200"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  write_new_file("cold.load", printed.out);
  CommandResult saved = run_cli({"--save", "cold.up", "--load", "cold.load"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "");
  // The saved record must give the rows of start.up with the same two changes, 15C being 59 F.
  EXPECT_EQ(run_cli({"--csv", "--load", "cold.up"}).out,
            run_cli({"--csv", "--set", "temperature=59", "--set", "zero_range=200"}).out);
  EXPECT_EQ(run_cli({"--csv", "--load", "cold.load"}).out, run_cli({"--csv", "--load", "cold.up"}).out);
  // start.up is the folder's load, and may be saved over.
  ASSERT_EQ(run_cli({"--save", "start.up", "--set", "wind_speed=7"}).status, 0);
  EXPECT_EQ(unpack_load(*read_whole_file("start.up")).wind_speed, "7");

  // The database is empty and rifle.dbr is never created, so neither refusal can rest on load data
  // found inside. notes.txt is refused for its size: its text is 9 bytes with the newline.
  write_new_file("velotra.dta", "");
  write_new_file("notes.txt", "my notes\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } refused[] = {
      {{"--save", "x.up", "--set", "ballistic_coefficient=0.505"}, "--save x.up: ballistic_coefficient 0.505 does not fit"},
      {{"--save", "velotra.dta"}, "--save velotra.dta: a database or another of the program's files"},
      {{"--save", "rifle.dbr"}, "--save rifle.dbr: a database or another of the program's files"},
      {{"--save", "notes.txt"}, "--save notes.txt: it holds 9 bytes, not a load of 94"},
      {{"--save", "."}, "--save .: it is a folder"},
  };
  for (const Case& c : refused) {
    CommandResult r = run_cli(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // A refusal must come before anything is written: no new file appears and the existing ones keep
  // their bytes.
  EXPECT_FALSE(file_exists("x.up"));
  EXPECT_FALSE(file_exists("rifle.dbr"));
  EXPECT_EQ(*read_whole_file("notes.txt"), "my notes\n");
  EXPECT_EQ(file_size("velotra.dta"), 0);
}

TEST(TextLoadCommandLine, AddAppendsToADatabaseAndSaysTheNumber) {
  TempDir dir;
  write_load_file("start.up", example_load());
  CommandResult first = run_cli({"--db", "velotra", "--add"});  // named as the screens name it
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "1\n");
  write_load_file("elk.up", mountain_load());
  // The --set change applies to the load from elk.up, not to start.up, and only to the record
  // added; the name read back below is still the mountain load's.
  EXPECT_EQ(run_cli({"--db", "velotra.dta", "--add", "--load", "elk.up", "--set", "zero_range=250"}).out, "2\n");
  EXPECT_EQ(record_count("velotra.dta"), 2);
  EXPECT_EQ(read_record("velotra.dta", 2)->zero_range, "250");
  EXPECT_EQ(read_record("velotra.dta", 2)->cartridge_name, mountain_load().cartridge_name);

  write_new_file("notes.txt", "my notes\n");
  // Status 1 stands for a command that was understood but could not be carried out, status 2 for
  // options that do not go together or lack a part.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } refused[] = {
      {{"--db", "notes.txt", "--add"}, 1, "--add to notes.txt: not a database"},
      {{"--db", "start.up", "--add"}, 1, "--add to start.up: not a database"},
      {{"--db", "velotra.dta", "--add", "--set", "zero_range=1000"}, 1, "zero_range 1000 does not fit"},
      {{"--add"}, 2, "--add needs --db FILE"},
      {{"--db", "velotra.dta", "--record", "1", "--add"}, 2, "--add takes the load from start.up or --load"},
      {{"--print-load", "--step", "50"}, 2, "--print-load gives the load, not rows"},
      {{"--save", "a.up", "--csv"}, 2, "--save and --csv cannot be combined"},
  };
  for (const Case& c : refused) {
    CommandResult r = run_cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(*read_whole_file("notes.txt"), "my notes\n");
  // Still the two records added above, so the refused zero_range=1000 left no record behind.
  EXPECT_EQ(record_count("velotra.dta"), 2);
}

// A value given by number goes into the shot as it is: the load it prints
// reads back to the same rows, whatever unit, rounding or step it was given in.
TEST(TextLoadCommandLine, APrintedLoadGivesTheSameRowsAsTheValuesItWasGiven) {
  TempDir dir;
  write_load_file("start.up", example_load());
  const std::vector<std::vector<std::string>> given = {
      {"--set", "muzzle_velocity=792.48m/s", "--set", "pressure=1000hPa", "--set", "temperature=15.5C"},
      {"--set", "step_distance=2.5", "--set", "wind_speed=4m/s", "--set", "wind_angle=90"},
      {"--units", "metric", "--set", "step_distance=50m", "--set", "zero_range=100", "--set", "altitude=1500"},
      {"--units", "metric", "--set", "sight_height=40", "--set", "bullet_weight=9.7", "--model", "g7"},
  };
  for (const auto& sets : given) {
    // Both runs get the same options, one to print the load and one to make the rows directly.
    std::vector<std::string> print = {"--print-load"}, csv = {"--csv"};
    print.insert(print.end(), sets.begin(), sets.end());
    csv.insert(csv.end(), sets.begin(), sets.end());
    CommandResult printed = run_cli(print);
    ASSERT_EQ(printed.status, 0) << printed.err;
    // Returns false without throwing when the file is not there, as on the first round.
    std::filesystem::remove("given.load");
    write_new_file("given.load", printed.out);
    std::vector<std::string> again = {"--csv", "--load", "given.load"};
    // Only --units and --model are passed on, each with its value, as they are not part of the
    // printed load. Repeating the --set options would hide a value that the text had lost. The
    // bound i + 1 keeps sets[i + 1] inside the vector.
    for (size_t i = 0; i + 1 < sets.size(); ++i)
      if (sets[i] == "--units" || sets[i] == "--model") again.insert(again.end(), {sets[i], sets[i + 1]});
    CommandResult first = run_cli(csv), back = run_cli(again);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(back.out, first.out) << printed.out;
  }
}
