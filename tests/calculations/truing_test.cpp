/*
 * Checks truing, the search for the muzzle velocity or ballistic coefficient with which the model
 * gives what was observed downrange. The round-trip tests let modelled compute what a rifle with a
 * known value would show, then ask trued_value to find that value from a load that says another.
 * Truing, parsing an observed value and carrying a coefficient over answer with either a result or
 * a text saying why there is none, and the refusal tests check that text. Load and model are
 * passed as arguments, so no test depends on another.
 */
#include "calculations/truing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "support/fixture_loads.h"

namespace {

// The mountain load (every correction at work) as it says it flies: 2600
// fps and a BC of .243, while the rifle really shoots 2650 fps and .260.
Shot said_shot() {
  LoadTexts t = mountain_load();
  t.muzzle_velocity = "2600";
  t.ballistic_coefficient = ".243";
  return shot_of(t);
}

// The name must be one find_model knows, since its result is dereferenced. "spec" has no drag
// table, so the model stays empty and the closed form is used.
TrajectoryModel model_named(const char* name) {
  TrajectoryModel m;
  if (auto drag = find_model(name)->drag) m.drag = *drag;
  return m;
}

// What the program says the rifle shows at the range with the input set.
Observation observed(const Shot& shot, const TrajectoryModel& model, TruedInput input, double value, double range,
                     Observation::Kind kind) {
  // modelled needs the range and kind to know what to compute, so the observation starts with a
  // value of 0 and gets its real one afterwards.
  Observation o{range, kind, 0};
  o.value = modelled(with_input(shot, input, value), model, o);
  return o;
}

// A refusal is reported with its reason and gives NAN. Comparisons with NAN fail as well, so the
// calling test carries on but cannot pass.
double trued(const Shot& shot, const TrajectoryModel& model, TruedInput input, const std::vector<Observation>& seen) {
  auto answer = trued_value(shot, model, input, seen);
  if (auto* why = std::get_if<std::string>(&answer)) ADD_FAILURE() << *why;
  return std::holds_alternative<double>(answer) ? std::get<double>(answer) : NAN;
}

constexpr auto come_up = Observation::Kind::come_up;
constexpr auto velocity = Observation::Kind::velocity;
constexpr auto mv = TruedInput::muzzle_velocity;
constexpr auto bc = TruedInput::ballistic_coefficient;

}  // namespace

// Truing is exact to the model: what the program computed with the true
// value trues the load's value back to it, under either model.
TEST(Truing, GivesBackTheValueTheObservationWasMadeWith) {
  const Shot said = said_shot();
  struct Case {
    TruedInput input;
    // The tolerance is in the input's own unit: 1 fps, or 0.001 of the coefficient.
    double value, tolerance;
    Observation::Kind kind;
  };
  const Case cases[] = {
      {mv, 2650, 1, come_up},
      {bc, 0.260, 0.001, come_up},
      {bc, 0.260, 0.001, velocity},
      {mv, 2650, 1, velocity},
  };
  for (const char* name : {"spec", "g7", "g1"}) {
    const TrajectoryModel model = model_named(name);
    for (const Case& c : cases) {
      for (double range : {300.0, 800.0}) {
        // Only the input under test takes its true value. The other stays as the load says it,
        // both here and in the search, so one observation is enough to find the answer.
        Observation o = observed(said, model, c.input, c.value, range, c.kind);
        EXPECT_NEAR(trued(said, model, c.input, {o}), c.value, c.tolerance)
            << name << " " << trued_name(c.input) << " at " << range << " from " << o.value;
      }
    }
  }
}

TEST(Truing, FitsSeveralMixedObservationsByLeastSquares) {
  const Shot said = said_shot();
  for (const char* name : {"spec", "g7"}) {
    const TrajectoryModel model = model_named(name);
    std::vector<Observation> seen = {observed(said, model, mv, 2650, 300, come_up),
                                     observed(said, model, mv, 2650, 600, come_up),
                                     observed(said, model, mv, 2650, 900, velocity)};
    EXPECT_NEAR(trued(said, model, mv, seen), 2650, 1) << name;
    // Observations that disagree: the fit lies between what each says alone.
    seen[1].value += 1;
    // One MOA more come-up at 600 yd means a slower bullet, so that observation alone asks for
    // less than 2650 fps. The other two still ask for 2650, which pulls the fit up between the
    // two.
    double fitted = trued(said, model, mv, seen);
    double alone = trued(said, model, mv, {seen[1]});
    EXPECT_LT(fitted, 2650) << name;
    EXPECT_GT(fitted, alone) << name;
  }
}

TEST(Truing, SaysWhenNoValueWithinTheFieldsRangeGivesTheObservation) {
  const Shot said = said_shot();
  const TrajectoryModel g7 = model_named("g7");
  // A negative come-up puts the bullet above the line of sight at 800 yd, which even the top of
  // the field's range does not give.
  auto answer = trued_value(said, g7, mv, {{800, come_up, -5}});
  ASSERT_TRUE(std::holds_alternative<std::string>(answer));
  // rfind from position 0 finds the text only at the very start, so this checks the beginning and
  // leaves the closing figure open.
  EXPECT_EQ(std::get<std::string>(answer).rfind(
                "no muzzle velocity from 100 fps to 5000 fps gives a come-up of -5.00 MOA at 800 yd; the nearest, 5000 "
                "fps, gives ", 0), 0u)
      << std::get<std::string>(answer);

  // The closed form's drag steps at 2600 fps: come-ups between its two
  // sides are given by no muzzle velocity.
  const TrajectoryModel spec = model_named("spec");
  const Shot example = shot_of(example_load());
  double wind_free_step = 2600;
  double slow = observed(example, spec, mv, wind_free_step, 800, come_up).value;
  double fast = observed(example, spec, mv, wind_free_step + 0.01, 800, come_up).value;
  // The halfway value below means something only if the step is there. A change of 0.01 fps on a
  // smooth curve would move the come-up far less than 0.1 MOA.
  ASSERT_GT(slow - fast, 0.1);
  // Halfway is more than 0.05 MOA from either side of the step.
  answer = trued_value(example, spec, mv, {{800, come_up, (slow + fast) / 2}});
  ASSERT_TRUE(std::holds_alternative<std::string>(answer));
  EXPECT_NE(std::get<std::string>(answer).find("the nearest, 2600 fps"), std::string::npos) << std::get<std::string>(answer);

  struct Refused {
    std::vector<Observation> seen;
    const char* reason;
  };
  // The reasons are fragments looked for within the answer. The NaN case stops before the figure,
  // whose printed form can differ. In the last case the bullet loses only 10 fps between 800 and
  // 900 yd, less than a valid coefficient allows.
  const Refused refused[] = {
      {{}, "nothing observed"},
      {{{0, come_up, 3}}, "an observation's range is 0 yd"},
      {{{NAN, come_up, 3}}, "an observation's range is"},
      {{{20000, come_up, 3}}, "an observation's range is 20000 yd"},
      {{{800, velocity, 2500}, {900, velocity, 2490}}, "lies beyond the valid values"},
  };
  for (const Refused& r : refused) {
    answer = trued_value(said, g7, bc, r.seen);
    ASSERT_TRUE(std::holds_alternative<std::string>(answer)) << r.reason;
    EXPECT_NE(std::get<std::string>(answer).find(r.reason), std::string::npos) << std::get<std::string>(answer);
  }
  // At the zero range the come-up is 0 whatever the velocity.
  answer = trued_value(example, spec, mv, {{100, come_up, 0}});
  ASSERT_TRUE(std::holds_alternative<std::string>(answer));
  EXPECT_NE(std::get<std::string>(answer).find("whatever the muzzle velocity"), std::string::npos)
      << std::get<std::string>(answer);
  // A range the bullet never reaches.
  answer = trued_value(said, g7, mv, {{9000, come_up, 3}});
  ASSERT_TRUE(std::holds_alternative<std::string>(answer));
  EXPECT_NE(std::get<std::string>(answer).find("does not reach"), std::string::npos) << std::get<std::string>(answer);
}

// Under the bullet's own curve, or BC bands, the load's BC flies nowhere:
// no BC is trued (nor carried over), and the muzzle velocity still is.
TEST(Truing, ABcTheModelDoesNotFlyIsNotTrued) {
  const Shot said = said_shot();
  TrajectoryModel own = model_named("g7");
  own.drag->name = "mine.csv";
  // The name and this flag are the only changes to the G7 table, so the muzzle velocity can still
  // be trued with it below.
  own.drag->own = true;
  TrajectoryModel bands = model_named("g7");
  bands.extras.bc_bands = {{0.25, 1500}, {0.26, 2600}};
  const std::pair<TrajectoryModel, const char*> cases[] = {
      {own, "the own drag curve mine.csv uses no ballistic coefficient"},
      {bands, "bc_bands replace the load's ballistic coefficient"},
  };
  for (const auto& [model, reason] : cases) {
    auto answer = trued_value(said, model, bc, {{800, velocity, 1500}});
    ASSERT_TRUE(std::holds_alternative<std::string>(answer)) << reason;
    // Both answers are compared whole: trued_value adds the advice to the reason, while
    // carried_over_bc gives the reason alone.
    EXPECT_EQ(std::get<std::string>(answer), std::string(reason) + "; true the muzzle velocity instead");
    auto carried = carried_over_bc(said, model, 0.418);
    ASSERT_TRUE(std::holds_alternative<std::string>(carried)) << reason;
    EXPECT_EQ(std::get<std::string>(carried), reason);
    EXPECT_NEAR(trued(said, model, mv, {observed(said, model, mv, 2650, 800, come_up)}), 2650, 1) << reason;
  }
}

TEST(Truing, TheComeUpIsTheCardsElevation) {
  TableRow row{};
  row.range = 800;
  row.path = -180;
  // The path is in inches and the range in yards: 800 yd is 28800 in, so 180 in low is a come-up
  // of about 21.49 MOA, positive because the path is below the line of sight.
  EXPECT_NEAR(come_up_moa(row), std::atan(180.0 / 28800) * 180 / M_PI * 60, 1e-9);
  // Left unrounded this would be about -0.00006 MOA.
  row.path = 0.0005;
  EXPECT_EQ(come_up_moa(row), 0) << "a path the card shows as 0";
}

TEST(Truing, ObservedValuesAreComeUpsOrVelocities) {
  struct Case {
    const char* text;
    Observation::Kind kind;
    double value;
  };
  // A bare number is MOA. One mil is 3.43775 MOA, so 6.2 mil gives 21.314, and 588 m/s divided by
  // 0.3048 gives 1929.134 fps.
  const Case cases[] = {{"21.5", come_up, 21.5},        {"21.5moa", come_up, 21.5},     {" 21.5 MOA ", come_up, 21.5},
                        {"6.2mil", come_up, 21.3140},    {"-1.5mrad", come_up, -5.1566}, {"1930fps", velocity, 1930},
                        {"588m/s", velocity, 1929.134}, {"1930 ft/s", velocity, 1930}};
  for (const Case& c : cases) {
    auto v = parse_observed_value(c.text);
    // The message is evaluated only when the assertion fails; otherwise std::get for the text
    // would throw on a good value.
    ASSERT_TRUE(std::holds_alternative<ObservedValue>(v)) << c.text << ": " << std::get<std::string>(v);
    EXPECT_EQ(std::get<ObservedValue>(v).kind, c.kind) << c.text;
    EXPECT_NEAR(std::get<ObservedValue>(v).value, c.value, 1e-3) << c.text;
  }
  // "nan" and "1e3" are here because the standard library's number parsers accept them. The
  // velocities and 9999moa are well formed but out of range.
  for (const char* text : {"", "x", "21.5in", "nan", "1e3", "6000fps", "0fps", "-10fps", "9999moa", "21..5"}) {
    auto v = parse_observed_value(text);
    EXPECT_TRUE(std::holds_alternative<std::string>(v)) << text;
  }
}

TEST(CarriedOverBc, FliesLikeTheG1EstimateUnderAnotherTable) {
  const Shot shot = shot_of(mountain_load());
  // Both of these fly the G1 coefficient as it is, so it must come back unchanged to the last bit.
  EXPECT_EQ(std::get<double>(carried_over_bc(shot, model_named("spec"), 0.418)), 0.418);
  EXPECT_EQ(std::get<double>(carried_over_bc(shot, model_named("g1"), 0.418)), 0.418);

  const TrajectoryModel g7 = model_named("g7");
  auto carried = carried_over_bc(shot, g7, 0.418);
  ASSERT_TRUE(std::holds_alternative<double>(carried)) << std::get<std::string>(carried);
  double g7_bc = std::get<double>(carried);
  EXPECT_GT(g7_bc, 0.18);
  EXPECT_LT(g7_bc, 0.25) << "a G7 coefficient runs about half the G1";
  TrajectoryModel g1 = model_named("g1");
  // The two tables differ in shape, so one coefficient cannot match the other at every range. The
  // remaining velocities need only agree within 2 % near and far.
  for (double range : {300.0, 1000.0}) {
    Observation o{range, velocity, 0};
    double as_g1 = modelled(with_input(shot, bc, 0.418), g1, o);
    double as_g7 = modelled(with_input(shot, bc, g7_bc), g7, o);
    EXPECT_NEAR(as_g7 / as_g1, 1, 0.02) << range;
  }
}
