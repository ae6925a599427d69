// --true mv|bc --observed RANGE=VALUE: the load trued to what was seen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "calculations/trajectory_model.h"
#include "cli/cli_support.h"
#include "load/format_text.h"
#include "support/fixture_loads.h"
#include "support/temp_dir.h"

namespace {

// Gives each test a folder whose start.up has a known velocity and coefficient. The tests compute
// what a different load would show at some range, feed that back as an observation, and expect
// truing to find the different value again.
class TrueOption : public ::testing::Test {
 protected:
  TrueOption() {
    LoadTexts t = mountain_load();
    // 2600 and .243 differ from the 2650 and .26 the tests aim for, so truing that changed nothing
    // would fail.
    t.muzzle_velocity = "2600";
    t.ballistic_coefficient = ".243";
    write_load_file("start.up", t);
  }
  // model_in_force outlives the fixture, so it is put back to its default and a --model from one
  // test does not reach the next.
  ~TrueOption() override { model_in_force = {}; }

  // A CSV column of the row at the range, with the load changed by --set.
  static double csv_figure(const std::string& model, const std::string& set, const std::string& range, int column,
                           const char* units = "imperial") {
    // The last line printed is taken as the row for the range, so only one range may be asked for.
    CommandResult r = run_cli({"--csv", "--model", model, "--set", set, "--ranges", range, "--units", units});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string row = lines_of(r.out).back();
    // Each pass cuts the row after its next comma, so column 1 needs one cut and column 7 seven.
    // strtod then stops at the comma that follows the figure.
    for (int i = 0; i < column; ++i) row = row.substr(row.find(',') + 1);
    return std::strtod(row.c_str(), nullptr);
  }
  // The number after the name on the one line printed.
  static double trued(const CommandResult& r, const std::string& name) {
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns double.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(name + " ", 0), 0u) << r.out;
    // strtod skips the space after the name and stops at whatever follows the number.
    return std::strtod(r.out.c_str() + name.size(), nullptr);
  }
  TempDir dir;
};

// Columns count from 0, the range being column 0.
constexpr int velocity_column = 1;
constexpr int path_moa_column = 7;

}  // namespace

TEST_F(TrueOption, TruesToTheCardsComeUpsAndVelocitiesMixedInAnyUnits) {
  for (const std::string model : {"spec", "g7"}) {
    SCOPED_TRACE(model);
    // The path is negative below the line of sight while a come-up is given as positive, hence the
    // minus sign.
    const std::string come_up = fixed_text(-csv_figure(model, "muzzle_velocity=2650", "800", path_moa_column), 4);
    EXPECT_NEAR(trued(run_cli({"--model", model, "--true", "mv", "--observed", "800=" + come_up + "moa"}),
                      "muzzle_velocity"),
                2650, 1);
    // One mil is 3.43774677 MOA, so the MOA figure is divided by it.
    const std::string mils = fixed_text(-csv_figure(model, "muzzle_velocity=2650", "300", path_moa_column) / 3.43774677, 5);
    const std::string fps = fixed_text(csv_figure(model, "muzzle_velocity=2650", "900", velocity_column), 2);
    // Three observations made from the same 2650 fps load must agree on one answer. The first has
    // no unit and is read as MOA, and the last uses the joined --observed= form, where further
    // equals signs belong to the value.
    EXPECT_NEAR(trued(run_cli({"--model", model, "--true", "mv", "--observed", "800=" + come_up,
                               "--observed", "300yd=" + mils + "mil", "--observed=900=" + fps + "fps"}),
                      "muzzle_velocity"),
                2650, 1);

    // With metric units the 600 is in metres both here and in the observation below, and the
    // column gives m/s.
    const std::string metres_per_second =
        fixed_text(csv_figure(model, "ballistic_coefficient=.26", "600", velocity_column, "metric"), 3);
    EXPECT_NEAR(trued(run_cli({"--model", model, "--units", "metric", "--true", "bc", "--observed",
                               "600=" + metres_per_second + "m/s"}),
                      "ballistic_coefficient"),
                0.26, 0.001);
  }
}

TEST_F(TrueOption, WithAnOutputThatOutputIsMadeWithTheTruedLoad) {
  const std::string come_up = fixed_text(-csv_figure("g7", "muzzle_velocity=2650", "800", path_moa_column), 4);
  CommandResult table = run_cli({"--table", "--model", "g7", "--true", "mv", "--observed", "800=" + come_up});
  ASSERT_EQ(table.status, 0) << table.err;
  ASSERT_EQ(table.err.rfind("muzzle_velocity 26", 0), 0u) << table.err;
  // "muzzle_velocity " is 16 characters long, so this takes the rest of that line from the error
  // stream. The table goes to standard output and can be compared whole with one made by --set.
  const std::string value = table.err.substr(16, table.err.find('\n') - 16);
  EXPECT_EQ(table.out, run_cli({"--table", "--model", "g7", "--set", "muzzle_velocity=" + value}).out);

  // A stored load takes the value rounded to its field.
  CommandResult saved = run_cli({"--save", "trued.up", "--model", "g7", "--true", "mv", "--observed", "800=" + come_up});
  ASSERT_EQ(saved.status, 0) << saved.err;
  CommandResult printed = run_cli({"--print-load", "--load", "trued.up"});
  EXPECT_NE(printed.out.find("muzzle_velocity = 2650 fps\n"), std::string::npos) << printed.out;
}

TEST_F(TrueOption, NoAnswerIsStatusOneAndBadUsageStatusTwo) {
  // Well-formed input that no velocity in the search range can satisfy, so the status is 1 and not
  // 2.
  CommandResult none = run_cli({"--true", "mv", "--observed", "800=-40moa"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err.rfind("velocitra: no muzzle velocity from 100 fps to 5000 fps gives a come-up of -40.00 MOA at 800 yd",
                           0),
            0u)
      << none.err;
  // 9000 yd lies within the accepted 10000, so this passes the usage checks and fails only because
  // the bullet does not get there.
  EXPECT_EQ(run_cli({"--table", "--true", "bc", "--observed", "9000=5moa"}).status, 1) << "not reached";

  // Each of these is refused as usage, with status 2; the text need only occur somewhere in the
  // message.
  const std::pair<std::vector<std::string>, const char*> refused[] = {
      {{"--true", "mv"}, "--true needs --observed RANGE=VALUE"},
      {{"--observed", "800=21.5"}, "--observed needs --true mv or --true bc"},
      {{"--true", "zero", "--observed", "800=21.5"}, "--true zero is not valid: give mv or bc"},
      {{"--true", "mv", "--observed", "800"}, "--observed 800 is not RANGE=VALUE"},
      {{"--true", "mv", "--observed", "0=21.5"}, "the range is not one from above 0 to 10000 yd"},
      {{"--true", "mv", "--observed", "800fps=21.5"}, "the range is not one from above 0 to 10000 yd (fps is a velocity"},
      {{"--true", "mv", "--observed", "800=21.5in"}, "21.5in is neither a come-up"},
      {{"--true", "mv", "--observed", "800=9000fps"}, "outside 0 to 5000 fps"},
      {{"--list", "x.dta", "--true", "mv", "--observed", "800=3"}, "--true does not apply"},
  };
  for (const auto& [args, reason] : refused) {
    CommandResult r = run_cli(args);
    EXPECT_EQ(r.status, 2) << reason;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
  }
}

// A drag model that flies no BC of the load's has none to true; the rows
// stay unmade.
TEST_F(TrueOption, ABcTheModelDoesNotFlyIsNotTrued) {
  // Written to the current folder, as the option below names it without a path.
  std::FILE* f = std::fopen("mine.csv", "w");
  std::fputs("0.5,0.2\n1.0,0.4\n3.0,0.3\n", f);
  std::fclose(f);
  const std::pair<std::vector<std::string>, const char*> models[] = {
      {{"--drag-table", "mine.csv"},
       "velocitra: the own drag curve mine.csv uses no ballistic coefficient; true the muzzle velocity instead\n"},
      {{"--model", "g7", "--set", "bc_bands=.25@2600,.24@1500"},
       "velocitra: bc_bands replace the load's ballistic coefficient; true the muzzle velocity instead\n"},
  };
  for (const auto& [model, reason] : models) {
    std::vector<std::string> args = model;
    for (const char* a : {"--table", "--true", "bc", "--observed", "800=20"}) args.push_back(a);
    CommandResult r = run_cli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // Compared whole, newline included, so nothing else may be printed beside the reason.
    EXPECT_EQ(r.err, reason);
  }
}
