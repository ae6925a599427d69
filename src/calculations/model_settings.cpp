#include "calculations/model_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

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
  if (e.powder_temperature && !e.mv_temperature)
    return std::string("powder_temperature needs mv_temperature and mv_per_degree, which say how the muzzle "
                       "velocity follows it");
  return std::nullopt;
}

std::optional<std::string> first_extra(const ShotExtras& extras) {
  for (const ExtraRule& r : extra_rules)
    if (extras.*r.value) return r.name;
  return std::nullopt;
}

std::variant<TrajectoryModel, std::string> parse_settings(std::string_view text, const std::string& file_name) {
  TrajectoryModel model;
  int number = 0;
  std::string first_extra_where;  // of the first extra given
  std::vector<std::pair<std::string_view, int>> given;  // each name given, with its line
  const std::string valid_names = "model, " + extra_names();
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
    if (name == "model" || find_extra(name)) {
      // A second value would silently win over the first.
      for (const auto& [earlier, at] : given)
        if (earlier == name)
          return where + std::string(name) + " is given again; line " + std::to_string(at) +
                 " gives it already: keep one of the two";
      given.emplace_back(name, number);
    }
    if (name == "model") {
      const ModelChoice* choice = find_model(value);
      if (!choice) return where + "model " + shown(value) + " is not a model; give one of " + model_names();
      model.drag = choice->drag;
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
    return first_extra_where + " needs a drag model; add model = one of g1, g2, g5, g6, g7, g8";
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
