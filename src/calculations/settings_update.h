// Changing the values of a settings text ("name = value" lines, # comments)
// the way a person would in an editor: every other byte stays where it was.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SettingChange {
  std::string name;
  std::string value;  // empty: the setting is not used, its lines go
};

// The text with each change made: a line that gives the name has its value
// replaced in place, its blanks and comment kept; a name no line gives is
// added at the end on a line of its own; an empty value removes the lines
// that give the name, a comment on one left on a line of its own. Comments, blank lines, other lines, their order, a
// byte-order mark and CR LF line ends are kept.
std::string updated_settings(std::string_view text, const std::vector<SettingChange>& changes);
// The value the first line that gives the name gives it, as written there;
// nothing when no line does.
std::optional<std::string> setting_value(std::string_view text, std::string_view name);
