/*
 * Checks the predicted chance of a hit, and the vertical and horizontal spread at each range,
 * against an independent simulation. Load texts are parsed into a shot, and the same shot, model,
 * target and spreads go both to the function under test and to a slow reference that flies every
 * drawn trajectory. The two must agree within a tolerance wide enough for sampling noise. Further
 * tests pin the repeatability of a seed, the exact result when nothing is uncertain, and the rows
 * that must carry no figure.
 */
#include "calculations/hit_probability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "load/units.h"
#include "support/fixture_loads.h"

namespace {

// The texts are assigned to the base part of the load alone, so parsing has to follow before the
// shot can be taken from it.
Shot shot_of_texts(const LoadTexts& texts) {
  Load load;
  static_cast<LoadTexts&>(load) = texts;
  parse_load(load);
  return shot_of(load);
}

TrajectoryModel g7_model() {
  TrajectoryModel m;
  m.drag = DragFunction::g7;
  return m;
}

// The end is included: 1000 gives ten ranges, 100 to 1000.
std::vector<double> hundreds(int to) {
  std::vector<double> ranges;
  for (int x = 100; x <= to; x += 100) ranges.push_back(x);
  return ranges;
}

// One entry per range, in the order of the ranges; the spreads are standard deviations in inches.
struct Reference {
  std::vector<double> percent, sd_vertical, sd_horizontal;
};

// A plain Monte Carlo of the model, trajectory by trajectory: each draw's
// shot with its errors, flown from the bore the load as it stands zeroes,
// read at the range the error puts the target at, against the aim at the
// row's own come-up and hold; the rifle's own spread added on each axis.
Reference monte_carlo(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges,
                      const HitTarget& target, const ShotSpreads& s, int draws) {
  // A fixed seed gives the same draws on each run, so a comparison that passes does not fail now
  // and then by chance.
  std::mt19937_64 generator(20260427);
  std::normal_distribution<double> normal;
  const std::vector<TableRow> aim = model_rows(shot, model, ranges);
  const double bore = model_sight_angle(shot, model, shot.zero_range).moa;
  // The coefficient's error is either a share or an absolute figure: 3 % of a coefficient of 0.5
  // is a standard deviation of 0.015.
  const double bc_sd = s.bc_percent ? s.ballistic_coefficient / 100 * shot.ballistic_coefficient : s.ballistic_coefficient;
  const size_t n = ranges.size();
  std::vector<double> hits(n), sum_v(n), sum_vv(n), sum_h(n), sum_hh(n);
  for (int d = 0; d < draws; ++d) {
    Shot drawn = shot;
    drawn.muzzle_velocity += s.muzzle_velocity * normal(generator);
    drawn.ballistic_coefficient += bc_sd * normal(generator);
    // In still air the errors blow across the line of fire.
    if (shot.wind_speed == 0) drawn.wind_angle = 90;
    drawn.wind_speed += s.wind_speed * normal(generator);
    drawn.wind_angle += s.wind_angle * normal(generator);
    // A speed drawn below zero is the same wind from the opposite side: -3 at 90 degrees becomes 3
    // at 270.
    if (drawn.wind_speed < 0) {
      drawn.wind_speed = -drawn.wind_speed;
      drawn.wind_angle += 180;
    }
    // One range error serves the whole trajectory, so the model is flown once per draw and read at
    // every shifted range.
    const double range_error = s.range * normal(generator);
    std::vector<double> at;
    for (double x : ranges) at.push_back(x + range_error);
    const std::vector<TableRow> rows = model_rows(drawn, model, at);
    // The rows of the drawn shot are worked from its own zero, but the rifle stays set for the
    // undisturbed one. The difference of the two sight angles turns the path back to the real
    // bore; without it a velocity error would be zeroed away at the zero range.
    const double turn = bore - model_sight_angle(drawn, model, drawn.zero_range).moa;
    const double held_up = normal(generator), held_across = normal(generator);
    for (size_t k = 0; k < n; ++k) {
      // An angle in MOA becomes inches at the true range: 1 MOA is about 10.5 in at 1000 yd.
      const double spread = s.precision / units::moa_per_inch_per_yard * at[k];
      // The come-up is dialled as an angle for the nominal range, so it grows with the true one:
      // an aim path of -300 in at 1000 yd counts as -303 in at 1010 yd.
      const double v = rows[k].path + at[k] * turn / units::moa_per_inch_per_yard - aim[k].path * at[k] / ranges[k] +
                       spread * held_up;
      const double h = rows[k].drift - aim[k].drift * at[k] / ranges[k] + spread * held_across;
      // A target given in MOA is sized at the nominal range, not the shifted one, because the
      // error moves the target and does not change its size.
      const double size = target.in_moa ? ranges[k] / units::moa_per_inch_per_yard : 1;
      // Both are half sizes. A circle takes its width as the diameter and ignores the height.
      const double w = target.width * size / 2, hh = (target.circle ? target.width : target.height) * size / 2;
      hits[k] += target.circle ? v * v + h * h <= w * w : std::fabs(h) <= w && std::fabs(v) <= hh;
      sum_v[k] += v;
      sum_vv[k] += v * v;
      sum_h[k] += h;
      sum_hh[k] += h * h;
    }
  }
  Reference r;
  // The root of the mean square less the squared mean: offsets 1 and 3 give 10 / 2 - 4 = 1. Taking
  // the mean away keeps a steady offset out of the spread.
  auto sd = [draws](double sum, double squares) { return std::sqrt(squares / draws - (sum / draws) * (sum / draws)); };
  for (size_t k = 0; k < n; ++k) {
    r.percent.push_back(100 * hits[k] / draws);
    r.sd_vertical.push_back(sd(sum_v[k], sum_vv[k]));
    r.sd_horizontal.push_back(sd(sum_h[k], sum_hh[k]));
  }
  return r;
}

struct Case {
  const char* name;
  LoadTexts load;
  bool g7;
  HitTarget target;
  ShotSpreads spreads;
  int to;
};

}  // namespace

// The program's figure against 20000 trajectories of the same model: within
// 1.5 percentage points at every range, and the spreads within 3 %.
TEST(HitProbability, AgreesWithALargeMonteCarloOfTheModel) {
  LoadTexts quartering = thousand_yard_load();
  quartering.wind_angle = "60";
  LoadTexts still = mountain_load();
  still.wind_speed = "0";
  // Targets read circle, width, height, in MOA. Spreads read muzzle velocity, coefficient, whether
  // that is a percentage, wind speed, wind angle, range and the rifle's precision.
  const Case cases[] = {
      {"the worked example: 10 in, MV 10 fps, wind 2 mph, range 5 yd, G7", thousand_yard_load(), true,
       {true, 10, 0, false}, {10, 0, false, 2, 0, 5, 0}, 1000},
      {"the same by the closed form", thousand_yard_load(".475"), false, {true, 10, 0, false},
       {10, 0, false, 2, 0, 5, 0}, 1000},
      {"every error, a rectangle, a quartering wind", quartering, true, {false, 12, 18, false},
       {15, 3, true, 3, 15, 10, 0.5}, 1000},
      {"a 2 MOA circle, the wind's angle wide, the coefficient absolute", thousand_yard_load(), true,
       {true, 2, 0, true}, {8, 0.01, false, 1, 30, 0, 0.4}, 800},
      {"the mountain load uphill in still air: the wind's spread across", still, false,
       {true, 2, 0, true}, {12, 2, true, 2.5, 20, 8, 0.3}, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shot shot = shot_of_texts(c.load);
    // A model with no drag function set is the closed form, so both ways of flying the shot face
    // the reference.
    const TrajectoryModel model = c.g7 ? g7_model() : TrajectoryModel{};
    const std::vector<double> ranges = hundreds(c.to);
    const std::vector<HitRow> rows = hit_rows(shot, model, ranges, c.target, c.spreads);
    const Reference reference = monte_carlo(shot, model, ranges, c.target, c.spreads, 20000);
    ASSERT_EQ(rows.size(), ranges.size());
    for (size_t k = 0; k < ranges.size(); ++k) {
      SCOPED_TRACE(ranges[k]);
      EXPECT_EQ(rows[k].range, ranges[k]);
      EXPECT_NEAR(rows[k].hit_percent, reference.percent[k], 1.5);
      // The constant 0.01 in keeps the tolerance from shrinking to nothing where the spread itself
      // is tiny.
      EXPECT_NEAR(rows[k].sd_vertical, reference.sd_vertical[k], 0.03 * reference.sd_vertical[k] + 0.01);
      EXPECT_NEAR(rows[k].sd_horizontal, reference.sd_horizontal[k], 0.03 * reference.sd_horizontal[k] + 0.01);
    }
  }
}

TEST(HitProbability, TheSameSeedGivesTheSameFiguresAndAnotherCloseOnes) {
  const Shot shot = shot_of_texts(thousand_yard_load());
  const ShotSpreads spreads{10, 0, false, 2, 0, 5, 0};
  const HitTarget target{true, 10, 0, false};
  const std::vector<double> ranges = hundreds(1000);
  const auto first = hit_rows(shot, g7_model(), ranges, target, spreads);
  const auto again = hit_rows(shot, g7_model(), ranges, target, spreads);
  const auto other = hit_rows(shot, g7_model(), ranges, target, spreads, 7);
  bool differs = false;
  for (size_t k = 0; k < ranges.size(); ++k) {
    EXPECT_EQ(first[k].hit_percent, again[k].hit_percent);
    EXPECT_NEAR(first[k].hit_percent, other[k].hit_percent, 1.5);
    EXPECT_NEAR(first[k].sd_vertical, other[k].sd_vertical, 0.03 * first[k].sd_vertical);
    // One differing range is enough: close in, where nearly every shot hits, two seeds may well
    // give the same percentage.
    differs = differs || first[k].hit_percent != other[k].hit_percent;
  }
  EXPECT_TRUE(differs);
  // The generator's first numbers, as on every machine.
  NormalDraws draws(1);
  EXPECT_EQ(draws.next(), 0x910a2dec89025cc1ULL);
  EXPECT_EQ(draws.next(), 0xbeeb8da1658eec67ULL);
}

TEST(HitProbability, KnownInputsHitWhereTheAimIsAndRowsWithoutFiguresSayNone) {
  const Shot shot = shot_of_texts(thousand_yard_load());
  const HitTarget target{false, 1, 1, false};
  // Empty spreads leave every error at zero, so each shot lands on its aim and the figures can be
  // compared exactly.
  auto rows = hit_rows(shot, g7_model(), {0, 500, 1000, 9000}, target, {});
  EXPECT_TRUE(std::isnan(rows[0].hit_percent)) << "the muzzle";
  for (size_t k : {1u, 2u}) {
    EXPECT_EQ(rows[k].hit_percent, 100);
    EXPECT_EQ(rows[k].sd_vertical, 0);
    EXPECT_EQ(rows[k].sd_horizontal, 0);
  }
  EXPECT_TRUE(std::isnan(rows[3].hit_percent)) << "not reached";
  EXPECT_TRUE(std::isnan(rows[3].sd_vertical));

  // The rifle's own spread alone: a circle of one standard deviation's
  // radius holds 1 - exp(-1/2) of the shots, 39.3 %.
  ShotSpreads precision;
  precision.precision = 1;
  // The width is twice 1 MOA at 500 yd, about 10.5 in across, which makes the radius one standard
  // deviation.
  rows = hit_rows(shot, g7_model(), {500}, {true, 2 * 500 / units::moa_per_inch_per_yard, 0, false}, precision);
  EXPECT_NEAR(rows[0].hit_percent, 39.35, 1.0);
  EXPECT_NEAR(rows[0].sd_vertical, 500 / units::moa_per_inch_per_yard, 0.05);

  // A row the range's error carries beyond the bullet's reach (about
  // 2930 yd) has no figure either, under either model's way.
  ShotSpreads far;
  far.range = 50;
  LoadTexts slow = thousand_yard_load();
  slow.muzzle_velocity = "900";
  // With a standard deviation of 50 yd, 2900 lies only 0.6 of one short of the reach, so many
  // draws overshoot it; 2000 lies more than 18 short.
  rows = hit_rows(shot_of_texts(slow), g7_model(), {2000, 2900}, target, far);
  EXPECT_FALSE(std::isnan(rows[0].hit_percent));
  EXPECT_TRUE(std::isnan(rows[1].hit_percent));
}
