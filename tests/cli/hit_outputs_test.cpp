/*
 * Runs whole commands through run_cli and checks the hit-probability columns, the refusals and the
 * wind brackets they print. The expected hit figures are not written down: they come from calling
 * hit_rows directly with the same load, target, spreads and seed, or from a second command that
 * must print the same. This works because the draws follow from the seed, so equal inputs give
 * equal figures. The fixture puts the load file in place for the commands and empties the global
 * model_in_force afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculations/hit_probability.h"
#include "cli/cli_support.h"
#include "console/cp437.h"
#include "load/format_text.h"
#include "load/quantities.h"
#include "support/fixture_loads.h"
#include "support/temp_dir.h"

namespace {

// Empty fields are kept, so a line with n commas gives n + 1 fields: "a,,b" gives a, an empty text
// and b. The muzzle's row depends on this for its blank figures.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t comma = line.find(',', at);
    // For the last field comma is npos and the length runs past the end, which substr cuts off at
    // the end of the line.
    out.push_back(line.substr(at, comma - at));
    if (comma == std::string::npos) return out;
    at = comma + 1;
  }
}

class HitOutput : public ::testing::Test {
 protected:
  // The member dir is constructed before this body runs, so the temporary directory exists by the
  // time the file is written.
  HitOutput() { write_load_file("start.up", thousand_yard_load()); }
  ~HitOutput() override { model_in_force = {}; }
  TempDir dir;
};

// The worked example's arguments: a 10 in circle, MV SD 10 fps, wind SD
// 2 mph, range SD 5 yd, the load's 100 yd steps to 1000 yd under G7.
std::vector<std::string> worked(std::vector<std::string> more) {
  std::vector<std::string> args = {"--model", "g7", "--to", "1000", "--hit", "--target", "10in",
                                   "--sd", "muzzle_velocity=10", "--sd", "wind_speed=2", "--sd", "range=5"};
  args.insert(args.begin(), more.begin(), more.end());
  return args;
}

// The default seed is the one a command without --seed must use for the figures to agree.
std::vector<HitRow> worked_rows(std::uint64_t seed = default_hit_seed) {
  Load load;
  // Only the texts are assigned; parse_load then turns them into the numbers shot_of needs, so it
  // has to come after.
  static_cast<LoadTexts&>(load) = thousand_yard_load();
  parse_load(load);
  TrajectoryModel g7;
  g7.drag = DragFunction::g7;
  std::vector<double> ranges;
  // Eleven ranges, with index k standing for k * 100 yd: expected[10] is the row at 1000 yd.
  for (int x = 0; x <= 1000; x += 100) ranges.push_back(x);
  // Target and spreads are filled by position and must agree with the arguments in worked: a
  // circle of 10 in, then 10 fps, 2 mph and 5 yd, with the other spreads at 0.
  return hit_rows(shot_of(load), g7, ranges, {true, 10, 0, false}, {10, 0, false, 2, 0, 5, 0}, seed);
}

}  // namespace

// Each output ends its rows with the computation's figures: CSV to ten
// digits (cm under metric), JSON as numbers, the table to a tenth; the
// muzzle's row has none.
TEST_F(HitOutput, TheRowsEndWithTheChanceOfAHitAndTheSpreads) {
  const std::vector<HitRow> expected = worked_rows();
  for (bool metric : {false, true}) {
    SCOPED_TRACE(metric ? "metric" : "imperial");
    std::vector<std::string> args = worked({"--csv"});
    if (metric) {
      // The same ranges and target in metres and centimetres.
      args = {"--csv", "--model", "g7", "--units", "metric", "--ranges", "0,91.44,182.88,274.32,365.76,457.2,548.64,640.08,731.52,822.96,914.4",
              "--hit", "--target", "25.4cm", "--sd", "muzzle_velocity=10fps", "--sd", "wind_speed=2mph", "--sd", "range=5yd"};
    }
    CommandResult r = run_cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = lines_of(r.out);
    // The header and eleven rows, so the row of expected[k] is lines[k + 1].
    ASSERT_EQ(lines.size(), 12u);
    auto header = fields_of(lines[0]);
    ASSERT_EQ(header.size(), 14u);
    EXPECT_EQ(header[11], "hit_percent");
    EXPECT_EQ(header[12], metric ? "sd_vertical_cm" : "sd_vertical_in");
    EXPECT_EQ(header[13], metric ? "sd_horizontal_cm" : "sd_horizontal_in");
    EXPECT_EQ(fields_of(lines[1])[11], "");
    const double unit = metric ? 2.54 : 1;
    // Starts at 1 because the muzzle's row has no figures to convert.
    for (size_t k = 1; k < expected.size(); ++k) {
      auto f = fields_of(lines[k + 1]);
      // The imperial run has the very inputs of worked_rows and must match to the printed digits.
      // The metric one reaches them by conversion, so it is allowed half a percentage point.
      EXPECT_NEAR(std::stod(f[11]), expected[k].hit_percent, metric ? 0.5 : 1e-9) << k;
      // For the metric run the allowance is 5 % of the expected spread.
      EXPECT_NEAR(std::stod(f[12]), expected[k].sd_vertical * unit, metric ? 0.05 * unit * expected[k].sd_vertical : 1e-6) << k;
    }
  }

  CommandResult json = run_cli(worked({"--json"}));
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"drift_mil\": null, \"hit_percent\": null, \"sd_vertical\": null, \"sd_horizontal\": null}"),
            std::string::npos);
  // number_text gives the same digits as the output is to print, so the figures can be looked for
  // as text.
  EXPECT_NE(json.out.find("\"hit_percent\": " + number_text(expected[10].hit_percent) +
                          ", \"sd_vertical\": " + number_text(expected[10].sd_vertical)),
            std::string::npos);

  auto table = lines_of(run_cli(worked({"--table"})).out);
  ASSERT_EQ(table.size(), 13u);  // the model's line, the header, eleven rows
  auto head = words(table[1]);
  // words splits at blanks, so the three headings come out as six words.
  EXPECT_EQ(std::vector<std::string>(head.end() - 6, head.end()),
            (std::vector<std::string>{"HIT", "%", "SD", "VERT", "SD", "HORZ"}));
  EXPECT_EQ(words(table[2]).back(), "---");
  // The row at 1000 yd. Its figures are picked counting from the end, which keeps the test
  // independent of the columns before them.
  auto last = words(table[12]);
  EXPECT_EQ(last[last.size() - 3], fixed_text(expected[10].hit_percent, 1));
  EXPECT_EQ(last[last.size() - 2], fixed_text(expected[10].sd_vertical, 1));
  // Without --hit the table is as it was.
  EXPECT_EQ(words(lines_of(run_cli({"--table", "--model", "g7"}).out)[1]).back(), "DRIFT");

  // Another seed: other draws, figures within the computation's noise.
  auto seeded = lines_of(run_cli(worked({"--csv", "--seed", "99"})).out);
  const std::vector<HitRow> other = worked_rows(99);
  // Row 11 is 1000 yd, after the header and ten nearer ranges. The match is exact, so the
  // percentage must survive being printed and read back.
  EXPECT_EQ(std::stod(fields_of(seeded[11])[11]), other[10].hit_percent);
}

TEST_F(HitOutput, RefusalsNameTheValidNames) {
  // Expected in each refusal of --sd, in this order, whether the name, the value or the unit was
  // wrong.
  const std::string names = "muzzle_velocity, ballistic_coefficient, wind_speed, wind_angle, range, precision";
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--sd", "mv=10"}, "mv is not a name of a standard deviation"},
      {{"--sd", "muzzle_velocity=-10"}, "a standard deviation is a number of 0 or more"},
      {{"--sd", "wind_speed=fast"}, "not a number"},
      {{"--sd", "range"}, "is not NAME=VALUE"},
      {{"--sd", "range=5kg"}, "not a number"},
      {{"--sd", "precision=1in"}, "in is a length"},
      {{"--sd", "ballistic_coefficient=-2%"}, "0 or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    // These arguments are valid by themselves, so the exit status of 2 comes from the --sd added
    // to them.
    std::vector<std::string> args = {"--csv", "--hit", "--target", "10in"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CommandResult r = run_cli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(names), std::string::npos) << r.err;
  }
  // Here the whole message is compared, so a change of wording fails. The highest seed,
  // 18446744073709551615, is the largest 64-bit unsigned number, 2^64 - 1.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } usage[] = {
      {{"--csv", "--hit"}, "velocitra: --hit needs --target SIZE, the target's size such as 10in, 2moa or 12x18in\n"},
      {{"--csv", "--target", "10in"}, "velocitra: --target applies with --hit only\n"},
      {{"--csv", "--sd", "range=5"}, "velocitra: --sd applies with --hit only\n"},
      {{"--print-load", "--hit", "--target", "1in"}, "velocitra: --hit applies to --table, --csv, --json and --card\n"},
      {{"--csv", "--hit", "--target", "0in"},
       "velocitra: --target 0in is not a target: give a circle's diameter such as 10in, 25cm, 2moa or 0.6mil, or a "
       "rectangle's width and height such as 12x18in\n"},
      {{"--csv", "--hit", "--target", "10in", "--seed", "-1"},
       "velocitra: --seed -1 is not a seed: give a whole number from 0 to 18446744073709551615\n"},
      {{"--csv", "--wind-brackets", "5"}, "velocitra: --wind-brackets applies to --card only\n"},
      {{"--card", "--wind-brackets", "5,10,15,20"},
       "velocitra: --wind-brackets 5,10,15,20 holds more than three speeds: give one to three wind speeds, such as "
       "5,10,15 (mph, or m/s with --units metric; units such as 8km/h allowed)\n"},
  };
  for (const auto& u : usage) {
    CommandResult r = run_cli(u.args);
    EXPECT_EQ(r.status, 2) << u.err;
    EXPECT_EQ(r.err, u.err);
  }
}

// Targets in lengths and angles, circles and rectangles: what each holds is
// what the computation is given.
TEST_F(HitOutput, TargetsInAnyUnit) {
  // Gives the percentage as printed, so that two targets count as equal only if their texts are
  // the same.
  auto percent_at_1000 = [](const std::vector<std::string>& target) {
    std::vector<std::string> args = {"--csv", "--model", "g7", "--ranges", "1000", "--hit", "--sd", "muzzle_velocity=10",
                                     "--sd", "wind_speed=2"};
    args.insert(args.end(), target.begin(), target.end());
    CommandResult r = run_cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // The single row follows the header. at throws if it is not there, which ends the test instead
    // of reading past the end.
    return fields_of(lines_of(r.out).at(1))[11];
  };
  // 10.472 in is 1 MOA at 1000 yd; 0.2909 mil too.
  EXPECT_EQ(percent_at_1000({"--target", "10.47198in"}), percent_at_1000({"--target", "1moa"}));
  // One MOA is 0.2908882 mil, and 0.0002908882 times the 36000 in of 1000 yd is 10.47198 in.
  EXPECT_EQ(percent_at_1000({"--target", "0.2908882mil"}), percent_at_1000({"--target", "1moa"}));
  EXPECT_EQ(percent_at_1000({"--target", "25.4cm"}), percent_at_1000({"--target", "10in"}));
  // A bare number takes its unit from --units, here centimetres.
  EXPECT_EQ(percent_at_1000({"--target", "10", "--units", "metric"}), percent_at_1000({"--target", "10cm", "--units", "metric"}));
  // A unit at the end holds for both sides; each side may also have its own.
  EXPECT_EQ(percent_at_1000({"--target", "12x18in"}), percent_at_1000({"--target", "1ftx1.5ft"}));
  // The smaller rectangle fits inside the larger and both runs use the same draws, so it can only
  // catch fewer of them.
  EXPECT_LT(std::stod(percent_at_1000({"--target", "10x10in"})), std::stod(percent_at_1000({"--target", "12x18in"})));
}

// Each bracket is the card's wind column of a separate run at that speed
// from 90 degrees, in MOA and mil, imperial and metric; every line within 80
// columns, with HIT % at the end.
TEST_F(HitOutput, WindBracketsAreSeparateRunsAtThoseSpeeds) {
  const struct {
    const char* click;
    bool metric;
    std::vector<std::string> speeds;  // as given, and as --set takes them
  } cases[] = {
      {"0.25moa", false, {"5", "10", "15"}},
      {"1/8moa", false, {"4.5", "17km/h", "30"}},
      {"0.1mil", true, {"2", "4.5", "9"}},
      {"0.1mil", false, {"7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click + std::string(c.metric ? " metric" : ""));
    std::string list;
    for (const std::string& s : c.speeds) list += (list.empty() ? "" : ",") + s;
    std::vector<std::string> base = {"--card", "--model", "g7", "--click", c.click, "--to", c.metric ? "1000" : "1100"};
    if (c.metric) base.insert(base.end(), {"--units", "metric", "--step", "100"});
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--wind-brackets", list, "--hit", "--target", "12x18in", "--sd", "range=5"});
    CommandResult r = run_cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    auto card = lines_of(r.out);
    // Counted in code page 437, because the degree sign is two bytes in UTF-8 but one column on
    // the screen.
    for (const std::string& line : card) EXPECT_LE(cp437(line).size(), 80u) << line;
    auto names = words(card[3]);
    // Five columns of the load's own, two for each bracket and HIT%: twelve names with three
    // brackets.
    ASSERT_EQ(names.size(), 5 + 2 * c.speeds.size() + 1);
    EXPECT_EQ(names.back(), "HIT%");
    for (size_t b = 0; b < c.speeds.size(); ++b) {
      // Built from base, without the brackets and the hit options, so that only the wind differs
      // from the run under test.
      std::vector<std::string> alone = base;
      alone.insert(alone.end(), {"--set", "wind_speed=" + c.speeds[b], "--set", "wind_angle=90"});
      auto separate = lines_of(run_cli(alone).out);
      // The rows are paired by index below, so both cards must have the same number of lines.
      ASSERT_EQ(separate.size(), card.size());
      for (size_t row = 5; row + 1 < card.size(); ++row) {
        auto own = words(separate[row]);  // RANGE PATH ELEV CLICKS DRIFT WIND CLICKS ...
        auto with = words(card[row]);     // RANGE ELEV CLICKS WIND CLK, then each bracket's hold and clicks
        // Holds and clicks as L or R and a size, or a size of nothing alone.
        auto held = [](const std::vector<std::string>& w, size_t at) {
          std::vector<std::string> out;
          for (size_t i = at; i < w.size() && out.size() < 2; ++i) {
            if (w[i] == "L" || w[i] == "R") {
              out.push_back(w[i] + " " + w[i + 1]);
              ++i;
            } else {
              out.push_back(w[i]);
            }
          }
          return out;
        };
        // Skip RANGE ELEV CLICKS and the load's own wind and clicks.
        size_t at = 3;
        // A hold or click count is two words with L or R and one word without, so the place cannot
        // be multiplied out. For the second bracket, b = 1, four entries are stepped over: the
        // load's own wind and clicks and the first bracket's pair.
        for (int skip = 0; skip < 2 + 2 * static_cast<int>(b); ++skip) at += (with[at] == "L" || with[at] == "R") ? 2 : 1;
        // In the separate card RANGE, PATH, ELEV, CLICKS and DRIFT come first, one word each, so
        // its wind entry starts at word 5.
        EXPECT_EQ(held(with, at), held(own, 5)) << card[row] << "\n" << separate[row];
      }
    }
    // The note must name the direction that the separate runs were given as wind_angle=90.
    EXPECT_NE(card.back().find("brackets: wind 90° from L"), std::string::npos);
  }
}
