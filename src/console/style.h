// The program's visual roles: each a text colour (which may carry the blink
// bit) and a background, named once here. Screens write with a role; a screen
// whose layout needs a one-off pair may still give one.
#pragma once
#include "console/colours.h"

struct Style {
  int text;
  int background;
  bool operator==(const Style&) const = default;
};

namespace style {
using namespace colour;
inline constexpr Style normal{white, blue};            // the resting colours of every screen
inline constexpr Style value{yellow, blue};            // a confirmed value, a label in yellow
inline constexpr Style table_head{yellow, blue};       // a table's column headings, the main screen's footer
inline constexpr Style second{yellow, blue};           // the comparison load's figures
inline constexpr Style title{red, light_grey};         // the text of a title box
inline constexpr Style box{yellow, light_grey};        // the border of a title or key box
inline constexpr Style box_text{black, light_grey};    // plain text inside a box
inline constexpr Style box_key{light_red, light_grey}; // a hot letter inside a box
inline constexpr Style field{white, black};            // the field being edited, an input area
inline constexpr Style marker{yellow | blink, blue};   // "<-", "->" beside the active field
inline constexpr Style error_mark{yellow | blink, blue};  // "ERROR" beside a refused value
inline constexpr Style hint{white, black};             // the return hint and choices on row 24
inline constexpr Style key_letter{light_red, black};   // the letter of a choice on row 24
inline constexpr Style question{red, light_grey};      // a yes/no question on row 24
inline constexpr Style result{red, light_grey};        // a calculator's result, a note in a box
inline constexpr Style box_list{blue, light_grey};     // a list or table inside a box
inline constexpr Style heading{light_red, blue};       // a heading on the blue ground
inline constexpr Style caption{cyan, blue};            // a caption or column heading in cyan
inline constexpr Style below_sight{cyan, blue};        // table rows below the line of sight
inline constexpr Style model_note{light_cyan, blue};   // the trajectory model in force, above a table
inline constexpr Style help_title{blue, light_grey};   // help screens: title and footer
inline constexpr Style help_key{yellow, red};          // help screens: the key column
inline constexpr Style help_text{white, red};          // help screens: the descriptions
}  // namespace style
