#include "calculations/trajectory_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/cp437.h"
#include "support/fixture_loads.h"

namespace {

class ModelInForce : public ::testing::Test {
 protected:
  ~ModelInForce() override {
    model_in_force = {};
    current_load = {};
  }
};

}  // namespace

TEST(ModelLine, SaysTheDragTableAndTheExtrasGivenWithinEightyColumns) {
  TrajectoryModel m;
  EXPECT_EQ(model_line(m), "");
  m.drag = DragFunction::g7;
  EXPECT_EQ(utf8_from_cp437(model_line(m)), "G7 drag table");
  m.extras.humidity = 50;
  m.extras.twist = 10;
  EXPECT_EQ(utf8_from_cp437(model_line(m)), "G7 drag table · humidity 50 %") << "spin drift needs the length too";
  m.extras.bullet_length = 1.2;
  m.extras.zero_temperature = 70;
  m.extras.zero_pressure = 29.92;
  EXPECT_EQ(utf8_from_cp437(model_line(m)), "G7 drag table · humidity 50 % · spin drift · zeroed at 70 °F, 29.92 inHg");
  EXPECT_EQ(utf8_from_cp437(extras_line(m)), "humidity 50 % · spin drift · zeroed at 70 °F, 29.92 inHg");

  // Every extra at its widest: the short words keep the line on the screen.
  m.drag = DragFunction::g1;
  m.extras = {100, -10, 1.25, -45.5, 359.5, -40.5, 1.5, -40.5, -40.5, 29.92, 100};
  std::string all = utf8_from_cp437(model_line(m));
  EXPECT_EQ(all, "G1·RH 100 %·spin drift·Coriolis·powder -40.5 °F·zero -40.5 °F, 29.92 inHg, 100 %");
  EXPECT_LE(model_line(m).size(), 80u);
  m.extras.powder_temperature.reset();
  EXPECT_NE(utf8_from_cp437(model_line(m)).find("powder at air"), std::string::npos);
}

TEST(ModelNames, AreFoundInAnyLetterCase) {
  EXPECT_EQ(find_model("G7")->drag, DragFunction::g7);
  EXPECT_FALSE(find_model("spec")->drag);
  EXPECT_EQ(find_model("g3"), nullptr);
  EXPECT_EQ(find_model(""), nullptr);
  EXPECT_EQ(model_names(), "spec, g1, g2, g5, g6, g7, g8");
}

// The graph's curve between the solver's grid points: the interpolation
// stays within a thousandth of an inch and a hundred-thousandth of a second
// of a row the solver gives at that very range.
TEST_F(ModelInForce, TheSolvedCurveAgreesWithTheRowsBetweenItsGridPoints) {
  make_current(mountain_load());
  model_in_force.drag = DragFunction::g1;
  TrajectoryCurve curve(current_load, 500);
  for (double x : {0.0, 0.5, 37.3, 199.99, 333.7, 499.5, 812.25}) {
    SCOPED_TRACE(x);
    TableRow exact = model_row(current_load, x);
    TableRow between = curve.at(x);
    EXPECT_NEAR(between.path, exact.path, 1e-3);
    EXPECT_NEAR(between.drop, exact.drop, 1e-3);
    EXPECT_NEAR(between.drift, exact.drift, 1e-3);
    EXPECT_NEAR(between.time, exact.time, 1e-5);
    EXPECT_NEAR(between.velocity, exact.velocity, 1e-2);
  }
  EXPECT_TRUE(std::isnan(curve.at(-1).path));
}

TEST_F(ModelInForce, TheClosedFormGivesTheTablesOwnRowsAndDropsAsZeroDropForDoes) {
  make_current(mountain_load());
  Trajectory trajectory(shot_of(current_load));
  auto rows = model_rows(current_load, {0, 150, 500});
  TrajectoryCurve curve(current_load, 500);
  for (const TableRow& r : rows) {
    TableRow t = trajectory.row(r.range);
    EXPECT_EQ(r.path, t.path);
    EXPECT_EQ(r.time, t.time);
    EXPECT_EQ(curve.at(r.range).drift, t.drift);
  }
  EXPECT_EQ(model_drop_at(current_load, 300), trajectory.zero_drop_at(300));
  EXPECT_EQ(model_drop_at(current_load, current_load.zero_range_yd), trajectory.zero_drop());
  EXPECT_EQ(model_bc(current_load), trajectory.corrected_bc());
  EXPECT_EQ(model_muzzle_velocity(current_load), trajectory.corrected_velocity());
}
