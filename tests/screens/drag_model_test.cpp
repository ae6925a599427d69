// With a drag table in force, every screen that shows a trajectory figure
// shows the solver's rows: the main screen (which says so on row 6), the
// parameters, the comparison, the graph's figures and the point-blank,
// zero-change and lead calculators.
#include <gtest/gtest.h>

#include <cmath>

#include "calculations/point_blank_search.h"
#include "calculations/target_lead.h"
#include "calculations/trajectory_figures.h"
#include "calculations/trajectory_model.h"
#include "calculations/zero_change.h"
#include "console/colours.h"
#include "console/keys.h"
#include "load/format_text.h"
#include "load/table_text.h"
#include "program/main_menu.h"
#include "screens/ballistics_table.h"
#include "screens/calculators/point_blank.h"
#include "screens/calculators/zero_change.h"
#include "screens/comparison/comparison_table.h"
#include "screens/graph.h"
#include "screens/parameters.h"
#include "screens/table_output.h"
#include "support/calculator_test.h"

namespace {

class DragModelScreens : public CalculatorTest {
 protected:
  DragModelScreens() {
    use_load(mountain_load());
    model_in_force.drag = DragFunction::g1;
    model_in_force.extras.humidity = 50;
  }
  ~DragModelScreens() override {
    model_in_force = {};
    comparison_load = {};
  }
  std::vector<TableRow> table_rows() {
    TableRanges ranges = table_ranges(current_load.step_yards);
    return model_rows(current_load, {ranges.begin(), ranges.end()});
  }
};

}  // namespace

TEST_F(DragModelScreens, TheMainScreenShowsTheSolversRowsAndSaysSoOnRowSix) {
  draw_main_screen();
  const std::string line = model_line(model_in_force);
  EXPECT_EQ(row_text(6), std::string((80 - line.size()) / 2 - 1, ' ') + line);
  const int first = static_cast<int>(80 - line.size()) / 2;
  EXPECT_EQ(cell(6, first).fg, colour::light_cyan);
  EXPECT_EQ(cell(6, first).bg, colour::blue);
  int row = 8;
  for (const TableRow& r : table_rows()) {
    for (const RowPiece& piece : table_row_pieces(r))
      EXPECT_EQ(text(row, piece.column, static_cast<int>(piece.text.size())), piece.text) << "row " << row;
    ++row;
  }

  model_in_force = {};
  draw_main_screen();
  EXPECT_EQ(row_text(6), "") << "the closed form leaves row 6 blank";
}

TEST_F(DragModelScreens, TheParametersAreTheSolversAtTheMuzzleAndTheZero) {
  std::vector<TableRow> rows = model_rows(current_load, {0, current_load.zero_range_yd});
  DerivedParameters p = derived_parameters();
  EXPECT_EQ(p.corrected_velocity, rows[0].velocity);
  EXPECT_EQ(p.drop_at_zero, -rows[1].drop);
  EXPECT_EQ(p.poi_correction, rows[1].path) << "the uphill shot's path at the zero range";
  EXPECT_EQ(p.muzzle_angle_moa, model_sight_angle(current_load, 200).moa) << "the solver's own zero, level";
  std::string printout = parameters_printout_text();
  EXPECT_NE(printout.find("  " + model_line(model_in_force) + "\n\r\r"), std::string::npos);
  EXPECT_NE(printout.find("  Corrected Ballistic Coefficient:   0.436\n\r"), std::string::npos)
      << "a drag table's BC as given";
}

TEST_F(DragModelScreens, TheComparisonTakesBothLoadsRowsFromTheSolver) {
  make_comparison(example_load());
  std::vector<TableRow> ones = table_rows();
  std::vector<double> ranges;
  for (const TableRow& r : ones) ranges.push_back(r.range);
  std::vector<TableRow> twos = model_rows(comparison_load, ranges);
  std::vector<ComparisonRow> rows = comparison_rows();
  ASSERT_EQ(rows.size(), 11u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].path1, ones[i].path);
    EXPECT_EQ(rows[i].velocity2, twos[i].velocity);
    EXPECT_EQ(rows[i].drift2, twos[i].drift);
  }
  EXPECT_NE(comparison_printout_text().find(model_line(model_in_force)), std::string::npos);
}

TEST_F(DragModelScreens, TheGraphsFiguresAreWhereTheSolversPathCrossesAndEnds) {
  const TableRow last = model_row(current_load, 500);
  EXPECT_EQ(figures_line(current_load, TrajectoryView::drop),
            "Drop at 500 yd  " + format_text("%.2f", {last.drop}) + " in");
  EXPECT_EQ(figures_line(current_load, TrajectoryView::drift),
            "Wind drift at 500 yd  " + format_text("%.2f", {last.drift}) + " in");
  PathFigures f = path_figures(shot_of(current_load), model_in_force, 500);
  ASSERT_TRUE(f.near_zero && f.far_zero);
  EXPECT_NEAR(model_row(current_load, *f.near_zero).path, 0, 0.01);
  EXPECT_NEAR(model_row(current_load, *f.far_zero).path, 0, 0.01);
  EXPECT_NEAR(model_row(current_load, f.highest_at).path, f.highest, 0.01);
  EXPECT_GT(f.highest, model_row(current_load, f.highest_at - 5).path);
  EXPECT_GT(f.highest, model_row(current_load, f.highest_at + 5).path);
}

TEST_F(DragModelScreens, AGraphPastWhereTheBulletReachesIsRefusedSayingSo) {
  LoadTexts slow = mountain_load();
  slow.muzzle_velocity = "900";
  use_load(slow);
  EXPECT_FALSE(undrawable_reason(shot_of(current_load), model_in_force, 50));
  EXPECT_TRUE(std::isnan(model_row(current_load, 9990).path));
  EXPECT_EQ(undrawable_reason(shot_of(current_load), model_in_force, 999), "the bullet does not reach 2854.29 yd") << "the nearest sample";
}

TEST_F(DragModelScreens, PointBlankSearchesTheDropsOfTheSolversZero) {
  std::vector<double> ranges, drops;
  for (double x = 0; x < point_blank_limit_yd; ++x) ranges.push_back(x);
  for (const TableRow& r : model_zeroing_rows(current_load, ranges).rows) drops.push_back(r.drop);
  PointBlankResult expected = point_blank_search(drops, 1.6, big_game_radius);
  ASSERT_TRUE(expected.computed);
  terminal_.add_keys({'b', 'n'});
  point_blank_calculator();
  EXPECT_TRUE(shows(terminal_.shown, 10, 45, general_text(expected.zero, 3)));
  EXPECT_TRUE(shows(terminal_.shown, 14, 45, format_text("%3.0f", {expected.max_range})));
}

TEST_F(DragModelScreens, ZeroChangeFollowsTheSolversZeroAndLeadItsTimes) {
  terminal_.add_text("300");
  terminal_.add_keys({key::enter, key::enter, 'x'});
  zero_change_calculator();
  double change = model_sight_angle(current_load, 300).moa - model_sight_angle(current_load, 200).moa;
  ZeroChangeLine line = zero_change_line(change, 4);
  EXPECT_TRUE(shows(terminal_.shown, 11, line.column, line.text));

  std::string lines = lead_lines(shot_of(current_load), model_in_force, 20, "\n");
  EXPECT_NE(lines.find(lead_line(model_row(current_load, 300).time * 20 * 1.467, 300)), std::string::npos) << lines;
}

TEST_F(DragModelScreens, TheTableFileAndPrintoutCarryTheLineAndTheSolversRows) {
  const std::string line = model_line(model_in_force);
  std::vector<TableRow> rows = table_rows();
  std::string file = table_file_text();
  EXPECT_NE(file.find(current_load.cartridge_name + "\r\n" + line + "\r\n"), std::string::npos);
  EXPECT_NE(file.find(format_text("500      %4.2f   %4.2f    %.5f", {rows[10].velocity, rows[10].energy, rows[10].time})),
            std::string::npos);
  std::string printout = table_printout_text();
  EXPECT_NE(printout.find("      " + line + "\n\r"), std::string::npos);
  EXPECT_NE(printout.find(format_text("      Muzzle Velocity: %4.0f feet/second", {rows[0].velocity})),
            std::string::npos);
}

// The README's G7 folder with a zero at 70 F, on a hill of 30 degrees: the
// figures of the zero alone are those of a level zero in 70 F air. The
// shot's hill and air gave 2.98 MOA, 3.237 MOA and a zero of 328 yd; an
// outside audit gives 3.66, 3.556 and 302 / 358.
TEST_F(DragModelScreens, TheZerosFiguresAreOfTheLevelZeroInTheZerosAir) {
  model_in_force.drag = DragFunction::g7;
  model_in_force.extras = {};
  model_in_force.extras.humidity = 40;
  model_in_force.extras.twist = 10;
  model_in_force.extras.bullet_length = 1.24;
  model_in_force.extras.zero_temperature = 70;
  LoadTexts hill = example_load();
  hill.elevation_angle = "30";
  use_load(hill);

  terminal_.add_text("300");
  terminal_.add_keys({key::enter, key::enter, 'x'});
  zero_change_calculator();
  EXPECT_TRUE(shows(terminal_.shown, 11, 9, " For this change of 3.70 MOA, adjust your scope 15 clicks up "));
  EXPECT_EQ(format_text("%4.3f", {derived_parameters().muzzle_angle_moa}), "3.575");
  terminal_.add_keys({'b', 'n'});
  point_blank_calculator();
  EXPECT_TRUE(shows(terminal_.shown, 10, 45, "302"));
  EXPECT_TRUE(shows(terminal_.shown, 14, 45, "358"));

  // The same as a level shot fired in the zero's own air.
  LoadTexts level = example_load();
  level.temperature = "70";
  use_load(level);
  model_in_force.extras.zero_temperature.reset();
  auto drop = [](double range) { return model_row(current_load, range).drop; };
  EXPECT_NEAR(sight_angle_moa(1.5, drop(100), 100), 3.575, 0.001);
  EXPECT_NEAR(sight_angle_moa(1.5, drop(300), 300) - sight_angle_moa(1.5, drop(100), 100), 3.70, 0.005);
}

TEST_F(DragModelScreens, WithoutFiguresEachScreenSaysWhyInTheirPlace) {
  LoadTexts steep = mountain_load();
  steep.elevation_angle = "90";
  use_load(steep);
  const std::string why = "elevation_angle is 90, outside the solver's range (-89 to 89)";
  draw_main_screen();
  EXPECT_EQ(row_text(8), "    " + why);
  for (int row = 9; row <= 18; ++row) EXPECT_EQ(row_text(row), "") << row;
  EXPECT_NE(table_file_text().find("\xC4\xC4\r\n" + why + "\r\n"), std::string::npos) << "in place of the rows";
  EXPECT_EQ(table_file_text().find("   ---"), std::string::npos);
  EXPECT_NE(table_printout_text().find("      " + why + "\n\r"), std::string::npos);

  EXPECT_THROW(show_parameters(), ScriptExhausted);
  EXPECT_EQ(row_text(6), std::string((80 - why.size()) / 2 - 1, ' ') + why);
  EXPECT_NE(parameters_printout_text().find("  " + why + "\n\r\r"), std::string::npos);

  terminal_.add_text("300");
  terminal_.add_keys({key::enter, key::enter, 'x'});
  zero_change_calculator();
  EXPECT_TRUE(shows(terminal_.shown, 11, 1, std::string((80 - why.size() - 2) / 2 - 1, ' ') + " " + why + " "));
  terminal_.add_keys({'b', 'x'});
  point_blank_calculator();
  EXPECT_TRUE(shows(terminal_.shown, 8, (80 - static_cast<int>(why.size())) / 2, why));
  EXPECT_EQ(lead_lines(shot_of(current_load), model_in_force, 20, "\n"), "  " + why + "\n");
  EXPECT_EQ(undrawable_reason(shot_of(current_load), model_in_force, 50), why);
  make_comparison(mountain_load());
  EXPECT_EQ(comparison_reasons(), std::vector<std::string>{"Load 1: " + why});
  EXPECT_NE(comparison_printout_text().find("   Load 1: " + why + "\n\r\r"), std::string::npos);
  std::swap(current_load, comparison_load);
  terminal_.add_keys({key::escape});
  show_comparison();
  EXPECT_TRUE(shows(terminal_.shown, 20, 5, "Load 2: " + why));
  EXPECT_EQ(terminal_.shown.cell(20, 5).fg, colour::yellow);
  std::swap(current_load, comparison_load);

  // A range the bullet does not reach: the rows before it, then the reason.
  LoadTexts slow = mountain_load();
  slow.muzzle_velocity = "900";
  slow.step_distance = "999";
  use_load(slow);
  draw_main_screen();
  EXPECT_EQ(row_text(10).substr(0, 18), "    1998       532");
  EXPECT_EQ(row_text(11), "    2997      the bullet does not reach 2997 yd");
  EXPECT_EQ(row_text(12).substr(0, 18), "    3996       ---");
}
