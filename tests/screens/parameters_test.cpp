#include "screens/parameters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fixture_loads.h"
#include "support/output_support.h"
#include "load/trajectory.h"
#include "console/colours.h"
#include "console/cp437.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

class ParametersScreen : public ScreenTest {
 protected:
  ~ParametersScreen() override { current_load = {}; }
  void use(const LoadTexts& texts) {
    make_current(texts);
  }
  TempDir dir_;
};

}  // namespace

TEST_F(ParametersScreen, SixteenLinesThenThePrintChoice) {
  use(mountain_load());
  // The screen waits at the print choice; the script ends there.
  EXPECT_THROW(show_parameters(), ScriptExhausted);
  EXPECT_EQ(text(3, 27, 26), ".270 Winchester 130 gr SST");
  EXPECT_EQ(colours_of(cell(3, 27)), colour::red);
  EXPECT_EQ(cell(3, 27).bg, colour::light_grey);
  const char* lines[] = {
      "  Initial Muzzle Velocity:           3060     feet/second",
      "  Corrected Muzzle Velocity:         3000     feet/second",
      "  Initial Ballistic Coefficient:     0.436",
      "  Corrected Ballistic Coefficient:   0.563",
      "  Sectional Density:                 0.242",
      "  Bullet Weight:                     130      grains",
      "  Bullet Diameter:                   .277     inches",
      "  Altitude:                          5500      feet above sea level",
      "  Ambient Air Temperature:           70       degrees Fahrenheit",
      "  Air Pressure:                      24.5    inches of Hg",
      "  Elevation Angle of Shot:           15°      from horizontal",
      "  90° Crosswind Component:           7.1      miles/hour",
      "  Zero Range:                        200      yards",
      "  Drop at Zero Range:                8.33    inches below bore",
      "  Correction to POI for elev angle:  0.28     inches",
      "  Angle of Muzzle to LOS:            4.741    minutes of angle",
  };
  for (int i = 0; i < 16; ++i) EXPECT_EQ(row_text(7 + i), cp437(lines[i])) << 7 + i;
  EXPECT_EQ(colours_of(cell(8, 3)), colour::white);
  EXPECT_EQ(text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(text(24, 67, 9), "<<Print>>");
}

TEST_F(ParametersScreen, PrintsOnPOnlyAndClearsOnReturn) {
  use(mountain_load());
  for (int k : {'P', 'p', 'x'}) {
    SCOPED_TRACE(k);
    PrinterToFile printer;
    terminal_.add_keys({k});
    show_parameters();
    EXPECT_EQ(printer.printed(), k == 'x' ? "" : expected_file("mountain_parameters_printout.txt"));
    EXPECT_EQ(row_text(7), "");
    std::filesystem::remove("printer.out");
  }
}

TEST_F(ParametersScreen, WhatIsShownForWindAndForValuesThatCannotBeComputed) {
  // A head wind: the corrected velocity is the one the table starts from.
  LoadTexts t = example_load();
  t.wind_speed = "10";
  t.zero_range = "0";
  t.bullet_diameter = "0";
  use(t);
  EXPECT_THROW(show_parameters(), ScriptExhausted);
  EXPECT_EQ(row_text(8), "  Corrected Muzzle Velocity:         2805     feet/second");
  EXPECT_EQ(row_text(11), "  Sectional Density:                 ---");
  EXPECT_EQ(row_text(20), "  Drop at Zero Range:                0.00    inches below bore");
  EXPECT_EQ(row_text(21), "  Correction to POI for elev angle:  ---     inches");
  EXPECT_EQ(row_text(22), "  Angle of Muzzle to LOS:             ---    minutes of angle");
}

TEST(Parameters, DerivedValues) {
  make_current(example_load());
  current_load.wind_speed = "10";
  current_load.wind_speed_mph = 10;
  current_load.wind_angle_deg = 90;
  const double dz = Trajectory(shot_of(current_load)).zero_drop();
  EXPECT_NEAR(dz, -2.4, 0.1);
  DerivedParameters p = derived_parameters();
  EXPECT_NEAR(p.muzzle_angle_moa, (1.5 - dz) / 100 * 95.493, 1e-12);
  EXPECT_NEAR(p.poi_correction, 0, 1e-12);
  EXPECT_EQ(p.drop_at_zero, -dz);
  EXPECT_NEAR(p.sectional_density, 150.0 / 7000 / (0.308 * 0.308), 1e-12);
  EXPECT_NEAR(p.crosswind_mph, 10, 1e-9);
  current_load.elevation_angle = "30";
  EXPECT_NEAR(derived_parameters().poi_correction, dz * (std::cos(30 / 57.2957) - 1), 1e-12);
  current_load = {};
}
