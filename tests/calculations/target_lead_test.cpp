#include "calculations/target_lead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

TEST(LeadArithmetic, LeadIsTheDistanceCoveredInTheFlight) {
  // 3000 ft/s, BC 0.4, 100 yards, 10 mph: k = 0.0001143 / 0.4 per foot.
  double t = (std::exp(300 * 0.0001143 / 0.4) - 1) / (0.0001143 / 0.4 * 3000);
  EXPECT_NEAR(lead_feet(100, 10, 3000, 3000, 0.4), t * 10 * 1.467, 1e-12);
  EXPECT_NEAR(lead_feet(100, 10, 3000, 3000, 0.4), 1.5317, 1e-4);
  EXPECT_EQ(lead_feet(100, 0, 3000, 3000, 0.4), 0);
}

TEST(LeadArithmetic, TheDragCoefficientGoesByTheEnteredVelocity) {
  // The corrected velocity stays the same; only the entered one switches.
  double at_2600 = lead_feet(300, 20, 2600, 2700, 0.4);
  double at_2601 = lead_feet(300, 20, 2601, 2500, 0.4) * 2500 / 2700;
  EXPECT_DOUBLE_EQ(lead_feet(300, 20, 2600, 2700, 0.4), lead_feet(300, 20, 1000, 2700, 0.4));
  EXPECT_DOUBLE_EQ(lead_feet(300, 20, 2601, 2700, 0.4), lead_feet(300, 20, 9999, 2700, 0.4));
  double k_low = 0.0001254 / 0.4;
  EXPECT_NEAR(at_2600, (std::exp(900 * k_low) - 1) / (k_low * 2700) * 20 * 1.467, 1e-12);
  EXPECT_LT(at_2601, at_2600);
}

TEST(LeadArithmetic, LinesAndTheirFiller) {
  const std::pair<double, int> leads[] = {{0, 50},    {1.5, 100}, {10.5, 150}, {5.9, 200},
                                          {10.9, 250}, {-1.5, 300}, {-9.9, 350}, {999.99, 400},
                                          {-10.9, 450}};
  const char* lines[] = {
      "  Lead target   0' 0\"    at   50  yards  ",  "  Lead target   1' 6\"    at  100  yards  ",
      "  Lead target   10' 6\"   at  150  yards  ",  "  Lead target   5' 10\"   at  200  yards  ",
      "  Lead target   10' 10\"  at  250  yards  ",  "  Lead target   -1' -6\"    at  300  yards  ",
      "  Lead target   -9' -10\"    at  350  yards  ", "  Lead target   999' 11\"  at  400  yards  ",
      // A negative speed's longest lines keep their figures too.
      "  Lead target   -10' -10\"    at  450  yards  ",
  };
  for (size_t i = 0; i < std::size(leads); ++i)
    EXPECT_EQ(lead_line(leads[i].first, leads[i].second), lines[i]) << leads[i].first;
  // No lead, or one of four digits of feet.
  for (double lead : {double(NAN), double(INFINITY), 1000.0, -1000.0, -1e300})
    EXPECT_EQ(lead_line(lead, 500), "  Lead target   ---      at  500  yards  ") << lead;
}
