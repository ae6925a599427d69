#include "calculations/weights_sheet.h"

namespace {

const char* const entry_lines[] = {
    "Enter weight of an empty case (with spent primer):      ___________ grains.",
    "Enter weight of a water filled case:                    ___________ grains.",
    "Enter measured weight of a bullet:                      ___________ grains.",
    "Enter the length of the bullet:                         ___________ inches.",
    "Enter the diameter of the bullet:                       ___________ inches.",
    "Enter the length of the case:                           ___________ inches.",
    "Enter the overall length of a complete cartridge:       ___________ inches.",
    "Enter the height of the boat-tail:  (see Note 1)        ___________ inches.",
    "Enter the diameter of the boat-tail:  (see Note 1)      ___________ inches.",
    "Enter the barrel length:                                ___________ inches.",
};

const char* const note_lines[] = {
    "If the bullet you are using is of a boat-tail design, you must make two",
    "measurements at the base of the bullet in order to more accurately",
    "calculate case volume. The first of these is the HEIGHT OF THE BOAT-TAIL",
    "which is the distance from the base of the bullet to the top of the",
    "boat-tail. The second is the DIAMETER OF THE BOAT-TAIL which is just the",
    "diameter of the base of the bullet. Leave these as .000 if the bullet is",
};

// n line feeds, each followed by a carriage return, then one more
// carriage return.
std::string line_ends(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\n\r";
  return s + "\r";
}

}  // namespace

std::string weights_sheet_text() {
  std::string s = line_ends(1);
  s += "                  <<< WEIGHTS AND MEASURES SHEET >>>" + line_ends(4);
  s += "Make sure all of your measurements are to 3 decimal places and your" + line_ends(1);
  // "grain.n" is the sheet's own text, kept on purpose.
  s += "weights are to the nearest 1/10th of a grain.n" + line_ends(3);
  for (int i = 0; i < 10; ++i) s += entry_lines[i] + line_ends(i == 9 ? 7 : 2);
  s += "NOTE 1 - Boat-tail bullets..." + line_ends(3);
  for (const char* line : note_lines) s += line + line_ends(1);
  s += "not of a boat-tail design." + line_ends(23);
  return s;
}
