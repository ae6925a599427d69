#include "calculations/point_mass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculations/drag_tables.h"
#include "load/corrections.h"
#include "load/format_text.h"

// Designated initializers name only what a case gives; the rest stays off.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// The solver on a load's shot and a standard table, as the model in force
// calls it.
std::vector<TableRow> point_mass_rows(const Load& load, DragFunction drag, const ShotExtras& extras,
                                      const std::vector<double>& ranges, double time_step = point_mass_time_step) {
  return ::point_mass_rows(shot_of(load), DragCurve(drag).points, extras, ranges, time_step);
}
PointMassAnswer point_mass_answer(const Load& load, DragFunction drag, const ShotExtras& extras,
                                  const std::vector<double>& ranges) {
  return ::point_mass_answer(shot_of(load), DragCurve(drag).points, extras, ranges);
}
ZeroingShot point_mass_zeroing(const Load& load, DragFunction drag, const ShotExtras& extras, double zero_range,
                               const std::vector<double>& ranges) {
  return ::point_mass_zeroing(shot_of(load), DragCurve(drag).points, extras, zero_range, ranges);
}

struct Texts {
  std::string velocity, bc, weight, diameter, sight, zero;
  std::string temperature = "59", pressure = "29.92", wind_speed = "0", wind_angle = "0", elevation = "0";
  std::string barrel = "24", table_barrel = "24";
};

Load load_of(const Texts& t) {
  Load load;
  load.muzzle_velocity = t.velocity;
  load.ballistic_coefficient = t.bc;
  load.bullet_weight = t.weight;
  load.bullet_diameter = t.diameter;
  load.sight_height = t.sight;
  load.zero_range = t.zero;
  load.temperature = t.temperature;
  load.pressure = t.pressure;
  load.wind_speed = t.wind_speed;
  load.wind_angle = t.wind_angle;
  load.elevation_angle = t.elevation;
  load.barrel_length = t.barrel;
  load.table_barrel_length = t.table_barrel;
  load.altitude = "0";
  parse_load(load);
  return load;
}

// Minutes of angle of a height at a range.
double moa(double inches, double yards) { return inches / yards * 95.493; }

struct Published {
  double range, path, drift, time, velocity;
};

struct Reference {
  const char* name;
  Texts load;
  DragFunction drag;
  ShotExtras extras;
  std::vector<Published> rows;
  double moa = 0.05;  // how near the path and drift keep
};

const Texts p1_load{.velocity = "2600", .bc = ".243", .weight = "175", .diameter = ".308", .sight = "1.5", .zero = "100"};

Texts with_air(Texts t, const char* temperature, const char* pressure, const char* wind_speed, const char* wind_angle) {
  t.temperature = temperature;
  t.pressure = pressure;
  t.wind_speed = wind_speed;
  t.wind_angle = wind_angle;
  return t;
}

// P1 to P4: a public RK4 point-mass solver, checked against a second one;
// then published tables.
const std::vector<Reference> references = {
    {"P1 .308 175 gr G7",
     p1_load,
     DragFunction::g7,
     {},
     {{100, -0.00, 0.00, 0.1197, 2416.8},
      {300, -15.86, 0.00, 0.3878, 2073.4},
      {500, -64.38, 0.00, 0.7020, 1758.5},
      {800, -228.41, 0.00, 1.2903, 1330.0},
      {1000, -432.03, 0.00, 1.7910, 1088.1}}},
    {"P2 .45-70 405 gr G1, hot, wind from the right",
     {.velocity = "1330", .bc = ".214", .weight = "405", .diameter = ".458", .sight = "0.9", .zero = "150",
      .temperature = "95", .wind_speed = "5", .wind_angle = "270"},
     DragFunction::g1,
     {},
     {{100, 6.05, -1.65, 0.2444, 1143.6}, {300, -65.93, -13.19, 0.8266, 948.1}, {600, -478.33, -46.03, 1.8764, 784.6}},
     // Nearly two seconds below the speed of sound on G1, where the cubic
     // and the straight line between the table's points part most: 0.05 at
     // 600 yd.
     0.06},
    {"P3 P1 in cold thin humid air, quartering head wind",
     with_air(p1_load, "40", "23.50", "10", "45"),
     DragFunction::g7,
     {.humidity = 50},
     {{100, -0.00, 0.43, 0.1188, 2450.7}, {500, -60.09, 12.13, 0.6748, 1902.7}, {1000, -370.89, 58.19, 1.6233, 1312.8}}},
    {"P4 .338 300 gr G7, spin drift and Coriolis shooting east at 45 N",
     {.velocity = "2750", .bc = ".419", .weight = "300", .diameter = ".338", .sight = "1.8", .zero = "100"},
     DragFunction::g7,
     {.twist = 10, .bullet_length = 1.7, .latitude = 45, .azimuth = 90},
     {{200, -3.11, 0.35, 0.2274, 2531.5}, {1000, -269.92, 9.43, 1.3660, 1757.3}, {1400, -647.53, 20.82, 2.1254, 1421.3}}},
    // JBM Ballistics' trajectory calculator (jbmtraj 5.1): G1 .500, 1000 m/s,
    // 25 C, 1013.25 mbar, dry, sight 1.5 in, zero 200 m, 5 m/s from the left;
    // metres and m/s turned into yards and ft/s. The path is from its zeroed
    // table, the drift from its level-bore table, as the zeroed one zeroes
    // the wind too.
    {"JBM G1 .500 1000 m/s to 2000 m",
     {.velocity = "3280.84", .bc = ".5", .weight = "150", .diameter = ".308", .sight = "1.5", .zero = "218.72",
      .temperature = "77", .wind_speed = "11.18", .wind_angle = "90"},
     DragFunction::g1,
     {},
     {{300 / 0.9144, -6.6, 6.6, 0.334, 809.2 / 0.3048},
      {500 / 0.9144, -38.4, 19.7, 0.600, 695.6 / 0.3048},
      {700 / 0.9144, -102.5, 41.8, 0.912, 591.5 / 0.3048},
      {1000 / 0.9144, -287.8, 96.6, 1.491, 456.4 / 0.3048},
      {1500 / 0.9144, -1024.2, 262.5, 2.834, 318.8 / 0.3048},
      {2000 / 0.9144, -2704.6, 506.7, 4.574, 265.4 / 0.3048}}},
};

std::vector<double> ranges_of(const Reference& r) {
  std::vector<double> ranges;
  for (const Published& p : r.rows) ranges.push_back(p.range);
  return ranges;
}

bool all_nan_but_range(const TableRow& row) {
  return std::isnan(row.velocity) && std::isnan(row.energy) && std::isnan(row.time) && std::isnan(row.drop) &&
         std::isnan(row.path) && std::isnan(row.drift);
}

const ShotExtras none{};

TEST(PointMass, MeetsTheReferenceTrajectories) {
  for (const Reference& r : references) {
    auto rows = point_mass_rows(load_of(r.load), r.drag, r.extras, ranges_of(r));
    ASSERT_EQ(rows.size(), r.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const Published& want = r.rows[i];
      const TableRow& got = rows[i];
      SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(want.range) + " yd");
      EXPECT_EQ(got.range, want.range);
      EXPECT_NEAR(moa(got.path, want.range), moa(want.path, want.range), r.moa);
      EXPECT_NEAR(moa(got.drift, want.range), moa(want.drift, want.range), r.moa);
      EXPECT_NEAR(got.time, want.time, 0.003 * want.time);
      EXPECT_NEAR(got.velocity, want.velocity, 0.005 * want.velocity);
    }
  }
}

// Loads at the edges of what the solver takes, where its steps are shortest
// or the drag changes most: the lowest BCs fast and slow, across the speed of
// sound early in the flight, subsonic throughout, and to 2000 yd.
struct Extreme {
  const char* name;
  Texts load;
  DragFunction drag;
  double last_range;
};
Texts varmint(const char* velocity, const char* bc) {
  return with_air({.velocity = velocity, .bc = bc, .weight = "55", .diameter = ".224", .sight = "1.5", .zero = "100"},
                  "59", "29.92", "10", "90");
}
const Extreme extremes[] = {
    {"G1 .05 3000 fps", varmint("3000", ".05"), DragFunction::g1, 800},
    {"G1 .05 4000 fps", varmint("4000", ".05"), DragFunction::g1, 900},
    {"G1 .1 3000 fps", varmint("3000", ".1"), DragFunction::g1, 1100},
    {"G7 .05 1500 fps", varmint("1500", ".05"), DragFunction::g7, 1100},
    {"G7 .05 3000 fps", varmint("3000", ".05"), DragFunction::g7, 1100},
    {"G7 .1 4500 fps", varmint("4500", ".1"), DragFunction::g7, 2000},
    {"G7 .15 1500 fps", varmint("1500", ".15"), DragFunction::g7, 2000},
    {"subsonic .300 220 gr G1 .6",
     with_air({.velocity = "1050", .bc = ".6", .weight = "220", .diameter = ".308", .sight = "1.5", .zero = "100"}, "59",
              "29.92", "10", "90"),
     DragFunction::g1, 1000},
    {"subsonic .22 40 gr G1 .12",
     with_air({.velocity = "1080", .bc = ".12", .weight = "40", .diameter = ".223", .sight = "1", .zero = "50"}, "59",
              "29.92", "10", "90"),
     DragFunction::g1, 400},
    {"subsonic .338 300 gr G7 .2",
     with_air({.velocity = "900", .bc = ".2", .weight = "300", .diameter = ".338", .sight = "1.5", .zero = "100"}, "59",
              "29.92", "10", "90"),
     DragFunction::g7, 1100},
    {"P1 to 2000 yd", with_air(p1_load, "59", "29.92", "10", "90"), DragFunction::g7, 2000},
};

TEST(PointMass, HalvingTheStepChangesNoFigureBeyondAHundredthOfAMinute) {
  struct Case {
    std::string name;
    Texts load;
    DragFunction drag;
    ShotExtras extras;
    double last_range;
  };
  std::vector<Case> cases;
  for (const Reference& r : references) cases.push_back({r.name, r.load, r.drag, r.extras, 1400});
  for (const Extreme& e : extremes) cases.push_back({e.name, e.load, e.drag, {}, e.last_range});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> ranges;
    for (double yd = 100; yd <= c.last_range; yd += 100) ranges.push_back(yd);
    Load load = load_of(c.load);
    auto full = point_mass_rows(load, c.drag, c.extras, ranges, point_mass_time_step);
    auto half = point_mass_rows(load, c.drag, c.extras, ranges, point_mass_time_step / 2);
    for (size_t i = 0; i < ranges.size(); ++i) {
      SCOPED_TRACE(ranges[i]);
      ASSERT_FALSE(std::isnan(full[i].path));
      EXPECT_NEAR(moa(full[i].path, ranges[i]), moa(half[i].path, ranges[i]), 0.01);
      EXPECT_NEAR(moa(full[i].drift, ranges[i]), moa(half[i].drift, ranges[i]), 0.01);
      EXPECT_NEAR(moa(full[i].drop, ranges[i]), moa(half[i].drop, ranges[i]), 0.01);
      EXPECT_NEAR(full[i].time, half[i].time, 1e-4 * half[i].time);
      EXPECT_NEAR(full[i].velocity, half[i].velocity, 1e-4 * half[i].velocity);
    }
  }
}

TEST(PointMass, MuzzleRowAndRangesInAnyOrder) {
  Load load = load_of(p1_load);
  auto rows = point_mass_rows(load, DragFunction::g7, none, {1000, 0, 300, 100});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].range, 0);
  EXPECT_EQ(rows[1].velocity, 2600);
  EXPECT_NEAR(rows[1].energy, 2626.4, 0.1);  // 2600^2 * 175 / 7000 / 32.174 / 2
  EXPECT_EQ(rows[1].time, 0);
  EXPECT_EQ(rows[1].drop, 0);
  EXPECT_EQ(rows[1].path, -1.5);
  EXPECT_EQ(rows[1].drift, 0);
  auto sorted = point_mass_rows(load, DragFunction::g7, none, {100, 300, 1000});
  EXPECT_EQ(rows[3].path, sorted[0].path);
  EXPECT_EQ(rows[2].time, sorted[1].time);
  EXPECT_EQ(rows[0].velocity, sorted[2].velocity);
  EXPECT_NEAR(rows[3].path, 0, 1e-5);  // on the line of sight at the zero range
}

TEST(PointMass, DropIsFromTheStraightBoreLine) {
  // Below the bore, so negative; the bore line itself rises in a straight
  // line from one sight height below the line of sight.
  auto rows = point_mass_rows(load_of(p1_load), DragFunction::g7, none, {200, 400, 600, 800});
  for (const TableRow& row : rows) EXPECT_LT(row.drop, row.path + 1.5) << row.range;
  double rise = (rows[1].path - rows[1].drop) - (rows[0].path - rows[0].drop);
  for (size_t i = 2; i < rows.size(); ++i)
    EXPECT_NEAR(rows[i].path - rows[i].drop, rows[0].path - rows[0].drop + rise * static_cast<double>(i), 0.01);
}

TEST(PointMass, UnreachableRangesAreNotComputed) {
  Texts slow{.velocity = "1330", .bc = ".214", .weight = "405", .diameter = ".458", .sight = "0.9", .zero = "150"};
  auto rows = point_mass_rows(load_of(slow), DragFunction::g1, none, {100, 5000, 1e12, -100, NAN, INFINITY});
  EXPECT_FALSE(std::isnan(rows[0].path));
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_TRUE(all_nan_but_range(rows[i])) << i;
  EXPECT_EQ(rows[1].range, 5000);
  // A zero the bullet cannot reach, even at the steepest bore: nothing at all.
  Texts short_zero = slow;
  short_zero.zero = "9000";
  for (const TableRow& row : point_mass_rows(load_of(short_zero), DragFunction::g1, none, {0, 100}))
    EXPECT_TRUE(all_nan_but_range(row)) << row.range;
}

TEST(PointMass, LoadsThatCannotBeComputedGiveRowsOfNothing) {
  auto with = [](void (*change)(Texts&)) {
    Texts t = p1_load;
    change(t);
    return t;
  };
  const Texts loads[] = {
      Texts{},  // every field empty
      with([](Texts& t) { t.bc = "0"; }),
      with([](Texts& t) { t.bc = "-0.3"; }),
      with([](Texts& t) { t.bc = "1e-300"; }),
      with([](Texts& t) { t.velocity = "0"; }),
      with([](Texts& t) { t.velocity = "1e999"; }),
      with([](Texts& t) { t.zero = "0"; }),
      with([](Texts& t) { t.weight = "-175"; }),
      with([](Texts& t) { t.sight = "1e999"; }),
      with([](Texts& t) { t.temperature = "-500"; }),
      with([](Texts& t) { t.pressure = "0"; }),
      with([](Texts& t) { t.elevation = "90"; }),
      with([](Texts& t) { t.wind_speed = "1e999"; }),
  };
  for (const Texts& t : loads) {
    SCOPED_TRACE("velocity " + t.velocity + " bc " + t.bc + " zero " + t.zero + " weight " + t.weight + " sight " +
                 t.sight + " temperature " + t.temperature + " pressure " + t.pressure + " elevation " + t.elevation);
    for (const TableRow& row : point_mass_rows(load_of(t), DragFunction::g7, none, {0, 100, 1000}))
      EXPECT_TRUE(all_nan_but_range(row)) << row.range;
  }
  // Extras that cannot be used.
  const ShotExtras extras[] = {
      {.humidity = 150}, {.twist = 0, .bullet_length = 1.2}, {.twist = 10, .bullet_length = -1},
      {.latitude = 120, .azimuth = 0}, {.zero_pressure = 0}, {.mv_temperature = 59, .mv_per_degree = -1e9, .powder_temperature = 60},
  };
  for (const ShotExtras& e : extras)
    for (const TableRow& row : point_mass_rows(load_of(p1_load), DragFunction::g7, e, {0, 100}))
      EXPECT_TRUE(all_nan_but_range(row)) << row.range;
  // As is a step too small to finish.
  EXPECT_TRUE(all_nan_but_range(point_mass_rows(load_of(p1_load), DragFunction::g7, none, {100}, 1e-9)[0]));
}

double drift_at(const Texts& t, const ShotExtras& e, double range) {
  return point_mass_rows(load_of(t), DragFunction::g7, e, {range})[0].drift;
}
double path_at(const Texts& t, const ShotExtras& e, double range) {
  return point_mass_rows(load_of(t), DragFunction::g7, e, {range})[0].path;
}

TEST(PointMass, TheSignsOfWindSpinAndTheEarthsTurn) {
  EXPECT_GT(drift_at(with_air(p1_load, "59", "29.92", "10", "90"), none, 500), 10);
  EXPECT_LT(drift_at(with_air(p1_load, "59", "29.92", "10", "270"), none, 500), -10);
  // Wind from the target or from behind: no drift, but it slows or carries the bullet.
  EXPECT_NEAR(drift_at(with_air(p1_load, "59", "29.92", "10", "0"), none, 500), 0, 1e-9);
  EXPECT_LT(path_at(with_air(p1_load, "59", "29.92", "20", "0"), none, 1000), path_at(p1_load, none, 1000));
  EXPECT_GT(path_at(with_air(p1_load, "59", "29.92", "20", "180"), none, 1000), path_at(p1_load, none, 1000));

  double right = drift_at(p1_load, {.twist = 10, .bullet_length = 1.24}, 1000);
  EXPECT_GT(right, 3);
  EXPECT_EQ(drift_at(p1_load, {.twist = -10, .bullet_length = 1.24}, 1000), -right);
  // Thinner or warmer air steadies the bullet more: more spin drift for the same time.
  auto spin_per_second = [](const Texts& t) {
    auto row = point_mass_rows(load_of(t), DragFunction::g7, {.twist = 10, .bullet_length = 1.24}, {1000})[0];
    return row.drift / std::pow(row.time, 1.83);
  };
  EXPECT_GT(spin_per_second(with_air(p1_load, "59", "22.00", "0", "0")), spin_per_second(p1_load) * 1.05);
  EXPECT_GT(spin_per_second(with_air(p1_load, "100", "29.92", "0", "0")), spin_per_second(p1_load) * 1.02);
  // Either one alone is not enough for spin drift or for Coriolis.
  EXPECT_EQ(drift_at(p1_load, {.twist = 10}, 1000), 0);
  EXPECT_EQ(drift_at(p1_load, {.latitude = 45}, 1000), 0);

  double level = path_at(p1_load, none, 1000);
  EXPECT_GT(path_at(p1_load, {.latitude = 45, .azimuth = 90}, 1000), level + 1);  // east: higher
  EXPECT_LT(path_at(p1_load, {.latitude = 45, .azimuth = 270}, 1000), level - 1);  // west: lower
  EXPECT_GT(drift_at(p1_load, {.latitude = 45, .azimuth = 0}, 1000), 1);            // north: to the right
  EXPECT_LT(drift_at(p1_load, {.latitude = -45, .azimuth = 0}, 1000), -1);          // south of the equator: left
}

TEST(PointMass, MuzzleVelocityFromTheBarrelAndThePowderTemperature) {
  auto muzzle = [](const Texts& t, const ShotExtras& e) {
    return point_mass_rows(load_of(t), DragFunction::g7, e, {0})[0].velocity;
  };
  Texts short_barrel = with_air(p1_load, "59", "29.92", "20", "0");
  short_barrel.barrel = "20";
  EXPECT_EQ(muzzle(short_barrel, none), 2600 - barrel_correction("2600", 20, 24));  // no wind term
  ShotExtras powder{.mv_temperature = 59, .mv_per_degree = 1.5};
  EXPECT_EQ(muzzle(p1_load, powder), 2600);
  EXPECT_EQ(muzzle(with_air(p1_load, "19", "29.92", "0", "0"), powder), 2540);  // the air's temperature
  powder.powder_temperature = 99;
  EXPECT_EQ(muzzle(with_air(p1_load, "19", "29.92", "0", "0"), powder), 2660);
  EXPECT_EQ(muzzle(p1_load, {.mv_per_degree = 1.5, .powder_temperature = 99}), 2600);  // needs mv_temperature
}

TEST(PointMass, TheZeroIsMadeLevelInTheZerosAir) {
  // The zero's air given as the shot's changes nothing.
  Texts mountain = with_air(p1_load, "20", "22.00", "0", "0");
  mountain.zero = "300";
  auto own = point_mass_rows(load_of(mountain), DragFunction::g7, none, {300, 800});
  auto same = point_mass_rows(load_of(mountain), DragFunction::g7,
                              {.zero_temperature = 20, .zero_pressure = 22.00, .zero_humidity = 0}, {300, 800});
  EXPECT_EQ(own[1].path, same[1].path);
  // Zeroed at sea level, shot in the mountains' thinner air: high.
  auto home = point_mass_rows(load_of(mountain), DragFunction::g7, {.zero_temperature = 59, .zero_pressure = 29.92},
                              {300, 800});
  EXPECT_NEAR(own[0].path, 0, 1e-5);
  EXPECT_GT(home[0].path, 0.5);
  EXPECT_GT(home[1].path, own[1].path + 1);
  EXPECT_NEAR(home[1].time, own[1].time, 1e-4);  // the shot's own air is unchanged

  // Zeroed on a warm day, the powder's velocity then was higher: low on a cold one.
  Texts cold = with_air(p1_load, "20", "29.92", "0", "0");
  cold.zero = "300";
  auto warm_air_only = point_mass_rows(load_of(cold), DragFunction::g7, {.zero_temperature = 80}, {300});
  auto warm_powder = point_mass_rows(load_of(cold), DragFunction::g7,
                                     {.mv_temperature = 59, .mv_per_degree = 1.5, .zero_temperature = 80}, {300});
  EXPECT_LT(warm_powder[0].path, warm_air_only[0].path - 0.5);

  // Up or down hill with a level zero, the bullet strikes high.
  for (const char* angle : {"30", "-30"}) {
    Texts hill = p1_load;
    hill.elevation = angle;
    auto rows = point_mass_rows(load_of(hill), DragFunction::g7, none, {100, 500});
    EXPECT_GT(rows[0].path, 0.1) << angle;
    EXPECT_GT(rows[1].path, path_at(p1_load, none, 500) + 5) << angle;
  }
}

}  // namespace

TEST(PointMass, ASlowLoadsSteepZeroIsFound) {
  // 100 fps reaches 90 yd only from a bore about 31 degrees up (30.2 in a
  // vacuum, the drag of a BC of .243 adds one); the zero is found, and the
  // path crosses the line of sight there.
  Texts slow = p1_load;
  slow.velocity = "100";
  slow.zero = "90";
  ZeroingShot zeroing = point_mass_zeroing(load_of(slow), DragFunction::g7, none, 90, {90});
  ASSERT_FALSE(zeroing.answer.no_answer) << no_answer_text(*zeroing.answer.no_answer);
  EXPECT_NEAR(zeroing.bore_angle * 180 / 3.14159265358979, 31.2, 0.05);
  PointMassAnswer shot = point_mass_answer(load_of(slow), DragFunction::g7, none, {0, 45, 90});
  EXPECT_FALSE(shot.no_answer);
  EXPECT_NEAR(shot.rows[2].path, 0, 1e-5);
  EXPECT_GT(shot.rows[1].path, 12 * 25) << "a lob, 25 ft above the line of sight half way";
}

TEST(PointMass, SaysWhyItGivesNoFigures) {
  auto with = [](void (*change)(Texts&)) {
    Texts t = p1_load;
    change(t);
    return t;
  };
  struct Case {
    Texts load;
    std::vector<double> ranges;
    const char* why;
  } cases[] = {
      {with([](Texts& t) { t.velocity = "100", t.zero = "120"; }), {0, 100},
       "no zero at 120 yd: no bore angle puts the bullet on the line of sight there"},
      {with([](Texts& t) { t.velocity = "300", t.zero = "1000"; }), {0, 100},
       "no zero at 1000 yd: no bore angle puts the bullet on the line of sight there"},
      {with([](Texts& t) { t.velocity = "900"; }), {5000, 0, 9000, 100},
       "the bullet does not reach 5000 yd"},
      {with([](Texts& t) { t.elevation = "90"; }), {0, 100},
       "elevation_angle is 90, outside the solver's range (-89 to 89)"},
      {with([](Texts& t) { t.elevation = "-90"; }), {100},
       "elevation_angle is -90, outside the solver's range (-89 to 89)"},
      {with([](Texts& t) { t.pressure = "1e99"; }), {100}, "pressure is 1e+99, outside the solver's range (15 to 35 inHg)"},
      {with([](Texts& t) { t.temperature = "999"; }), {100},
       "temperature is 999, outside the solver's range (-80 to 160 F)"},
      {with([](Texts& t) { t.wind_speed = "-9"; }), {100}, "wind_speed is -9, outside the solver's range (0 to 100 mph)"},
      {with([](Texts& t) { t.velocity = "1e999"; }), {100},
       "muzzle_velocity is not a finite number, outside the solver's range (100 to 5000 fps)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PointMassAnswer a = point_mass_answer(load_of(c.load), DragFunction::g7, none, c.ranges);
    ASSERT_TRUE(a.no_answer);
    EXPECT_EQ(no_answer_text(*a.no_answer), c.why);
  }
  EXPECT_FALSE(point_mass_answer(load_of(p1_load), DragFunction::g7, none, {0, 1000}).no_answer);
  EXPECT_EQ(no_answer_text(*point_mass_answer(load_of(p1_load), DragFunction::g7, {.humidity = 150}, {0}).no_answer),
            "humidity is 150, outside the solver's range (0 to 100)");
}

TEST(PointMass, TheZeroingShotIsLevelInTheZerosAirWhateverTheShot) {
  // Its bore angle is the one the shot itself is fired at above its line of
  // sight, and neither the hill, the wind nor the shot's air changes it.
  const ShotExtras zero_air{.zero_temperature = 70, .zero_pressure = 29.5};
  Texts level = with_air(p1_load, "70", "29.5", "0", "0");
  double angle = point_mass_zeroing(load_of(level), DragFunction::g7, none, 300, {}).bore_angle;
  Texts shot = with_air(p1_load, "20", "25", "15", "90");
  shot.elevation = "30";
  shot.zero = "300";
  ZeroingShot zeroing = point_mass_zeroing(load_of(shot), DragFunction::g7, zero_air, 300, {0, 300});
  EXPECT_NEAR(zeroing.bore_angle, angle, 1e-12);
  EXPECT_NEAR(zeroing.answer.rows[1].path, 0, 1e-5);
  EXPECT_EQ(zeroing.answer.rows[1].drift, 0);
  level.zero = "300";
  EXPECT_NEAR(point_mass_rows(load_of(level), DragFunction::g7, none, {300})[0].drop, zeroing.answer.rows[1].drop, 1e-9);
}

namespace {

// An independent check of the solver on a hill: a plain RK4 in two
// dimensions with a step a hundred times finer, the standard lapse from
// sea-level standard air written out in full (ideal-gas density from the
// temperature and the barometric pressure), linear interpolation of the G7
// points, 32.174 ft/s^2, the muzzle one sight height below the sight along
// the bore's normal, and its own level zero. Path, time and velocity at
// `range` yards along the line of sight `degrees` above level.
struct Figures {
  double path, time, velocity;
};
class HillReference {
 public:
  HillReference(double velocity, double bc, double sight_in, double zero_yd)
      : velocity_(velocity), bc_(bc), sight_(sight_in / 12) {
    double low = 0, high = 0.01;
    for (int i = 0; i < 60; ++i) {
      double mid = (low + high) / 2;
      (fly(mid, 0, zero_yd * 3).y > 0 ? high : low) = mid;
    }
    zero_angle_ = (low + high) / 2;
  }
  Figures at(double degrees, double range_yd) const {
    double line = degrees * std::acos(-1) / 180;
    State s = fly(line + zero_angle_, line, range_yd * 3);
    double path = (-s.x * std::sin(line) + s.y * std::cos(line)) * 12;
    return {path, s.t, std::hypot(s.vx, s.vy)};
  }

 private:
  struct State {
    double t, x, y, vx, vy;
  };
  double cd(double mach) const {
    auto t = g7_drag_table();
    if (mach <= t.front().mach) return t.front().cd;
    for (size_t i = 1; i < t.size(); ++i)
      if (mach < t[i].mach)
        return t[i - 1].cd + (t[i].cd - t[i - 1].cd) * (mach - t[i - 1].mach) / (t[i].mach - t[i - 1].mach);
    return t.back().cd;
  }
  // Acceleration at height h above the muzzle.
  void accel(double h, double vx, double vy, double& ax, double& ay) const {
    double rankine = 518.67 - 0.0035662 * h;
    double pressure = std::pow(rankine / 518.67, 5.25588);
    double density = pressure * 518.67 / rankine;
    double speed = std::hypot(vx, vy);
    double k = 0.076474 * std::acos(-1) / 1152 * density * cd(speed / (49.0223 * std::sqrt(rankine))) * speed / bc_;
    ax = -k * vx;
    ay = -k * vy - 32.174;
  }
  // From a bore `bore` radians above level until `distance` feet along a line `line` radians above level.
  State fly(double bore, double line, double distance) const {
    State s{0, sight_ * std::sin(bore), -sight_ * std::cos(bore), velocity_ * std::cos(bore),
            velocity_ * std::sin(bore)};
    const double muzzle_y = s.y, dt = 1e-4;
    auto along = [&](const State& st) { return st.x * std::cos(line) + st.y * std::sin(line); };
    for (;;) {
      double ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4;
      accel(s.y - muzzle_y, s.vx, s.vy, ax1, ay1);
      accel(s.y + dt / 2 * s.vy - muzzle_y, s.vx + dt / 2 * ax1, s.vy + dt / 2 * ay1, ax2, ay2);
      accel(s.y + dt / 2 * (s.vy + dt / 2 * ay1) - muzzle_y, s.vx + dt / 2 * ax2, s.vy + dt / 2 * ay2, ax3, ay3);
      accel(s.y + dt * (s.vy + dt / 2 * ay2) - muzzle_y, s.vx + dt * ax3, s.vy + dt * ay3, ax4, ay4);
      State e{s.t + dt,
              s.x + dt / 6 * (s.vx + 2 * (s.vx + dt / 2 * ax1) + 2 * (s.vx + dt / 2 * ax2) + (s.vx + dt * ax3)),
              s.y + dt / 6 * (s.vy + 2 * (s.vy + dt / 2 * ay1) + 2 * (s.vy + dt / 2 * ay2) + (s.vy + dt * ay3)),
              s.vx + dt / 6 * (ax1 + 2 * ax2 + 2 * ax3 + ax4), s.vy + dt / 6 * (ay1 + 2 * ay2 + 2 * ay3 + ay4)};
      if (along(e) >= distance) {
        double u = (distance - along(s)) / (along(e) - along(s));
        return {s.t + u * dt, s.x + u * (e.x - s.x), s.y + u * (e.y - s.y), s.vx + u * (e.vx - s.vx),
                s.vy + u * (e.vy - s.vy)};
      }
      s = e;
    }
  }
  double velocity_, bc_, sight_, zero_angle_ = 0;
};

Texts on_hill(const char* degrees) {
  Texts t = p1_load;
  t.elevation = degrees;
  return t;
}

}  // namespace

TEST(PointMass, UpAndDownHillTheAirThinsWithHeight) {
  // A public point-mass solver with the standard lapse: P1's load zeroed
  // level at 100 yd, fired 30 degrees up and down hill.
  struct Row {
    const char* hill;
    double range, path, time, velocity;
  } const rows[] = {
      {"30", 300, -12.28, 0.3881, 2070.9},  {"30", 600, -87.84, 0.8811, 1609.1},
      {"30", 1000, -370.93, 1.7907, 1088.7}, {"-30", 300, -12.21, 0.3875, 2075.9},
      {"-30", 600, -87.13, 0.8795, 1610.2},  {"-30", 1000, -366.65, 1.7918, 1087.1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.hill) + " degrees at " + std::to_string(r.range) + " yd");
    TableRow got = point_mass_rows(load_of(on_hill(r.hill)), DragFunction::g7, none, {r.range})[0];
    EXPECT_NEAR(moa(got.path, r.range), moa(r.path, r.range), 0.01);
    EXPECT_NEAR(got.time, r.time, 2e-4);
    EXPECT_NEAR(got.velocity, r.velocity, 0.5);
  }
  // From 45 degrees down to 45 up, against the plain reference above.
  HillReference reference(2600, 0.243, 1.5, 100);
  for (int degrees = -45; degrees <= 45; degrees += 15) {
    std::vector<double> ranges{200, 400, 600, 800, 1000};
    auto got = point_mass_rows(load_of(on_hill(std::to_string(degrees).c_str())), DragFunction::g7, none, ranges);
    for (size_t i = 0; i < ranges.size(); ++i) {
      SCOPED_TRACE(std::to_string(degrees) + " degrees at " + std::to_string(ranges[i]) + " yd");
      Figures want = reference.at(degrees, ranges[i]);
      EXPECT_NEAR(moa(got[i].path, ranges[i]), moa(want.path, ranges[i]), 0.1);
      EXPECT_NEAR(got[i].time, want.time, 1e-3 * want.time);
      EXPECT_NEAR(got[i].velocity, want.velocity, 2e-3 * want.velocity);
    }
  }
}

TEST(PointMass, GravityFollowsTheLatitude) {
  // At the equator, shooting north, the earth's turn adds almost nothing:
  // the drop below the bore shrinks with gravity, 32.0877 against 32.174.
  double standard = point_mass_rows(load_of(p1_load), DragFunction::g7, none, {1000})[0].drop;
  double equator = point_mass_rows(load_of(p1_load), DragFunction::g7, {.latitude = 0, .azimuth = 0}, {1000})[0].drop;
  double pole = point_mass_rows(load_of(p1_load), DragFunction::g7, {.latitude = 90, .azimuth = 0}, {1000})[0].drop;
  EXPECT_NEAR(equator / standard, 32.08768 / 32.174, 2e-4);
  EXPECT_GT(pole / standard, 1.002);
}

TEST(PointMass, TheBulletsOwnCurveIsItsDragFromItsWeightAndDiameter) {
  // The G7 points times the load's form factor (its sectional density over
  // its BC), six digits as a file would give them: the G7 rows.
  Load load = load_of(p1_load);
  const double form_factor = 175 / 7000.0 / (0.308 * 0.308) / 0.243;
  std::vector<DragPoint> own;
  for (DragPoint p : g7_drag_table()) own.push_back({p.mach, std::stod(general_text(p.cd * form_factor, 6))});
  ShotExtras own_drag{.own_drag = true};
  std::vector<double> ranges{100, 300, 600, 1000, 1500, 2000};
  auto want = point_mass_rows(load, DragFunction::g7, none, ranges);
  auto got = ::point_mass_rows(shot_of(load), own, own_drag, ranges);
  for (size_t i = 0; i < ranges.size(); ++i) {
    SCOPED_TRACE(ranges[i]);
    EXPECT_NEAR(moa(got[i].path, ranges[i]), moa(want[i].path, ranges[i]), 0.01);
    EXPECT_NEAR(got[i].velocity, want[i].velocity, 0.05);
  }
  // Its BC is not used, even one the solver would refuse; its diameter is.
  Texts no_bc = p1_load;
  no_bc.bc = "7";
  EXPECT_EQ(::point_mass_rows(shot_of(load_of(no_bc)), own, own_drag, ranges)[3].path, got[3].path);
  Shot thin = shot_of(load);
  thin.bullet_diameter = 0;
  EXPECT_EQ(no_answer_text(*::point_mass_answer(thin, own, own_drag, {100}).no_answer),
            "bullet_diameter is 0, outside the solver's range (0.1 to 1 in)");
  // Beyond the curve's Mach range (the bullet leaves at Mach 2.3 and ends
  // below 1), its end values hold.
  const DragPoint short_curve[] = {{1.5, 0.3}, {2.0, 0.3}};
  const DragPoint whole[] = {{0, 0.3}, {10, 0.3}};
  EXPECT_EQ(::point_mass_rows(shot_of(load), short_curve, own_drag, {1000})[0].path,
            ::point_mass_rows(shot_of(load), whole, own_drag, {1000})[0].path);
}

TEST(PointMass, BcByVelocityBand) {
  Load load = load_of(p1_load);
  std::vector<double> ranges{0, 300, 600, 1000};
  // One band is the plain BC, to the bit.
  Texts other_bc = p1_load;
  other_bc.bc = ".5";
  auto plain = point_mass_rows(load, DragFunction::g7, none, ranges);
  auto one = point_mass_rows(load_of(other_bc), DragFunction::g7, {.bc_bands = {{0.243, 2000}}}, ranges);
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_EQ(one[i].path, plain[i].path) << ranges[i];
    EXPECT_EQ(one[i].velocity, plain[i].velocity) << ranges[i];
  }
  // Bands all of one BC, or the BC held beyond them: the same rows within a hair.
  auto same = point_mass_rows(load, DragFunction::g7, {.bc_bands = {{0.243, 1500}, {0.243, 2600}}}, ranges);
  auto beyond = point_mass_rows(load, DragFunction::g7, {.bc_bands = {{0.243, 3000}, {0.3, 3500}}}, ranges);
  EXPECT_NEAR(same[3].path, plain[3].path, 1e-6);
  EXPECT_NEAR(beyond[3].path, plain[3].path, 1e-6);
  // A BC falling as the bullet slows: between the plain rows of its ends.
  auto falling = point_mass_rows(load, DragFunction::g7, {.bc_bands = {{0.229, 1500}, {0.243, 2600}}}, ranges);
  Texts low = p1_load;
  low.bc = ".229";
  auto lowest = point_mass_rows(load_of(low), DragFunction::g7, none, ranges);
  EXPECT_LT(falling[3].velocity, plain[3].velocity - 5);
  EXPECT_GT(falling[3].velocity, lowest[3].velocity + 5);
  EXPECT_NEAR(band_bc(std::vector<BcBand>{{0.229, 1500}, {0.237, 2000}, {0.243, 2600}}, 2300), 0.240, 1e-12);
  EXPECT_EQ(band_bc(std::vector<BcBand>{{0.229, 1500}, {0.243, 2600}}, 900), 0.229);
  EXPECT_EQ(band_bc(std::vector<BcBand>{{0.229, 1500}, {0.243, 2600}}, 3000), 0.243);
}

TEST(PointMass, MuzzleVelocityFromATemperatureTable) {
  auto muzzle = [](const Texts& t, const ShotExtras& e) {
    return point_mass_rows(load_of(t), DragFunction::g7, e, {0})[0].velocity;
  };
  const std::vector<MvPoint> table{{0, 2540}, {59, 2600}, {100, 2650}};
  struct Case {
    double powder, velocity;
  } const cases[] = {{59, 2600}, {0, 2540}, {100, 2650}, {80, 2600 + 50 * 21 / 41.0},
                     {-20, 2540 - 60 * 20 / 59.0}, {120, 2650 + 50 * 20 / 41.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(muzzle(p1_load, {.powder_temperature = c.powder, .mv_table = table}), c.velocity, 1e-9) << c.powder;
  // The air's temperature when the powder's is not given; the load's own
  // velocity unused; the barrel's correction after the table.
  Texts cold = with_air(p1_load, "0", "29.92", "0", "0");
  cold.velocity = "3000";
  EXPECT_EQ(muzzle(cold, {.mv_table = table}), 2540);
  cold.barrel = "20";
  EXPECT_EQ(muzzle(cold, {.mv_table = table}), 2540 - barrel_correction("3000", 20, 24));
  // The zero made with the powder as warm as the zero's air.
  Texts zero_300 = with_air(p1_load, "20", "29.92", "0", "0");
  zero_300.zero = "300";
  auto warm_zero = point_mass_rows(load_of(zero_300), DragFunction::g7, {.zero_temperature = 100, .mv_table = table}, {300});
  EXPECT_LT(warm_zero[0].path, -1);
}
