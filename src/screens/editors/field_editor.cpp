#include "screens/editors/field_editor.h"

#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "load/field_rules.h"
#include "screens/toolkit.h"

namespace {

int area_width(const EditorField& f) { return f.long_field ? 30 : 6; }

void write_blanks(int column, int row, int count) {
  console().write_at(column, row, std::string(static_cast<size_t>(count), ' '));
}

// The field's cells blanked and its text written over them.
void show_value(const EditorField& f, const Load& load, Style s) {
  console().set_style(s);
  write_blanks(value_column, f.row, area_width(f));
  console().write_at(value_column, f.row, load.*f.text);
}

void edit_value(const EditorField& f, Load& load) {
  std::string& text = load.*f.text;
  text = edit_field(text, f.row - 1, value_column - 1, field_rule(f.text).at_most);
}

// Judged by the field's own rule. A text kept as it was stored faces only
// the range, as files are read as they are; a text typed faces its form too.
bool refused(const EditorField& f, const Load& load, const std::string& stored) {
  const FieldRule& rule = field_rule(f.text);
  const std::string& text = load.*f.text;
  if (text == stored) return f.range_checked && rule.is_number() && !rule.range.holds(field_number(rule, text));
  return !(f.range_checked ? check_field_text(rule, text) : check_field_form(rule, text)).ok();
}

bool not_a_number_text(const EditorField& f, const std::string& text) {
  return not_a_number(field_rule(f.text).kind, text);
}

void normal_blanks(int column, int row, int count) {
  console().set_style(style::normal);
  write_blanks(column, row, count);
}

void draw_editor_screen(const FieldEditor& editor, Load& load) {
  Console& con = console();
  open_titled_screen(editor.title);
  for (const EditorField& f : editor.fields) {
    std::string label = std::string("    ") + f.label;
    label.resize(value_column - 1, ' ');
    con.write_at(1, f.row, style::normal, label);
    con.set_style(style::value);
    con.write(load.*f.text);
  }
  // A load taken from a record has only some of its numbers made.
  parse_load(load);
  draw_box(editor.help_top_row, 23, 5, 75, style::box.text, style::box.background);
  for (const HelpLine& line : editor.help) con.write_at(line.column, line.row, line.style, line.text);
  con.set_style(style::normal);
}

// Edits one field until its value is accepted; false when the screen is to end.
bool edit_one_field(const FieldEditor& editor, const EditorField& f, Load& load) {
  Console& con = console();
  con.set_style(style::marker);
  if (f.long_field) con.write_at(long_marker_column, f.row, "->");
  else con.write_at(marker_column, f.row, "<-");
  if (f.hint) con.write_at(hint_column, hint_row, style::value, f.hint(load));
  const std::string stored = load.*f.text;
  show_value(f, load, style::field);
  edit_value(f, load);
  if (f.escape_at_once && escape_flag) return false;
  con.background(colour::blue);
  parse_load(load);
  // Esc is refused only for a number out of range. Where a text that is not
  // a number is in the way (typed, or as an older file stored it), the field
  // takes back its stored text and the screen ends.
  const RefusalMark mark{editor.error_column, f.row};
  auto give_up = [&] {
    if (!escape_flag || !(not_a_number_text(f, load.*f.text) || not_a_number_text(f, stored))) return false;
    load.*f.text = stored;
    parse_load(load);
    normal_blanks(mark.column, mark.row, static_cast<int>(mark.text.size()));
    return true;
  };
  if (!give_up())
    edit_while_refused(mark, [&] { return !refused(f, load, stored); },
                       [&] {
                         show_value(f, load, style::field);
                         edit_value(f, load);
                         con.background(colour::blue);
                         parse_load(load);
                       },
                       give_up);
  if (!f.long_field) normal_blanks(marker_column, f.row, 2);
  show_value(f, load, style::value);
  if (f.hint) normal_blanks(hint_column, hint_row, f.hint_blanks);
  con.set_style(style::normal);
  return !escape_flag;
}

}  // namespace

void run_field_editor(const FieldEditor& editor, Load& load) {
  escape_flag = 0;
  draw_editor_screen(editor, load);
  for (const EditorField& f : editor.fields)
    if (!edit_one_field(editor, f, load)) break;
  leave_screen();
  if (editor.clear_on_leave) console().clear();
}

void copy_field_texts(const FieldEditor& editor, const LoadTexts& from, LoadTexts& to) {
  for (const EditorField& f : editor.fields) to.*f.text = from.*f.text;
}
