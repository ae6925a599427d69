/*
 * Reads and rewrites "name = value" text by byte positions, so that what is not being changed can
 * be copied through untouched. One helper finds where the name and the value of a line lie, and
 * both the rewriting and the lookup go through it, so they agree on what counts as a setting. The
 * rewrite walks the text once, line by line, notes which changes found a line, and then appends
 * those that found none.
 */
#include "calculations/settings_update.h"

#include <algorithm>
#include <optional>

#include "calculations/model_settings.h"

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The carriage return is among the blanks because lines are split at LF alone: without it the
// value of a CR LF line would end in a stray CR.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Where a line's value lies: from its first character after the '=' and
// its blanks to its last before the blanks and the comment.
struct ValuePlace {
  std::string name;
  size_t begin = 0, end = 0;
};

// Cutting at '#' comes first, so "# zero = 100" is no setting. The content is a prefix of the
// line, so the offsets hold in the line too: "zero = 100  # yards" gives begin 7 and end 10. With
// no value after the '=', begin and end are equal.
std::optional<ValuePlace> value_place(std::string_view line) {
  const std::string_view content = line.substr(0, line.find('#'));
  const size_t eq = content.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  ValuePlace place{std::string(trimmed_setting(content.substr(0, eq)))};
  place.begin = eq + 1;
  while (place.begin < content.size() && is_blank(content[place.begin])) ++place.begin;
  place.end = content.size();
  while (place.end > place.begin && is_blank(content[place.end - 1])) --place.end;
  return place;
}

}  // namespace

std::string updated_settings(std::string_view text, const std::vector<SettingChange>& changes) {
  std::string out;
  // The mark is taken off before the lines are read; otherwise it would become part of the first
  // line's name and that name would match no change.
  if (text.starts_with(byte_order_mark)) {
    out += byte_order_mark;
    text.remove_prefix(byte_order_mark.size());
  }
  std::vector<bool> given(changes.size(), false);
  std::string_view line_end = "\n";
  bool first_line = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view whole = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(whole.size());
    // The first line decides the line end of whatever is appended; existing lines keep their own.
    if (first_line && whole.ends_with("\r\n")) line_end = "\r\n";
    first_line = false;
    std::string_view line = whole;
    if (line.ends_with('\n')) line.remove_suffix(1);
    auto place = value_place(line);
    auto change = place ? std::find_if(changes.begin(), changes.end(),
                                       [&](const SettingChange& c) { return c.name == place->name; })
                        : changes.end();
    if (change == changes.end()) {
      out += whole;
      continue;
    }
    // Set for a removal as well. The search goes on to later lines, so a name given twice is
    // changed in both places.
    given[static_cast<size_t>(change - changes.begin())] = true;
    if (change->value.empty()) {
      // The line goes; a comment on it stays, on a line of its own.
      if (const size_t hash = line.find('#'); hash != std::string_view::npos) out += whole.substr(hash);
      continue;
    }
    std::string changed(line.substr(0, place->begin));
    // "name =" with nothing after it: the value gets its blank.
    if (place->begin == place->end && !changed.ends_with(' ')) changed += ' ';
    changed += change->value;
    // The rest is taken from the whole line, not from the trimmed content, and so carries the
    // blanks, the comment and the line end along.
    const std::string_view rest = whole.substr(place->end);
    if (rest.starts_with('#')) changed += ' ';
    changed += rest;
    out += changed;
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    if (given[i] || changes[i].value.empty()) continue;
    // A last line without a line end gets one first, or the new setting would run on from it: "a =
    // 1" plus b = 2 becomes two lines. A text that is empty or only the mark needs none.
    if (!out.empty() && out != byte_order_mark && !out.ends_with('\n')) out += line_end;
    out += changes[i].name + " = " + changes[i].value + std::string(line_end);
  }
  return out;
}

// A line "name =" yields an empty string, which differs from the empty optional for a name that is
// not there.
std::optional<std::string> setting_value(std::string_view text, std::string_view name) {
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (auto place = value_place(line); place && place->name == name)
      return std::string(line.substr(place->begin, place->end - place->begin));
  }
  return std::nullopt;
}
