// The field-by-field editor that the environment and load screens share: a
// screen is a table of its fields and a few texts, run on one load.
#pragma once
#include <span>
#include <string>

#include "console/style.h"
#include "load/load_record.h"

// One row of an editor screen. What the field takes and which values it
// refuses are the field's rule (load/field_rules.h).
struct EditorField {
  int row;
  const char* label;
  std::string LoadTexts::*text;
  // False where only the form is checked (a number and nothing after it),
  // not the range.
  bool range_checked = true;
  // The line shown on row 17 while the field is edited, and how many blanks
  // remove it afterwards.
  std::string (*hint)(const Load&) = nullptr;
  int hint_blanks = 0;
  // Esc on the first edit leaves the screen before the value is checked.
  bool escape_at_once = false;
  // A wide field: 30 cells, its marker "->" in front of it, left in place.
  bool long_field = false;
};

// A line of the help box.
struct HelpLine {
  int row;
  int column;
  const char* text;
  Style style;
};

struct FieldEditor {
  const char* title;
  std::span<const EditorField> fields;
  int error_column;  // where "ERROR" is shown beside a field in error
  int help_top_row;  // the help box ends on row 23
  std::span<const HelpLine> help;
  bool clear_on_leave;
};

inline constexpr int value_column = 48;
inline constexpr int marker_column = 55;
inline constexpr int long_marker_column = 45;
inline constexpr int hint_row = 17;
inline constexpr int hint_column = 5;

// Draws the screen and visits every field once, in order, on the load given;
// the load's numbers follow its texts throughout. Leaves escape_flag lowered.
void run_field_editor(const FieldEditor& editor, Load& load);

// Copies the texts of the editor's fields from one load to another.
void copy_field_texts(const FieldEditor& editor, const LoadTexts& from, LoadTexts& to);
