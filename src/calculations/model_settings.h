// The settings of the trajectory model: its name and the shot's extras, as
// the folder's velocitra.conf ("name = value" lines) and the command line
// give them, each value judged against its valid range.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calculations/trajectory_model.h"
#include "load/quantities.h"

inline constexpr const char* settings_file_name = "velocitra.conf";

struct ExtraRule {
  const char* name;
  std::optional<double> ShotExtras::*value;
  double low, high;
  const char* unit;
  Measure measure{};  // the units a value may carry
  double least_size = 0;  // a value nearer 0 than this is refused too
};
extern const ExtraRule extra_rules[11];

// nullptr when no extra has the name.
const ExtraRule* find_extra(std::string_view name);
// "humidity, twist, ..., zero_humidity".
std::string extra_names();
// "humidity takes a number from 0 to 100 (percent)".
std::string extra_valid_values(const ExtraRule& rule);
// The value of an extra, or why it is refused (without the name): a number
// with an optional unit of its measure, plain numbers metric when asked.
std::variant<double, std::string> extra_value(const ExtraRule& rule, std::string_view text, bool metric = false);

// The extras that take a list: bc_bands ("0.243@2600, 0.237@2000", BC @
// velocity) and mv_table ("0F:2540, 59F:2600", powder temperature : muzzle
// velocity), each item's numbers with an optional unit of its measure.
inline constexpr const char* list_extra_names[] = {"bc_bands", "mv_table"};
bool is_list_extra(std::string_view name);
// Sets the list extra of that name from its text, or says why not (without the name).
std::optional<std::string> set_list_extra(ShotExtras& extras, std::string_view name, std::string_view text,
                                          bool metric = false);

// An extra that has no effect without the other of its pair (or, for the
// powder's temperature, both of the muzzle velocity's), as a message naming
// both; nothing when every extra given has its partner.
std::optional<std::string> unpaired_extra(const ShotExtras& extras);
// An extra that the model's drag cannot use (BC bands on the bullet's own
// curve), as a message; nothing when every one can.
std::optional<std::string> unusable_extra(const TrajectoryModel& model);
// The first extra given, by name; nothing when none is.
std::optional<std::string> first_extra(const ShotExtras& extras);

// For the "name = value" lines of a settings file or a text load: the text
// without blanks, tabs or CRs around it; and a text from the file as a
// message shows it, control bytes as \xNN, no more than a line's worth.
std::string_view trimmed_setting(std::string_view text);
std::string shown_setting(std::string_view text);

// The model a settings text gives, or a message naming the file, the line's
// number and what is valid there.
std::variant<TrajectoryModel, std::string> parse_settings(std::string_view text, const std::string& file_name);
// The current folder's velocitra.conf as it is found: its name (in the
// letter case found), whether it is there, its text, or why it cannot be
// read (not a plain file, a link that leads nowhere, too large).
struct SettingsFile {
  std::string path;
  bool exists = false;
  std::string text;
  std::string failure;  // empty when the text could be read
};
SettingsFile read_folder_settings();
// The current folder's velocitra.conf: the closed-form model when there is
// none, or the message of the first line refused (or why it cannot be read).
std::variant<TrajectoryModel, std::string> folder_settings();
