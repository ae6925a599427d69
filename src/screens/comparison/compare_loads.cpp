#include "screens/comparison/compare_loads.h"

#include <utility>

#include "load/trajectory.h"
#include "screens/database_browser.h"
#include "screens/comparison/comparison_table.h"
#include "screens/editors/environment_editor.h"
#include "screens/editors/load_editor.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/style.h"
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
  Console& con = console();
  con.clear();
  con.set_style(style::normal);
  draw_box(12, 18, 11, 68, style::box.text, style::box.background);
  const std::pair<int, const char*> lines[] = {
      {13, "You may either select a load from the database, or "},
      {14, "enter a new load from scratch if one doesn't exist."},
      {16, "Hit: <D> to select from the database, or"},
      {17, "     <N> to create a new load           "},
  };
  for (auto [row, text] : lines) put_text(text, row, align::centre, style::title);
  con.background(colour::blue);
  if (!choose_second_load()) return;
  show_comparison();
}
