// The field-by-field editor that the environment and load screens share: a
// screen is a table of its fields and a few texts, run on one load.
#pragma once
#include <span>
#include <string>

#include "load/load_record.h"

// One row of an editor screen.
struct EditorField {
  int row;
  const char* label;
  std::string LoadTexts::*text;
  int at_most;  // characters the line editor takes
  // Makes the field's number from its text; nullptr when it has none.
  void (*refresh)(LoadValues&) = nullptr;
  // False where the field's range is not checked, only that it holds a number.
  bool range_checked = true;
  // The line shown on row 17 while the field is edited, and how many blanks
  // remove it afterwards.
  std::string (*hint)(const LoadValues&) = nullptr;
  int hint_blanks = 0;
  // Esc on the first edit leaves the screen before the value is checked.
  bool escape_at_once = false;
  // The number is also made when the screen opens, and when it closes if
  // the editor refreshes on leaving.
  bool refresh_on_open_and_close = true;
  // A wide field: 30 cells, its marker "->" in front of it, left in place.
  bool long_field = false;
};

// A line of the help box, written on light grey.
struct HelpLine {
  int row;
  int column;
  const char* text;
  int colour;
};

struct FieldEditor {
  const char* title;
  std::span<const EditorField> fields;
  int error_column;  // where "ERROR" is shown beside a field in error
  int help_top_row;  // the help box ends on row 23
  std::span<const HelpLine> help;
  bool refresh_on_leave;
  bool clear_on_leave;
};

inline constexpr int value_column = 48;
inline constexpr int marker_column = 55;
inline constexpr int long_marker_column = 45;
inline constexpr int hint_row = 17;
inline constexpr int hint_column = 5;

// Draws the screen and visits every field once, in order, on the load given.
// Leaves escape_flag lowered.
void run_field_editor(const FieldEditor& editor, LoadValues& load);

// Copies the texts of the editor's fields from one load to another.
void copy_field_texts(const FieldEditor& editor, const LoadTexts& from, LoadTexts& to);
