// Every calculator on loads no editor would let through: zero, huge, tiny
// and negative values. Nothing may crash, and no screen may show NaN or
// infinity or run past its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>

#include "screens/calculators/bc_calculator.h"
#include "support/calculator_test.h"
#include "screens/calculators/point_blank.h"
#include "screens/calculators/recoil.h"
#include "screens/calculators/target_lead.h"
#include "screens/calculators/truing_calculator.h"
#include "screens/calculators/zero_change.h"
#include "platform/files.h"
#include "console/keys.h"
#include "support/temp_dir.h"
#include "calculations/trajectory_model.h"

namespace {

struct Absurd {
  const char* name;
  const char* velocity;
  const char* bc;
  const char* weight;
  const char* diameter;
  const char* sight;
  const char* zero;
  const char* pressure;
};

const Absurd loads[] = {
    {"zeros", "0", "0", "0", "0", "0", "0", "0"},
    {"huge", "9e99", "9e99", "9e9", "9e99", "9e99", "9e9", "29.53"},
    {"tiny coefficient", "9999", "1e-9", "999", ".177", "1.5", "999", "29.53"},
    {"infinite pressure", "2820", ".409", "150", ".308", "1.5", "100", "9e999"},
    {"negative", "-999", "-.4", "-99", "-.30", "-9", "-99", "-9"},
    {"slow", "100", ".05", "999", ".177", ".11", "999", "29.53"},
};

// printf's forms of NaN and infinity.
bool has_garbage(const std::string& text) {
  static const std::regex garbage("\\b(nan|inf|infinity)\\b", std::regex::icase);
  return std::regex_search(text, garbage);
}

class CalculatorsOnAbsurdLoads : public CalculatorTest {
 protected:
  void use(const Absurd& a) {
    LoadTexts t = example_load();
    t.muzzle_velocity = a.velocity;
    t.ballistic_coefficient = a.bc;
    t.bullet_weight = a.weight;
    t.bullet_diameter = a.diameter;
    t.sight_height = a.sight;
    t.zero_range = a.zero;
    t.pressure = a.pressure;
    use_load(t);
  }
  void check_screen(const char* load, const char* calculator) {
    for (int row = 1; row <= 25; ++row) {
      EXPECT_FALSE(has_garbage(row_text(row))) << load << ", " << calculator << ", row " << row << ": " << row_text(row);
      EXPECT_EQ(text(row, 79, 2), "  ") << load << ", " << calculator << ", row " << row << ": " << row_text(row);
    }
    EXPECT_EQ(row_text(25), "") << load << ", " << calculator;
  }
  TempDir dir_;
};

}  // namespace

TEST_F(CalculatorsOnAbsurdLoads, EveryCalculatorShowsSoundText) {
  ::setenv("VELOCITRA_PRINTER", (dir_.path() + "/printout").c_str(), 1);
  struct Run {
    const char* name;
    std::function<void()> screen;
    const char* keys;  // \r for Enter
  };
  const Run runs[] = {
      {"coefficient", bc_calculator, "\ry"},
      {"zero change", zero_change_calculator, "200\r\rx"},
      {"point-blank", point_blank_calculator, "by"},
      {"recoil", recoil_screen, "50\r8\rx"},
      {"lead", target_lead_screen, "35\rx"},
      {"lead printout", target_lead_screen, "35\rp "},
      {"truing", truing_calculator, "800\r20\r\rn"},
      {"truing by a velocity", truing_calculator, "800\r1500fps\r\rn"},
  };
  for (const Absurd& a : loads) {
    for (const char* model : {"spec", "g1", "g7"}) {
      SCOPED_TRACE(model);
      model_in_force = {};
      if (auto drag = find_model(model)->drag) model_in_force.drag = *drag;
      for (const Run& r : runs) {
        use(a);
        terminal_.add_text(r.keys);
        r.screen();
        EXPECT_EQ(terminal_.keys_left(), 0u) << a.name << ", " << r.name;
        if (std::string(r.name) != "lead printout") check_screen(a.name, r.name);
      }
      auto printed = read_whole_file("printout");
      ASSERT_TRUE(printed) << a.name;
      EXPECT_FALSE(has_garbage(*printed)) << a.name << ":\n" << *printed;
      ::unlink("printout");
    }
  }
  model_in_force = {};
  ::unsetenv("VELOCITRA_PRINTER");
}
