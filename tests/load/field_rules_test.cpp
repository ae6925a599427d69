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

TEST(FieldRules, TheCommandLineRefusesWhatNoRifleCanHave) {
  struct Case {
    const char* field;
    const char* text;
    const char* reason;  // empty when taken
  } cases[] = {
      // no text is not a number here, as the editors' blanks are
      {"temperature", "", "not a number"},
      {"elevation_angle", "  ", "not a whole number"},
      {"cartridge_name", "", ""},
      // the command line's own ranges, within the editors'
      {"barrel_length", "-1", "outside the valid range (above 0)"},
      {"barrel_length", "1", ""},
      {"table_barrel_length", "-2", "outside the valid range (above 0)"},
      {"zero_range", "-1", "outside the valid range (above 0)"},
      {"zero_range", ".5", ""},
      {"wind_speed", "-1", "outside the valid range (at least 0)"},
      {"wind_speed", "0", ""},
      {"elevation_angle", "95", "outside the valid range (-90 to 90)"},
      {"elevation_angle", "-9", ""},
      {"elevation_angle", "90", ""},
      {"temperature", "999", "outside the valid range (-80 to 160)"},
      {"temperature", "-81", "outside the valid range (-80 to 160)"},
      {"temperature", "160", ""},
      // the editors' ranges still hold
      {"sight_height", "0.1", "outside the valid range (above 0.1)"},
      {"pressure", "40", "outside the valid range (15 to 35)"},
      {"wind_angle", "270", ""},
  };
  for (const Case& c : cases) {
    FieldCheck check = check_command_line_value(*find_field_rule(c.field), c.text);
    EXPECT_EQ(check.reason, c.reason) << c.field << " \"" << c.text << "\"";
  }
  // The editors keep their own ranges.
  EXPECT_TRUE(check_field_text(*find_field_rule("barrel_length"), "-5").ok());
  EXPECT_TRUE(check_field_text(*find_field_rule("temperature"), "999").ok());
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
