#include "cli/outputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

#include "cli/cli_support.h"
#include "console/cp437.h"
#include "load/format_text.h"
#include "program/main_menu.h"
#include "support/database_fixture.h"
#include "support/fixture_loads.h"
#include "support/output_support.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

// Expected figures come from a separate calculation of the model's formulas
// (corrections, drag, drop, path, drift, and the angles as atan(height /
// range)), not from this program.

namespace {

double number(const std::string& text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << "not a number: " << text;
  return v;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t comma = line.find(',', at);
    out.push_back(line.substr(at, comma - at));
    if (comma == std::string::npos) return out;
    at = comma + 1;
  }
}

// The value after "key": in a JSON text, from the given position.
std::string json_value(const std::string& json, const std::string& key, size_t from = 0) {
  size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) return "missing";
  at += key.size() + 4;
  size_t end = json.find_first_of(",}\n", at);
  return json.substr(at, end - at);
}

void expect_close(double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-9 * (1 + std::fabs(expected))); }

class CommandLineOutput : public ScreenTest {
 protected:
  ~CommandLineOutput() override { current_load = {}; }
  TempDir dir;
};

// Mountain load: 2999.626743381018 fps and BC 0.5629748599767935 after the
// corrections; drop at the zero range -8.32959110672603 in.
const double mountain_rows[][7] = {
    {100, 2822.376557172916, 2299.0063537601377, 0.10312104328265531, -2.010894894672853, 1.4224204297367677,
     0.38686771243499785},
    {300, 2498.6788153126117, 1801.9018392667656, 0.32919839126489686, -19.694149179359968, -5.728698807138429,
     3.6291171266286764},
    {500, 2212.10589572989, 1412.2841518217508, 0.5845635078787627, -59.72836567819907, -34.46918758733922,
     10.516252537713157},
};
// path MOA, path mil, drift MOA, drift mil of those rows.
const double mountain_angles[][4] = {
    {1.35831138459974, 0.39511676547647434, 0.36943145111799486, 0.10746325304049162},
    {-1.8235012942605233, -0.5304350249870685, 1.155183816045345, 0.33602935092906283},
    {-6.583121859788377, -1.9149525252219946, 2.0084560604989323, 0.5842361856223465},
};

}  // namespace

TEST_F(CommandLineOutput, TableIsTheMainScreensTable) {
  for (const LoadTexts& load : {example_load(), mountain_load()}) {
    SCOPED_TRACE(load.cartridge_name);
    write_load_file("start.up", load);
    CommandResult r = run_cli({"--table"});
    ASSERT_EQ(r.status, 0) << r.err;
    make_current(load);
    draw_main_screen();
    auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lines[i], row_text(7 + i));
  }
  // The rows run to the last step not beyond --to.
  auto lines = lines_of(run_cli({"--table", "--step", "100", "--to", "450"}).out);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(words(lines[1])[0], "0");
  EXPECT_EQ(words(lines[5])[0], "400");
}

TEST_F(CommandLineOutput, TableColumnsNeverRunTogether) {
  LoadTexts slow = example_load();  // a load that has all but stopped by 1000 yd
  slow.muzzle_velocity = "100";
  slow.ballistic_coefficient = ".05";
  slow.bullet_weight = "999";
  for (const LoadTexts& load : {example_load(), slow}) {
    write_load_file("start.up", load);
    for (const char* to : {"3000", "10000"}) {
      SCOPED_TRACE(load.muzzle_velocity + " fps to " + to);
      CommandResult r = run_cli({"--table", "--step", "1000", "--to", to});
      ASSERT_EQ(r.status, 0) << r.err;
      auto lines = lines_of(r.out);
      for (size_t i = 1; i < lines.size(); ++i) {
        auto figures = words(lines[i]);
        ASSERT_EQ(figures.size(), 7u) << lines[i];
        for (const std::string& f : figures) number(f);
      }
    }
  }
}

TEST_F(CommandLineOutput, CsvHoldsTheFiguresToTenDigits) {
  write_load_file("start.up", mountain_load());
  CommandResult r = run_cli({"--csv", "--step", "100", "--to", "500"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0],
            "range_yd,velocity_fps,energy_ftlb,time_s,drop_in,path_in,drift_in,path_moa,path_mil,drift_moa,drift_mil");
  // At the muzzle: the corrected velocity, minus the sight height, no angles.
  EXPECT_EQ(lines[1], "0,2999.626743,2596.837016,0,0,-1.6,0,,,,");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(mountain_rows[i][0]);
    auto f = fields_of(lines[2 + 2 * i]);
    ASSERT_EQ(f.size(), 11u);
    for (int c = 0; c < 7; ++c) expect_close(number(f[c]), mountain_rows[i][c]);
    for (int c = 0; c < 4; ++c) expect_close(number(f[7 + c]), mountain_angles[i][c]);
  }
}

TEST_F(CommandLineOutput, JsonHoldsTheLoadItsCorrectionsAndTheRows) {
  LoadTexts load = mountain_load();
  load.cartridge_name = "Caf\x82 \"quoted\" \\ load";  // code page 437 é
  write_load_file("start.up", load);
  CommandResult r = run_cli({"--json", "--step", "100", "--to", "500"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& j = r.out;
  EXPECT_EQ(j.front(), '{');
  EXPECT_EQ(j.substr(j.size() - 2), "}\n");
  EXPECT_EQ(json_value(j, "cartridge_name"), "\"Caf\xc3\xa9 \\\"quoted\\\" \\\\ load\"");
  // One shape whatever the options: the format, model and units first, the
  // load's numbers as numbers.
  EXPECT_TRUE(j.starts_with("{\n  \"format\": 2,\n  \"model\": \"spec\",\n  \"units\": \"imperial\",\n  \"load\": {\n")) << j;
  EXPECT_EQ(json_value(j, "altitude"), "5500");
  EXPECT_EQ(json_value(j, "table_barrel_length"), "24");
  EXPECT_EQ(json_value(j, "ballistic_coefficient"), "0.436");
  EXPECT_EQ(json_value(j, "extras"), "{");
  expect_close(number(json_value(j, "corrected_velocity")), 2999.626743381018);
  expect_close(number(json_value(j, "corrected_bc")), 0.5629748599767935);
  expect_close(number(json_value(j, "zero_drop")), -8.32959110672603);

  const char* keys[] = {"range", "velocity", "energy", "time", "drop", "path",
                        "drift", "path_moa", "path_mil", "drift_moa", "drift_mil"};
  std::vector<size_t> rows;
  for (size_t at = j.find("{\"range\""); at != std::string::npos; at = j.find("{\"range\"", at + 1))
    rows.push_back(at);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(json_value(j, "path_moa", rows[0]), "null");
  EXPECT_EQ(json_value(j, "drift_mil", rows[0]), "null");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(mountain_rows[i][0]);
    for (int c = 0; c < 7; ++c) expect_close(number(json_value(j, keys[c], rows[1 + 2 * i])), mountain_rows[i][c]);
    for (int c = 0; c < 4; ++c)
      expect_close(number(json_value(j, keys[7 + c], rows[1 + 2 * i])), mountain_angles[i][c]);
  }
}

TEST_F(CommandLineOutput, MetricRowsAreTheImperialRowsConverted) {
  write_load_file("start.up", mountain_load());
  // 91.44, 274.32 and 457.2 m are the 100, 300 and 500 yd of mountain_rows.
  const std::vector<std::string> metres = {"--units", "metric", "--ranges", "91.44,274.32,457.2"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), metres.begin(), metres.end());
    CommandResult r = run_cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  const double factors[] = {1, 0.3048, 1.3558179483314004, 1, 2.54, 2.54, 2.54};
  auto csv = lines_of(with({"--csv"}));
  ASSERT_EQ(csv.size(), 4u);
  EXPECT_EQ(csv[0], "range_m,velocity_mps,energy_j,time_s,drop_cm,path_cm,drift_cm,path_moa,path_mil,drift_moa,drift_mil");
  std::string json = with({"--json"});
  EXPECT_NE(json.find("\"units\": \"metric\""), std::string::npos);
  expect_close(number(json_value(json, "corrected_velocity")), 2999.626743381018 * 0.3048);
  expect_close(number(json_value(json, "zero_drop")), -8.32959110672603 * 2.54);
  // The load in metric too: 5500 ft, 70 F, 24.5 inHg.
  EXPECT_EQ(json_value(json, "altitude"), "1676.4");
  EXPECT_EQ(json_value(json, "temperature"), "21.11111111");
  EXPECT_EQ(json_value(json, "pressure"), "829.665305");
  const char* keys[] = {"range", "velocity", "energy", "time", "drop", "path", "drift"};
  const char* given[] = {"91.44", "274.32", "457.2"};
  size_t row = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(mountain_rows[i][0]);
    auto f = fields_of(csv[1 + i]);
    EXPECT_EQ(f[0], given[i]);
    row = json.find("{\"range\"", row + 1);
    for (int c = 1; c < 7; ++c) {
      expect_close(number(f[c]), mountain_rows[i][c] * factors[c]);
      expect_close(number(json_value(json, keys[c], row)), mountain_rows[i][c] * factors[c]);
    }
    for (int c = 0; c < 4; ++c) expect_close(number(f[7 + c]), mountain_angles[i][c]);
  }
  // Table and card: the same formats, the range shown whole; the table
  // names its units, the card's header is metric.
  auto table = lines_of(with({"--table"}));
  EXPECT_EQ(table[1], "       (m)    (m/s)        (J)       (s)        (cm)      (cm)      (cm)");
  EXPECT_EQ(words(table[2]), (std::vector<std::string>{"91", "860", "3117", "0.103", "-5.11", "3.61", "0.98"}));
  auto card = lines_of(with({"--card"}));
  ASSERT_EQ(card.size(), 5u + 3u + 1u);
  // 130 gr, 200 yd, 1.6 in; 5500 ft, 70 F, 24.5 inHg, 10 mph.
  EXPECT_EQ(card[0], "RANGE CARD  .270 Winchester 130 gr SST  8.42 g");
  EXPECT_EQ(card[1], "Corrected: MV 914 m/s, BC 0.563   Zero 182.9 m   Sight height 40.6 mm");
  EXPECT_EQ(card[2], "Alt 1676 m  21.1°C  Station pressure 829.7 hPa  Wind 4.5 m/s at 45°  Hill 15°");
  EXPECT_EQ(words(card[4]), (std::vector<std::string>{"(m)", "(cm)", "(MOA)", "(cm)", "(MOA)", "(m/s)", "(J)", "(s)"}));
  EXPECT_EQ(words(card[5]), words("91 3.6 -1.4 -5 1.0 L 0.4 L 1 860 3117 0.103"));

  // --step and --to in metres; without --step, the load's step number in
  // metres, or the step given in metres.
  write_load_file("start.up", example_load());
  auto stepped = lines_of(run_cli({"--csv", "--units", "metric", "--step", "100", "--to", "300"}).out);
  ASSERT_EQ(stepped.size(), 5u);
  EXPECT_EQ(fields_of(stepped[4])[0], "300");
  auto own_step = lines_of(run_cli({"--csv", "--units", "metric"}).out);
  ASSERT_EQ(own_step.size(), 12u);
  EXPECT_EQ(fields_of(own_step[2])[0], "25");
  EXPECT_EQ(fields_of(own_step[11])[0], "250");
  auto given_step = lines_of(run_cli({"--csv", "--units", "metric", "--set", "step_distance=40"}).out);
  ASSERT_EQ(given_step.size(), 12u);
  EXPECT_EQ(fields_of(given_step[11])[0], "400");
  EXPECT_EQ(run_cli({"--csv", "--units", "imperial"}).out, run_cli({"--csv"}).out);
}

TEST_F(CommandLineOutput, FromStartsTheRows) {
  write_load_file("start.up", example_load());
  auto csv = lines_of(run_cli({"--csv", "--from", "600", "--step", "100", "--to", "1000"}).out);
  ASSERT_EQ(csv.size(), 6u);
  EXPECT_EQ(fields_of(csv[1])[0], "600");
  EXPECT_EQ(fields_of(csv[5])[0], "1000");
  EXPECT_EQ(csv[3], lines_of(run_cli({"--csv", "--ranges", "800"}).out)[1]);
  // Without --to, ten steps on; a card's rows start there too.
  EXPECT_EQ(lines_of(run_cli({"--table", "--from", "100"}).out).size(), 1u + 11u);
  auto card = lines_of(run_cli({"--card", "--from", "600", "--step", "50"}).out);
  ASSERT_EQ(card.size(), 5u + 11u + 1u);
  EXPECT_EQ(words(card[5])[0], "600");
  EXPECT_EQ(words(card[15])[0], "1100");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } refused[] = {
      {{"--card", "--from", "0"}, "--from 0 is the muzzle"},
      {{"--csv", "--from", "500", "--to", "400"}, "--from 500 is beyond --to 400"},
      {{"--csv", "--from", "-5"}, "--from -5 is not valid"},
      {{"--csv", "--from", "100", "--ranges", "200"}, "--ranges and --from cannot be combined"},
  };
  for (const Case& c : refused) {
    CommandResult r = run_cli(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(CommandLineOutput, TheCardsDateComesFromSourceDateEpoch) {
  write_load_file("start.up", example_load());
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  auto card = lines_of(run_cli({"--card"}, today()).out);
  EXPECT_TRUE(card.back().ends_with("  2023-11-14")) << card.back();
  setenv("SOURCE_DATE_EPOCH", "soon", 1);
  CommandResult r = run_cli({"--card"}, today());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("SOURCE_DATE_EPOCH is soon, not a date"), std::string::npos) << r.err;
  EXPECT_EQ(run_cli({"--csv"}, today()).status, 0);  // only the card has a date
  unsetenv("SOURCE_DATE_EPOCH");
}

TEST_F(CommandLineOutput, RangesListedAreTheRowsOfEveryOutput) {
  write_load_file("start.up", mountain_load());
  auto csv = lines_of(run_cli({"--csv", "--ranges", "500, 100,300,100"}).out);
  ASSERT_EQ(csv.size(), 5u);  // in the order given, twice if given twice
  const int order[] = {2, 0, 1, 0};
  for (int i = 0; i < 4; ++i) expect_close(number(fields_of(csv[1 + i])[1]), mountain_rows[order[i]][1]);
  // Every output takes the list as it is.
  EXPECT_EQ(lines_of(run_cli({"--csv", "--ranges", "0,412.5"}).out)[2].substr(0, 6), "412.5,");
  EXPECT_EQ(words(lines_of(run_cli({"--table", "--ranges", "0,412.5"}).out)[2])[0], "412");
  std::string json = run_cli({"--json", "--ranges", "250"}).out;
  EXPECT_EQ(json_value(json, "range"), "250");
  EXPECT_EQ(json.find("\"range\"", json.find("\"range\"") + 1), std::string::npos);
  auto card = lines_of(run_cli({"--card", "--ranges", "300,100"}).out);
  ASSERT_EQ(card.size(), 5u + 2u + 1u);
  EXPECT_EQ(words(card[5])[0], "300");
  EXPECT_EQ(words(card[6])[0], "100");
}

TEST_F(CommandLineOutput, CardComeUpsAndClicksInMoaAndMil) {
  write_load_file("start.up", mountain_load());
  // RANGE PATH ELEV CLICKS DRIFT WIND CLICKS VELOC ENERGY TOF. Clicks are the
  // exact angle over the click, rounded half away from zero: -5.43 -> -5,
  // 49.50 -> 50 (MOA); -3.95 -> -4, 35.999 -> 36, 9.98 -> 10 (mil).
  const struct {
    const char* click;
    const char* unit;
    std::map<int, std::string> rows;
  } cases[] = {
      {"1/4moa",
       "(MOA)",
       {{100, "100 1.4 -1.4 -5 0.4 L 0.4 L 1 2822 2299 0.103"},
        {200, "200 0.2 -0.1 0 1.6 L 0.8 L 3 2656 2035 0.213"},
        {300, "300 -5.7 1.8 7 3.6 L 1.2 L 5 2499 1802 0.329"},
        {700, "700 -90.7 12.4 50 21.5 L 2.9 L 12 1958 1107 0.873"},
        {800, "800 -131.4 15.7 63 28.7 L 3.4 L 14 1843 980 1.031"}}},
      {"0.1mil",
       "(MIL)",
       {{100, "100 1.4 -0.40 -4 0.4 L 0.11 L 1 2822 2299 0.103"},
        {200, "200 0.2 -0.03 0 1.6 L 0.22 L 2 2656 2035 0.213"},
        {300, "300 -5.7 0.53 5 3.6 L 0.34 L 3 2499 1802 0.329"},
        {700, "700 -90.7 3.60 36 21.5 L 0.85 L 9 1958 1107 0.873"},
        {800, "800 -131.4 4.56 46 28.7 L 1.00 L 10 1843 980 1.031"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click);
    CommandResult r = run_cli({"--card", "--click", c.click, "--step", "50", "--to", "800"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 5u + 16u + 1u);
    for (const auto& line : lines) EXPECT_LE(cp437(line).size(), 80u) << line;  // one byte a character
    EXPECT_EQ(lines[0], "RANGE CARD  .270 Winchester 130 gr SST  130 gr");
    EXPECT_EQ(lines[1], "Corrected: MV 3000 fps, BC 0.563   Zero 200 yd   Sight height 1.6 in");
    EXPECT_EQ(lines[2], "Alt 5500 ft  70°F  Station pressure 24.5 inHg  Wind 10 mph at 45°  Hill 15°");
    EXPECT_EQ(words(lines[3]), (std::vector<std::string>{"RANGE", "PATH", "ELEV", "CLICKS", "DRIFT", "WIND", "CLICKS",
                                                         "VELOC", "ENERGY", "TOF"}));
    EXPECT_EQ(words(lines[4])[2], c.unit);
    EXPECT_EQ(words(lines[5])[0], "50");
    for (const auto& [range, expected] : c.rows) EXPECT_EQ(words(lines[4 + range / 50]), words(expected));
    EXPECT_NE(lines.back().find("2026-12-22"), std::string::npos);
  }
  // The footer names the click as given, short, and keeps the date within
  // 80 columns whatever the click.
  const struct {
    const char* click;
    const char* footer;
  } footers[] = {
      {"1/8moa", "Click 1/8 MOA  ELEV + up  WIND L/R  DRIFT + R, wind 90° from L  2026-12-22"},
      {"1/3moa", "Click 1/3 MOA  ELEV + up  WIND L/R  DRIFT + R, wind 90° from L  2026-12-22"},
      {"0.125moa", "Click 0.125 MOA  ELEV + up  WIND L/R  DRIFT + R, wind 90° from L  2026-12-22"},
      {"0.33333333333moa", "Click 0.3333 MOA  ELEV + up  WIND L/R  DRIFT + R, wind 90° from L  2026-12-22"},
      {"999/1000mil", "Click 999/1000 MIL  ELEV + up  WIND L/R  DRIFT + R, wind 90° from L  2026-12-22"},
      {"0.0125moa", "Click 0.0125 MOA  ELEV + up  WIND L/R  DRIFT + R, wind 90° from L  2026-12-22"},
  };
  for (const auto& f : footers) EXPECT_EQ(lines_of(run_cli({"--card", "--click", f.click}).out).back(), f.footer);
}

// WIND and its clicks are the correction, to the side opposite the drift,
// as a letter; DRIFT keeps the drift's sign, as CSV and JSON do.
TEST_F(CommandLineOutput, CardWindIsTheCorrectionToDialWithItsSide) {
  write_load_file("start.up", example_load());
  const struct {
    const char* angle;
    const char* row;
    const char* drift_in;
  } cases[] = {
      {"90", "   200    -3.7     1.8       7     3.3   L 1.6     L 6    2385     1894  0.232", "3.3"},
      {"270", "   200    -3.7     1.8       7    -3.3   R 1.6     R 6    2385     1894  0.232", "-3.3"},
      {"0", "   200    -3.8     1.8       7     0.0     0.0       0    2372     1874  0.233", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const std::string wind = std::string("wind_angle=") + c.angle;
    auto card = lines_of(run_cli({"--card", "--set", "wind_speed=10", "--set", wind, "--step", "100", "--to", "200"}).out);
    ASSERT_EQ(card.size(), 5u + 2u + 1u);
    EXPECT_EQ(card[6], c.row);
    auto csv = lines_of(run_cli({"--csv", "--set", "wind_speed=10", "--set", wind, "--ranges", "200"}).out);
    ASSERT_EQ(csv.size(), 2u);
    auto f = fields_of(csv[1]);
    EXPECT_EQ(general_text(std::stod(f[6]), 2), c.drift_in);  // drift_in
    EXPECT_EQ(f[9].front() == '-', c.drift_in[0] == '-');     // drift_moa, with the drift's sign
  }
}

TEST_F(CommandLineOutput, CardRowsDefaultAndFillOnePage) {
  write_load_file("start.up", example_load());  // a 25-yard step
  auto lines = lines_of(run_cli({"--card"}).out);
  ASSERT_EQ(lines.size(), 5u + 10u + 1u);
  EXPECT_EQ(words(lines[5])[0], "25");
  EXPECT_EQ(words(lines[14])[0], "250");
  EXPECT_EQ(words(lines[4])[2], "(MOA)");
  EXPECT_EQ(lines.back().substr(0, 16), "Click 0.25 MOA  ");
  // Sixty rows are a full page of 66 lines.
  EXPECT_EQ(lines_of(run_cli({"--card", "--step", "10", "--to", "600"}).out).size(), 66u);

  // A step of 0 (only a file can hold one): the table, as on the main
  // screen, has the muzzle row alone; a card needs a step given.
  LoadTexts no_step = example_load();
  no_step.step_distance = "0";
  write_load_file("start.up", no_step);
  EXPECT_EQ(lines_of(run_cli({"--table"}).out).size(), 2u);
  CommandResult card = run_cli({"--card"});
  EXPECT_EQ(card.status, 1);
  EXPECT_EQ(card.out, "");
  EXPECT_EQ(card.err, "velocitra: the load's table step is 0, a card needs 1 yard or more: give --step YD\n");
  EXPECT_EQ(lines_of(run_cli({"--card", "--step", "50"}).out).size(), 5u + 10u + 1u);
}

TEST_F(CommandLineOutput, CardGoesToThePrinterInItsFormat) {
  LoadTexts load = example_load();
  load.cartridge_name = "Caf\x82 load";
  write_load_file("start.up", load);
  PrinterToFile printer;
  std::string card = run_cli({"--card"}).out;
  CommandResult r = run_cli({"--card", "--printer"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // Code page 437 with CR LF line ends.
  std::string expected;
  for (const auto& line : lines_of(cp437(card))) expected += line + "\r\n";
  EXPECT_NE(expected.find("Caf\x82 load  150 gr\r\n"), std::string::npos);
  EXPECT_NE(expected.find(" 59\xf8" "F "), std::string::npos);
  EXPECT_EQ(printer.printed(), expected);

  ::setenv("VELOCITRA_PRINTER", dir.path().c_str(), 1);  // a folder is no printer
  r = run_cli({"--card", "--printer"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("cannot print to " + dir.path()), std::string::npos) << r.err;

  // A command that fails says why, as on the full screen: the first line of
  // its errors, else its status.
  const struct {
    const char* command;
    const char* err;
  } failing[] = {
      {"|cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; echo more >&2; exit 1",
       "velocitra: the card could not be sent to |cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; "
       "echo more >&2; exit 1: lp: The printer or class does not exist.\n"},
      {"|cat >/dev/null; exit 3", "velocitra: the card could not be sent to |cat >/dev/null; exit 3: The command ended "
                                  "with status 3\n"},
  };
  for (const auto& f : failing) {
    ::setenv("VELOCITRA_PRINTER", f.command, 1);
    r = run_cli({"--card", "--printer"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, f.err);
  }
}

TEST_F(CommandLineOutput, CardIsNeverPrintedIntoALoadOrADatabase) {
  write_load_file("start.up", example_load());
  write_load_file("elk.up", example_load());
  make_database("velotra.dta", 3);
  make_database("deer.DTA", 2);
  write_new_file("velocitra.conf", "# the folder's model\n");
  std::filesystem::create_directory("sub");
  const struct {
    const char* printer;
    std::vector<std::string> args;
  } cases[] = {
      {"start.up", {"--card", "--printer"}},
      {"./sub/../start.up", {"--card", "--printer", "--db", "velotra.dta", "--record", "1"}},
      {"elk.up", {"--card", "--printer", "--load", "elk.up"}},
      {"velotra.dta", {"--card", "--printer", "--db", "velotra", "--record", "2"}},
      {"deer.DTA", {"--card", "--printer"}},
      {"velocitra.conf", {"--card", "--printer"}},
      {"new.dta", {"--card", "--printer"}},
  };
  PrinterToFile printer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    bool existed = file_exists(c.printer);
    std::string before = read_whole_file(c.printer).value_or("");
    ::setenv("VELOCITRA_PRINTER", c.printer, 1);
    CommandResult r = run_cli(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("never written by the command line"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
    EXPECT_EQ(file_exists(c.printer), existed);
    EXPECT_EQ(read_whole_file(c.printer).value_or(""), before);
  }
}

TEST_F(CommandLineOutput, DatabaseRecordsListedAndChosen) {
  make_database("velotra.dta", 12, 40);  // and part of a thirteenth record
  CommandResult list = run_cli({"--list", "velotra.dta"});
  ASSERT_EQ(list.status, 0) << list.err;
  auto lines = lines_of(list.out);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "   1  Load 1                         101 gr  2700 fps  BC .51");
  EXPECT_EQ(lines[11], "  12  Load 12                        112 gr  2700 fps  BC .52");
  EXPECT_EQ(run_cli({"--list", "velotra"}).out, list.out);  // named as the database screens name it

  write_load_file("third.up", numbered_load(3));
  CommandResult chosen = run_cli({"--json", "--db", "velotra.dta", "--record", "3"});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(chosen.out, run_cli({"--json", "--load", "third.up"}).out);

  const struct {
    std::vector<std::string> args;
    const char* message;
  } missing[] = {
      {{"--table", "--db", "velotra.dta", "--record", "13"}, "velotra.dta has no record 13: it holds records 1 to 12"},
      {{"--table", "--db", "none.dta", "--record", "1"}, "cannot read the database none.dta: No such file"},
      {{"--list", "none.dta"}, "cannot read the database none.dta: No such file"},
  };
  for (const auto& m : missing) {
    SCOPED_TRACE(m.message);
    CommandResult r = run_cli(m.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(m.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(file_exists("none.dta"));
}

// A file with no whole record lists nothing and says why; a part of a record
// at the end of a database is named beside the records listed.
TEST_F(CommandLineOutput, WhatADatabaseHoldsBesideItsRecordsIsSaid) {
  write_load_file("start.up", example_load());
  make_database("velotra.dta", 2, 1);
  make_database("empty.dta", 0);
  const struct {
    const char* file;
    int status;
    size_t lines;
    const char* err;
  } cases[] = {
      {"start.up", 1, 0,
       "velocitra: start.up holds no whole record: the 94 bytes at its end are not a record (a record is 95 bytes)\n"},
      {"velotra.dta", 0, 2, "velocitra: velotra.dta: the 1 byte at its end is not a record (a record is 95 bytes)\n"},
      {"empty.dta", 0, 0, "velocitra: empty.dta holds no records\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CommandResult r = run_cli({"--list", c.file});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(lines_of(r.out).size(), c.lines);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(run_cli({"--table", "--db", "start.up", "--record", "1"}).err,
            "velocitra: start.up has no record 1: it holds no whole record: the 94 bytes at its end are not a record "
            "(a record is 95 bytes)\n");
  EXPECT_EQ(run_cli({"--table", "--db", "velotra.dta", "--record", "3"}).err,
            "velocitra: velotra.dta has no record 3: it holds records 1 to 2; the 1 byte at its end is not a record (a "
            "record is 95 bytes)\n");
}

// The command line reads a database beside other readers, and after a
// change by another program that holds its lock.
TEST_F(CommandLineOutput, ADatabaseIsReadOnceAnotherProgramsChangeIsDone) {
  make_database("velotra.dta", 3);
  const std::string listed = run_cli({"--list", "velotra.dta"}).out;
  {
    HeldLock reader("velotra.dta", LOCK_SH);
    EXPECT_EQ(run_cli({"--list", "velotra.dta"}).out, listed);
  }
  HeldLock writer("velotra.dta", LOCK_EX);
  make_database("more.dta", 1);
  std::thread change([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    append_load("more.dta", numbered_load(9));
    std::filesystem::rename("more.dta", "velotra.dta");  // the other program's deletion puts a new file in place
    writer.release();
  });
  CommandResult r = run_cli({"--list", "velotra.dta"});
  change.join();
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(lines_of(r.out).size(), 2u) << r.out;
  EXPECT_EQ(lines_of(r.out)[1], "   2  Load 9                         109 gr  2700 fps  BC .59");
}

TEST_F(CommandLineOutput, SetChangesTheLoadForThisRunOnly) {
  write_load_file("start.up", example_load());
  std::string before = *read_whole_file("start.up");
  auto modified = std::filesystem::last_write_time("start.up");
  CommandResult r = run_cli({"--json", "--set", "temperature=40", "--set", "cartridge_name=Caf\xc3\xa9 load"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json_value(r.out, "temperature"), "40");
  EXPECT_EQ(json_value(r.out, "cartridge_name"), "\"Caf\xc3\xa9 load\"");
  expect_close(number(json_value(r.out, "corrected_bc")), 0.39400964506172836);
  expect_close(number(json_value(r.out, "zero_drop")), -2.3161931009092274);
  // A 10 mph crosswind drifts 7.695 in (2.449 MOA) at 300 yd.
  auto csv = lines_of(run_cli({"--csv", "--step", "300", "--to", "300", "--set", "wind_speed=10", "--set",
                               "wind_angle=90"})
                          .out);
  ASSERT_EQ(csv.size(), 3u);
  expect_close(number(fields_of(csv[2])[6]), 7.695267215034857);
  expect_close(number(fields_of(csv[2])[9]), 2.449479216845058);

  // Nothing the command line does writes start.up or makes a file.
  make_database("velotra.dta", 2);
  PrinterToFile printer;
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--table", "--set", "altitude=9000"}, {"--csv"}, {"--json"}, {"--card"},
        {"--list", "velotra.dta"}, {"--table", "--db", "velotra.dta", "--record", "2"}, {"--list", "other.dta"},
        {"--table", "--set", "pressure=99"}, {"--help"}, {"--bogus"}})
    run_cli(args);
  EXPECT_EQ(*read_whole_file("start.up"), before);
  EXPECT_EQ(std::filesystem::last_write_time("start.up"), modified);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"start.up", "velotra.dta"}));
}

TEST_F(CommandLineOutput, LoadFilesThatCannotBeRead) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--table"}, "cannot read start.up: No such file or directory"},
      {{"--csv", "--load", "."}, "cannot read .: it is a folder"},
      {{"--csv", "--load", "/dev/zero"}, "cannot read /dev/zero: it is a device"},
      {{"--csv", "--load", "short.up"}, "short.up is not a load file: it holds 50 bytes, a load is 94"},
      {{"--csv", "--load", "long.up"}, "long.up is not a load file: it holds 95 bytes, a load is 94"},
      {{"--csv", "--load", "velotra.dta"}, "velotra.dta is not a load file: it holds 950 bytes, a load is 94"},
  };
  write_new_file("short.up", std::string(50, '1'));
  write_new_file("long.up", std::string(95, '1'));
  make_database("velotra.dta", 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    CommandResult r = run_cli(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("velocitra: ") + c.message + "\n");
  }
  // start.up is the program's own: a short one is damaged, a longer one read
  // as the full screen reads it.
  write_new_file("start.up", std::string(50, '1'));
  EXPECT_EQ(run_cli({"--csv"}).err, "velocitra: start.up is damaged: it holds 50 bytes, a load is 94\n");
  write_new_file("start.up", std::string(pack_load(example_load()).data(), load_record_size) + "more");
  EXPECT_EQ(run_cli({"--csv"}).status, 0);
}

TEST_F(CommandLineOutput, FiguresThatCannotBeComputedAreMarked) {
  LoadTexts load = example_load();
  load.pressure = "59.06";  // twice the standard: no BC is left; only a file can hold it
  write_load_file("start.up", load);
  auto table = lines_of(run_cli({"--table"}).out);
  ASSERT_EQ(table.size(), 12u);
  make_current(load);
  draw_main_screen();
  EXPECT_EQ(table[2], row_text(9));
  EXPECT_NE(table[2].find("---"), std::string::npos);
  EXPECT_EQ(lines_of(run_cli({"--csv"}).out)[2], "25,,,,,,,,,,");
  EXPECT_NE(run_cli({"--json"}).out.find("\"velocity\": null"), std::string::npos);
  EXPECT_EQ(words(lines_of(run_cli({"--card"}).out)[5]),
            (std::vector<std::string>{"25", "---", "---", "---", "---", "---", "---", "---", "---", "---"}));
}

TEST_F(CommandLineOutput, ALoadThatCannotBeComputedIsRefused) {
  const struct {
    std::string LoadTexts::*text;
    const char* value;
    const char* message;
  } cases[] = {
      {&LoadTexts::ballistic_coefficient, "0",
       "cannot compute the load in start.up: ballistic_coefficient is \"0\" (a ballistic coefficient must be above 0)"},
      {&LoadTexts::muzzle_velocity, "abcd",
       "cannot compute the load in start.up: muzzle_velocity is \"abcd\" (not a whole number)"},
      {&LoadTexts::zero_range, "0", "zero_range is \"0\" (a zero range must not be 0)"},
      {&LoadTexts::temperature, "x5", "temperature is \"x5\" (not a number)"},
      {&LoadTexts::cartridge_name, "\x1b[2J", ""},  // a text field may hold anything
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    LoadTexts load = example_load();
    load.*c.text = c.value;
    write_load_file("start.up", load);
    for (const char* output : {"--table", "--csv", "--json", "--card"}) {
      CommandResult r = run_cli({output});
      EXPECT_EQ(r.status, *c.message ? 1 : 0) << output;
      if (!*c.message) continue;
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
  // --set may mend the field; the load is judged as it is used.
  LoadTexts load = example_load();
  load.muzzle_velocity = "abcd";
  write_load_file("start.up", load);
  EXPECT_EQ(run_cli({"--table", "--set", "muzzle_velocity=2800"}).status, 0);

  // Every way to choose a load names where it came from; control bytes in a
  // damaged file are shown escaped, code page 437 as UTF-8.
  load.muzzle_velocity = "\x1b]2\x82";
  write_load_file("elk.up", load);
  make_database("velotra.dta", 2);
  std::string record = *read_whole_file("velotra.dta");
  record.replace(95 + 76, 4, std::string("0\0\0\0", 4));  // record 2's BC
  write_new_file("velotra.dta", record);
  EXPECT_EQ(run_cli({"--csv", "--load", "elk.up"}).err,
            "velocitra: cannot compute the load in elk.up: muzzle_velocity is \"\\x1b]2\xc3\xa9\" (not a whole number)\n");
  EXPECT_NE(run_cli({"--csv", "--db", "velotra.dta", "--record", "2"})
                .err.find("cannot compute the load in record 2 of velotra.dta: ballistic_coefficient is \"0\""),
            std::string::npos);
  EXPECT_EQ(run_cli({"--csv", "--db", "velotra.dta", "--record", "1"}).status, 0);

  // 94 bytes of noise are no load.
  std::string noise(load_record_size, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 151 + 7) % 256);
  write_new_file("noise.up", noise);
  CommandResult r = run_cli({"--csv", "--load", "noise.up"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("cannot compute the load in noise.up: "), std::string::npos) << r.err;
}
