#include "calculations/air_column.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(AirColumn, TheBcsReferenceAirIsExactlyTheIcaoDensity) {
  auto reference = air_of(59, 29.92, 0);
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->density_ratio, 1) << reference->density_ratio - 1;
  EXPECT_NEAR(reference->sound_fps, 1116.45, 0.01);
  // Warmer, thinner or moister air is lighter.
  EXPECT_LT(air_of(95, 29.92, 0)->density_ratio, 0.94);
  EXPECT_LT(air_of(59, 25, 0)->density_ratio, 0.84);
  EXPECT_LT(air_of(59, 29.92, 100)->density_ratio, 1);
  for (auto [t, p, h] : {std::tuple{-460.0, 29.92, 0.0}, {59.0, 0.0, 0.0}, {59.0, 29.92, 101.0}, {NAN, 29.92, 0.0}})
    EXPECT_FALSE(air_of(t, p, h)) << t << " " << p << " " << h;
}

TEST(AirColumn, MoistAirCarriesSoundFaster) {
  // Cramer's formula at 20 C, 101.325 kPa and 50 %: 343.99 m/s against 343.36
  // for dry air (worked by hand, as the NPL's calculator gives it).
  double ratio = air_of(68, 29.9213, 50)->sound_fps / air_of(68, 29.9213, 0)->sound_fps;
  EXPECT_NEAR(ratio, 343.987 / 343.359, 2e-6);
  // Hot and humid: about half a per cent faster.
  double hot = air_of(95, 29.92, 70)->sound_fps / air_of(95, 29.92, 0)->sound_fps;
  EXPECT_GT(hot, 1.004);
  EXPECT_LT(hot, 1.007);
}

TEST(AirColumn, FollowsTheStandardAtmosphere) {
  // From sea-level standard air, the ICAO standard atmosphere's density
  // ratio and speed of sound at each height (CIPM's compressibility and the
  // linear steps between its points add less than 3e-4).
  struct Height {
    double feet, sigma, sound;
  } const heights[] = {{-1000, 1.0297, 1120.3}, {0, 1, 1116.45},     {1000, 0.9711, 1112.6},
                       {2500, 0.9289, 1106.8},  {5000, 0.8617, 1097.1}, {10000, 0.7385, 1077.4}};
  AirColumn column(59, 29.92, 0);
  AirColumn::Cursor cursor;
  for (int pass = 0; pass < 2; ++pass) {  // up and back down through one cursor
    for (const Height& h : heights) {
      AirColumn::Point p = column.at(h.feet, cursor);
      EXPECT_NEAR(p.density, h.sigma, 3e-4) << h.feet;
      EXPECT_NEAR(1 / p.per_sound, h.sound, 0.1) << h.feet;
    }
  }
  // The scale multiplies the density alone.
  AirColumn scaled(59, 29.92, 0, 2);
  AirColumn::Cursor other;
  EXPECT_NEAR(scaled.at(5000, other).density, 2 * column.at(5000, cursor).density, 1e-15);
  // Beyond the lapse's end, the air holds; a height that is no number gives none.
  AirColumn::Point top = column.at(36000, cursor);
  EXPECT_EQ(column.at(90000, cursor).density, top.density);
  EXPECT_EQ(column.at(1e300, cursor).per_sound, top.per_sound);
  EXPECT_EQ(column.at(-1e300, cursor).density, column.at(-36000, cursor).density);
  EXPECT_TRUE(std::isnan(column.at(NAN, cursor).density));
}

TEST(AirColumn, Wgs84NormalGravity) {
  EXPECT_NEAR(normal_gravity(0), 9.7803253359 / 0.3048, 1e-9);
  EXPECT_NEAR(normal_gravity(90), 9.8321849378 / 0.3048, 1e-6);
  EXPECT_NEAR(normal_gravity(-90), normal_gravity(90), 1e-12);
  EXPECT_NEAR(normal_gravity(45), 32.17256, 1e-5);
}
