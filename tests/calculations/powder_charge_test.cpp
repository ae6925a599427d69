#include "calculations/powder_charge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Empty case 10.0, water-filled 66.0, a 150-grain .308 bullet 1.100 long,
// case 2.015, overall 2.800, flat base, 24-inch barrel.
ChargeInputs example() { return {10.0, 66.0, 150.0, 1.100, .308, 2.015, 2.800, 0, 0, 24.0}; }

std::string printed(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

TEST(PowderCharge, ExampleCartridge) {
  ChargeResult r = calculate_charge(example());
  EXPECT_NEAR(r.seating_depth, 0.315, 1e-12);
  EXPECT_NEAR(r.powder_space, 50.08, 0.005);
  ASSERT_TRUE(r.expansion_ratio);
  EXPECT_NEAR(*r.expansion_ratio, 9.24, 0.005);
  ASSERT_TRUE(r.powder_index);
  EXPECT_NEAR(*r.powder_index, 119.1, 0.05);
  ASSERT_NE(r.powder, nullptr);
  EXPECT_STREQ(r.powder->text, "IMR 4064/4320/4895.");
  ASSERT_TRUE(r.pressure_factor);
  EXPECT_NEAR(*r.pressure_factor, 2.085, 1e-12);
  ASSERT_TRUE(r.velocity);
  ASSERT_TRUE(r.pressure);
  // As the screens print them.
  EXPECT_EQ(printed("%4.1f", r.charge), "43.1");
  EXPECT_EQ(printed("%3.2f", r.charge), "43.07");
  EXPECT_EQ(printed("%2.2f", r.charge / 150.0), "0.29");
  EXPECT_EQ(printed("%2.1f", *r.expansion_ratio), "9.2");
  EXPECT_EQ(printed("%4.0f", *r.velocity), "2674");
  EXPECT_EQ(printed("%5.0f", *r.pressure), "46534");
}

// Figures worked out by hand for two more cartridges: a boat-tail .223
// (column 2) and a long-seated .30-06 (column 1, slow powder).
TEST(PowderCharge, OtherCartridgesAsPrinted) {
  struct Case {
    const char* name;
    ChargeInputs in;
    double powder_space, pressure_factor;
    const char *powder, *depth, *expansion, *use, *load, *mass, *velocity, *pressure;
  } cases[] = {
      {".223 Rem. 55 gr boat-tail", {93.0, 121.5, 55.0, .750, .224, 1.760, 2.260, .080, .190, 20.0}, 26.13082176,
       1.81, "IMR 3031.", "0.250", "7.9", "22.5", "22.47", "0.41", "3049", "46204"},
      {".30-06 180 gr flat base", {190.0, 258.0, 180.0, 1.280, .308, 2.494, 3.250, 0, 0, 22.0}, 58.157670272, 1.715,
       "IMR 4831/4350.", "0.524", "7.4", "50.0", "50.02", "0.28", "2530", "45569"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChargeResult r = calculate_charge(c.in);
    EXPECT_NEAR(r.powder_space, c.powder_space, 1e-9);
    ASSERT_NE(r.powder, nullptr);
    EXPECT_STREQ(r.powder->text, c.powder);
    ASSERT_TRUE(r.expansion_ratio && r.velocity && r.pressure_factor && r.pressure);
    EXPECT_DOUBLE_EQ(*r.pressure_factor, c.pressure_factor);
    EXPECT_EQ(printed("%2.3f", r.seating_depth), c.depth);
    EXPECT_EQ(printed("%2.1f", *r.expansion_ratio), c.expansion);
    EXPECT_EQ(printed("%4.1f", r.charge), c.use);
    EXPECT_EQ(printed("%3.2f", r.charge), c.load);
    EXPECT_EQ(printed("%2.2f", r.charge / c.in.bullet_weight), c.mass);
    EXPECT_EQ(printed("%4.0f", *r.velocity), c.velocity);
    EXPECT_EQ(printed("%5.0f", *r.pressure), c.pressure);
  }
}

TEST(PowderCharge, PowderByIndexLimitsTakeTheNextRow) {
  struct Case {
    double q;
    const char* powder;  // nullptr: none listed
  } cases[] = {
      {80, nullptr},           {80.0001, "IMR 7828."},        {91, "IMR 7828."},
      {91.5, "IMR 4831/4350."}, {110, "IMR 4831/4350."},      {110.5, "IMR 4064/4320/4895."},
      {125, "IMR 4064/4320/4895."}, {125.5, "IMR 3031."},     {145, "IMR 3031."},
      {145.5, "IMR 4198."},    {165, "IMR 4198."},            {165.5, "IMR 4227."},
      {180, "IMR 4227."},      {180.0001, nullptr},           {-5, nullptr},
      {std::numeric_limits<double>::quiet_NaN(), nullptr},
      {std::numeric_limits<double>::infinity(), nullptr},
  };
  for (const Case& c : cases) {
    const Powder* p = powder_for_index(c.q);
    if (!c.powder) {
      EXPECT_EQ(p, nullptr) << c.q;
    } else {
      ASSERT_NE(p, nullptr) << c.q;
      EXPECT_STREQ(p->text, c.powder) << c.q;
    }
  }
}

TEST(PowderCharge, ChargeFactorOfTheFastPowders) {
  struct Case {
    ChargeInputs in;
    const char* powder;
    double factor;
  } cases[] = {
      {example(), "IMR 4064/4320/4895.", 1},
      // 40-grain .224 bullet in a small case.
      {{95.0, 126.0, 40.0, 0.600, .224, 1.760, 2.200, 0, 0, 24.0}, "IMR 4198.", 0.930232558139535},
      // 50-grain .308 bullet in a large case.
      {{10.0, 86.0, 50.0, 0.600, .308, 2.015, 2.300, 0, 0, 24.0}, "IMR 4227.", 0.930232558139535},
  };
  for (const Case& c : cases) {
    ChargeResult r = calculate_charge(c.in);
    ASSERT_NE(r.powder, nullptr) << c.powder;
    EXPECT_STREQ(r.powder->text, c.powder);
    EXPECT_DOUBLE_EQ(r.base_charge, 0.86 * r.powder_space);
    EXPECT_DOUBLE_EQ(r.charge, r.base_charge * c.factor) << c.powder;
  }
}

TEST(PowderCharge, PowderTableKeysAndItsTwoOddEntries) {
  EXPECT_EQ(PowderTable[0][0], 5.0);
  EXPECT_EQ(PowderTable[30][0], 11.0);
  EXPECT_EQ(PowderTable[31][0], 11.5);
  EXPECT_EQ(PowderTable[33][0], 13.0);
  for (int row = 1; row < powder_table_rows; ++row) EXPECT_GT(PowderTable[row][0], PowderTable[row - 1][0]);
  EXPECT_EQ(PowderTable[9][0], 6.8);
  EXPECT_EQ(PowderTable[9][5], 1.46);
  EXPECT_EQ(PowderTable[31][6], 3.33);
  EXPECT_EQ(PowderTable[33][9], 2.48);
}

TEST(PowderCharge, PressureFactorOnlyInsideTheTable) {
  struct Case {
    double expansion_ratio, mass_ratio;
    double factor;  // 0: none
  } cases[] = {
      {4.99, 0.30, 0},
      {5.0, 0.30, (1.31 + 1.27) / 2},    // a key equal to the ratio is not above it
      {12.99, 0.30, (2.73 + 2.56) / 2},
      {13.0, 0.30, 0},
      {40.0, 0.30, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0.30, 0},
      {9.24, 0.24, 0},                   // column 0
      {9.24, 0.26, (2.10 + 2.07) / 2},   // column 1
      {9.24, 1.14, (1.92 + 1.88) / 2},   // column 9
      {9.24, 1.16, 0},                   // column 10
      {9.24, -3.0, 0},
      {9.24, 1e300, 0},
      {11.2, 0.80, (3.33 + 2.25) / 2},   // the odd entry is used as it stands
  };
  for (const Case& c : cases) {
    std::optional<double> t = pressure_factor(c.expansion_ratio, c.mass_ratio);
    if (c.factor == 0) {
      EXPECT_FALSE(t) << c.expansion_ratio << " " << c.mass_ratio;
    } else {
      ASSERT_TRUE(t) << c.expansion_ratio << " " << c.mass_ratio;
      EXPECT_DOUBLE_EQ(*t, c.factor) << c.expansion_ratio << " " << c.mass_ratio;
    }
  }
}

TEST(PowderCharge, ValuesWithoutMeaningAreLeftEmpty) {
  struct Case {
    const char* name;
    ChargeInputs in;
    bool powder, expansion, velocity, pressure;
  };
  auto with = [](auto change) {
    ChargeInputs in = example();
    change(in);
    return in;
  };
  const Case cases[] = {
      {"equal case weights", with([](ChargeInputs& in) { in.empty_case = in.water_filled_case; }), false, false,
       false, false},
      {"bullet fills the case", with([](ChargeInputs& in) { in.water_filled_case = 15.0; }), false, false, false, false},
      {"barrel shorter than the case", with([](ChargeInputs& in) { in.barrel_length = 0.5; }), true, false, false,
       false},
      {"expansion below the table", with([](ChargeInputs& in) { in.barrel_length = 8.0; }), true, true, true, false},
      {"expansion above the table", with([](ChargeInputs& in) { in.barrel_length = 40.0; }), true, true, true, false},
      {"mass ratio below the table", with([](ChargeInputs& in) { in.bullet_weight = 400.0; }), true, true, true,
       false},
      {"mass ratio above the table", {10.0, 86.0, 50.0, 0.600, .308, 2.015, 2.300, 0, 0, 24.0}, true, true, true,
       false},
      {"absurd sizes", {1, 99e99, 99e99, 99e99, 99e99, 0.1, 0.1, 0, 0, 0.1}, false, false, false, false},
      {"no bullet", with([](ChargeInputs& in) { in.bullet_weight = 0; in.bullet_diameter = 0; }), false, false, false,
       false},
  };
  for (const Case& c : cases) {
    ChargeResult r = calculate_charge(c.in);
    EXPECT_EQ(r.powder != nullptr, c.powder) << c.name;
    EXPECT_EQ(r.expansion_ratio.has_value(), c.expansion) << c.name;
    EXPECT_EQ(r.velocity.has_value(), c.velocity) << c.name;
    EXPECT_EQ(r.pressure.has_value(), c.pressure) << c.name;
    for (auto v : {r.expansion_ratio, r.powder_index, r.velocity, r.pressure, r.pressure_factor}) {
      if (v) {
        EXPECT_TRUE(std::isfinite(*v)) << c.name;
      }
    }
    EXPECT_GT(r.expansion_ratio.value_or(2), 1) << c.name;
    EXPECT_GT(r.velocity.value_or(1), 0) << c.name;
  }
}
