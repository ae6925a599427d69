#include "screens/editors/model_editor.h"

#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calculations/model_settings.h"
#include "calculations/settings_update.h"
#include "calculations/trajectory_model.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/style.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "load/quantities.h"
#include "platform/files.h"
#include "screens/editors/field_editor.h"
#include "screens/toolkit.h"

namespace {

constexpr int first_row = 6;
constexpr int model_hint_row = 20;
constexpr int note_row = 21;
constexpr int help_row = 23;
constexpr int value_width = 7;   // cells, and characters the line editor takes
constexpr int model_width = 30;  // a wide field, as the load editor's names
constexpr int model_error_column = 40;
constexpr int range_column = 61;
constexpr int screen_width = 80;

// The unit each extra shows after its range (UTF-8), in its rule's unit.
struct ShownUnit {
  const char* name;
  const char* unit;
};
constexpr ShownUnit shown_units[] = {
    {"humidity", "%"},         {"twist", "in/turn"},         {"bullet_length", "in"},
    {"latitude", "°"},         {"azimuth", "°"},             {"mv_temperature", "°F"},
    {"mv_per_degree", "fps/°F"}, {"powder_temperature", "°F"}, {"zero_temperature", "°F"},
    {"zero_pressure", "inHg"}, {"zero_humidity", "%"},
};

struct ModelField {
  const ExtraRule* rule = nullptr;  // nullptr: the model itself
  int row = 0;
  std::string text;
  // As the screen opened on the run's model: a text left so stands for the
  // run's value exactly, whatever digits it shows.
  std::string first_text;
  std::optional<double> first_value;

  bool is_model() const { return rule == nullptr; }
  int width() const { return is_model() ? model_width : value_width; }
};

// The shortest text of the value that fits the field.
std::string fitting_text(double value) {
  for (int digits = 10; digits > 1; --digits)
    if (std::string t = number_text(value, digits); t.size() <= static_cast<size_t>(value_width)) return t;
  return number_text(value, 1);
}

std::vector<ModelField> fields_of(const TrajectoryModel& model) {
  std::vector<ModelField> fields;
  ModelField m;
  m.row = first_row;
  m.text = m.first_text = model_name(model);
  fields.push_back(m);
  for (const ExtraRule& rule : extra_rules) {
    ModelField f;
    f.rule = &rule;
    f.row = first_row + static_cast<int>(fields.size());
    f.first_value = model.extras.*rule.value;
    if (f.first_value) f.text = fitting_text(*f.first_value);
    f.first_text = f.text;
    fields.push_back(f);
  }
  return fields;
}

// "Enter Bullet Length:" from bullet_length.
std::string label_of(const ModelField& f) {
  if (f.is_model()) return "Enter Trajectory Model:";
  std::string label = "Enter";
  std::string_view name = f.rule->name;
  while (!name.empty()) {
    const size_t end = name.find('_');
    std::string word(name.substr(0, end));
    name.remove_prefix(end == std::string_view::npos ? name.size() : end + 1);
    if (word == "mv") word = "MV";
    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    label += " " + word;
  }
  return label + ":";
}

std::string shown_unit(const ExtraRule& rule) {
  for (const ShownUnit& u : shown_units)
    if (std::string_view(u.name) == rule.name) return cp437(u.unit);
  return "";
}

// "-60 to 160 °F", beside the field.
std::string range_of(const ExtraRule& rule) {
  return general_text(rule.low, 6) + " to " + general_text(rule.high, 6) + " " + shown_unit(rule);
}

// The line under the fields while one is edited.
std::string hint_of(const ModelField& f) {
  if (f.is_model()) {
    std::string tables;
    for (const ModelChoice& c : model_choices)
      if (c.drag) tables += std::string(tables.empty() ? "" : ", ") + c.name;
    return std::string(model_choices[0].name) + ": the closed-form model; or a drag table: " + tables + ".";
  }
  std::string hint = f.rule->unit;
  hint[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(hint[0])));
  if (f.rule->least_size > 0) hint += "; at least " + general_text(f.rule->least_size, 6) + " either way";
  return cp437(hint + ".");
}

bool is_blank(const ModelField& f) { return only_blanks(f.text); }

const ModelChoice* choice_of(const ModelField& f) {
  return is_blank(f) ? &model_choices[0] : find_model(trimmed_setting(f.text));
}

bool accepted(const ModelField& f) {
  if (f.is_model()) return choice_of(f) != nullptr;
  return is_blank(f) || std::holds_alternative<double>(extra_value(*f.rule, trimmed_setting(f.text)));
}

std::optional<double> value_of(const ModelField& f) {
  if (f.text == f.first_text) return f.first_value;
  if (is_blank(f)) return std::nullopt;
  return std::get<double>(extra_value(*f.rule, trimmed_setting(f.text)));
}

// The model the fields give; each of them accepted.
TrajectoryModel model_of(const std::vector<ModelField>& fields) {
  TrajectoryModel model;
  for (const ModelField& f : fields) {
    if (f.is_model()) model.drag = choice_of(f)->drag;
    else model.extras.*f.rule->value = value_of(f);
  }
  return model;
}

// Why the fields cannot be saved together; nothing when they can.
std::optional<std::string> refusal(const TrajectoryModel& model) {
  if (auto unpaired = unpaired_extra(model.extras)) return unpaired;
  if (auto extra = first_extra(model.extras); extra && !model.drag)
    return *extra + " needs a drag model: give the model one of g1, g2, g5, g6, g7, g8, or leave " + *extra +
           " blank";
  return std::nullopt;
}

bool extras_equal(const ShotExtras& a, const ShotExtras& b) {
  for (const ExtraRule& rule : extra_rules)
    if (a.*rule.value != b.*rule.value) return false;
  return true;
}

// What the file says, when it can be read and is sound.
std::optional<TrajectoryModel> model_on_file(const SettingsFile& file) {
  if (!file.failure.empty()) return std::nullopt;
  if (!file.exists) return TrajectoryModel{};
  auto parsed = parse_settings(file.text, file.path);
  if (auto* model = std::get_if<TrajectoryModel>(&parsed)) return *model;
  return std::nullopt;
}

// Said when the run's model is not the file's (--model, or the file
// changed since the start).
std::string run_note(const TrajectoryModel& run) {
  const SettingsFile file = read_folder_settings();
  auto on_file = model_on_file(file);
  if (!on_file) return "";
  std::string note;
  if (model_name(run) != model_name(*on_file))
    note = model_name(run) + " holds for this run only; " + file.path + " gives " + model_name(*on_file) +
           ". Saving writes " + model_name(run) + ".";
  else if (!extras_equal(run.extras, on_file->extras))
    note = "The extras shown hold for this run only; saving writes them to " + file.path + ".";
  return cp437(note.substr(0, screen_width));
}

// The text that the file is to hold for the field: empty when not used.
std::string saved_text(const ModelField& f) {
  if (f.text == f.first_text && f.first_value) return number_text(*f.first_value);
  return std::string(trimmed_setting(f.text));
}

bool same_on_file(const ModelField& f, const TrajectoryModel& on_file, const TrajectoryModel& wanted) {
  if (f.is_model()) return drag_name(on_file) == drag_name(wanted);
  return on_file.extras.*f.rule->value == wanted.extras.*f.rule->value;
}

std::string capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Writes the fields into the folder's velocitra.conf, changing only the
// lines of values that differ from the file's; the model the file then
// gives, or why nothing was written: fields that cannot go together, a
// file that cannot be read or written or would not read back.
std::variant<TrajectoryModel, std::string> save_fields(const std::vector<ModelField>& fields) {
  const TrajectoryModel wanted = model_of(fields);
  if (auto why = refusal(wanted)) return *why;
  const SettingsFile file = read_folder_settings();
  if (!file.failure.empty()) return capitalised(file.failure);
  const auto on_file = model_on_file(file);
  std::vector<SettingChange> changes;
  for (const ModelField& f : fields)
    if (!on_file || !same_on_file(f, *on_file, wanted))
      changes.push_back({f.is_model() ? "model" : f.rule->name, saved_text(f)});
  const std::string text = updated_settings(file.text, changes);
  auto parsed = parse_settings(text, file.path);
  if (auto* why = std::get_if<std::string>(&parsed))
    return *why;
  if (text != file.text && !replace_file(file.path, text))
    return "Cannot write " + file.path + ": " + file_error(errno);
  return std::get<TrajectoryModel>(parsed);
}

void show_value(const ModelField& f, Style s) {
  Console& con = console();
  con.write_at(value_column, f.row, s, std::string(static_cast<size_t>(f.width()), ' '));
  con.write_at(value_column, f.row, f.text);
}

void draw_model_screen(const std::vector<ModelField>& fields, const std::string& note) {
  Console& con = console();
  open_titled_screen("TRAJECTORY MODEL AND EXTRAS");
  for (const ModelField& f : fields) {
    std::string label = "    " + label_of(f);
    label.resize(value_column - 1, ' ');
    con.write_at(1, f.row, style::normal, label);
    con.set_style(style::value);
    con.write(f.text);
    if (!f.is_model()) con.write_at(range_column, f.row, style::caption, range_of(*f.rule));
  }
  if (!note.empty()) put_text(note, note_row, align::centre, style::model_note);
  draw_box(help_row - 1, help_row + 1, 5, 75, style::box.text, style::box.background);
  put_text("Blank: not used (Ctrl-U).  The last <ENTER> saves, <ESC> does not.", help_row, align::centre,
           style::title);
  con.set_style(style::normal);
}

// Edits one field until its value is accepted; false on Esc.
bool edit_one_field(ModelField& f) {
  Console& con = console();
  if (f.is_model()) con.write_at(long_marker_column, f.row, style::marker, "->");
  else con.write_at(marker_column, f.row, style::marker, "<-");
  con.write_at(hint_column, model_hint_row, style::value, hint_of(f));
  auto edit = [&] {
    show_value(f, style::field);
    f.text = edit_field(f.text, f.row - 1, value_column - 1, f.width());
    con.background(colour::blue);
  };
  edit();
  if (escape_flag) return false;
  const RefusalMark mark{f.is_model() ? model_error_column : marker_column, f.row};
  if (!edit_while_refused(mark, [&] { return accepted(f); }, edit, [] { return escape_flag != 0; })) return false;
  con.write_at(f.is_model() ? long_marker_column : marker_column, f.row, style::normal, "  ");
  show_value(f, style::value);
  con.write_at(hint_column, model_hint_row, style::normal, std::string(screen_width - hint_column + 1, ' '));
  con.set_style(style::normal);
  return true;
}

}  // namespace

void edit_model() {
  escape_flag = 0;
  std::vector<ModelField> fields = fields_of(model_in_force);
  const std::string note = run_note(model_in_force);
  for (;;) {
    draw_model_screen(fields, note);
    bool visited_all = true;
    for (ModelField& f : fields)
      if (!edit_one_field(f)) {
        visited_all = false;
        break;
      }
    if (!visited_all) break;
    auto saved = save_fields(fields);
    if (auto* why = std::get_if<std::string>(&saved)) {
      show_wrapped_message(cp437(*why + ".\nNothing is saved. Hit any key to continue..."));
      continue;
    }
    model_in_force = std::get<TrajectoryModel>(saved);
    break;
  }
  leave_screen();
  console().clear();
}
