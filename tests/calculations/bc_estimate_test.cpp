#include "calculations/bc_estimate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "load/conversions.h"

TEST(BcArithmetic, The308SpitzerBoatTail) {
  double bc = estimated_bc(1, 150, 0.308);
  EXPECT_NEAR(bc, 150.0 / 7000 / (0.54 * 0.308 * 0.308), 1e-12);
  EXPECT_NEAR(bc, 0.4183, 5e-5);
  EXPECT_EQ(bc_text(bc), ".418");
}

TEST(BcArithmetic, FormFactorsAndTheirBoundaries) {
  struct Case {
    int type;
    const char* diameter;  // as typed into the load
    double weight;
    double factor;
  };
  const Case cases[] = {
      {1, ".249", 100, 0.6},  {1, ".25", 100, 0.54},   {-1, ".308", 150, 0.54}, {-7, ".224", 55, 0.6},
      {2, ".25", 100, 0.575}, {2, ".31", 100, 0.575},  {2, ".311", 100, 0.625}, {2, ".249", 100, 0.625},
      {3, ".284", 140, 0.51}, {3, ".2845", 140, 0.55}, {3, ".224", 55, 0.625},  {3, ".24", 90, 0.55},
      {4, ".308", 150, 0.6},  {5, ".274", 100, 0.65},  {5, ".275", 100, 0.6},   {6, ".308", 150, 1.1},
      {7, ".308", 150, 1.4},  {8, ".357", 158, 1.3},   {9, ".357", 149, 1.1},   {9, ".357", 150, 0.8},
      {10, ".399", 180, 0.95}, {10, ".4", 180, 1.2},   {11, ".452", 149, 1.15}, {11, ".452", 150, 0.9},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(form_factor(c.type, real_number(c.diameter), c.weight), c.factor)
        << "type " << c.type << " diameter " << c.diameter << " weight " << c.weight;
  EXPECT_TRUE(std::isnan(form_factor(0, 0.308, 150)));
  EXPECT_TRUE(std::isnan(form_factor(12, 0.308, 150)));
}

TEST(BcArithmetic, ShortTextOfTheCoefficient) {
  const std::pair<double, const char*> cases[] = {
      {0.40497, ".405"}, {0.25, ".25"}, {0.0856, ".085"}, {0.001, ".001"},
      // From 1 up the digits are kept whole, so the field still reads the value.
      {0.9996, "1"},     {1.234, "1.23"}, {7.589, "7.59"}, {12.34, "12.3"}, {123.4, "123"},
  };
  for (auto [bc, text] : cases) {
    EXPECT_EQ(bc_text(bc), text) << bc;
    EXPECT_NEAR(real_number(bc_text(bc)), bc, bc * 0.012) << bc;
  }
}

TEST(BcArithmetic, OnlyCoefficientsTheFieldCanHoldAreUsable) {
  for (double bc : {0.001, 0.0856, 0.418, 7.59, 999.0}) EXPECT_TRUE(usable_bc(bc)) << bc;
  for (double bc : {0.0, -0.418, 0.00099, 0.00001, 999.5, 1e6, double(INFINITY), double(NAN)}) EXPECT_FALSE(usable_bc(bc)) << bc;
  EXPECT_FALSE(usable_bc(estimated_bc(1, 150, 0)));
  EXPECT_FALSE(usable_bc(estimated_bc(1, 0, 0)));
}
