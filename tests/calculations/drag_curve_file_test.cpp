/*
 * Checks how text becomes a drag curve, first in memory and then from disk. Two helpers wrap the
 * parser's result, which holds either the points or a message: one hands back the points and the
 * other the message, so each test compares a plain value. Accepted layouts are compared with one
 * expected list, and refusals with their whole message, line number included. The last test writes
 * small files into a temporary folder and reads them back through the file reader, which adds the
 * curve's name and its own refusals.
 */
#include "calculations/drag_curve_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// A refusal is recorded as a failure with its message, but the test runs on: the empty list handed
// back then fails the caller's comparison too, instead of a bad variant access throwing.
std::vector<DragPoint> points_of(const std::string& text) {
  auto parsed = parse_drag_curve(text, "mine.csv");
  if (auto* why = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *why;
  auto* points = std::get_if<std::vector<DragPoint>>(&parsed);
  return points ? *points : std::vector<DragPoint>{};
}

// Accepted text gives "taken", which equals none of the expected messages, so a rule that stops
// refusing shows up as a plain mismatch.
std::string refusal_of(const std::string& text) {
  auto parsed = parse_drag_curve(text, "mine.csv");
  auto* why = std::get_if<std::string>(&parsed);
  return why ? *why : "taken";
}

}  // namespace

TEST(DragCurveFile, TakesPairsWithAnySeparatorCommentsAndAHeader) {
  const std::vector<DragPoint> want{{0, 0.23}, {0.9, 0.25}, {1.0, 0.4}, {1.2, 0.38}, {3, 0.3}};
  // All three spell the same five points. Between them they cover comment lines and tails, a blank
  // line, mixed separators, CRLF ends, a leading plus, exponents, a last line with no line end and
  // a byte-order mark before the header.
  const char* texts[] = {
      "0,0.23\n0.9,0.25\n1.0,0.4\n1.2,0.38\n3,0.3\n",
      "# Doppler radar, lot 4\nMach, Cd\n0 0.23\n0.9\t0.25\n\n1.0 , 0.4   # the rise\r\n+1.2,\t0.38\n3e0 3E-1",
      "\xEF\xBB\xBF" "mach\tcd\r\n0\t0.23\r\n0.9\t0.25\r\n1.0\t0.4\r\n1.2\t0.38\r\n3\t0.3\r\n",
  };
  for (const char* text : texts) EXPECT_EQ(points_of(text), want) << text;
  std::string most;
  // The step keeps the last Mach number at 1999 * 0.005 = 9.995, under the limit of 10, so the
  // count alone is being tried.
  for (int i = 0; i < 2000; ++i) most += std::to_string(i * 0.005) + " 1\n";
  EXPECT_EQ(points_of(most).size(), 2000u);
  // Mach 0 and 10 and a drag coefficient of 2 are themselves allowed; the refusals below use 10.5
  // and 2.01.
  EXPECT_EQ(points_of("0 2\n10 0.001\n").back().mach, 10);
}

TEST(DragCurveFile, RefusesNamingTheLineAndTheRule) {
  struct Case {
    std::string text, why;
  } const cases[] = {
      {"", "mine.csv line 0: the file ends after 0 points; a drag curve needs at least 2"},
      {"Mach,Cd\n# none\n0.5 0.2\n", "mine.csv line 3: the file ends after 1 point; a drag curve needs at least 2"},
      {"0.5 0.2\nMach Cd\n",
       "mine.csv line 2: Mach Cd is not two numbers, a Mach number and a drag coefficient, separated by a comma, "
       "blanks or a tab"},
      {"Mach Cd\nvalues\n", "mine.csv line 2: values is not two numbers, a Mach number and a drag coefficient, "
                            "separated by a comma, blanks or a tab"},
      {"0.5 0.2 0.1\n", "mine.csv line 1: 0.5 0.2 0.1 is not two numbers, a Mach number and a drag coefficient, "
                        "separated by a comma, blanks or a tab"},
      {"0.5,,0.2\n", "mine.csv line 1: 0.5,,0.2 is not two numbers, a Mach number and a drag coefficient, "
                     "separated by a comma, blanks or a tab"},
      {"0.5;0.2\n", "mine.csv line 1: 0.5;0.2 is not two numbers, a Mach number and a drag coefficient, "
                    "separated by a comma, blanks or a tab"},
      {"0.5 nan\n", "mine.csv line 1: 0.5 nan is not two numbers, a Mach number and a drag coefficient, "
                    "separated by a comma, blanks or a tab"},
      {"0 0.2\n0.5 0.2\n0.5 0.3\n",
       "mine.csv line 3: Mach 0.5 does not rise above line 2's 0.5; Mach must rise from each line to the next"},
      {"0 0.2\n# x\n0.9 0.2\n0.8 0.3\n",
       "mine.csv line 4: Mach 0.8 does not rise above line 3's 0.9; Mach must rise from each line to the next"},
      {"-0.1 0.2\n1 0.3\n", "mine.csv line 1: Mach -0.1 is outside 0 to 10"},
      {"0 0.2\n10.5 0.3\n", "mine.csv line 2: Mach 10.5 is outside 0 to 10"},
      {"0 0.2\n1 0\n", "mine.csv line 2: drag coefficient 0 is outside the range above 0 and at most 2"},
      {"0 2.01\n1 0.3\n", "mine.csv line 1: drag coefficient 2.01 is outside the range above 0 and at most 2"},
      {"0 1\n1 -0.3\n", "mine.csv line 2: drag coefficient -0.3 is outside the range above 0 and at most 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal_of(c.text), c.why) << c.text;
  std::string too_many;
  // The top Mach number is 2000 * 0.004 = 8, inside the range and rising throughout, so the 2001st
  // point breaks no rule but the count.
  for (int i = 0; i < 2001; ++i) too_many += std::to_string(i * 0.004) + ",1\n";
  EXPECT_EQ(refusal_of(too_many), "mine.csv line 2001: more than 2000 points; a drag curve has at most 2000");
}

TEST(DragCurveFile, ReadsAFileAsTheBulletsOwnCurve) {
  TempDir dir;
  std::ofstream("mine.csv") << "Mach,Cd\n0.5,0.2\n1.5,0.35\n";
  // Written by a relative name and read by the full path: the curve's name must still be the bare
  // file name.
  auto curve = read_drag_curve(dir.path() + "/mine.csv");
  ASSERT_TRUE(std::holds_alternative<DragCurve>(curve)) << std::get<std::string>(curve);
  EXPECT_EQ(std::get<DragCurve>(curve).name, "mine.csv");
  EXPECT_TRUE(std::get<DragCurve>(curve).own);
  EXPECT_EQ(std::get<DragCurve>(curve).points, (std::vector<DragPoint>{{0.5, 0.2}, {1.5, 0.35}}));
  EXPECT_EQ(std::get<std::string>(read_drag_curve("absent.csv")),
            "cannot read the drag table absent.csv: No such file or directory");
  ::mkdir("folder", 0700);
  EXPECT_EQ(std::get<std::string>(read_drag_curve("folder")), "cannot read the drag table folder: it is a folder");
  // A parsing refusal passes through the file reader unchanged, under the file's own name.
  std::ofstream("bad.csv") << "0.5,0.2\n0.4,0.3\n";
  EXPECT_EQ(std::get<std::string>(read_drag_curve("bad.csv")),
            "bad.csv line 2: Mach 0.4 does not rise above line 1's 0.5; Mach must rise from each line to the next");
}
