#include "screens/editors/field_editor.h"

#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "load/field_rules.h"
#include "screens/toolkit.h"

namespace {

int area_width(const EditorField& f) { return f.long_field ? 30 : 6; }

void refresh_number(const EditorField& f, LoadValues& load) {
  if (f.refresh) f.refresh(load);
}

void write_blanks(int column, int row, int count) {
  console().write_at(column, row, std::string(static_cast<size_t>(count), ' '));
}

// The field's cells blanked and its text written in the colours given.
void show_value(const EditorField& f, const LoadValues& load, int text_colour, int background) {
  Console& con = console();
  con.text_colour(text_colour);
  con.background(background);
  write_blanks(value_column, f.row, area_width(f));
  con.write_at(value_column, f.row, load.*f.text);
}

bool refused(const EditorField& f, const LoadValues& load) {
  const FieldRule& rule = field_rule(f.text);
  const std::string& text = load.*f.text;
  return !(f.range_checked ? check_field_text(rule, text) : check_field_form(rule, text)).ok();
}

void edit_value(const EditorField& f, LoadValues& load) {
  std::string& text = load.*f.text;
  text = edit_field(text, f.row - 1, value_column - 1, f.at_most);
}

void on_blue_blanks(int column, int row, int count) {
  Console& con = console();
  con.text_colour(colour::white);
  con.background(colour::blue);
  write_blanks(column, row, count);
}

void draw_editor_screen(const FieldEditor& editor, LoadValues& load) {
  Console& con = console();
  con.background(colour::blue);
  con.clear();
  draw_title_box(editor.title);
  for (const EditorField& f : editor.fields) {
    std::string label = std::string("    ") + f.label;
    label.resize(value_column - 1, ' ');
    con.text_colour(colour::white);
    con.background(colour::blue);
    con.write_at(1, f.row, label);
    con.text_colour(colour::yellow);
    con.write(load.*f.text);
  }
  for (const EditorField& f : editor.fields)
    if (f.refresh_on_open_and_close) refresh_number(f, load);
  draw_box(editor.help_top_row, 23, 5, 75, colour::yellow, colour::light_grey);
  for (const HelpLine& line : editor.help) {
    con.text_colour(line.colour);
    con.background(colour::light_grey);
    con.write_at(line.column, line.row, line.text);
  }
  con.text_colour(colour::white);
  con.background(colour::blue);
}

// Edits one field until its value is valid; false when the screen is to end.
bool edit_one_field(const FieldEditor& editor, const EditorField& f, LoadValues& load) {
  Console& con = console();
  con.text_colour(colour::yellow | colour::blink);
  con.background(colour::blue);
  if (f.long_field) con.write_at(long_marker_column, f.row, "->");
  else con.write_at(marker_column, f.row, "<-");
  if (f.hint) {
    con.text_colour(colour::yellow);
    con.write_at(hint_column, hint_row, f.hint(load));
  }
  show_value(f, load, colour::white, colour::black);
  edit_value(f, load);
  if (f.escape_at_once && escape_flag) return false;
  con.background(colour::blue);
  refresh_number(f, load);
  while (refused(f, load)) {
    con.text_colour(colour::yellow | colour::blink);
    con.background(colour::blue);
    con.write_at(editor.error_column, f.row, "ERROR");
    show_value(f, load, colour::white, colour::black);
    edit_value(f, load);
    con.background(colour::blue);
    refresh_number(f, load);
    on_blue_blanks(editor.error_column, f.row, 5);
  }
  if (!f.long_field) on_blue_blanks(marker_column, f.row, 2);
  show_value(f, load, colour::yellow, colour::blue);
  if (f.hint) on_blue_blanks(hint_column, hint_row, f.hint_blanks);
  con.text_colour(colour::white);
  con.background(colour::blue);
  return !escape_flag;
}

}  // namespace

void run_field_editor(const FieldEditor& editor, LoadValues& load) {
  escape_flag = 0;
  draw_editor_screen(editor, load);
  for (const EditorField& f : editor.fields)
    if (!edit_one_field(editor, f, load)) break;
  if (editor.refresh_on_leave) {
    for (const EditorField& f : editor.fields)
      if (f.refresh_on_open_and_close) refresh_number(f, load);
  }
  escape_flag = 0;
  if (editor.clear_on_leave) console().clear();
}

void copy_field_texts(const FieldEditor& editor, const LoadTexts& from, LoadTexts& to) {
  for (const EditorField& f : editor.fields) to.*f.text = from.*f.text;
}
