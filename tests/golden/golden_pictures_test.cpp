// The whole screen of the main screen, an editor, the comparison, a
// calculator and a help screen, each on the fixture loads, against its
// picture in this folder.
#include <functional>

#include "golden/golden_picture.h"
#include "console/keys.h"
#include "calculations/trajectory_model.h"
#include "load/trajectory.h"
#include "program/main_menu.h"
#include "screens/calculators/bc_calculator.h"
#include "screens/comparison/comparison_table.h"
#include "screens/editors/environment_editor.h"
#include "screens/help_screens.h"
#include "support/fixture_loads.h"
#include "support/screen_test.h"

class GoldenPicture : public ScreenTest {
 protected:
  GoldenPicture() {
    make_current(example_load());
    make_comparison(mountain_load());
  }
  ~GoldenPicture() override {
    current_load = {};
    comparison_load = {};
    model_in_force = {};
  }
  // The screen as shown when the keys given have run out.
  const Screen& shown_after(const std::function<void()>& screen) {
    EXPECT_THROW(screen(), ScriptExhausted);
    return terminal_.shown;
  }
};

TEST_F(GoldenPicture, MainScreenWithItsMenu) {
  EXPECT_TRUE(golden::matches_golden(shown_after([] {
                                       draw_main_screen();
                                       main_menu();
                                     }),
                                     "main_screen"));
}

// A drag table with extras: the solver's rows, and the line that says so on
// row 6 in light cyan.
TEST_F(GoldenPicture, MainScreenWithADragTable) {
  model_in_force.drag = DragFunction::g7;
  model_in_force.extras.humidity = 50;
  model_in_force.extras.twist = 12;
  model_in_force.extras.bullet_length = 1.2;
  model_in_force.extras.zero_temperature = 70;
  model_in_force.extras.zero_pressure = 29.92;
  EXPECT_TRUE(golden::matches_golden(shown_after([] {
                                       draw_main_screen();
                                       main_menu();
                                     }),
                                     "main_screen_g7"));
}

// The pressure refused once: marker, ERROR, the standard-pressure line and
// the field open again.
TEST_F(GoldenPicture, EnvironmentEditorWithARefusedPressure) {
  terminal_.add_keys({key::enter, key::enter, '4', '0', key::enter});
  EXPECT_TRUE(golden::matches_golden(shown_after(edit_environment), "environment_editor_refused"));
}

TEST_F(GoldenPicture, ComparisonTable) {
  EXPECT_TRUE(golden::matches_golden(shown_after(show_comparison), "comparison_table"));
}

TEST_F(GoldenPicture, BallisticCoefficientCalculator) {
  EXPECT_TRUE(golden::matches_golden(shown_after(bc_calculator), "bc_calculator"));
}

TEST_F(GoldenPicture, MainHelpScreen) {
  EXPECT_TRUE(golden::matches_golden(shown_after(show_main_help), "main_help"));
}
