#include "screens/editors/model_editor.h"

#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calculations/drag_curve_file.h"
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
constexpr int wide_width = 33;   // the model and the lists: to the screen's edge
constexpr int wide_error_column = 40;
constexpr int range_column = 61;
constexpr int screen_width = 80;

constexpr const char* drag_table_name = "drag_table";

// The fields in their order on the screen, by the names velocitra.conf
// gives them: the model, then each extra beside those it goes with.
constexpr const char* field_names[] = {
    "model",          "humidity",           "twist",    "bullet_length",    "latitude",
    "azimuth",        "mv_temperature",     "mv_per_degree", "mv_table",    "powder_temperature",
    "bc_bands",       "zero_temperature",   "zero_pressure", "zero_humidity",
};

// The unit each number shows after its range (UTF-8), in its rule's unit.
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

// What a list takes, for its hint line.
struct ListHint {
  const char* name;
  const char* hint;
};
constexpr ListHint list_hints[] = {
    {"bc_bands", "BC@velocity of each band, such as 0.243@2600,0.237@2000, for the load's BC."},
    {"mv_table", "Powder temperature:velocity, such as 0F:2540,59F:2600, for the MV pair."},
};

struct ModelField {
  std::string name;                 // as velocitra.conf gives it
  const ExtraRule* rule = nullptr;  // a number's
  int row = 0;
  std::string text;
  // As the screen opened on the run's model: a text left so stands for the
  // run's value exactly, whatever it shows.
  std::string first_text;

  bool is_model() const { return name == "model"; }
  bool is_list() const { return is_list_extra(name); }
  int width() const { return rule ? value_width : wide_width; }
  bool changed() const { return text != first_text; }
};

// The shortest text of the value that fits the field.
std::string fitting_text(double value) {
  for (int digits = 10; digits > 1; --digits)
    if (std::string t = number_text(value, digits); t.size() <= static_cast<size_t>(value_width)) return t;
  return number_text(value, 1);
}

// "0.229@1500,0.243@2600", "0F:2540,59F:2600": a list as the file takes it.
std::string list_text(const ShotExtras& extras, std::string_view name) {
  std::string text;
  auto item = [&text](const std::string& one) { text += (text.empty() ? "" : ",") + one; };
  if (name == "bc_bands")
    for (const BcBand& b : extras.bc_bands) item(number_text(b.bc) + "@" + number_text(b.velocity));
  else
    for (const MvPoint& p : extras.mv_table) item(number_text(p.temperature) + "F:" + number_text(p.velocity));
  return text;
}

// The model as its field shows it: a name, or the drag-curve file, as the
// folder's velocitra.conf names it when the curve is that file's.
std::string model_text(const TrajectoryModel& model, const SettingsFile& file) {
  if (!model.drag || !model.drag->own) return model_name(model);
  if (auto path = setting_value(file.text, drag_table_name)) {
    auto curve = read_drag_curve(*path);
    if (auto* c = std::get_if<DragCurve>(&curve); c && *c == *model.drag) return *path;
  }
  return model.drag->name;
}

std::vector<ModelField> fields_of(const TrajectoryModel& model, const SettingsFile& file) {
  std::vector<ModelField> fields;
  for (const char* name : field_names) {
    ModelField f;
    f.name = name;
    f.rule = find_extra(name);
    f.row = first_row + static_cast<int>(fields.size());
    if (f.is_model()) f.text = model_text(model, file);
    else if (f.is_list()) f.text = list_text(model.extras, name);
    else if (auto value = model.extras.*f.rule->value) f.text = fitting_text(*value);
    f.first_text = f.text;
    fields.push_back(f);
  }
  return fields;
}

// "Enter Bullet Length:" from bullet_length.
std::string label_of(const ModelField& f) {
  if (f.is_model()) return "Enter Trajectory Model:";
  std::string label = "Enter";
  std::string_view name = f.name;
  while (!name.empty()) {
    const size_t end = name.find('_');
    std::string word(name.substr(0, end));
    name.remove_prefix(end == std::string_view::npos ? name.size() : end + 1);
    if (word == "mv" || word == "bc") word = word == "mv" ? "MV" : "BC";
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
    return std::string(model_choices[0].name) + ", the closed form; " + tables + "; or a drag-curve file.";
  }
  if (f.is_list()) {
    for (const ListHint& h : list_hints)
      if (f.name == h.name) return h.hint;
    return "";
  }
  std::string hint = f.rule->unit;
  hint[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(hint[0])));
  if (f.rule->least_size > 0) hint += "; at least " + general_text(f.rule->least_size, 6) + " either way";
  return cp437(hint + ".");
}

bool is_blank(const ModelField& f) { return only_blanks(f.text); }

// Puts the field's value into the model, or says why the text is refused.
// A field left as it was gives the run's value.
std::optional<std::string> apply_field(const ModelField& f, const TrajectoryModel& run, TrajectoryModel& model) {
  const std::string_view text = trimmed_setting(f.text);
  if (f.is_model()) {
    if (!f.changed()) model.drag = run.drag;
    else if (is_blank(f)) model.drag.reset();
    else if (const ModelChoice* choice = find_model(text)) model.drag = choice->drag;
    else if (auto curve = read_drag_curve(std::string(text)); std::holds_alternative<DragCurve>(curve))
      model.drag = std::get<DragCurve>(curve);
    else return std::get<std::string>(curve);
    return std::nullopt;
  }
  if (f.is_list()) {
    const bool bands = f.name == "bc_bands";
    if (!f.changed() || is_blank(f)) {
      const ShotExtras from = f.changed() ? ShotExtras{} : run.extras;
      if (bands) model.extras.bc_bands = from.bc_bands;
      else model.extras.mv_table = from.mv_table;
      return std::nullopt;
    }
    return set_list_extra(model.extras, f.name, text);
  }
  std::optional<double>& value = model.extras.*f.rule->value;
  if (!f.changed()) value = run.extras.*f.rule->value;
  else if (is_blank(f)) value.reset();
  else if (auto v = extra_value(*f.rule, text); std::holds_alternative<double>(v)) value = std::get<double>(v);
  else return std::get<std::string>(v);
  return std::nullopt;
}

// Why the fields cannot be saved together, or the model they give.
std::variant<TrajectoryModel, std::string> model_of(const std::vector<ModelField>& fields, const TrajectoryModel& run) {
  TrajectoryModel model;
  for (const ModelField& f : fields)
    if (auto why = apply_field(f, run, model)) return f.name + " " + shown_setting(trimmed_setting(f.text)) + ": " + *why;
  if (auto unpaired = unpaired_extra(model.extras)) return *unpaired;
  if (auto extra = first_extra(model.extras); extra && !model.drag)
    return *extra + " needs a drag model: give the model one of g1, g2, g5, g6, g7, g8 or a drag-curve file, or leave " +
           *extra + " blank";
  if (auto unusable = unusable_extra(model)) return *unusable;
  return model;
}

bool extras_equal(const ShotExtras& a, const ShotExtras& b) {
  for (const ExtraRule& rule : extra_rules)
    if (a.*rule.value != b.*rule.value) return false;
  return a.bc_bands == b.bc_bands && a.mv_table == b.mv_table;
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
std::string run_note(const TrajectoryModel& run, const SettingsFile& file) {
  auto on_file = model_on_file(file);
  if (!on_file) return "";
  std::string note;
  if (run.drag != on_file->drag) {
    const std::string ours = model_text(run, file), theirs = model_text(*on_file, file);
    note = ours + " holds for this run only; " + file.path + " gives " + theirs + ". Saving writes " + ours + ".";
  } else if (!extras_equal(run.extras, on_file->extras)) {
    note = "The extras shown hold for this run only; saving writes them to " + file.path + ".";
  }
  return cp437(note.substr(0, screen_width));
}

// The text that the file is to hold for the field: empty when not used.
std::string saved_text(const ModelField& f, const TrajectoryModel& run) {
  if (!f.changed() && f.rule) {
    if (auto value = run.extras.*f.rule->value) return number_text(*value);
  }
  return std::string(trimmed_setting(f.text));
}

bool same_on_file(const ModelField& f, const TrajectoryModel& on_file, const TrajectoryModel& wanted) {
  if (f.is_model()) return on_file.drag == wanted.drag;
  if (f.name == "bc_bands") return on_file.extras.bc_bands == wanted.extras.bc_bands;
  if (f.name == "mv_table") return on_file.extras.mv_table == wanted.extras.mv_table;
  return on_file.extras.*f.rule->value == wanted.extras.*f.rule->value;
}

std::vector<SettingChange> changes_of(const ModelField& f, const TrajectoryModel& run) {
  const std::string text = saved_text(f, run);
  if (!f.is_model()) return {{f.name, text}};
  // The drag is named by a model or by a file, never both.
  const bool is_file = !text.empty() && !find_model(text);
  return {{"model", is_file ? "" : text}, {drag_table_name, is_file ? text : ""}};
}

std::string capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Writes the fields into the folder's velocitra.conf, changing only the
// lines of values that differ from the file's; the model the file then
// gives, or why nothing was written: fields that cannot go together, a
// file that cannot be read or written or would not read back.
std::variant<TrajectoryModel, std::string> save_fields(const std::vector<ModelField>& fields,
                                                       const TrajectoryModel& run) {
  auto made = model_of(fields, run);
  if (auto* why = std::get_if<std::string>(&made)) return *why;
  const TrajectoryModel& wanted = std::get<TrajectoryModel>(made);
  const SettingsFile file = read_folder_settings();
  if (!file.failure.empty()) return capitalised(file.failure);
  const auto on_file = model_on_file(file);
  std::vector<SettingChange> changes;
  for (const ModelField& f : fields)
    if (!on_file || !same_on_file(f, *on_file, wanted))
      for (SettingChange& c : changes_of(f, run)) changes.push_back(std::move(c));
  const std::string text = updated_settings(file.text, changes);
  auto parsed = parse_settings(text, file.path);
  if (auto* why = std::get_if<std::string>(&parsed)) return *why;
  if (text != file.text && !replace_file(file.path, text))
    return "Cannot write " + file.path + ": " + file_error(errno);
  return std::get<TrajectoryModel>(parsed);
}

// The field's text as it fits its cells.
std::string shown_text(const ModelField& f) { return f.text.substr(0, static_cast<size_t>(f.width())); }

void show_value(const ModelField& f, Style s) {
  Console& con = console();
  con.write_at(value_column, f.row, s, std::string(static_cast<size_t>(f.width()), ' '));
  con.write_at(value_column, f.row, shown_text(f));
}

void write_hint(const std::string& text, Style s) {
  Console& con = console();
  con.write_at(hint_column, model_hint_row, style::normal, std::string(screen_width - hint_column + 1, ' '));
  con.write_at(hint_column, model_hint_row, s, text.substr(0, screen_width - hint_column + 1));
}

void draw_model_screen(const std::vector<ModelField>& fields, const std::string& note) {
  Console& con = console();
  open_titled_screen("TRAJECTORY MODEL AND EXTRAS");
  for (const ModelField& f : fields) {
    std::string label = "    " + label_of(f);
    label.resize(value_column - 1, ' ');
    con.write_at(1, f.row, style::normal, label);
    con.set_style(style::value);
    con.write(shown_text(f));
    if (f.rule) con.write_at(range_column, f.row, style::caption, range_of(*f.rule));
  }
  if (!note.empty()) put_text(note, note_row, align::centre, style::model_note);
  draw_box(help_row - 1, help_row + 1, 5, 75, style::box.text, style::box.background);
  put_text("Blank: not used (Ctrl-U).  The last <ENTER> saves, <ESC> does not.", help_row, align::centre,
           style::title);
  con.set_style(style::normal);
}

// Edits one field until its value is accepted; false on Esc. While a value
// is refused, the hint line says why.
bool edit_one_field(ModelField& f, const TrajectoryModel& run) {
  Console& con = console();
  const int marker = f.rule ? marker_column : long_marker_column;
  con.write_at(marker, f.row, style::marker, f.rule ? "<-" : "->");
  write_hint(hint_of(f), style::value);
  auto edit = [&] {
    show_value(f, style::field);
    const std::string shown = shown_text(f);
    std::string edited = edit_field(shown, f.row - 1, value_column - 1, f.width());
    if (edited != shown) f.text = edited;
    con.background(colour::blue);
  };
  std::optional<std::string> why;
  auto accepted = [&] {
    TrajectoryModel scratch;
    why = apply_field(f, run, scratch);
    if (why) write_hint(cp437(*why), style::value);
    return !why;
  };
  edit();
  if (escape_flag) return false;
  const RefusalMark mark{f.rule ? marker_column : wide_error_column, f.row};
  if (!edit_while_refused(mark, accepted, edit, [] { return escape_flag != 0; })) return false;
  con.write_at(marker, f.row, style::normal, "  ");
  show_value(f, style::value);
  write_hint("", style::normal);
  con.set_style(style::normal);
  return true;
}

}  // namespace

void edit_model() {
  escape_flag = 0;
  const TrajectoryModel run = model_in_force;
  const SettingsFile file = read_folder_settings();
  std::vector<ModelField> fields = fields_of(run, file);
  const std::string note = run_note(run, file);
  for (;;) {
    draw_model_screen(fields, note);
    bool visited_all = true;
    for (ModelField& f : fields)
      if (!edit_one_field(f, run)) {
        visited_all = false;
        break;
      }
    if (!visited_all) break;
    auto saved = save_fields(fields, run);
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
