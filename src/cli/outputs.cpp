#include "cli/outputs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "calculations/model_settings.h"
#include "calculations/trajectory_model.h"
#include "console/cp437.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "load/quantities.h"
#include "load/shot.h"
#include "load/table_text.h"
#include "load/trajectory.h"
#include "load/units.h"

namespace {

std::string trim_right(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : trim_right(s.substr(first));
}

// A stored text for UTF-8 output, without its surrounding blanks.
std::string shown(const std::string& text) { return utf8_from_cp437(trimmed(text)); }

// At most 80 characters of UTF-8 text, and its line end.
std::string card_line(const std::string& text) {
  size_t characters = 0, at = 0;
  for (; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && ++characters > 80) break;
  return trim_right(text.substr(0, at)) + "\n";
}

// Ten significant digits: more would show only the arithmetic's noise.
std::string csv_number(double v) { return std::isfinite(v) ? number_text(v) : ""; }
std::string json_number(double v) { return std::isfinite(v) ? number_text(v) : "null"; }

std::string json_string(std::string_view cp437_text) {
  std::string out = "\"";
  for (char c : utf8_from_cp437(cp437_text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

struct Angles {
  double path_moa, path_mil, drift_moa, drift_mil;
};

Angles angles_of(const TableRow& r) {
  return {subtended_moa(r.path, r.range), subtended_mil(r.path, r.range), subtended_moa(r.drift, r.range),
          subtended_mil(r.drift, r.range)};
}

using Columns = std::array<const char*, 11>;
constexpr Columns imperial_columns = {"range_yd", "velocity_fps", "energy_ftlb", "time_s",    "drop_in",  "path_in",
                                      "drift_in", "path_moa",     "path_mil",    "drift_moa", "drift_mil"};
constexpr Columns metric_columns = {"range_m",  "velocity_mps", "energy_j", "time_s",    "drop_cm",  "path_cm",
                                    "drift_cm", "path_moa",     "path_mil", "drift_moa", "drift_mil"};
const Columns& columns_of(Units units) { return units == Units::metric ? metric_columns : imperial_columns; }
// The JSON's keys, the same in either units; its "units" says which.
constexpr Columns json_columns = {"range", "velocity", "energy", "time",     "drop",     "path",
                                  "drift", "path_moa", "path_mil", "drift_moa", "drift_mil"};

// The rows' ranges in yards, as the model takes them.
std::vector<double> ranges_in_yards(const RowRanges& ranges) {
  std::vector<double> yards;
  for (double x : ranges.ranges) yards.push_back(ranges.units == Units::metric ? x / units::metres_per_yard : x);
  return yards;
}

// A row as the model gives it (yards, ft/s, ft-lb, inches) and as the output
// shows it: in its units, at its range as given.
struct OutputRow {
  TableRow row;
  TableRow shown;
};

// Every output's rows, from the one list of ranges.
std::vector<OutputRow> output_rows(const Shot& shot, const TrajectoryModel& model, const RowRanges& ranges) {
  std::vector<TableRow> rows = model_rows(shot, model, ranges_in_yards(ranges));
  std::vector<OutputRow> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TableRow& r = rows[i];
    TableRow shown = r;
    shown.range = ranges.ranges[i];
    if (ranges.units == Units::metric) {
      shown.velocity = r.velocity * units::metres_per_foot;
      shown.energy = r.energy * units::joules_per_foot_pound;
      shown.drop = r.drop * units::centimetres_per_inch;
      shown.path = r.path * units::centimetres_per_inch;
      shown.drift = r.drift * units::centimetres_per_inch;
    }
    out.push_back({r, shown});
  }
  return out;
}

// The rows' chances of a hit, in the order of the rows; none without --hit.
std::vector<HitRow> hit_rows_of(const Shot& shot, const TrajectoryModel& model, const RowRanges& ranges,
                                const OptionalHit& hit) {
  if (!hit) return {};
  return hit_rows(shot, model, ranges_in_yards(ranges), hit->target, hit->spreads, hit->seed);
}

// A hit row's figures: the percentage and the spreads in the output's units.
std::array<double, 3> hit_values(const HitRow& h, Units units) {
  const double unit = units == Units::metric ? units::centimetres_per_inch : 1;
  return {h.hit_percent, h.sd_vertical * unit, h.sd_horizontal * unit};
}

// The row's values in the order of the columns; the angles are left out at
// the muzzle.
std::array<double, 11> row_values(const OutputRow& o) {
  Angles a = o.row.range > 0 ? angles_of(o.row) : Angles{NAN, NAN, NAN, NAN};
  const TableRow& s = o.shown;
  return {s.range, s.velocity, s.energy, s.time, s.drop, s.path, s.drift,
          a.path_moa, a.path_mil, a.drift_moa, a.drift_mil};
}

// Right-aligned in its width, with at least one blank before it so that
// the numbers of a row stay apart when one is wider than its column.
void add_field(std::string& line, const std::string& text, size_t width) {
  line += text.size() < width ? std::string(width - text.size(), ' ') + text : " " + text;
}

// Whole clicks, half a click away from zero.
std::string clicks_text(double angle, double click) {
  return std::isfinite(angle) ? std::to_string(std::lround(angle / click)) : "---";
}

// A wind correction as dope cards give it: the side to dial or hold, which
// is opposite the drift ("L" for a bullet carried right), and the size;
// the size alone when it shows as nothing.
std::string wind_correction(double drift_angle, const std::string& size) {
  if (!std::isfinite(drift_angle) || size.find_first_not_of("0.") == std::string::npos) return size;
  return (drift_angle > 0 ? "L " : "R ") + size;
}

// The target as the card's HIT % column names it, short: "10in", "25cm",
// "12x18in", "2moa", "0.6mil" (in the card's angle).
std::string target_text(const HitTarget& t, bool metric, bool mil) {
  auto size = [&](double v) {
    if (t.in_moa) return general_text(mil ? converted(v, measures::angle, "mil") : v, 3);
    return general_text(metric ? v * units::centimetres_per_inch : v, 3);
  };
  const std::string unit = t.in_moa ? (mil ? "mil" : "moa") : metric ? "cm" : "in";
  return (t.circle ? size(t.width) : size(t.width) + "x" + size(t.height)) + unit;
}

}  // namespace

std::optional<RowsUnanswered> rows_unanswered(const Shot& shot, const TrajectoryModel& model, const RowRanges& ranges) {
  PointMassAnswer answer = model_answer(shot, model, ranges_in_yards(ranges));
  if (!answer.no_answer) return std::nullopt;
  return RowsUnanswered{no_answer_text(*answer.no_answer), !has_figures(answer)};
}

std::vector<double> ranges_from(double first, double step, double last) {
  if (!(step > 0)) return {first};
  std::vector<double> ranges;
  // Multiples, not a running sum, so that a step in metres lands on last.
  for (long k = 0; first + static_cast<double>(k) * step <= last; ++k)
    ranges.push_back(first + static_cast<double>(k) * step);
  return ranges;
}

// The units of the table's columns, each ending where its name ends.
std::string units_line(const std::string& header) {
  static const char* const names[] = {"(m)", "(m/s)", "(J)", "(s)", "(cm)", "(cm)", "(cm)"};
  std::string line;
  size_t column = 0;
  for (const char* name : names) {
    size_t start = header.find_first_not_of(' ', column);
    if (start == std::string::npos) break;
    column = std::min(header.find(' ', start), header.size());
    std::string unit = name;
    line.resize(std::max(column - std::min(column, unit.size()), line.size() + 1), ' ');
    line += unit;
  }
  return line;
}

std::string table_output(const Shot& shot, const TrajectoryModel& model, const RowRanges& ranges,
                         const OptionalHit& hit) {
  std::string header = trim_right(std::string(table_header_column - 1, ' ') + table_header);
  std::string units = ranges.units == Units::metric ? units_line(header) : "";
  // The hit's columns after the table's, as wide as their names.
  constexpr size_t hit_widths[] = {9, 10, 10};
  const size_t table_width = header.size();
  if (hit) {
    units.resize(std::max(units.size(), table_width), ' ');
    const char* names[] = {"HIT %", "SD VERT", "SD HORZ"};
    const char* metric_units[] = {"(%)", "(cm)", "(cm)"};
    for (size_t i = 0; i < 3; ++i) {
      add_field(header, names[i], hit_widths[i]);
      add_field(units, metric_units[i], hit_widths[i]);
    }
  }
  const std::vector<HitRow> hits = hit_rows_of(shot, model, ranges, hit);
  // A drag table says so first, as the main screen does above its table;
  // the closed-form model's table stays as it always was. Then the main
  // screen's header; under metric, a line of the units too.
  std::string out;
  if (std::string line = model_line(model); !line.empty()) out = utf8_from_cp437(line) + "\n";
  out += header + "\n";
  if (ranges.units == Units::metric) out += units + "\n";
  const std::vector<OutputRow> rows = output_rows(shot, model, ranges);
  for (size_t r = 0; r < rows.size(); ++r) {
    const OutputRow& o = rows[r];
    std::string line;
    for (const RowPiece& piece : table_row_pieces(o.shown)) {
      // In its column, unless the figure before it ran wider than its
      // format: then one blank after that one, right-aligned as far as it can.
      size_t lead = std::min(piece.text.find_first_not_of(' '), piece.text.size());
      size_t start = std::max(static_cast<size_t>(piece.column - 1) + lead, trim_right(line).size() + 1);
      line.resize(start, ' ');
      line += piece.text.substr(lead);
    }
    if (hit) {
      line = trim_right(line);
      line.resize(std::max(line.size(), table_width), ' ');
      auto values = hit_values(hits[r], ranges.units);
      for (size_t i = 0; i < 3; ++i)
        add_field(line, std::isfinite(values[i]) ? fixed_text(values[i], 1) : "---", hit_widths[i]);
    }
    out += trim_right(line) + "\n";
  }
  return out;
}

std::string csv_output(const Shot& shot, const TrajectoryModel& model, const RowRanges& ranges,
                       const OptionalHit& hit) {
  std::string out;
  for (const char* name : columns_of(ranges.units)) out += std::string(out.empty() ? "" : ",") + name;
  if (hit) out += ranges.units == Units::metric ? ",hit_percent,sd_vertical_cm,sd_horizontal_cm" : ",hit_percent,sd_vertical_in,sd_horizontal_in";
  out += "\n";
  const std::vector<HitRow> hits = hit_rows_of(shot, model, ranges, hit);
  const std::vector<OutputRow> rows = output_rows(shot, model, ranges);
  for (size_t r = 0; r < rows.size(); ++r) {
    auto values = row_values(rows[r]);
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + csv_number(values[i]);
    if (hit)
      for (double v : hit_values(hits[r], ranges.units)) out += "," + csv_number(v);
    out += "\n";
  }
  return out;
}

std::string json_output(const Shot& shot, std::string_view cartridge_name, const TrajectoryModel& model,
                        const RowRanges& ranges, const OptionalHit& hit) {
  std::vector<OutputRow> rows = output_rows(shot, model, ranges);
  const std::vector<HitRow> hits = hit_rows_of(shot, model, ranges, hit);
  const bool metric = ranges.units == Units::metric;
  const std::optional<std::string> own = own_curve_name(model);
  std::string out = "{\n  \"format\": " + std::to_string(json_format) + ",\n  \"model\": \"" +
                    (own ? "drag_table" : model_name(model)) + "\",\n  \"units\": \"" +
                    (metric ? "metric" : "imperial") +
                    "\",\n  \"load\": {";
  for (const LoadField& f : load_fields) {  // in the record's order
    const FieldRule& rule = field_rule(f.text);
    out += f.offset ? ",\n    " : "\n    ";
    out += "\"" + std::string(rule.name) + "\": ";
    if (!rule.is_number()) {
      out += json_string(cartridge_name);
      continue;
    }
    const Measure& m = rule.measure;
    out += json_number(converted(shot.*rule.number, m, metric ? m.metric_unit : m.unit));
  }
  out += "\n  },\n  \"extras\": {";
  std::string given;
  for (const ExtraRule& e : extra_rules)
    if (auto v = model.extras.*e.value) {
      const Measure& m = e.measure;
      given += (given.empty() ? "" : ", ") + std::string("\"") + e.name +
               "\": " + json_number(converted(*v, m, metric ? m.metric_unit : m.unit));
    }
  // The drag table's file and the lists, their velocities and temperatures in the output's units.
  const ShotExtras& lists = model.extras;
  auto list = [&](const char* name, const std::string& items) {
    given += (given.empty() ? "" : ", ") + std::string("\"") + name + "\": [" + items + "]";
  };
  if (own) given += (given.empty() ? "" : ", ") + std::string("\"drag_table\": ") + json_string(*own);
  auto speed = [&](double fps) { return json_number(converted(fps, measures::velocity, metric ? "m/s" : "fps")); };
  std::string items;
  for (const BcBand& b : lists.bc_bands) items += (items.empty() ? "[" : ", [") + json_number(b.bc) + ", " + speed(b.velocity) + "]";
  if (!items.empty()) list("bc_bands", items);
  items.clear();
  for (const MvPoint& p : lists.mv_table)
    items += (items.empty() ? "[" : ", [") + json_number(converted(p.temperature, measures::fahrenheit, metric ? "C" : "F")) +
             ", " + speed(p.velocity) + "]";
  if (!items.empty()) list("mv_table", items);
  out += given + "},\n";
  const double zero_drop = model_drop_at(shot, model, shot.zero_range);
  const double velocity_unit = metric ? units::metres_per_foot : 1, height_unit = metric ? units::centimetres_per_inch : 1;
  out += "  \"corrected_velocity\": " + json_number(model_muzzle_velocity(shot, model) * velocity_unit) + ",\n";
  out += "  \"corrected_bc\": " + json_number(model_bc(shot, model)) + ",\n";
  out += "  \"zero_drop\": " + json_number(zero_drop * height_unit) + ",\n";
  out += "  \"rows\": [";
  for (size_t r = 0; r < rows.size(); ++r) {
    auto values = row_values(rows[r]);
    out += r ? ",\n    {" : "\n    {";
    for (size_t i = 0; i < values.size(); ++i)
      out += std::string(i ? ", " : "") + "\"" + json_columns[i] + "\": " + json_number(values[i]);
    if (hit) {
      auto h = hit_values(hits[r], ranges.units);
      out += ", \"hit_percent\": " + json_number(h[0]) + ", \"sd_vertical\": " + json_number(h[1]) +
             ", \"sd_horizontal\": " + json_number(h[2]);
    }
    out += "}";
  }
  out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::string card_output(const Shot& shot, const LoadTexts& l, const TrajectoryModel& model, const RowRanges& ranges,
                        Click click, std::string_view date,
                        const OptionalHit& hit, const std::vector<double>& wind_brackets) {
  std::vector<OutputRow> rows = output_rows(shot, model, ranges);
  const bool metric = ranges.units == Units::metric;
  const char* unit = click.mil ? "MIL" : "MOA";
  int decimals = click.mil ? 2 : 1;
  std::string out;
  // A figure of the header: the text as typed where it fits the record, so
  // that a stored load's card reads as it always has; otherwise the number
  // to its decimals, in metric under metric.
  auto figure = [&](std::string LoadTexts::*text, int places, int metric_places = -1) {
    const FieldRule& rule = field_rule(text);
    const std::string& typed = l.*text;
    if (!metric && typed.size() <= static_cast<size_t>(rule.at_most)) return shown(typed);
    const Measure& m = rule.measure;
    double v = converted(shot.*rule.number, m, metric ? m.metric_unit : m.unit);
    std::string t = fixed_text(v, metric && metric_places >= 0 ? metric_places : places);
    if (t.find('.') != std::string::npos) t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
  };
  auto unit_of = [&](const char* imperial, const char* in_metric) { return std::string(metric ? in_metric : imperial); };
  out += card_line("RANGE CARD  " + shown(l.cartridge_name) + "  " + figure(&LoadTexts::bullet_weight, 1, 2) + " " +
                   unit_of("gr", "g"));
  const std::string zero_and_sight = "   Zero " + figure(&LoadTexts::zero_range, 1) + " " + unit_of("yd", "m") +
                                     "   Sight height " + figure(&LoadTexts::sight_height, 2, 1) + " " +
                                     unit_of("in", "mm");
  const double velocity_unit = metric ? units::metres_per_foot : 1;
  const std::string velocity_name = unit_of("fps", "m/s");
  out += card_line(model_card_figures(shot, model, shown(l.ballistic_coefficient), velocity_unit, velocity_name) +
                   zero_and_sight);
  if (std::string extras = extras_line(model); !extras.empty()) out += card_line(utf8_from_cp437(extras));
  out += card_line("Alt " + figure(&LoadTexts::altitude, 0) + " " + unit_of("ft", "m") + "  " +
                   figure(&LoadTexts::temperature, 1) + unit_of("°F", "°C") + "  Station pressure " +
                   figure(&LoadTexts::pressure, 2, 1) + " " + unit_of("inHg", "hPa") + "  Wind " +
                   figure(&LoadTexts::wind_speed, 1) + " " + unit_of("mph", "m/s") + " at " +
                   figure(&LoadTexts::wind_angle, 1) + "°  Hill " + figure(&LoadTexts::elevation_angle, 1) + "°");

  struct Column {
    std::string name;
    std::string unit;
    size_t width;
  };
  const std::string angle_unit = std::string("(") + unit + ")";
  const char* height = metric ? "(cm)" : "(in)";
  // The card's columns; wind brackets leave the path, drift, velocity,
  // energy and time out to make room for their holds, and HIT % takes the
  // time's place.
  enum Id { range, path, elevation, clicks, drift, wind, wind_clicks, velocity, energy, time, hit_percent, bracket };
  struct Placed {
    Id id;
    Column column;
    size_t bracket = 0;
  };
  std::vector<Placed> layout;
  const bool bracketed = !wind_brackets.empty();
  const std::string range_unit = metric ? "(m)" : "(yd)";
  if (!bracketed) {
    layout = {{range, {"RANGE", range_unit, 6}},  {path, {"PATH", height, 8}},
              {elevation, {"ELEV", angle_unit, 8}}, {clicks, {"CLICKS", "", 8}},
              {drift, {"DRIFT", height, 8}},        {wind, {"WIND", angle_unit, 8}},
              {wind_clicks, {"CLICKS", "", 8}},     {velocity, {"VELOC", metric ? "(m/s)" : "(fps)", 8}},
              {energy, {"ENERGY", metric ? "(J)" : "(ft-lb)", 9}}};
    if (!hit) layout.push_back({time, {"TOF", "(s)", 7}});
  } else {
    layout = {{range, {"RANGE", range_unit, 6}},   {elevation, {"ELEV", angle_unit, 7}},
              {clicks, {"CLICKS", "", 7}},          {wind, {"WIND", angle_unit, 8}},
              {wind_clicks, {"CLK", "", 6}}};
    for (size_t b = 0; b < wind_brackets.size(); ++b) {
      // The speed in the card's units, with the unit where it fits.
      const double speed = metric ? converted(wind_brackets[b], measures::wind, "m/s") : wind_brackets[b];
      std::string name = general_text(speed, 3) + (metric ? "m/s" : "mph");
      if (name.size() >= 8) name = general_text(speed, 3);
      layout.push_back({bracket, {name, angle_unit, 8}, b});
      layout.push_back({bracket, {"CLK", "", 5}, b});
    }
  }
  if (hit) {
    // The target under HIT %, without its unit where that is too wide, and
    // left out where it is wider still.
    std::string target = target_text(hit->target, metric, click.mil);
    if (target.size() >= 7 && !hit->target.in_moa) target.erase(target.size() - 2);
    if (target.size() >= 7) target.clear();
    layout.push_back({hit_percent, {"HIT%", target, 7}});
  }
  std::string names, units;
  for (const Placed& p : layout) {
    add_field(names, p.column.name, p.column.width);
    add_field(units, p.column.unit, p.column.width);
  }
  out += trim_right(names) + "\n" + trim_right(units) + "\n";

  const std::vector<HitRow> hits = hit_rows_of(shot, model, ranges, hit);
  // A full-value wind from the left at each bracket's speed, the load as it
  // stands otherwise.
  std::vector<std::vector<OutputRow>> bracket_rows;
  for (double speed : wind_brackets) {
    Shot windy = shot;
    windy.wind_speed = speed;
    windy.wind_angle = 90;
    bracket_rows.push_back(output_rows(windy, model, ranges));
  }
  auto angle_of = [&](double inches, double x) { return click.mil ? subtended_mil(inches, x) : subtended_moa(inches, x); };
  for (size_t r = 0; r < rows.size(); ++r) {
    const OutputRow& o = rows[r];
    const TableRow& row = o.row;
    double x = row.range;
    double shown = shown_path(row.path);
    double elev = -angle_of(shown, x);
    double hold = angle_of(row.drift, x);
    const double inch = metric ? units::centimetres_per_inch : 1;
    std::string line;
    size_t end = 0;  // the column's last
    for (const Placed& p : layout) {
      end += p.column.width;
      std::string field;
      switch (p.id) {
        case range: field = fixed_text(o.shown.range, 0); break;
        case path: field = fixed_text(shown * inch, 1); break;
        case elevation: field = fixed_text(elev, decimals); break;
        case clicks: field = clicks_text(elev, click.size); break;
        case drift: field = fixed_text(o.shown.drift, 1); break;
        case wind: field = wind_correction(hold, fixed_text(std::fabs(hold), decimals)); break;
        case wind_clicks: field = wind_correction(hold, clicks_text(std::fabs(hold), click.size)); break;
        case velocity: field = fixed_text(o.shown.velocity, 0); break;
        case energy: field = fixed_text(o.shown.energy, 0); break;
        case time: field = fixed_text(row.time, 3); break;
        case hit_percent:
          field = std::isfinite(hits[r].hit_percent) ? fixed_text(hits[r].hit_percent, 0) : "---";
          break;
        case bracket: {
          const double held = angle_of(bracket_rows[p.bracket][r].row.drift, x);
          field = p.column.name == "CLK" ? wind_correction(held, clicks_text(std::fabs(held), click.size))
                                         : wind_correction(held, fixed_text(std::fabs(held), decimals));
          break;
        }
      }
      // The card of brackets or HIT % is full: a figure wider than its
      // column takes room from the next one's blanks, so that the rest stay
      // in their columns and the line within 80.
      if (bracketed || hit) line += std::string(std::max(end, line.size() + field.size() + 1) - line.size() - field.size(), ' ') + field;
      else add_field(line, field, p.column.width);
    }
    out += line + "\n";
  }
  // At most 19 + 51 + 10 columns: the date always fits.
  const std::string key = bracketed ? "ELEV + up  WIND L/R  brackets: wind 90° from L  "
                                    : "ELEV + up  WIND L/R  DRIFT + R, wind 90° from L  ";
  out += card_line("Click " + click.text + " " + unit + "  " + key + std::string(date));
  return out;
}

std::string list_output(const std::vector<ListedRecord>& records) {
  std::string out;
  for (const ListedRecord& r : records) {
    size_t width = trimmed(r.texts.cartridge_name).size();  // one character per byte
    std::string name = shown(r.texts.cartridge_name) + std::string(width < 29 ? 29 - width : 0, ' ');
    out += trim_right(format_text("%4d  %s  %3s gr  %4s fps  BC %s",
                                  {static_cast<long>(r.number), name, shown(r.texts.bullet_weight),
                                   shown(r.texts.muzzle_velocity), shown(r.texts.ballistic_coefficient)})) +
           "\n";
  }
  return out;
}
