#include "load/field_rules.h"

#include <gtest/gtest.h>

#include <string>

using Outcome = FieldCheck::Outcome;

TEST(FieldRules, EverySlotOfTheRecordHasOneRuleThatFitsIt) {
  for (const LoadField& f : load_fields) {
    int rules = 0;
    for (const FieldRule& r : field_rules) {
      if (r.text != f.text) continue;
      ++rules;
      EXPECT_EQ(static_cast<size_t>(r.at_most), f.width - 1) << r.name;
      EXPECT_EQ(find_field_rule(r.name), &r);
      EXPECT_EQ(&field_rule(r.text), &r);
    }
    EXPECT_EQ(rules, 1) << f.offset;
  }
  EXPECT_EQ(find_field_rule("velocity"), nullptr);
  EXPECT_FALSE(field_rule(&LoadTexts::cartridge_name).is_number());
}

TEST(FieldRules, TypedTextsAreJudgedAsTheEditorsJudgeThem) {
  struct Case {
    const char* field;
    std::string text;
    Outcome outcome;
  } cases[] = {
      // junk after the number is refused, whatever the range says
      {"altitude", "6,000", Outcome::junk},
      {"bullet_diameter", "2.6k", Outcome::junk},
      {"barrel_length", "2i", Outcome::junk},
      {"elevation_angle", "1.", Outcome::junk},
      {"zero_range", "1e", Outcome::junk},
      {"muzzle_velocity", "28.5", Outcome::junk},
      // blanks around the number, signs and exponents are a number
      {"temperature", " -5", Outcome::ok},
      {"altitude", "280  ", Outcome::ok},
      {"bullet_weight", "1e2", Outcome::ok},
      {"ballistic_coefficient", ".409", Outcome::ok},
      {"wind_angle", "+45", Outcome::ok},
      // no number at all is refused as junk is; blanks alone read as 0,
      // which only the range may refuse
      {"temperature", "x5", Outcome::junk},
      {"temperature", "nan", Outcome::junk},
      {"wind_speed", "-", Outcome::junk},
      {"altitude", "inf", Outcome::junk},
      {"wind_angle", ".", Outcome::junk},
      {"elevation_angle", "x", Outcome::junk},
      {"pressure", "x29", Outcome::junk},
      {"temperature", "   ", Outcome::ok},
      {"temperature", "", Outcome::ok},
      // the ranges, bounds included or not as the editors have them
      {"altitude", "15000", Outcome::ok},
      {"altitude", "15001", Outcome::out_of_range},
      {"altitude", "2e4", Outcome::out_of_range},
      {"altitude", "-1000", Outcome::ok},
      {"pressure", "15", Outcome::ok},
      {"pressure", "35", Outcome::ok},
      {"pressure", "14.99", Outcome::out_of_range},
      {"pressure", "35.01", Outcome::out_of_range},
      {"pressure", "", Outcome::out_of_range},
      {"step_distance", "1", Outcome::ok},
      {"step_distance", "101", Outcome::ok},
      {"step_distance", "0", Outcome::out_of_range},
      {"step_distance", "102", Outcome::out_of_range},
      {"muzzle_velocity", "100", Outcome::ok},
      {"muzzle_velocity", "99", Outcome::out_of_range},
      {"bullet_diameter", ".177", Outcome::ok},
      {"bullet_diameter", ".172", Outcome::out_of_range},
      {"ballistic_coefficient", ".049", Outcome::out_of_range},
      {"bullet_weight", ".5", Outcome::out_of_range},
      {"barrel_length", "-5", Outcome::ok},
      {"table_barrel_length", "0", Outcome::out_of_range},
      {"sight_height", ".11", Outcome::ok},
      {"sight_height", ".1", Outcome::out_of_range},
      {"zero_range", "-50", Outcome::ok},
      {"zero_range", "0.0", Outcome::out_of_range},
      // length, and the one text field
      {"altitude", "123456", Outcome::too_long},
      {"cartridge_name", "6,000 anything 28.5in", Outcome::ok},
      {"cartridge_name", std::string(30, 'N'), Outcome::too_long},
  };
  for (const Case& c : cases) {
    const FieldRule* rule = find_field_rule(c.field);
    ASSERT_NE(rule, nullptr) << c.field;
    FieldCheck check = check_field_text(*rule, c.text);
    EXPECT_EQ(check.outcome, c.outcome) << c.field << " \"" << c.text << "\"";
    EXPECT_EQ(check.reason.empty(), check.ok()) << c.field << " \"" << c.text << "\"";
  }
}

TEST(FieldRules, RefusalsNameWhatIsWrong) {
  EXPECT_EQ(check_field_text(*find_field_rule("pressure"), "40").reason, "outside the valid range (15 to 35)");
  EXPECT_EQ(check_field_text(*find_field_rule("altitude"), "20000").reason,
            "outside the valid range (at most 15000)");
  EXPECT_EQ(check_field_text(*find_field_rule("sight_height"), "0").reason, "outside the valid range (above 0.1)");
  EXPECT_EQ(check_field_text(*find_field_rule("step_distance"), "6,0").reason, "not a whole number");
  EXPECT_EQ(check_field_text(*find_field_rule("bullet_diameter"), "2.6k").reason, "not a number");
  EXPECT_EQ(check_field_text(*find_field_rule("step_distance"), "1000").reason, "longer than 3 characters");
}

TEST(FieldRules, NumbersAreJudgedByTheirKind) {
  EXPECT_TRUE(not_a_number(FieldKind::whole, "12.5"));
  EXPECT_FALSE(not_a_number(FieldKind::real, " 12.5 "));
  EXPECT_TRUE(not_a_number(FieldKind::real, "12.5.1"));
  EXPECT_TRUE(not_a_number(FieldKind::real, "none"));
  EXPECT_TRUE(not_a_number(FieldKind::whole, "+"));
  EXPECT_FALSE(not_a_number(FieldKind::whole, "  "));
  EXPECT_FALSE(not_a_number(FieldKind::text, "6,000"));
}

TEST(FieldRules, TheCommandLineTakesAnyNumberWithinWhatARifleCanHave) {
  struct Case {
    const char* field;
    const char* text;
    double value;          // when taken
    const char* reason;    // the start of the refusal, empty when taken
  } cases[] = {
      // longer than the record's slot, and still taken
      {"elevation_angle", "-45", -45, ""},
      {"ballistic_coefficient", "0.505", 0.505, ""},
      {"wind_speed", "7.5", 7.5, ""},
      {"temperature", "-5.5", -5.5, ""},
      {"zero_range", "1000", 1000, ""},
      {"pressure", "29.921", 29.921, ""},
      {"sight_height", "1.875", 1.875, ""},
      // the ends of the ranges, in and out
      {"wind_angle", "360", 360, ""},
      {"wind_angle", "999", 0, "out of range; wind_angle takes 0 to 360"},
      {"ballistic_coefficient", "9.99", 0, "out of range; ballistic_coefficient takes 0.05 to 2"},
      {"bullet_diameter", "99.9", 0, "out of range; bullet_diameter takes 0.1 to 1 in (2.54 to 25.4 mm)"},
      {"sight_height", "0", 0, ""},
      {"sight_height", "99.9", 0, "out of range"},
      {"elevation_angle", "-90", 0, "out of range; elevation_angle takes -89 to 89"},
      {"muzzle_velocity", "5001", 0, "out of range; muzzle_velocity takes 100 to 5000 fps (30.48 to 1524 m/s)"},
      {"zero_range", ".5", 0, "out of range"},
      {"bullet_weight", "1500", 1500, ""},
      {"step_distance", "1000", 1000, ""},
      {"wind_speed", "100.5", 0, "out of range"},
      // junk is not a number, never too long
      {"wind_speed", "junk", 0, "not a number; wind_speed takes 0 to 100 mph"},
      {"temperature", "", 0, "not a number"},
      {"altitude", "6,000", 0, "not a number"},
      {"temperature", "nan", 0, "not a number"},
      {"altitude", "1e3", 0, "not a number"},
      // whole fields are rounded
      {"barrel_length", "24.4", 24, ""},
      {"altitude", "1000 m", 3281, ""},
      // a unit of another kind names the field's units
      {"muzzle_velocity", "28in", 0, "in is a length; it takes a velocity: fps, ft/s or m/s"},
      {"ballistic_coefficient", ".5g", 0, "g is a mass; it takes a plain number, no unit"},
  };
  for (const Case& c : cases) {
    auto v = command_line_value(*find_field_rule(c.field), c.text, false);
    if (*c.reason == 0) {
      ASSERT_TRUE(std::holds_alternative<double>(v)) << c.field << " " << c.text << ": " << std::get<std::string>(v);
      EXPECT_EQ(std::get<double>(v), c.value) << c.field << " " << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(v)) << c.field << " " << c.text;
      EXPECT_TRUE(std::get<std::string>(v).starts_with(c.reason)) << std::get<std::string>(v);
    }
  }
  // Plain numbers are metric when asked: 100 m is the zero of 109.36 yd.
  EXPECT_NEAR(std::get<double>(command_line_value(*find_field_rule("zero_range"), "100", true)), 109.3613298, 1e-7);
  EXPECT_EQ(std::get<double>(command_line_value(*find_field_rule("zero_range"), "100yd", true)), 100);
  // Every number field states its range, unit and words.
  for (const FieldRule& r : field_rules) {
    if (!r.is_number()) continue;
    EXPECT_EQ(r.command_line_range.kind, ValidRange::Kind::between) << r.name;
    EXPECT_NE(*r.help, 0) << r.name;
  }
}

TEST(FieldRules, ALoadThatCannotBeComputedNamesItsFirstFaultyField) {
  LoadTexts good;
  for (const FieldRule& r : field_rules) good.*r.text = r.is_number() ? "1" : "name";
  EXPECT_FALSE(uncomputable_field(good));
  // Blanks read as 0 and junk after a number is read past, as always.
  LoadTexts blanks = good;
  blanks.wind_speed = "  ";
  blanks.altitude = "";
  blanks.temperature = "59F";
  EXPECT_FALSE(uncomputable_field(blanks));
  struct Case {
    std::string LoadTexts::*text;
    const char* value;
    const char* reason;
  } cases[] = {
      {&LoadTexts::muzzle_velocity, "abcd", "not a whole number"},
      {&LoadTexts::temperature, "x5", "not a number"},
      {&LoadTexts::muzzle_velocity, "0", "a muzzle velocity must be above 0"},
      {&LoadTexts::muzzle_velocity, "", "a muzzle velocity must be above 0"},
      {&LoadTexts::ballistic_coefficient, "-.3", "a ballistic coefficient must be above 0"},
      {&LoadTexts::zero_range, "0", "a zero range must not be 0"},
  };
  for (const Case& c : cases) {
    LoadTexts load = good;
    load.*c.text = c.value;
    auto fault = uncomputable_field(load);
    ASSERT_TRUE(fault) << c.value;
    EXPECT_EQ(fault->rule, &field_rule(c.text));
    EXPECT_EQ(fault->reason, c.reason);
  }
  LoadTexts two = good;  // the first in the record's order
  two.zero_range = "0";
  two.barrel_length = "?";
  EXPECT_EQ(uncomputable_field(two)->rule->name, std::string("barrel_length"));
}

TEST(FieldRules, FormCheckLeavesTheRangeOut) {
  const FieldRule& altitude = *find_field_rule("altitude");
  EXPECT_TRUE(check_field_form(altitude, "20000").ok());
  EXPECT_EQ(check_field_form(altitude, "6,000").outcome, Outcome::junk);
}
