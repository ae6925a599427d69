// The command line's choice of the trajectory model: --model, the extras of
// --set and the folder's velocitra.conf.
#include <gtest/gtest.h>

#include "calculations/drag_tables.h"
#include "calculations/trajectory_model.h"
#include "cli/cli_support.h"
#include "console/cp437.h"
#include "program/main_menu.h"
#include "support/screen_test.h"
#include "support/fixture_loads.h"
#include "support/temp_dir.h"
#include "data/database_file.h"

#include <cstdio>

namespace {

class ModelChoiceTest : public ScreenTest {
 protected:
  ModelChoiceTest() { write_load_file("start.up", mountain_load()); }
  ~ModelChoiceTest() override {
    model_in_force = {};
    current_load = {};
  }
  TempDir dir;
};

}  // namespace

TEST_F(ModelChoiceTest, ModelSpecGivesEveryOutputAsNoModelDoes) {
  for (const char* output : {"--table", "--csv", "--json", "--card"}) {
    SCOPED_TRACE(output);
    CommandResult plain = run_cli({output, "--step", "100"});
    CommandResult spec = run_cli({output, "--step", "100", "--model", "spec"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(spec.status, 0);
    EXPECT_EQ(spec.out, plain.out);
    EXPECT_EQ(run_cli({output, "--step", "100", "--model=SPEC"}).out, plain.out);
  }
}

TEST_F(ModelChoiceTest, ADragTableIsSaidInTheJsonAndOnTheCardAndChangesTheRows) {
  CommandResult spec = run_cli({"--csv", "--step", "100"});
  CommandResult g7 = run_cli({"--csv", "--step", "100", "--model", "g7"});
  ASSERT_EQ(g7.status, 0) << g7.err;
  EXPECT_EQ(lines_of(g7.out)[0], lines_of(spec.out)[0]) << "the CSV's columns stay";
  EXPECT_NE(g7.out, spec.out);

  CommandResult json = run_cli({"--json", "--model", "g7", "--set", "humidity=50", "--set", "twist=-9.5", "--set",
                                "bullet_length=1.2"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("  \"model\": \"g7\",\n"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("  \"extras\": {\"humidity\": 50, \"twist\": -9.5, \"bullet_length\": 1.2},\n"),
            std::string::npos)
      << json.out;
  // The closed form is named too, and has no extras.
  const std::string spec_json = run_cli({"--json"}).out;
  EXPECT_NE(spec_json.find("  \"model\": \"spec\",\n"), std::string::npos);
  EXPECT_NE(spec_json.find("  \"extras\": {},\n"), std::string::npos);

  auto card = lines_of(run_cli({"--card", "--model", "g7", "--set", "humidity=50"}).out);
  EXPECT_EQ(card[1], "G7 BC .436, MV " + words(card[1])[4] + " fps   Zero 200 yd   Sight height 1.6 in");
  EXPECT_EQ(card[2], "humidity 50 %");
}

TEST_F(ModelChoiceTest, AnUnknownModelOrAnExtraWithoutADragTableIsBadUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--table", "--model", "g3"}, "velocitra: --model g3 is not a model: give one of spec, g1, g2, g5, g6, g7, g8\n"},
      {{"--table", "--set", "humidity=50"},
       "velocitra: --set humidity=50: humidity needs a drag model; give --model g1, g2, g5, g6, g7 or g8, or --drag-table FILE\n"},
      {{"--table", "--model", "spec", "--set", "zero_pressure=25"},
       "velocitra: --set zero_pressure=25: zero_pressure needs a drag model; give --model g1, g2, g5, g6, g7 or g8, or --drag-table FILE\n"},
      {{"--table", "--model", "g1", "--set", "humidity=-1"},
       "velocitra: --set humidity=-1: out of range; humidity takes a number from 0 to 100 (percent)\n"},
      {{"--table", "--model", "g1", "--set", "azimuth=east"},
       "velocitra: --set azimuth=east: not a number; azimuth takes a number from 0 to 360 (degrees of the shot, 0 "
       "north, 90 east)\n"},
      {{"--table", "--model", "g1", "--set", "latitude=45"},
       "velocitra: --set: Coriolis needs both latitude and azimuth; azimuth is missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2]);
    CommandResult r = run_cli(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(ModelChoiceTest, TheFoldersFileSetsTheModelAndTheCommandLineWinsOverIt) {
  std::string spec = run_cli({"--csv"}).out;
  std::string g7 = run_cli({"--csv", "--model", "g7", "--set", "humidity=30"}).out;
  std::string g7_dry = run_cli({"--csv", "--model", "g7", "--set", "humidity=0"}).out;
  write_new_file("velocitra.conf", "model = g7\nhumidity = 30\n");
  EXPECT_EQ(run_cli({"--csv"}).out, g7);
  EXPECT_EQ(lines_of(run_cli({"--table"}).out)[0], "G7 drag table \u00b7 humidity 30 %");
  // The closed form has no extras: those of the file go with its drag table.
  EXPECT_EQ(run_cli({"--csv", "--model", "spec"}).out, spec);
  EXPECT_EQ(run_cli({"--csv", "--set", "humidity=0"}).out, g7_dry);

  write_new_file("velocitra.conf", "model = g7\nhumidity = 30\n\nwind = 10\n");
  CommandResult r = run_cli({"--csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("velocitra: velocitra.conf line 4: unknown name wind; the names are model, drag_table, humidity,", 0), 0u)
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(run_cli({"--csv", "--model", "g9"}).status, 2) << "an unknown --model is bad usage whatever the file";
}

TEST_F(ModelChoiceTest, TheTableWithADragTableIsTheMainScreensWithIt) {
  CommandResult r = run_cli({"--table", "--model", "g7", "--set", "humidity=50"});
  ASSERT_EQ(r.status, 0) << r.err;
  make_current(mountain_load());
  draw_main_screen();  // with the model the command line left in force
  EXPECT_NE(row_text(6).find("G7 drag table"), std::string::npos);
  // The model first, as row 6 names it, then the table.
  auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "G7 drag table \u00b7 humidity 50 %");
  EXPECT_EQ(cp437(lines[0]), model_line(model_in_force));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(lines[1 + i], row_text(7 + i));

  // Under the closed-form model the table has no such line.
  CommandResult spec = run_cli({"--table", "--model", "spec"});
  ASSERT_EQ(spec.status, 0) << spec.err;
  EXPECT_EQ(lines_of(spec.out).size(), 12u);
  EXPECT_EQ(lines_of(spec.out)[0].find("RANGE"), 5u);
}

TEST_F(ModelChoiceTest, RowsWithoutFiguresSayWhyAndNoneIsAFailure) {
  // No row at all: status 1, the reason, nothing on stdout, the card too.
  for (const char* output : {"--table", "--csv", "--json", "--card"}) {
    SCOPED_TRACE(output);
    CommandResult r = run_cli({output, "--model", "g7", "--set", "muzzle_velocity=100", "--set", "zero_range=120",
                               "--step", "100", "--to", "300"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "velocitra: no figures for this load: no zero at 120 yd: no bore angle puts the bullet on "
                     "the line of sight there\n");
  }
  // Some rows: they are given, and the others said.
  CommandResult slow = run_cli({"--csv", "--model", "g7", "--set", "muzzle_velocity=100", "--set", "zero_range=90",
                                "--set", "elevation_angle=0", "--set", "wind_speed=0", "--step", "45", "--to", "135"});
  EXPECT_EQ(slow.status, 0);
  EXPECT_EQ(slow.err, "velocitra: the bullet does not reach 135 yd; rows from that range on have no figures\n");
  auto lines = lines_of(slow.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3].substr(0, 3), "90,");
  EXPECT_NE(lines[3], "90,,,,,,,,,,");
  EXPECT_EQ(lines[4], "135,,,,,,,,,,");
  // The closed form says nothing, as it always has.
  CommandResult spec = run_cli({"--csv", "--set", "muzzle_velocity=100", "--set", "zero_range=120"});
  EXPECT_EQ(spec.status, 0);
  EXPECT_EQ(spec.err, "");
}

TEST_F(ModelChoiceTest, LoadsFromFilesAreHeldToTheRangesOfSet) {
  struct Case {
    std::string LoadTexts::*field;
    const char* text;
    const char* message;
  } cases[] = {
      {&LoadTexts::pressure, "1e99", "pressure is \"1e99\", out of range; pressure takes 15 to 35 inHg (508 to 1185 hPa)"},
      {&LoadTexts::temperature, "999", "temperature is \"999\", out of range; temperature takes -80 to 160 F (-62.22 to 71.11 C)"},
      {&LoadTexts::wind_speed, "-9", "wind_speed is \"-9\", out of range; wind_speed takes 0 to 100 mph (0 to 44.7 m/s)"},
      {&LoadTexts::ballistic_coefficient, "9999", "ballistic_coefficient is \"9999\", out of range; ballistic_coefficient takes 0.05 to 2"},
      {&LoadTexts::elevation_angle, "90", "elevation_angle is \"90\", out of range; elevation_angle takes -89 to 89"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LoadTexts t = mountain_load();
    t.*c.field = c.text;
    std::remove("odd.up");
    write_load_file("odd.up", t);
    for (const char* model : {"spec", "g7"}) {
      CommandResult r = run_cli({"--csv", "--load", "odd.up", "--model", model});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string("velocitra: cannot compute the load in odd.up: ") + c.message + "\n");
    }
    std::remove("odd.dta");
    write_new_file("odd.dta", database_record_bytes(mountain_load()) + database_record_bytes(t));
    EXPECT_EQ(run_cli({"--csv", "--db", "odd.dta", "--record", "1"}).status, 0);
    EXPECT_EQ(run_cli({"--csv", "--db", "odd.dta", "--record", "2"}).err,
              std::string("velocitra: cannot compute the load in record 2 of odd.dta: ") + c.message + "\n");
  }
  // --set mends a value the file holds; the table step only chooses rows,
  // and the wind's angle is a direction in any turn.
  LoadTexts t = mountain_load();
  t.temperature = "999";
  t.step_distance = "0";
  t.wind_angle = "-30";
  std::remove("odd.up");
  write_load_file("odd.up", t);
  EXPECT_EQ(run_cli({"--csv", "--load", "odd.up", "--set", "temperature=59"}).status, 0);
}

TEST_F(ModelChoiceTest, AnOwnDragCurveFromTheFolderOrTheCommandLineIsNamedInEveryOutput) {
  {
    // The G7 points times the load's form factor.
    std::FILE* f = std::fopen("mine.csv", "w");
    std::fputs("# Mach, Cd\nMach,Cd\n", f);
    const double form_factor = 130 / 7000.0 / (0.277 * 0.277) / 0.436;
    for (DragPoint p : g7_drag_table()) std::fprintf(f, "%g,%.8g\n", p.mach, p.cd * form_factor);
    std::fclose(f);
  }
  CommandResult g7 = run_cli({"--csv", "--step", "200", "--to", "1000", "--model", "g7"});
  CommandResult own = run_cli({"--csv", "--step", "200", "--to", "1000", "--drag-table", "mine.csv"});
  ASSERT_EQ(own.status, 0) << own.err;
  auto g7_rows = lines_of(g7.out), own_rows = lines_of(own.out);
  ASSERT_EQ(own_rows.size(), g7_rows.size());
  auto path_moa = [](const std::string& row) {  // the CSV's eighth column, empty at the muzzle
    size_t at = 0;
    for (int comma = 0; comma < 7; ++comma) at = row.find(',', at) + 1;
    std::string field = row.substr(at, row.find(',', at) - at);
    return field.empty() ? 0.0 : std::stod(field);
  };
  for (size_t i = 1; i < own_rows.size(); ++i) EXPECT_NEAR(path_moa(own_rows[i]), path_moa(g7_rows[i]), 0.01) << own_rows[i];

  std::FILE* conf = std::fopen("velocitra.conf", "w");
  std::fputs("drag_table = mine.csv\nmv_table = 0F:3000, 100F:3100\n", conf);
  std::fclose(conf);
  EXPECT_EQ(lines_of(run_cli({"--table"}).out)[0], "own drag curve mine.csv \xC2\xB7 MV by powder temperature \xC2\xB7 "
                                                     "powder at air temperature");
  const std::string json = run_cli({"--json"}).out;
  EXPECT_NE(json.find("  \"model\": \"drag_table\",\n"), std::string::npos) << json;
  EXPECT_NE(json.find("  \"extras\": {\"drag_table\": \"mine.csv\", \"mv_table\": [[0, 3000], [100, 3100]]},\n"),
            std::string::npos)
      << json;
  auto card = lines_of(run_cli({"--card"}).out);
  EXPECT_EQ(card[1].substr(0, 28), "own drag curve mine.csv, MV ");
  // --model wins over the folder's curve; the command line cannot name both.
  EXPECT_EQ(lines_of(run_cli({"--table", "--model", "g7"}).out)[0].substr(0, 13), "G7 drag table");
  CommandResult both = run_cli({"--table", "--model", "g7", "--drag-table", "mine.csv"});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, "velocitra: --model and --drag-table both name the drag: give one of the two\n");
  CommandResult bands = run_cli({"--table", "--set", "bc_bands=0.4@2000"});
  EXPECT_EQ(bands.status, 2);
  EXPECT_EQ(bands.err, "velocitra: bc_bands needs a standard drag table: the drag table mine.csv is the bullet's own "
                       "curve and uses no BC\n");
  CommandResult refused = run_cli({"--table", "--drag-table", "velocitra.conf"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "velocitra: --drag-table: velocitra.conf line 2: mv_table = 0F:3000, 100F:3100 is not two "
                         "numbers, a Mach number and a drag coefficient, separated by a comma, blanks or a tab\n");
}
