/*
 * Turns the text of a drag table into a checked DragCurve, or into a message for the user.
 * read_drag_curve turns away what is not a plain file, reads up to a size limit and hands the text
 * to parse_drag_curve, which goes line by line and stops at the first rule broken. The number
 * helpers eat the front of a string_view, so what is left shows the caller what follows the
 * number. A refusal travels as the string of the variant, without the points read so far.
 */
#include "calculations/drag_curve_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "console/cp437.h"
#include "load/format_text.h"
#include "platform/files.h"

namespace {

// 2000 points of long numbers with comments come to far less.
constexpr size_t most_curve_bytes = 1024 * 1024;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

// A finite number at the front of t, taken off it.
std::optional<double> number_from(std::string_view& t) {
  // std::from_chars takes a minus sign but no plus, so +0.5 would fail without this.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
  // std::from_chars also reads the words inf and nan as numbers; the finite test refuses them.
  if (error != std::errc() || !std::isfinite(v)) return std::nullopt;
  t.remove_prefix(static_cast<size_t>(end - t.data()));
  return v;
}

// The two numbers of a line: separated by blanks, or a comma with or
// without blanks about it, and nothing after them.
std::optional<DragPoint> pair_of(std::string_view line) {
  auto mach = number_from(line);
  // A separator must follow the first number: 0.5.2 reads as 0.5 and leaves .2, which is refused
  // here instead of passing as two numbers.
  if (!mach || line.empty() || !(blank(line.front()) || line.front() == ',')) return std::nullopt;
  line = trimmed(line);
  // Takes one comma at most; in 0.5,,0.2 the second one stays and makes the next number fail.
  if (!line.empty() && line.front() == ',') line = trimmed(line.substr(1));
  auto cd = number_from(line);
  if (!cd || !line.empty()) return std::nullopt;
  return DragPoint{*mach, *cd};
}

std::string shown(std::string_view text) {
  constexpr size_t most = 40;
  std::string out = visible_controls(text.substr(0, most));
  return text.size() > most ? out + "..." : out;
}

std::string number(double v) { return general_text(v, 6); }

}  // namespace

std::variant<std::vector<DragPoint>, std::string> parse_drag_curve(std::string_view text,
                                                                    const std::string& file_name) {
  std::vector<DragPoint> points;
  int number_of_line = 0, previous_line = 0;
  bool header_allowed = true;
  // A UTF-8 byte order mark left in place would hide the first number, and the first pair would be
  // skipped as a header.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number_of_line;
    const std::string where = file_name + " line " + std::to_string(number_of_line) + ": ";
    // The comment goes before the trimming, so blanks ahead of the # go too. A line left empty is
    // skipped but still counted, and a header may still follow it.
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    auto point = pair_of(line);
    if (!point) {
      // A first line that does not start with a number names the columns.
      std::string_view first = line;
      bool starts_with_number = number_from(first).has_value();
      if (header_allowed && !starts_with_number) {
        header_allowed = false;
        continue;
      }
      return where + shown(line) +
             " is not two numbers, a Mach number and a drag coefficient, separated by a comma, blanks or a tab";
    }
    // Once a pair has been read, a line of words is an error and no longer a header.
    header_allowed = false;
    if (points.size() == most_curve_points)
      return where + "more than " + std::to_string(most_curve_points) + " points; a drag curve has at most " +
             std::to_string(most_curve_points);
    if (!(point->mach >= 0 && point->mach <= highest_curve_mach))
      return where + "Mach " + number(point->mach) + " is outside 0 to " + number(highest_curve_mach);
    // An equal Mach number is refused too, so neighbouring points never share one. The line number
    // is kept apart because blank and comment lines may lie between two points.
    if (!points.empty() && !(point->mach > points.back().mach))
      return where + "Mach " + number(point->mach) + " does not rise above line " + std::to_string(previous_line) +
             "'s " + number(points.back().mach) + "; Mach must rise from each line to the next";
    if (!(point->cd > 0 && point->cd <= highest_curve_cd))
      return where + "drag coefficient " + number(point->cd) + " is outside the range above 0 and at most " +
             number(highest_curve_cd);
    points.push_back(*point);
    previous_line = number_of_line;
  }
  if (points.size() < fewest_curve_points)
    return file_name + " line " + std::to_string(number_of_line) + ": the file ends after " +
           std::to_string(points.size()) + (points.size() == 1 ? " point" : " points") +
           "; a drag curve needs at least " + std::to_string(fewest_curve_points);
  return points;
}

std::variant<DragCurve, std::string> read_drag_curve(const std::string& path) {
  std::string kind = not_plain_file(path);
  if (!kind.empty()) return "cannot read the drag table " + path + ": it is " + kind;
  errno = 0;
  // Asks for one byte above the limit, so that a file of exactly 1048576 bytes passes and a longer
  // one shows itself without being read whole.
  auto text = read_part(path, 0, most_curve_bytes + 1);
  if (!text) return "cannot read the drag table " + path + ": " + std::strerror(errno ? errno : ENOENT);
  if (text->size() > most_curve_bytes)
    return path + " is not a drag table: it holds more than " + std::to_string(most_curve_bytes) + " bytes";
  auto points = parse_drag_curve(*text, path);
  if (auto* why = std::get_if<std::string>(&points)) return *why;
  // With no slash in the path, npos + 1 wraps to 0 and the whole path is the name.
  DragCurve curve(path.substr(path.find_last_of('/') + 1), std::get<std::vector<DragPoint>>(std::move(points)));
  curve.own = true;
  return curve;
}
