#include "program/title.h"

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "screens/toolkit.h"

namespace {
// "VELOCITRA II" in block letters, four rows high.
constexpr const char* title_rows[4] = {
    "█ █ █▀▀ █   █▀█ █▀▀ █ ▀█▀ █▀█ ▄▀▄    █ █",
    "█ █ █▄  █   █ █ █   █  █  █▄▀ █ █    █ █",
    "▀▄▀ █   █   █ █ █   █  █  █ █ █▀█    █ █",
    " ▀  █▄▄ █▄▄ █▄█ █▄▄ █  █  █ █ █ █    █ █",
};

// The title screen's own colours, used nowhere else.
constexpr Style logo{colour::cyan, colour::red};
constexpr Style version{colour::yellow, colour::red};
}  // namespace

void show_title() {
  Console& con = console();
  con.background(logo.background);
  con.clear();
  con.set_style(logo);
  for (int i = 0; i < 4; ++i) con.write_at(10, 3 + i, cp437(title_rows[i]));
  // The original's platform and build line, kept on purpose.
  con.write_at(10, 7, version, "32 BIT OS/2 VERSION - Build 0.3f");
  con.text_colour(colour::light_grey);
  long t0 = con.clock();
  flush_keys();
  // Until a key is waiting or the clock has moved on by more than three seconds.
  for (;;) {
    if (con.wait_for_key(t0 + 4)) break;
    long t1 = con.clock();
    if (t1 > t0 + 3) break;
  }
  con.background(style::normal.background);
}
