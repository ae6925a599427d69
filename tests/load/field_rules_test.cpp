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
      // no number at all reads as 0, which only the range may refuse
      {"temperature", "abc", Outcome::ok},
      {"wind_speed", "-", Outcome::ok},
      {"temperature", "   ", Outcome::ok},
      {"temperature", "", Outcome::ok},
      {"pressure", "x29", Outcome::out_of_range},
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

TEST(FieldRules, JunkIsJudgedByTheKindOfNumber) {
  EXPECT_TRUE(junk_after_number(FieldKind::whole, "12.5"));
  EXPECT_FALSE(junk_after_number(FieldKind::real, "12.5 "));
  EXPECT_TRUE(junk_after_number(FieldKind::real, "12.5.1"));
  EXPECT_FALSE(junk_after_number(FieldKind::real, "none"));
  EXPECT_FALSE(junk_after_number(FieldKind::text, "6,000"));
}

TEST(FieldRules, FormCheckLeavesTheRangeOut) {
  const FieldRule& altitude = *find_field_rule("altitude");
  EXPECT_TRUE(check_field_form(altitude, "20000").ok());
  EXPECT_EQ(check_field_form(altitude, "6,000").outcome, Outcome::junk);
}
