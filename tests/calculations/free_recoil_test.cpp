#include "calculations/free_recoil.h"
#include "calculations/terminal_performance.h"

#include <gtest/gtest.h>

TEST(RecoilArithmetic, FreeRecoilMomentumAndOptimumGameWeight) {
  // 50 grains of powder behind a 150-grain bullet at 2800 ft/s in an 8 lb rifle.
  double p = (150 + 87.5) / 7000.0 * 2800;
  EXPECT_NEAR(p, 95.0, 1e-9);
  EXPECT_NEAR(free_recoil(150, 50, 2800, 8), p * p / (64.348 * 8), 1e-9);
  EXPECT_NEAR(free_recoil(150, 50, 2800, 8), 17.53, 0.005);
  EXPECT_NEAR(free_recoil(150, 50, 2800, -8), -17.53, 0.005) << "taken as it is";
  EXPECT_NEAR(momentum(2800, 150), 60.0, 1e-9);
  EXPECT_NEAR(optimum_game_weight(150, 2800), 741.5, 0.05);
}
