#include "calculations/model_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <utility>
#include <vector>

#include "calculations/drag_curve_file.h"
#include "console/cp437.h"
#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "platform/files.h"

using namespace measures;

const ExtraRule extra_rules[11] = {
    {"humidity", &ShotExtras::humidity, 0, 100, "percent"},
    {"twist", &ShotExtras::twist, -100, 100, "inches per turn, negative for a left-hand twist", inches, 1},
    {"bullet_length", &ShotExtras::bullet_length, 0.1, 3, "inches", inches},
    {"latitude", &ShotExtras::latitude, -90, 90, "degrees, negative south"},
    {"azimuth", &ShotExtras::azimuth, 0, 360, "degrees of the shot, 0 north, 90 east"},
    {"mv_temperature", &ShotExtras::mv_temperature, -60, 160,
     "degrees Fahrenheit at which the muzzle velocity was measured", fahrenheit},
    {"mv_per_degree", &ShotExtras::mv_per_degree, -10, 10, "feet per second per degree Fahrenheit"},
    {"powder_temperature", &ShotExtras::powder_temperature, -60, 160, "degrees Fahrenheit", fahrenheit},
    {"zero_temperature", &ShotExtras::zero_temperature, -60, 160, "degrees Fahrenheit", fahrenheit},
    {"zero_pressure", &ShotExtras::zero_pressure, 15, 35, "station pressure, inches of mercury",
     inches_of_mercury},
    {"zero_humidity", &ShotExtras::zero_humidity, 0, 100, "percent"},
};

namespace {

// Settings files are a few lines; anything larger is not one.
constexpr size_t most_settings_bytes = 64 * 1024;

std::string_view trimmed(std::string_view t) { return trimmed_setting(t); }
std::string shown(std::string_view text) { return shown_setting(text); }

}  // namespace

std::string_view trimmed_setting(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

std::string shown_setting(std::string_view text) {
  constexpr size_t most = 40;
  std::string out = visible_controls(text.substr(0, most));
  return text.size() > most ? out + "..." : out;
}

const ExtraRule* find_extra(std::string_view name) {
  for (const ExtraRule& r : extra_rules)
    if (name == r.name) return &r;
  return nullptr;
}

std::string extra_names() {
  std::string names;
  for (const ExtraRule& r : extra_rules) names += (names.empty() ? "" : ", ") + std::string(r.name);
  return names;
}

std::string extra_valid_values(const ExtraRule& rule) {
  std::string out = std::string(rule.name) + " takes a number from " + general_text(rule.low, 6) + " to " +
                    general_text(rule.high, 6);
  if (rule.least_size > 0) out += ", at least " + general_text(rule.least_size, 6) + " either way";
  return out + " (" + rule.unit + ")";
}

std::variant<double, std::string> extra_value(const ExtraRule& rule, std::string_view text, bool metric) {
  auto number = parse_quantity(text, rule.measure, metric);
  if (auto* why = std::get_if<std::string>(&number)) return *why + "; " + extra_valid_values(rule);
  double v = std::get<double>(number);
  if (!(v >= rule.low && v <= rule.high) || std::fabs(v) < rule.least_size)
    return "out of range; " + extra_valid_values(rule);
  return v;
}

bool is_list_extra(std::string_view name) {
  for (const char* n : list_extra_names)
    if (name == n) return true;
  return false;
}

namespace {

// The items of a list, separated by commas, each trimmed.
std::vector<std::string_view> items_of(std::string_view text) {
  std::vector<std::string_view> items;
  for (;;) {
    size_t comma = text.find(',');
    items.push_back(trimmed(text.substr(0, comma)));
    if (comma == std::string_view::npos) return items;
    text.remove_prefix(comma + 1);
  }
}

// A number of a list item with an optional unit, within low to high in the
// measure's own unit.
std::variant<double, std::string> item_number(std::string_view text, const Measure& measure, bool metric, double low,
                                              double high, const char* what) {
  auto v = parse_quantity(trimmed(text), measure, metric);
  if (auto* why = std::get_if<std::string>(&v)) return std::string(what) + " " + shown(text) + ": " + *why;
  double value = std::get<double>(v);
  if (!(value >= low && value <= high)) {
    // Said in the units a plain number is read in.
    const char* unit = metric && measure.metric_unit ? measure.metric_unit : measure.unit;
    auto in_unit = [&](double x) { return general_text(unit ? converted(x, measure, unit) : x, 6); };
    return std::string(what) + " " + shown(text) + " is outside " + in_unit(low) + " to " + in_unit(high) +
           (unit ? std::string(" ") + unit : std::string());
  }
  return value;
}

}  // namespace

std::optional<std::string> set_list_extra(ShotExtras& extras, std::string_view name, std::string_view text,
                                          bool metric) {
  const bool bands = name == "bc_bands";
  const char* form = bands ? "a list of BC@velocity, such as 0.243@2600, 0.237@2000, 0.229@1500"
                           : "a list of temperature:velocity, such as 0F:2540, 59F:2600, 100F:2650";
  const char separator = bands ? '@' : ':';
  std::vector<std::pair<double, double>> pairs;  // the velocity or temperature first, to sort by
  for (std::string_view item : items_of(text)) {
    size_t at = item.find(separator);
    if (item.empty() || at == std::string_view::npos)
      return "item " + shown(item) + " is not " + std::string(1, separator) + "-separated; give " + form;
    std::string_view first = item.substr(0, at), second = item.substr(at + 1);
    auto key = bands ? item_number(second, velocity, metric, 100, 5000, "velocity")
                     : item_number(first, fahrenheit, metric, -60, 160, "temperature");
    if (auto* why = std::get_if<std::string>(&key)) return *why + "; give " + form;
    auto value = bands ? item_number(first, plain, metric, 0.05, 2, "BC")
                       : item_number(second, velocity, metric, 100, 5000, "velocity");
    if (auto* why = std::get_if<std::string>(&value)) return *why + "; give " + form;
    for (const auto& [k, v] : pairs)
      if (k == std::get<double>(key))
        return std::string(bands ? "velocity " : "temperature ") + general_text(k, 6) + " is given twice";
    pairs.emplace_back(std::get<double>(key), std::get<double>(value));
  }
  if (!bands && pairs.size() < 2) return "a temperature table needs at least 2 points; give " + std::string(form);
  std::sort(pairs.begin(), pairs.end());
  if (bands) {
    extras.bc_bands.clear();
    for (const auto& [v, bc] : pairs) extras.bc_bands.push_back({bc, v});
  } else {
    extras.mv_table.clear();
    for (const auto& [t, v] : pairs) extras.mv_table.push_back({t, v});
  }
  return std::nullopt;
}

std::optional<std::string> unpaired_extra(const ShotExtras& e) {
  auto pair = [](bool one, bool other, const char* what, const char* a, const char* b) -> std::optional<std::string> {
    if (one == other) return std::nullopt;
    return std::string(what) + " needs both " + a + " and " + b + "; " + (one ? b : a) + " is missing";
  };
  if (auto m = pair(e.twist.has_value(), e.bullet_length.has_value(), "spin drift", "twist", "bullet_length")) return m;
  if (auto m = pair(e.latitude.has_value(), e.azimuth.has_value(), "Coriolis", "latitude", "azimuth")) return m;
  if (auto m = pair(e.mv_temperature.has_value(), e.mv_per_degree.has_value(), "the powder's temperature",
                    "mv_temperature", "mv_per_degree"))
    return m;
  if (!e.mv_table.empty() && (e.mv_temperature || e.mv_per_degree))
    return std::string("mv_table takes the place of mv_temperature and mv_per_degree; give the table or the pair");
  if (e.powder_temperature && !e.mv_temperature && e.mv_table.empty())
    return std::string("powder_temperature needs mv_temperature and mv_per_degree, or mv_table, which say how the "
                       "muzzle velocity follows it");
  return std::nullopt;
}

std::optional<std::string> unusable_extra(const TrajectoryModel& model) {
  if (model.drag && model.drag->own && !model.extras.bc_bands.empty())
    return "bc_bands needs a standard drag table: the drag table " + model.drag->name +
           " is the bullet's own curve and uses no BC";
  return std::nullopt;
}

std::optional<std::string> first_extra(const ShotExtras& extras) {
  for (const ExtraRule& r : extra_rules)
    if (extras.*r.value) return r.name;
  if (!extras.bc_bands.empty()) return "bc_bands";
  if (!extras.mv_table.empty()) return "mv_table";
  return std::nullopt;
}

std::variant<TrajectoryModel, std::string> parse_settings(std::string_view text, const std::string& file_name) {
  TrajectoryModel model;
  int number = 0;
  std::string first_extra_where;  // of the first extra given
  std::vector<std::pair<std::string_view, int>> given;  // each name given, with its line
  const std::string valid_names = "model, drag_table, " + extra_names() + ", bc_bands, mv_table";
  std::string drag_table_where, model_where;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the byte-order mark some editors write
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    const std::string where = file_name + " line " + std::to_string(number) + ": ";
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      return where + "not name = value; the names are " + valid_names;
    std::string_view name = trimmed(line.substr(0, eq));
    std::string_view value = trimmed(line.substr(eq + 1));
    if (name == "model" || name == "drag_table" || find_extra(name) || is_list_extra(name)) {
      // A second value would silently win over the first.
      for (const auto& [earlier, at] : given)
        if (earlier == name)
          return where + std::string(name) + " is given again; line " + std::to_string(at) +
                 " gives it already: keep one of the two";
      given.emplace_back(name, number);
    }
    if (name == "model" || name == "drag_table") {
      (name == "model" ? model_where : drag_table_where) = where;
      if (!model_where.empty() && !drag_table_where.empty())
        return where + "model and drag_table both name the drag: keep one of the two";
    }
    if (name == "model") {
      const ModelChoice* choice = find_model(value);
      if (!choice) return where + "model " + shown(value) + " is not a model; give one of " + model_names();
      model.drag = choice->drag;
      continue;
    }
    if (name == "drag_table") {
      if (value.empty()) return where + "drag_table needs the name of a file of Mach and drag-coefficient pairs";
      auto curve = read_drag_curve(std::string(value));
      if (auto* why = std::get_if<std::string>(&curve)) return where + "drag_table: " + *why;
      model.drag = std::get<DragCurve>(curve);
      continue;
    }
    if (is_list_extra(name)) {
      if (auto why = set_list_extra(model.extras, name, value))
        return where + std::string(name) + " " + shown(value) + ": " + *why;
      if (first_extra_where.empty()) first_extra_where = where + std::string(name);
      continue;
    }
    const ExtraRule* rule = find_extra(name);
    if (!rule) return where + "unknown name " + shown(name) + "; the names are " + valid_names;
    auto v = extra_value(*rule, value);
    if (auto* why = std::get_if<std::string>(&v)) return where + std::string(name) + " " + shown(value) + ": " + *why;
    model.extras.*rule->value = std::get<double>(v);
    if (first_extra_where.empty()) first_extra_where = where + std::string(name);
  }
  if (auto m = unpaired_extra(model.extras)) return file_name + ": " + *m;
  if (!model.drag && !first_extra_where.empty())
    return first_extra_where + " needs a drag model; add model = one of g1, g2, g5, g6, g7, g8, or drag_table = FILE";
  if (auto m = unusable_extra(model)) return file_name + ": " + *m;
  return model;
}

SettingsFile read_folder_settings() {
  SettingsFile file;
  file.path = resolve_name(settings_file_name);
  const std::string& path = file.path;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    const int error = errno;
    // A link that leads nowhere is not the absence of the file.
    if (::lstat(path.c_str(), &st) != 0) return file;
    file.failure = "cannot read " + path + ": " +
                   (error == ENOENT ? "it is a symbolic link to a file that does not exist" : std::strerror(error));
    return file;
  }
  file.exists = true;
  std::string kind = not_plain_file(path);
  if (!kind.empty()) {
    file.failure = "cannot read " + path + ": it is " + kind;
    return file;
  }
  errno = 0;
  auto text = read_part(path, 0, most_settings_bytes + 1);
  if (!text) file.failure = "cannot read " + path + ": " + std::strerror(errno ? errno : EIO);
  else if (text->size() > most_settings_bytes)
    file.failure =
        path + " is not a settings file: it holds more than " + std::to_string(most_settings_bytes) + " bytes";
  else file.text = std::move(*text);
  return file;
}

std::variant<TrajectoryModel, std::string> folder_settings() {
  SettingsFile file = read_folder_settings();
  if (!file.failure.empty()) return file.failure;
  if (!file.exists) return TrajectoryModel{};
  return parse_settings(file.text, file.path);
}
