#include "cli/command_line.h"
#include "cli/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_support.h"
#include "platform/files.h"
#include "support/fixture_loads.h"
#include "support/temp_dir.h"

namespace {

bool command_line_for(std::vector<std::string> args) {
  args.insert(args.begin(), "velocitra");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return is_command_line(static_cast<int>(args.size()), argv.data());
}

bool folder_is_empty() { return std::filesystem::is_empty(std::filesystem::current_path()); }

}  // namespace

TEST(CommandLineOptions, OnlyLongOptionsAndDashHLeaveTheFullScreen) {
  const struct {
    std::vector<std::string> args;
    bool command_line;
  } cases[] = {
      {{}, false},          {{"-d"}, false},       {{"-P"}, false},     {{"-x"}, false},
      {{"table"}, false},   {{"-d", "--table"}, false},
      {{"--table"}, true},  {{"--bogus"}, true},   {{"--"}, true},      {{"-h"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(command_line_for(c.args), c.command_line);
  }
}

TEST(CommandLineOptions, HelpAndVersionPrintWithoutTouchingAFile) {
  TempDir dir;  // no start.up: neither needs one
  for (const char* help : {"--help", "-h"}) {
    CommandResult r = run_cli({help});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, usage_text());
  }
  for (const char* named : {"-d", "-p", "--table", "--csv", "--json", "--card", "--click", "--printer", "--list",
                            "--load", "--db", "--record", "--set", "--step", "--to", "--init", "--version", "start.up",
                            "VELOCITRA_PRINTER"})
    EXPECT_NE(usage_text().find(named), std::string::npos) << named;
  for (const auto& line : lines_of(usage_text())) EXPECT_LE(line.size(), 80u) << line;

  CommandResult v = run_cli({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.err, "");
  EXPECT_EQ(v.out, version_text());
  EXPECT_EQ(lines_of(v.out), (std::vector<std::string>{
                                 "velocitra (VELOCITRA II) 0.3f",
                                 "Copyright (C) 2026 The VELOCITRA II developers",
                                 "License MIT: <https://opensource.org/license/mit>",
                                 "This is free software: you are free to change and redistribute it.",
                                 "There is NO WARRANTY, to the extent permitted by law.",
                             }));
  EXPECT_TRUE(folder_is_empty());
}

TEST(CommandLineOptions, TheVersionAndLicenceAreTheSourceTreesOwn) {
  const std::string source = std::string(VELOCITRA_EXAMPLES) + "/..";
  const std::string version = lines_of(version_text())[0].substr(std::string("velocitra (VELOCITRA II) ").size());
  auto first_line = [&](const std::string& file) {
    std::string text = read_whole_file(source + file).value_or("");
    return text.substr(0, text.find('\n'));
  };
  EXPECT_EQ(first_line("/debian/changelog").rfind("velocitra (" + version + ") ", 0), 0u);
  EXPECT_NE(first_line("/velocitra.1").find("\"VELOCITRA II " + version + "\""), std::string::npos);
  EXPECT_EQ(first_line("/LICENSE"), "MIT License");
  EXPECT_NE(read_whole_file(source + "/LICENSE").value_or("").find("Copyright (c) 2026 The VELOCITRA II developers"),
            std::string::npos);
}

TEST(CommandLineOptions, BadUsageIsOneLineOnStderrWithStatusTwo) {
  TempDir dir;
  write_load_file("start.up", example_load());
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1", "--table"}, "unknown option --bogus"},
      {{"--table=x"}, "--table takes no value"},
      {{"--table", "-d"}, "unknown option -d"},
      {{"--table", "extra"}, "unexpected argument extra"},
      {{"--"}, "nothing to print"},
      {{"--load", "start.up"}, "nothing to print"},
      {{"--table", "--csv"}, "--table and --csv cannot be combined"},
      {{"--table", "--step"}, "--step needs a value"},
      {{"--table", "--step", "0"}, "--step 0 is not valid: give whole yards from 1 to 1000"},
      {{"--table", "--step", "1001"}, "--step 1001 is not valid"},
      {{"--table", "--step", "25yd"}, "--step 25yd is not valid"},
      {{"--table", "--step", "2.5"}, "--step 2.5 is not valid"},
      {{"--table", "--to", "-5"}, "--to -5 is not valid: give whole yards from 1 to 10000"},
      {{"--table", "--db", "velotra.dta"}, "--db needs --record"},
      {{"--table", "--record", "2"}, "--record needs --db"},
      {{"--table", "--db", "velotra.dta", "--record", "0"}, "--record 0 is not a record number"},
      {{"--table", "--load", "a.up", "--db", "b.dta", "--record", "1"}, "--load and --db cannot be combined"},
      {{"--tab"}, "unknown option --tab"},
      {{"--table", "--ver"}, "unknown option --ver"},
      {{"--table", "--step=50", "--lo=start.up"}, "unknown option --lo"},
      {{"--table", "--load", ""}, "--load needs a file name"},
      {{"--table", "--load="}, "--load needs a file name"},
      {{"--table", "--db", "", "--record", "1"}, "--db needs a file name"},
      {{"--list", ""}, "--list needs a file name"},
      {{"--table", "--click", "0.25moa"}, "--click applies to --card only"},
      {{"--csv", "--printer"}, "--printer applies to --card only"},
      {{"--card", "--click", "0.25"}, "--click 0.25 is not a click"},
      {{"--list", "velotra.dta", "--set", "temperature=40"}, "--list prints a database as it is"},
      {{"--card", "--step", "10", "--to", "610"}, "61 ranges from 10 to 610 yd do not fit on one card"},
      {{"--card", "--step", "100", "--to", "50"}, "--to 50 is below the step of 100 yd"},
      {{"--card", "--units", "metric", "--step", "10", "--to", "610"}, "61 ranges from 10 to 610 m do not fit"},
      {{"--table", "--units", "feet"}, "--units feet is not valid: give metric or imperial"},
      {{"--table", "--units"}, "--units needs a value"},
      {{"--list", "velotra.dta", "--units", "metric"}, "--list prints a database as it is"},
      {{"--csv", "--ranges", "100,,200"}, "--ranges: range 2 is empty"},
      {{"--csv", "--ranges", "100,"}, "--ranges: range 2 is empty"},
      {{"--csv", "--ranges", ""}, "--ranges: range 1 is empty"},
      {{"--csv", "--ranges", "100,-50"}, "--ranges: -50 is below 0"},
      {{"--csv", "--ranges", "100yd"}, "--ranges: 100yd is not a range"},
      {{"--csv", "--ranges", "1e3"}, "--ranges: 1e3 is not a range"},
      {{"--csv", "--ranges", "."}, "--ranges: . is not a range"},
      {{"--csv", "--ranges", "100;200"}, "--ranges: 100;200 is not a range"},
      {{"--csv", "--ranges", "10000.5"}, "--ranges: 10000.5 is beyond the farthest range, 10000"},
      {{"--csv", "--ranges", "100", "--step", "50"}, "--ranges and --step cannot be combined"},
      {{"--csv", "--to", "500", "--ranges", "100"}, "--ranges and --to cannot be combined"},
      {{"--card", "--ranges", "0,100"}, "--ranges holds 0: a card's ranges lie beyond the muzzle"},
  };
  std::string many, card_full;
  for (int i = 0; i <= 1000; ++i) many += (i ? "," : "") + std::to_string(i);
  for (int i = 1; i <= 61; ++i) card_full += (i > 1 ? "," : "") + std::to_string(i);
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({{"--csv", "--ranges", many}, "--ranges: more than 1000 ranges: give fewer, or --step and --to"});
  all.push_back({{"--card", "--ranges", card_full}, "--ranges gives 61 ranges, which do not fit on one card"});
  for (const auto& c : all) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandResult r = run_cli(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
  }
}

TEST(CommandLineOptions, ClickSizesAndUnits) {
  const struct {
    const char* text;
    double size;
    bool mil;
  } good[] = {
      {"0.25moa", 0.25, false}, {"1/4moa", 0.25, false}, {"1/4 MOA", 0.25, false}, {"0.125moa", 0.125, false},
      {"1/8moa", 0.125, false}, {"1moa", 1, false},      {"0.1mil", 0.1, true},    {"0.05MIL", 0.05, true},
      {".1mrad", 0.1, true},    {"0.2 mils", 0.2, true},
  };
  for (const auto& c : good) {
    SCOPED_TRACE(c.text);
    auto click = parse_click(c.text);
    ASSERT_TRUE(click);
    EXPECT_DOUBLE_EQ(click->size, c.size);
    EXPECT_EQ(click->mil, c.mil);
  }
  for (const char* bad : {"", "0.25", "moa", "-0.25moa", "0moa", "0,25moa", "0.25moax", "0.25 m", "1/0moa", "/4moa",
                          "10moa", "2mil", "0.001mil", "a mil", "1/4/2moa"})
    EXPECT_FALSE(parse_click(bad)) << bad;
}

TEST(CommandLineOptions, SetTakesANumberWithinWhatARifleCanHave) {
  TempDir dir;
  write_load_file("start.up", example_load());
  const struct {
    const char* assignment;
    const char* message;
    const char* shown = nullptr;  // the assignment as the message shows it
  } cases[] = {
      {"pressure=40", "out of range; pressure takes 15 to 35 inHg (508 to 1185 hPa)"},
      {"pressure=14.9", "out of range"},
      {"altitude=15001", "out of range; altitude takes -1500 to 15000 ft (-457.2 to 4572 m), rounded to whole ft"},
      {"step_distance=1001", "out of range; step_distance takes 1 to 1000 yd (0.9144 to 914.4 m)"},
      {"step_distance=0", "out of range"},
      {"muzzle_velocity=99", "out of range"},
      {"ballistic_coefficient=.04", "out of range"},
      {"ballistic_coefficient=9.99", "out of range; ballistic_coefficient takes 0.05 to 2"},
      {"wind_angle=999", "out of range; wind_angle takes 0 to 360"},
      {"bullet_diameter=99.9", "out of range"},
      {"sight_height=99.9", "out of range"},
      {"zero_range=0", "out of range"},
      {"barrel_length=0", "out of range"},
      {"altitude=6,000", "not a number"},
      {"wind_speed=junk", "not a number; wind_speed takes 0 to 100 mph"},
      {"zero_range=1fps", "fps is a velocity; it takes a length: in, ft, yd, mm, cm or m"},
      {"temperature=5K", "not a number"},
      {"cartridge_name=A name of thirty characters ok!", "too long; cartridge_name takes any text, at most 29"},
      {"cartridge_name=7\xc3\x97" "57", "a character that code page 437 lacks"},  // a multiplication sign
      {"cartridge_name=tab\there", "a control character", "cartridge_name=tab\\x09here"},
      {"cartridge_name=\x1b[2J", "a control character", "cartridge_name=\\x1b[2J"},
      // a text with no number is not a number, nor is an empty one here
      {"temperature=x5", "not a number; temperature takes -80 to 160 F (-62.22 to 71.11 C)"},
      {"temperature=", "not a number"},
      {"temperature= ", "not a number"},
      {"temperature=nan", "not a number"},
      {"wind_speed=.", "not a number"},
      {"altitude=-", "not a number"},
      {"altitude=inf", "not a number"},
      {"elevation_angle=x", "not a number"},
      // values that no rifle can have
      {"barrel_length=-1", "out of range; barrel_length takes 1 to 60 in (25.4 to 1524 mm), rounded to whole in"},
      {"table_barrel_length=-1", "out of range"},
      {"zero_range=-1", "out of range; zero_range takes 1 to 3000 yd"},
      {"elevation_angle=90", "out of range; elevation_angle takes -89 to 89"},
      {"temperature=999", "out of range; temperature takes -80 to 160 F"},
      {"wind_speed=-1", "out of range; wind_speed takes 0 to 100 mph"},
      {"colour=red", "unknown field; the fields are barrel_length, table_barrel_length, altitude"},
      {"Temperature=40", "unknown field"},
      {"temperature", "give FIELD=VALUE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    CommandResult r = run_cli({"--table", "--set", c.assignment});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(std::string("--set ") + (c.shown ? c.shown : c.assignment) + ": " + c.message),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  }
  for (const char* taken :
       {"temperature=-80", "temperature=160", "wind_speed=0", "elevation_angle=89", "elevation_angle=-45",
        "barrel_length=1", "zero_range=1000", "cartridge_name=", "altitude=-500", "ballistic_coefficient=0.505",
        "wind_speed=7.5", "temperature=59.5", "temperature=-5.5", "bullet_weight=77.5", "sight_height=1.875",
        "pressure=29.921", "muzzle_velocity=792.48m/s", "temperature=15C", "wind_speed=4 M/S", "pressure=1013hPa"})
    EXPECT_EQ(run_cli({"--table", "--set", taken}).status, 0) << taken;
  // The value is refused before any file is read.
  std::filesystem::remove("start.up");
  EXPECT_EQ(run_cli({"--table", "--set", "pressure=40"}).status, 2);
  EXPECT_EQ(run_cli({"--table", "--set", "pressure=30"}).status, 1);
}

// The manual's table of the fields is --help's, row for row.
TEST(CommandLineOptions, TheManualGivesTheRangesTableOfHelp) {
  std::ifstream in(std::string(VELOCITRA_SOURCE) + "/velocitra.1");
  std::stringstream manual;
  manual << in.rdbuf();
  std::string roff = manual.str();
  for (std::string line : lines_of(fields_table())) {
    if (line.starts_with("  FIELD")) continue;
    std::string row;
    for (auto at : {size_t{2}, size_t{25}, size_t{44}, size_t{51}}) {
      size_t end = at == 51 ? line.size() : at == 2 ? 25 : at == 25 ? 44 : 51;
      std::string cell = line.substr(at, end - at);
      cell.erase(cell.find_last_not_of(' ') + 1);
      for (size_t i = 0; (i = cell.find('-', i)) != std::string::npos; i += 2) cell.insert(i, "\\");
      row += (row.empty() ? "" : "\t") + cell;
    }
    EXPECT_NE(roff.find("\n" + row + "\n"), std::string::npos) << row;
  }
}
