/*
 * Checks the reading of typed quantities and the writing of numbers back as text. parse_quantity
 * gives either a number in the field's own unit or a string saying why the text was refused, and
 * the two helpers here unpack one side each. The tables run texts with units, plain numbers and
 * junk through them, and the last test covers the rounding of number_text and shortest_text.
 */
#include "load/quantities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace measures;
// Short names for the field's measure, so that the tables below read by the kind of quantity.
const Measure temperature = fahrenheit;
const Measure pressure = inches_of_mercury;

// A refusal is reported with its reason and yields -1, so the remaining cases of a table still
// run.
double value_of(const char* text, const Measure& m, bool metric = false) {
  auto v = parse_quantity(text, m, metric);
  if (auto* why = std::get_if<std::string>(&v)) ADD_FAILURE() << text << ": " << *why;
  return std::holds_alternative<double>(v) ? std::get<double>(v) : -1;
}

// An accepted text gives "taken", which matches none of the expected reasons, so a wrong
// acceptance fails the comparison.
std::string refusal_of(const char* text, const Measure& m) {
  auto v = parse_quantity(text, m, false);
  return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "taken";
}

}  // namespace

// Worked conversions by the definitions of the units (1 ft = 0.3048 m,
// 1 gr = 64.79891 mg, 1 mi = 1609.344 m, 1 inHg = 3386.389 Pa).
TEST(Quantities, AValueWithAUnitIsTheSameValueInTheFieldsUnit) {
  // The degree sign stands in a literal of its own because a hex escape would take the C after it
  // as one more hex digit.
  struct Case {
    const char* text;
    const Measure& measure;
    double expected;
  } exact[] = {
      {"792.48m/s", velocity, 2600},
      {"792.48 M/S", velocity, 2600},
      {"2600 ft/s", velocity, 2600},
      {"15C", temperature, 59},
      {"-40c", temperature, -40},
      {"100 \xC2\xB0" "C", temperature, 212},
      {"59F", temperature, 59},
      {"10 g", mass, 154.3235835},
      {"168gr", mass, 168},
      {"7.62mm", inches, 0.3},
      {"3.81 cm", inches, 1.5},
      {"91.44m", yards, 100},
      {"300 ft", yards, 100},
      {"36 in", yards, 1},
      {"10 km/h", wind, 6.213711922},
      {"4 m/s", wind, 8.947745358},
      {"10kn", wind, 11.50779448},
      {"1013.25 hPa", pressure, 29.9212524},
      {"1013.25mbar", pressure, 29.9212524},
      {"101.325 kPa", pressure, 29.9212524},
      {"760 mmHg", pressure, 29.92125666},
  };
  // The allowance grows with the value: 5e-8 of 2600 is 0.00013. The expected figures are
  // themselves rounded to about ten digits.
  for (const Case& c : exact) EXPECT_NEAR(value_of(c.text, c.measure), c.expected, 5e-8 * std::fabs(c.expected)) << c.text;
  // Rounded to twelve digits: no hair below the whole number.
  EXPECT_EQ(value_of("792.48m/s", velocity), 2600);
  EXPECT_EQ(value_of("15C", temperature), 59);
  // Plain numbers are in the field's unit, or its metric unit when asked.
  EXPECT_EQ(value_of("2600", velocity), 2600);
  EXPECT_EQ(value_of("792.48", velocity, true), 2600);
  EXPECT_EQ(value_of("-45", Measure{}), -45);
  EXPECT_EQ(value_of("+.5", Measure{}), 0.5);
  EXPECT_EQ(value_of(" 5. ", Measure{}), 5);
}

TEST(Quantities, NotANumberOrAUnitOfTheWrongKindIsRefused) {
  EXPECT_EQ(refusal_of("28in", velocity), "in is a length; it takes a velocity: fps, ft/s or m/s");
  EXPECT_EQ(refusal_of("5 mph", velocity), "mph is a wind speed; it takes a velocity: fps, ft/s or m/s");
  EXPECT_EQ(refusal_of("12 C", pressure), "C is a temperature; it takes a pressure: inHg, hPa, mbar, kPa or mmHg");
  EXPECT_EQ(refusal_of("5 fps", wind), "fps is a velocity; it takes a wind speed: mph, km/h, m/s or kn");
  EXPECT_EQ(refusal_of("0.5in", Measure{}), "in is a length; it takes a plain number, no unit");
  // Exponents, thousands commas, nan and inf are refused, although common number parsers take some
  // of them.
  for (const char* junk : {"junk", "", " ", "-", ".", "1.2.3", "6,000", "nan", "inf", "1e3", "12 furlongs", "--5", "x5"})
    EXPECT_EQ(refusal_of(junk, velocity), "not a number") << junk;
}

TEST(Quantities, NumbersAreWrittenToTenDigitsWithoutNoise) {
  EXPECT_EQ(number_text(2820), "2820");
  // The tenth digit is the sixth decimal here, so 2819.9999996 rounds up to 2820.000000 and the
  // trailing zeros go.
  EXPECT_EQ(number_text(2819.9999996069187), "2820");
  EXPECT_EQ(number_text(160.01999999999998), "160.02");
  EXPECT_EQ(number_text(-0.0), "0");
  EXPECT_EQ(number_text(0.409), "0.409");
  EXPECT_EQ(number_text(1234567.891234), "1234567.891");
  EXPECT_EQ(shortest_text(0.505), ".505");
  EXPECT_EQ(shortest_text(-0.5), "-.5");
  EXPECT_EQ(shortest_text(0), "0");
  EXPECT_EQ(shortest_text(29.92), "29.92");
}
