#include "screens/comparison/compare_loads.h"

#include "load/corrections.h"
#include "load/trajectory.h"
#include "screens/database_browser.h"
#include "screens/comparison/comparison_table.h"
#include "screens/editors/environment_editor.h"
#include "screens/editors/load_editor.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "screens/toolkit.h"

namespace {

// The second load, reviewed on both editors; false when none was chosen.
bool choose_second_load() {
  Console& con = console();
  for (;;) {
    int k = con.read_key();
    if (k == key::escape) return false;
    if (k == 'D' || k == 'd') {
      if (database_picker() != 0) return false;
      edit_environment_second(false);
      edit_load_second(false);
      return true;
    }
    if (k == 'N' || k == 'n') {
      edit_environment_second(true);
      edit_load_second(true);
      return true;
    }
  }
}

}  // namespace

void compare_loads() {
  struct LeaveInactive {
    ~LeaveInactive() { second_load_active = 0; }
  } leave_inactive;
  Console& con = console();
  con.clear();
  con.text_colour(colour::white);
  con.background(colour::blue);
  draw_box(12, 18, 11, 68, colour::yellow, colour::light_grey);
  put_text("You may either select a load from the database, or ", 13, align::centre, colour::red,
           colour::light_grey);
  put_text("enter a new load from scratch if one doesn't exist.", 14, align::centre, colour::red,
           colour::light_grey);
  put_text("Hit: <D> to select from the database, or", 16, align::centre, colour::red, colour::light_grey);
  put_text("     <N> to create a new load           ", 17, align::centre, colour::red, colour::light_grey);
  con.background(colour::blue);
  if (!choose_second_load()) return;
  derive_load(comparison_load);
  second_load_active = 0;
  show_comparison();
}
