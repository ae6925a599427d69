#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calculations/trajectory_model.h"
#include "load/corrections.h"
#include "load/load_record.h"
#include "screens/editors/environment_editor.h"
#include "screens/editors/load_editor.h"
#include "console/keys.h"
#include "support/fixture_loads.h"
#include "support/screen_test.h"

namespace {

constexpr int blinking_yellow = 0x80 | 14;

void expect_numbers_match_texts(const Load& load) {
  Load fresh = load;
  parse_load(fresh);
  EXPECT_EQ(load.altitude_band, fresh.altitude_band);
  EXPECT_EQ(load.temperature_f, fresh.temperature_f);
  EXPECT_EQ(load.pressure_inhg, fresh.pressure_inhg);
  EXPECT_EQ(load.wind_speed_mph, fresh.wind_speed_mph);
  EXPECT_EQ(load.wind_angle_deg, fresh.wind_angle_deg);
  EXPECT_EQ(load.elevation_angle_deg, fresh.elevation_angle_deg);
  EXPECT_EQ(load.step_yards, fresh.step_yards);
  EXPECT_EQ(load.bc_value, fresh.bc_value);
  EXPECT_EQ(load.bullet_weight_gr, fresh.bullet_weight_gr);
  EXPECT_EQ(load.sight_height_in, fresh.sight_height_in);
  EXPECT_EQ(load.zero_range_yd, fresh.zero_range_yd);
  EXPECT_EQ(load.bullet_diameter_in, fresh.bullet_diameter_in);
  EXPECT_EQ(load.barrel_length_in, fresh.barrel_length_in);
  EXPECT_EQ(load.table_barrel_length_in, fresh.table_barrel_length_in);
}

class EditorTest : public ScreenTest {
 protected:
  EditorTest() {
    current_load = Load{};
    static_cast<LoadTexts&>(current_load) = example_load();
    parse_load(current_load);
    comparison_load = Load{};
  }

  // Runs the screen; false when the keys ran out before it returned, so the
  // grid shows the screen at that moment.
  bool run(void (*screen)()) {
    try {
      screen();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  void enters(int count) {
    for (int i = 0; i < count; ++i) terminal_.add_keys({key::enter});
  }
  void expect_marker_on(int row) {
    EXPECT_EQ(text(row, 55, 2), "<-") << row;
    EXPECT_EQ(colours_of(cell(row, 55)), blinking_yellow) << row;
    EXPECT_EQ(cell(row, 55).bg, 1) << row;
  }
};

using EnvironmentEditor = EditorTest;
using LoadEditor = EditorTest;
using SecondLoadEditors = EditorTest;

TEST_F(EnvironmentEditor, ScreenLayoutAndColours) {
  ASSERT_FALSE(run(edit_environment));
  EXPECT_EQ(row_text(3), "          \xB3                ENVIRONMENTAL VARIABLES                 \xB3\xDB\xDB");
  EXPECT_EQ(cell(3, 28).fg, 4);
  EXPECT_EQ(cell(3, 28).bg, 7);
  const std::vector<std::string> rows = {
      "    Enter Altitude:                            0",
      "    Enter Ambient Air Temp:                    59",
      "    Enter Air Pressure:                        29.53",
      "    Enter Wind Speed:                          0",
      "    Enter Angle of wind to bore:               0",
      "    Enter Up/Down hill Angle:                  0",
      "    Enter Step Distance for table:             25",
  };
  for (int i = 1; i < 7; ++i) EXPECT_EQ(row_text(7 + i), rows[static_cast<size_t>(i)]);
  EXPECT_EQ(text(7, 1, 47), rows[0].substr(0, 47));
  // Labels white on blue, stored values yellow on blue.
  EXPECT_EQ(cell(8, 5).fg, 15);
  EXPECT_EQ(cell(8, 5).bg, 1);
  EXPECT_EQ(cell(8, 48).fg, 14);
  EXPECT_EQ(cell(8, 48).bg, 1);
  // The altitude is being edited: marker, and six cells white on black.
  expect_marker_on(7);
  for (int c = 48; c < 54; ++c) {
    EXPECT_EQ(cell(7, c).fg, 15) << c;
    EXPECT_EQ(cell(7, c).bg, 0) << c;
  }
  EXPECT_EQ(cell(7, 54).bg, 1);
  EXPECT_EQ(text(21, 8, 61), "   Hit <ENTER> to keep value, or edit the value and <ENTER>. ");
  EXPECT_EQ(text(22, 8, 55), "     You may then select another, or hit <ESC> to exit.");
  EXPECT_EQ(cell(21, 11).fg, 4);
  EXPECT_EQ(cell(21, 11).bg, 7);
  EXPECT_EQ(text(20, 5, 1), "\xDA");
  EXPECT_EQ(text(23, 75, 1), "\xD9");
  EXPECT_EQ(row_text(17), "");
}

// Each value typed into an empty field, and kept as a file stored it. A text
// typed faces its form and the range; one kept as stored only the range.
TEST_F(EnvironmentEditor, RangesAndTheirBounds) {
  struct Case {
    int field;  // 0 altitude .. 6 step
    std::string LoadTexts::*text;
    const char* value;
    bool typed_accepted;
    bool stored_accepted;
  };
  const Case cases[] = {
      {0, &LoadTexts::altitude, "15000", true, true},      {0, &LoadTexts::altitude, "15001", false, false},
      {0, &LoadTexts::altitude, "20000", false, false},    {0, &LoadTexts::altitude, "2e4", false, false},
      {0, &LoadTexts::altitude, "-500", true, true},       {0, &LoadTexts::altitude, "-1000", true, true},
      {1, &LoadTexts::temperature, "-40", true, true},     {1, &LoadTexts::temperature, "x5", false, true},
      {1, &LoadTexts::temperature, "nan", false, true},    {1, &LoadTexts::temperature, "n/a", false, true},
      {1, &LoadTexts::temperature, "   ", true, true},     {3, &LoadTexts::wind_speed, "-", false, true},
      {4, &LoadTexts::wind_angle, ".", false, true},       {0, &LoadTexts::altitude, "inf", false, true},
      {3, &LoadTexts::wind_speed, "", true, true},         {2, &LoadTexts::pressure, "15", true, true},
      {2, &LoadTexts::pressure, "35", true, true},         {2, &LoadTexts::pressure, "14.99", false, false},
      {2, &LoadTexts::pressure, "35.01", false, false},    {2, &LoadTexts::pressure, "x29", false, false},
      {3, &LoadTexts::wind_speed, "99", true, true},       {4, &LoadTexts::wind_angle, "-90", true, true},
      {5, &LoadTexts::elevation_angle, "x", false, true},  {6, &LoadTexts::step_distance, "1", true, true},
      {6, &LoadTexts::step_distance, "101", true, true},   {6, &LoadTexts::step_distance, "0", false, false},
      {6, &LoadTexts::step_distance, "102", false, false}, {6, &LoadTexts::step_distance, "a25", false, false},
  };
  for (const Case& c : cases) {
    for (bool typed : {true, false}) {
      SCOPED_TRACE(std::string(c.value) + (typed ? " typed" : " stored"));
      static_cast<LoadTexts&>(current_load) = example_load();
      current_load.*c.text = typed ? "" : c.value;
      con_.clear();
      enters(c.field);
      if (typed) terminal_.add_text(c.value);
      enters(1);
      bool ended = run(edit_environment);
      int row = 7 + c.field;
      bool accepted = typed ? c.typed_accepted : c.stored_accepted;
      EXPECT_EQ(text(row, 55, 5) == "ERROR", !accepted);
      if (!accepted) {
        EXPECT_EQ(colours_of(cell(row, 55)), blinking_yellow);
        EXPECT_EQ(cell(row, 55).bg, 1);
      } else if (c.field < 6) {
        expect_marker_on(row + 1);
      } else {
        EXPECT_TRUE(ended);
      }
      EXPECT_EQ(current_load.*c.text, c.value);
    }
  }
}

TEST_F(EnvironmentEditor, EnterEverywhereKeepsTextsAndRefreshesNumbers) {
  current_load.altitude = "4999";
  current_load.altitude_band = 777;
  current_load.step_yards = 777;
  current_load.pressure_inhg = 777;
  enters(7);
  ASSERT_TRUE(run(edit_environment));
  LoadTexts expected = example_load();
  expected.altitude = "4999";
  EXPECT_EQ(pack_load(current_load), pack_load(expected));
  EXPECT_EQ(current_load.altitude_band, 4000);
  expect_numbers_match_texts(current_load);
  EXPECT_EQ(escape_flag, 0);
  // Leaving clears the screen.
  EXPECT_EQ(row_text(3), "");
  EXPECT_EQ(row_text(7), "");
}

TEST_F(EditorTest, JunkAfterANumberIsRefusedLikeAValueOutOfRange) {
  struct Case {
    void (*screen)();
    Load* load;
    int field;
    std::string LoadTexts::*text;
    const char* typed;
    int error_column;
    const char* retyped;  // over the refused text, giving the accepted text
  };
  const Case cases[] = {
      {edit_environment, &current_load, 0, &LoadTexts::altitude, "6,000", 55, "6000 "},
      {edit_environment, &current_load, 3, &LoadTexts::wind_speed, "5x", 55, "5 "},
      {edit_load, &current_load, 6, &LoadTexts::sight_height, "2.6k", 60, "2.6 "},
      // The second load's altitude has no range, but it must be a number.
      {[] { edit_environment_second(false); }, &comparison_load, 0, &LoadTexts::altitude, "6,000", 55, "6000 "},
      {[] { edit_load_second(false); }, &comparison_load, 0, &LoadTexts::muzzle_velocity, "2.8k", 60, "2800"},
  };
  for (const Case& c : cases) {
    int row = 7 + c.field;
    for (bool retype : {false, true}) {
      static_cast<LoadTexts&>(current_load) = example_load();
      parse_load(current_load);
      static_cast<LoadTexts&>(comparison_load) = example_load();
      con_.clear();
      enters(c.field);
      terminal_.add_text(std::string(c.typed) + "\r");
      if (retype) terminal_.add_text(std::string(c.retyped) + "\r");
      ASSERT_FALSE(run(c.screen)) << c.typed;
      if (!retype) {
        EXPECT_EQ(text(row, c.error_column, 5), "ERROR") << c.typed;
        EXPECT_EQ(colours_of(cell(row, c.error_column)), blinking_yellow) << c.typed;
        EXPECT_EQ(text(row, 48, 6), (std::string(c.typed) + "      ").substr(0, 6)) << c.typed;
        EXPECT_EQ(cell(row, 48).bg, 0) << c.typed;  // edited again
      } else {
        EXPECT_EQ(text(row, c.error_column, 5), "     ") << c.typed;
        EXPECT_EQ(c.load->*c.text, c.retyped) << c.typed;
        expect_marker_on(row + 1);
      }
    }
  }
}

TEST_F(EnvironmentEditor, OvertypedValuesAndTheirNumbers) {
  // "3" over "59" gives "39"; "-500" over "0" gives band 0; step "1" over "25" is 15.
  terminal_.add_text("-500\r3\r\r\r\r\r1\r");
  ASSERT_TRUE(run(edit_environment));
  EXPECT_EQ(current_load.altitude, "-500");
  EXPECT_EQ(current_load.altitude_band, 0);
  EXPECT_EQ(current_load.temperature, "39");
  EXPECT_EQ(current_load.temperature_f, 39.0);
  EXPECT_EQ(current_load.step_distance, "15");
  EXPECT_EQ(current_load.step_yards, 15);
  expect_numbers_match_texts(current_load);
}

TEST_F(EnvironmentEditor, EscOnTheAltitudeLeavesAtOnceWithoutTheCheck) {
  current_load.altitude = "20000";
  current_load.altitude_band = 3;
  terminal_.add_keys({key::escape});
  ASSERT_TRUE(run(edit_environment));
  EXPECT_EQ(current_load.altitude, "20000");
  EXPECT_EQ(current_load.altitude_band, 15000);
  expect_numbers_match_texts(current_load);
  EXPECT_EQ(escape_flag, 0);
  EXPECT_EQ(row_text(3), "");
}

TEST_F(EnvironmentEditor, EscOnAFieldInErrorNeedsAValidValueThenEnds) {
  current_load.step_distance = "0";
  enters(6);
  terminal_.add_keys({key::escape, key::escape});
  terminal_.add_text("102\r");
  ASSERT_FALSE(run(edit_environment));
  EXPECT_EQ(text(13, 55, 5), "ERROR");
  EXPECT_EQ(text(13, 48, 3), "102");
  EXPECT_EQ(current_load.step_yards, 102);
  EXPECT_EQ(escape_flag, 1);

  // The same, then a valid value ("50 " over "102"): the screen ends there.
  current_load.step_distance = "0";
  enters(6);
  terminal_.add_keys({key::escape, key::escape});
  terminal_.add_text("102\r50 \r");
  ASSERT_TRUE(run(edit_environment));
  EXPECT_EQ(current_load.step_distance, "50 ");
  EXPECT_EQ(current_load.step_yards, 50);
  EXPECT_EQ(escape_flag, 0);
  EXPECT_EQ(row_text(13), "");
}

TEST_F(EnvironmentEditor, EscAfterAValidFieldEndsTheScreenKeepingWhatWasConfirmed) {
  terminal_.add_text("1000\r7\r");
  terminal_.add_keys({key::escape});
  ASSERT_TRUE(run(edit_environment));
  EXPECT_EQ(current_load.altitude, "1000");
  EXPECT_EQ(current_load.altitude_band, 1000);
  EXPECT_EQ(current_load.temperature, "79");
  EXPECT_EQ(current_load.pressure, "29.53");
  expect_numbers_match_texts(current_load);
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(EnvironmentEditor, CorrectedFieldLosesErrorAndMarker) {
  current_load.pressure = "14";
  terminal_.add_text("\r\r\r30\r");
  ASSERT_FALSE(run(edit_environment));
  EXPECT_EQ(current_load.pressure, "30");
  EXPECT_EQ(current_load.pressure_inhg, 30.0);
  EXPECT_EQ(text(9, 48, 8), "30      ");
  EXPECT_EQ(cell(9, 48).fg, 14);
  EXPECT_EQ(cell(9, 48).bg, 1);
  EXPECT_EQ(cell(9, 53).bg, 1);
  EXPECT_EQ(text(9, 55, 5), "     ");
  expect_marker_on(10);
}

TEST_F(EnvironmentEditor, StandardPressureLineWhileThePressureIsEdited) {
  terminal_.add_text("5000\r\r");
  ASSERT_FALSE(run(edit_environment));
  EXPECT_EQ(text(17, 1, 80), "    If unknown, use 25.55, ICAO standard pressure for input altitude." + std::string(11, ' '));
  EXPECT_EQ(cell(17, 5).fg, 14);
  EXPECT_EQ(cell(17, 5).bg, 1);
  expect_marker_on(9);

  // A drag table takes the air from the station pressure: the true standard
  // atmosphere's figure is offered.
  static_cast<LoadTexts&>(current_load) = example_load();
  model_in_force.drag = DragFunction::g7;
  terminal_.add_text("5000\r\r");
  bool ran = run(edit_environment);
  model_in_force = {};
  ASSERT_FALSE(ran);
  EXPECT_EQ(text(17, 1, 80), "    If unknown, use 24.90, ICAO standard pressure for input altitude." + std::string(11, ' '));

  static_cast<LoadTexts&>(current_load) = example_load();
  terminal_.add_text("5000\r\r\r");
  ASSERT_FALSE(run(edit_environment));
  EXPECT_EQ(row_text(17), "");
  expect_marker_on(10);
}

TEST(StandardPressure, TheClosedFormsExponentialAndTheIcaoAtmosphere) {
  struct Case {
    double altitude;
    const char* closed_form;
    const char* icao;  // the published ICAO standard atmosphere table
  } cases[] = {{-1000, "30.88", "31.02"}, {0, "29.92", "29.92"},     {1000, "28.99", "28.86"},
               {5000, "25.55", "24.90"},  {10000, "21.82", "20.58"}, {15000, "18.63", "16.89"}};
  for (const Case& c : cases) {
    char s[16];
    std::snprintf(s, sizeof s, "%5.2f", standard_pressure(c.altitude));
    EXPECT_STREQ(s, c.closed_form) << c.altitude;
    std::snprintf(s, sizeof s, "%5.2f", icao_standard_pressure(c.altitude));
    EXPECT_STREQ(s, c.icao) << c.altitude;
  }
}

TEST_F(EnvironmentEditor, AbsurdAltitudeKeepsTheStandardPressureLineOnItsRow) {
  // -2e7 ft gives a pressure with some 270 digits; -1e99 ft none that fits a double.
  for (const char* altitude : {"-2e7", "-1e99"}) {
    current_load.altitude = altitude;
    terminal_.add_text("\r\r");
    ASSERT_FALSE(run(edit_environment));
    EXPECT_EQ(text(17, 5, 16), "If unknown, use ") << altitude;
    EXPECT_EQ(row_text(17).find("inf"), std::string::npos) << altitude;
    EXPECT_EQ(row_text(18), "") << altitude;
    terminal_.add_text("\r");
    ASSERT_FALSE(run(edit_environment));
    EXPECT_EQ(row_text(17), "") << altitude;
  }
  current_load.altitude = "-1e99";
  terminal_.add_text("\r\r");
  ASSERT_FALSE(run(edit_environment));
  EXPECT_EQ(text(17, 5, 22), "If unknown, use   ---,");
}

TEST_F(EnvironmentEditor, ArrowAndFunctionKeysDoNotMoveBetweenFields) {
  terminal_.add_keys({key::down, key::up, key::f1, key::enter, key::up, key::enter});
  ASSERT_FALSE(run(edit_environment));
  expect_marker_on(9);
  EXPECT_EQ(current_load.altitude, "0");
  EXPECT_EQ(current_load.temperature, "59");
}

TEST_F(LoadEditor, ScreenLayoutAndColours) {
  ASSERT_FALSE(run(edit_load));
  EXPECT_EQ(row_text(3), "          \xB3                  LOAD/RIFLE VARIABLES                  \xB3\xDB\xDB");
  EXPECT_EQ(cell(3, 30).fg, 4);
  EXPECT_EQ(cell(3, 30).bg, 7);
  const std::vector<std::string> rows = {
      "    Enter Muzzle Velocity:                     2820",
      "    Enter Bullet Diameter:                     .308",
      "    Enter Ballistic Coefficient:               .409",
      "    Enter Bullet Weight:                       150",
      "    Enter Barrel Length:                       24",
      "    Set Barrel Length from loading manual:     24",
      "    Enter Sight Height:                        1.5",
      "    Enter Zero Range:                          100",
      "    Enter Cartridge Name:                      .308 Win. Spitzer Boat Tail",
  };
  for (int i = 1; i < 9; ++i) EXPECT_EQ(row_text(7 + i), rows[static_cast<size_t>(i)]);
  EXPECT_EQ(text(7, 1, 51), rows[0]);
  EXPECT_EQ(cell(15, 5).fg, 15);
  EXPECT_EQ(cell(15, 48).fg, 14);
  EXPECT_EQ(cell(15, 48).bg, 1);
  expect_marker_on(7);
  EXPECT_EQ(cell(7, 48).bg, 0);
  EXPECT_EQ(cell(7, 53).bg, 0);
  EXPECT_EQ(text(21, 8, 60), "   Hit <ENTER to keep value, or edit the value and <ENTER>. ");
  EXPECT_EQ(text(22, 8, 55), "     You may then select another, or hit <ESC> to exit.");
  EXPECT_EQ(cell(22, 13).fg, 4);
  EXPECT_EQ(cell(22, 13).bg, 7);
}

TEST_F(LoadEditor, RangesAndTheirBounds) {
  struct Case {
    int field;  // 0 muzzle velocity .. 7 zero range
    std::string LoadTexts::*text;
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {0, &LoadTexts::muzzle_velocity, "100", true},
      {0, &LoadTexts::muzzle_velocity, "9999", true},
      {0, &LoadTexts::muzzle_velocity, "99", false},
      {0, &LoadTexts::muzzle_velocity, "0", false},
      {0, &LoadTexts::muzzle_velocity, "x100", false},
      {0, &LoadTexts::muzzle_velocity, "99.9", false},
      {0, &LoadTexts::muzzle_velocity, "1e3", false},  // read as a whole number: 1
      {1, &LoadTexts::bullet_diameter, ".308", true},
      {1, &LoadTexts::bullet_diameter, ".177", true},
      {1, &LoadTexts::bullet_diameter, ".172", false},
      {2, &LoadTexts::ballistic_coefficient, ".06", true},
      {2, &LoadTexts::ballistic_coefficient, ".05", true},
      {2, &LoadTexts::ballistic_coefficient, ".049", false},
      {3, &LoadTexts::bullet_weight, "1", true},
      {3, &LoadTexts::bullet_weight, ".5", false},
      {4, &LoadTexts::barrel_length, "-5", true},
      {4, &LoadTexts::barrel_length, "24", true},
      {4, &LoadTexts::barrel_length, "0", false},
      {4, &LoadTexts::barrel_length, "x", false},
      {4, &LoadTexts::barrel_length, ".5", false},
      {5, &LoadTexts::table_barrel_length, "-5", true},
      {5, &LoadTexts::table_barrel_length, "0", false},
      {6, &LoadTexts::sight_height, ".11", true},
      {6, &LoadTexts::sight_height, ".1", false},
      {6, &LoadTexts::sight_height, ".09", false},
      {6, &LoadTexts::sight_height, "0", false},
      {7, &LoadTexts::zero_range, "-50", true},
      {7, &LoadTexts::zero_range, "100", true},
      {7, &LoadTexts::zero_range, "0.5", true},
      {7, &LoadTexts::zero_range, "0", false},
  };
  for (const Case& c : cases) {
    static_cast<LoadTexts&>(current_load) = example_load();
    current_load.*c.text = c.value;
    con_.clear();
    enters(c.field + 1);
    ASSERT_FALSE(run(edit_load));
    int row = 7 + c.field;
    EXPECT_EQ(text(row, 60, 5) == "ERROR", !c.accepted) << c.value;
    if (c.accepted) {
      if (c.field < 7) expect_marker_on(row + 1);
      else EXPECT_EQ(text(15, 45, 2), "->");
    } else {
      EXPECT_EQ(colours_of(cell(row, 60)), blinking_yellow) << c.value;
      EXPECT_EQ(cell(row, 60).bg, 1) << c.value;
      expect_marker_on(row);
    }
  }
}

TEST_F(LoadEditor, ValueReenteredAfterAnErrorIsJudgedLikeAFirstEntry) {
  current_load.sight_height = "0";
  current_load.zero_range = "0";
  enters(7);
  terminal_.add_text(".5\r0.5\r\r");
  ASSERT_TRUE(run(edit_load));
  EXPECT_EQ(current_load.sight_height, ".5");
  EXPECT_EQ(current_load.sight_height_in, 0.5);
  EXPECT_EQ(current_load.zero_range, "0.5");
  EXPECT_EQ(current_load.zero_range_yd, 0.5);
  EXPECT_EQ(text(13, 60, 5), "     ");
  EXPECT_EQ(text(14, 55, 10), std::string(10, ' '));
  expect_numbers_match_texts(current_load);
}

TEST_F(LoadEditor, EnterEverywhereKeepsTextsAndLeavesTheScreenStanding) {
  current_load.bc_value = 9;
  current_load.zero_range_yd = 9;
  enters(9);
  ASSERT_TRUE(run(edit_load));
  EXPECT_EQ(pack_load(current_load), pack_load(example_load()));
  expect_numbers_match_texts(current_load);
  EXPECT_EQ(escape_flag, 0);
  // Not cleared: the caller redraws. The name's marker stays.
  EXPECT_EQ(text(3, 30, 20), "LOAD/RIFLE VARIABLES");
  EXPECT_EQ(text(15, 45, 2), "->");
  EXPECT_EQ(cell(15, 48).fg, 14);
  EXPECT_EQ(cell(15, 48).bg, 1);
  EXPECT_EQ(text(14, 55, 2), "  ");
}

TEST_F(LoadEditor, EscOnAFieldInErrorNeedsAValidValueThenEnds) {
  current_load.muzzle_velocity = "99";
  current_load.bullet_weight = "7";
  terminal_.add_keys({key::escape, key::escape});
  ASSERT_FALSE(run(edit_load));
  EXPECT_EQ(text(7, 60, 5), "ERROR");
  expect_marker_on(7);
  EXPECT_EQ(escape_flag, 1);

  terminal_.add_keys({key::escape, key::escape});
  terminal_.add_text("100\r");
  ASSERT_TRUE(run(edit_load));
  EXPECT_EQ(current_load.muzzle_velocity, "100");
  EXPECT_EQ(current_load.bullet_weight, "7");
  EXPECT_EQ(escape_flag, 0);
  EXPECT_EQ(text(8, 55, 2), "  ");
  EXPECT_EQ(text(15, 45, 2), "  ");
}

// A text with no number, as older files may hold ("n/a"), never holds the
// user on a screen: Esc leaves it, the field keeping its stored text. Junk
// typed over a stored value is still refused, and Esc then gives the stored
// value back.
TEST_F(EditorTest, EscLeavesAFieldThatHoldsNoNumberKeepingTheStoredText) {
  struct Case {
    bool environment;
    std::string LoadTexts::*text;
    int field;
    const char* stored;
    const char* keys;  // typed on the field before Esc; "" for Esc at once
    bool error_shown;  // before Esc
  };
  const Case cases[] = {
      {true, &LoadTexts::temperature, 1, "n/a", "", false},
      {true, &LoadTexts::temperature, 1, "n/a", "\r", false},  // Enter keeps it, Esc on the next field
      {true, &LoadTexts::temperature, 1, "59", "abc\r", true},
      {true, &LoadTexts::pressure, 2, "n/a", "", false},
      {true, &LoadTexts::pressure, 2, "n/a", "\r", true},  // it reads as 0, out of range
      {true, &LoadTexts::pressure, 2, "n/a", "14\r", true},
      {true, &LoadTexts::step_distance, 6, "n/a", "\r", true},
      {false, &LoadTexts::muzzle_velocity, 0, "n/a", "", false},
      {false, &LoadTexts::muzzle_velocity, 0, "n/a", "\r", true},
      {false, &LoadTexts::bullet_weight, 3, "150", "1x\r", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " " + c.keys);
    int error_column = c.environment ? 55 : 60;
    int row = 7 + c.field;
    auto start = [&] {
      static_cast<LoadTexts&>(current_load) = example_load();
      current_load.*c.text = c.stored;
      con_.clear();
      enters(c.field);
      terminal_.add_text(c.keys);
    };
    start();
    ASSERT_FALSE(run(c.environment ? edit_environment : edit_load));
    EXPECT_EQ(text(row, error_column, 5) == "ERROR", c.error_shown);
    start();
    terminal_.add_keys({key::escape});
    ASSERT_TRUE(run(c.environment ? edit_environment : edit_load));
    EXPECT_EQ(current_load.*c.text, c.stored);
    expect_numbers_match_texts(current_load);
    EXPECT_EQ(escape_flag, 0);
    if (!c.environment) {
      EXPECT_EQ(text(row, error_column, 5), "     ");
    }
  }
}

TEST_F(LoadEditor, OvertypeKeepsTheOldTail) {
  current_load.bullet_weight = "280";
  terminal_.add_text("\r\r\r31\r");
  terminal_.add_keys({key::escape});
  ASSERT_TRUE(run(edit_load));
  EXPECT_EQ(current_load.bullet_weight, "310");
  EXPECT_EQ(current_load.bullet_weight_gr, 310.0);
}

TEST_F(LoadEditor, HintsOnlyWhileTheirFieldIsEdited) {
  const char* bc_hint = "If unknown, enter .300 and run Coefficient Calculator later.";
  const char* barrel_hint = "If MV is a measured value, make this equal to the actual barrel length.";
  const std::pair<int, const char*> cases[] = {
      {0, ""}, {1, ""}, {2, bc_hint}, {3, ""}, {4, ""}, {5, barrel_hint}, {6, ""}, {7, ""}, {8, ""}};
  for (auto [field, hint] : cases) {
    static_cast<LoadTexts&>(current_load) = example_load();
    con_.clear();
    enters(field);
    ASSERT_FALSE(run(edit_load));
    EXPECT_EQ(row_text(17), hint[0] ? "    " + std::string(hint) : "") << field;
    if (hint[0]) {
      EXPECT_EQ(cell(17, 5).fg, 14);
      EXPECT_EQ(cell(17, 5).bg, 1);
    }
  }
}

TEST_F(LoadEditor, CartridgeNameIsEditedLastInAWideField) {
  enters(8);
  ASSERT_FALSE(run(edit_load));
  EXPECT_EQ(text(15, 45, 2), "->");
  EXPECT_EQ(colours_of(cell(15, 45)), blinking_yellow);
  for (int c = 48; c < 78; ++c) EXPECT_EQ(cell(15, c).bg, 0) << c;
  EXPECT_EQ(cell(15, 78).bg, 1);

  const std::string name29 = "6.5x55 Swedish Mauser 140 gr.";
  ASSERT_EQ(name29.size(), 29u);
  enters(8);
  terminal_.add_text(name29 + "XY\r");
  ASSERT_TRUE(run(edit_load));
  EXPECT_EQ(current_load.cartridge_name, name29);
  EXPECT_EQ(text(15, 48, 30), name29 + " ");
  EXPECT_EQ(cell(15, 77).bg, 1);
}

TEST_F(SecondLoadEditors, EnvironmentOnTheComparisonLoad) {
  current_load.altitude = "5000";
  current_load.temperature = "80";
  comparison_load.altitude = "1";
  terminal_.add_text("\r\r");
  ASSERT_FALSE(run([] { edit_environment_second(true); }));
  EXPECT_EQ(text(3, 24, 32), "ENVIRONMENTAL VARIABLES - LOAD 2");
  EXPECT_EQ(text(11, 5, 27), "Enter Angle of wind to LOS:");
  EXPECT_EQ(text(12, 5, 23), "Enter Elevation Angle: ");
  EXPECT_EQ(text(13, 5, 21), "Enter Step Distance: ");
  EXPECT_EQ(text(7, 48, 4), "5000");
  // No standard-pressure line: the help box starts on row 17.
  EXPECT_EQ(text(17, 5, 1), "\xDA");
  EXPECT_EQ(text(17, 6, 60), std::string(60, '\xC4'));
  const std::pair<int, const char*> help[] = {
      {18, "These screens allows you to edit the selected load, to accept"},
      {19, "   the load as it was saved in the database hit <ESC> twice. "},
      {20, "                     -------///-------                       "},
      {21, "Use Up/Dn arrow keys to select a variable to edit. Type in a "},
      {22, "new value then select another variable, or <ESC> to continue."},
  };
  for (auto [row, line] : help) EXPECT_EQ(text(row, 9, 61), line) << row;
  EXPECT_EQ(colours_of(cell(18, 9)), blinking_yellow);
  EXPECT_EQ(cell(20, 30).fg, 1);
  EXPECT_EQ(cell(21, 9).fg, 4);
  EXPECT_EQ(cell(22, 9).bg, 7);

  // Any altitude is taken; the current load is left alone.
  static_cast<LoadTexts&>(current_load) = example_load();
  comparison_load.altitude = "20000";
  terminal_.add_text("\r\r\r\r\r\r\r");
  ASSERT_TRUE(run([] { edit_environment_second(false); }));
  EXPECT_EQ(comparison_load.altitude, "20000");
  EXPECT_EQ(comparison_load.altitude_band, 15000);
  EXPECT_EQ(current_load.altitude, "0");
  EXPECT_EQ(current_load.altitude_band, 0);
}

TEST_F(SecondLoadEditors, LoadOnTheComparisonLoad) {
  terminal_.add_text("\r\r");
  ASSERT_FALSE(run([] { edit_load_second(true); }));
  EXPECT_EQ(text(3, 25, 29), "LOAD/RIFLE VARIABLES - LOAD 2");
  EXPECT_EQ(text(12, 5, 21), "Set Standard Barrel: ");
  EXPECT_EQ(text(13, 5, 30), "Enter Sight Height above bore:");
  EXPECT_EQ(text(15, 5, 21), "Enter Cartridge name:");
  EXPECT_EQ(text(15, 48, 27), ".308 Win. Spitzer Boat Tail");
  EXPECT_EQ(text(21, 10, 61), "Use Up/Dn arrow keys to select a variable to edit. Type in a ");
  EXPECT_EQ(text(22, 9, 61), "new value then select another variable, or <ESC> to continue.");
  EXPECT_EQ(cell(21, 10).fg, 4);
  EXPECT_EQ(row_text(17), "");  // no hint for the coefficient

  terminal_.add_text("3\r\r\r\r\r0\r\r\rLoad two\r");
  ASSERT_TRUE(run([] { edit_load_second(false); }));
  EXPECT_EQ(comparison_load.muzzle_velocity, "3820");
  EXPECT_EQ(comparison_load.table_barrel_length, "04");
  EXPECT_EQ(comparison_load.table_barrel_length_in, 4);
  EXPECT_EQ(comparison_load.cartridge_name, "Load two. Spitzer Boat Tail");
  expect_numbers_match_texts(comparison_load);
  EXPECT_EQ(pack_load(current_load), pack_load(example_load()));
}

TEST_F(SecondLoadEditors, KeepTheRangesWithoutHintsOrStandardPressure) {
  struct Case {
    bool environment;
    int field;
    std::string LoadTexts::*text;
    const char* value;
    int error_column;
  };
  const Case cases[] = {
      {true, 2, &LoadTexts::pressure, "14.99", 55},
      {true, 6, &LoadTexts::step_distance, "0", 55},
      {false, 5, &LoadTexts::table_barrel_length, "0", 60},
      {false, 2, &LoadTexts::ballistic_coefficient, ".049", 60},
  };
  for (const Case& c : cases) {
    static_cast<LoadTexts&>(comparison_load) = example_load();
    comparison_load.*c.text = c.value;
    con_.clear();
    enters(c.field + 1);
    if (c.environment) ASSERT_FALSE(run([] { edit_environment_second(false); }));
    else ASSERT_FALSE(run([] { edit_load_second(false); }));
    int row = 7 + c.field;
    EXPECT_EQ(text(row, c.error_column, 5), "ERROR") << c.value;
    if (!c.environment) expect_marker_on(row);  // "ERROR" covers it on the other screen
    // Row 17 is the help box's top on the environment screen, empty on the other.
    if (c.environment) EXPECT_EQ(text(17, 5, 2), "\xDA\xC4") << c.value;
    else EXPECT_EQ(row_text(17), "") << c.value;
  }
  // Esc on the altitude leaves at once, whatever it holds.
  comparison_load.altitude = "99999";
  terminal_.add_keys({key::escape});
  ASSERT_TRUE(run([] { edit_environment_second(false); }));
  EXPECT_EQ(comparison_load.altitude_band, 15000);
  EXPECT_EQ(escape_flag, 0);
  EXPECT_EQ(pack_load(current_load), pack_load(example_load()));
}

}  // namespace
