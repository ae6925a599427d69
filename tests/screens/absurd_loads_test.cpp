// Loads that only a damaged or foreign file can hold: every output must
// still end, stay in its place and show no "nan" or "inf".
#include <gtest/gtest.h>

#include "support/fixture_loads.h"
#include "screens/parameters.h"
#include "screens/ballistics_table.h"
#include "screens/table_output.h"
#include "load/trajectory.h"
#include "calculations/trajectory_model.h"
#include "support/screen_test.h"

namespace {

class AbsurdLoads : public ScreenTest {
 protected:
  ~AbsurdLoads() override {
    current_load = {};
    model_in_force = {};
  }
};

bool has_garbage(const std::string& text) {
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

}  // namespace

TEST_F(AbsurdLoads, EveryOutputEndsAndShowsNoGarbage) {
  struct Case {
    std::string LoadTexts::*field;
    const char* text;
  } cases[] = {
      {&LoadTexts::pressure, "9e999"},        {&LoadTexts::pressure, "99999"},
      {&LoadTexts::pressure, "-9e99"},        {&LoadTexts::ballistic_coefficient, "-.01"},
      {&LoadTexts::ballistic_coefficient, "9e99"}, {&LoadTexts::ballistic_coefficient, ""},
      {&LoadTexts::temperature, "9e9"},       {&LoadTexts::temperature, "-99"},
      {&LoadTexts::altitude, "-9999"},        {&LoadTexts::altitude, "99999"},
      {&LoadTexts::muzzle_velocity, "-999"},  {&LoadTexts::muzzle_velocity, ""},
      {&LoadTexts::zero_range, "-0"},         {&LoadTexts::zero_range, "1e-9"},
      {&LoadTexts::bullet_weight, "9e99"},    {&LoadTexts::sight_height, "9e99"},
      {&LoadTexts::wind_speed, "99"},         {&LoadTexts::wind_angle, "9e9"},
      {&LoadTexts::step_distance, "999"},     {&LoadTexts::elevation_angle, "-9"},
      {&LoadTexts::barrel_length, "-9"},      {&LoadTexts::bullet_diameter, "-0"},
  };
  TrajectoryModel g7_with_extras{DragFunction::g7, {50, 10, 1.2, 45, 90, 59, 1.5, 100, 30, 20, 100}};
  for (const TrajectoryModel& model : {TrajectoryModel{}, g7_with_extras}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      SCOPED_TRACE(model.drag ? "G7" : "spec");
      model_in_force = model;
      LoadTexts t = mountain_load();
      t.*c.field = c.text;
      make_current(t);
      con_.clear();
      draw_table_rows(8);
      for (int row = 8; row <= 18; ++row) EXPECT_FALSE(has_garbage(row_text(row))) << row;
      EXPECT_EQ(row_text(19), "");
      EXPECT_FALSE(has_garbage(table_file_text()));
      EXPECT_FALSE(has_garbage(table_printout_text()));
      EXPECT_FALSE(has_garbage(parameters_printout_text()));
      EXPECT_THROW(show_parameters(), ScriptExhausted);
      for (int row = 7; row <= 22; ++row) EXPECT_FALSE(has_garbage(row_text(row))) << row;
      // A long number is cut at the edge: every line keeps its own row.
      EXPECT_EQ(text(22, 1, 24), "  Angle of Muzzle to LOS");
      EXPECT_EQ(row_text(23), "");
      EXPECT_EQ(text(24, 67, 9), "<<Print>>");
    }
  }
}
