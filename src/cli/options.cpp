#include "cli/options.h"

#include <getopt.h>

#include <cctype>
#include <charconv>
#include <cstring>

#include "calculations/hit_inputs.h"
#include "load/format_text.h"
#include "load/quantities.h"

namespace {

enum Code {
  help = 'h',
  version = 256,
  table,
  csv,
  json,
  card,
  list,
  load,
  db,
  record,
  set,
  step,
  from,
  to,
  click,
  printer,
  init,
  model,
  drag_table,
  units,
  ranges,
  print_load,
  save,
  add,
  true_input,
  observed,
  hit,
  target,
  sd,
  seed,
  wind_brackets,
};

const option long_options[] = {
    {"help", no_argument, nullptr, help},
    {"version", no_argument, nullptr, version},
    {"table", no_argument, nullptr, table},
    {"csv", no_argument, nullptr, csv},
    {"json", no_argument, nullptr, json},
    {"card", no_argument, nullptr, card},
    {"list", required_argument, nullptr, list},
    {"load", required_argument, nullptr, load},
    {"db", required_argument, nullptr, db},
    {"record", required_argument, nullptr, record},
    {"set", required_argument, nullptr, set},
    {"step", required_argument, nullptr, step},
    {"from", required_argument, nullptr, from},
    {"to", required_argument, nullptr, to},
    {"click", required_argument, nullptr, click},
    {"printer", no_argument, nullptr, printer},
    {"init", no_argument, nullptr, init},
    {"model", required_argument, nullptr, model},
    {"drag-table", required_argument, nullptr, drag_table},
    {"units", required_argument, nullptr, units},
    {"ranges", required_argument, nullptr, ranges},
    {"print-load", no_argument, nullptr, print_load},
    {"save", required_argument, nullptr, save},
    {"add", no_argument, nullptr, add},
    {"true", required_argument, nullptr, true_input},
    {"observed", required_argument, nullptr, observed},
    {"hit", no_argument, nullptr, hit},
    {"target", required_argument, nullptr, target},
    {"sd", required_argument, nullptr, sd},
    {"seed", required_argument, nullptr, seed},
    {"wind-brackets", required_argument, nullptr, wind_brackets},
    {nullptr, 0, nullptr, 0},
};

const std::string prefix = "velocitra: ";
const std::string see_help = " (velocitra --help lists the options)";

// Digits only, within the bounds.
std::optional<long long> whole_within(std::string_view text, long long least, long long most) {
  long long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || text[0] == '-') return std::nullopt;
  if (n < least || n > most) return std::nullopt;
  return n;
}

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

// A plain decimal number (digits with an optional point), nothing else.
std::optional<double> plain_decimal(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

const char* output_name(Output o) {
  switch (o) {
    case Output::table: return "--table";
    case Output::csv: return "--csv";
    case Output::json: return "--json";
    case Output::card: return "--card";
    case Output::list: return "--list";
    case Output::print_load: return "--print-load";
    case Output::save: return "--save";
    case Output::add: return "--add";
    case Output::none: break;
  }
  return "";
}

// The option as the user wrote it, without any "=value".
std::string option_text(const char* arg) {
  std::string s = arg;
  return s.substr(0, s.find('='));
}

// The hit probability's and the wind brackets' options judged, in the units
// of the run; the message of the first that is wrong.
std::optional<std::string> hit_options(Options& o) {
  const bool metric = o.units == Units::metric;
  const bool rows = o.output == Output::table || o.output == Output::csv || o.output == Output::json || o.output == Output::card;
  if (o.wind_brackets_text) {
    if (o.output != Output::card) return "--wind-brackets applies to --card only";
    auto speeds = parse_wind_brackets(*o.wind_brackets_text, metric);
    if (auto* why = std::get_if<std::string>(&speeds)) return *why;
    o.wind_brackets = std::get<std::vector<double>>(speeds);
  }
  if (!o.hit) {
    if (o.target_text || o.seed_text || !o.spread_texts.empty())
      return std::string(o.target_text ? "--target" : o.seed_text ? "--seed" : "--sd") + " applies with --hit only";
    return std::nullopt;
  }
  if (!rows) return "--hit applies to --table, --csv, --json and --card";
  if (!o.target_text) return "--hit needs --target SIZE, the target's size such as 10in, 2moa or 12x18in";
  auto target = parse_target(*o.target_text, metric);
  if (auto* why = std::get_if<std::string>(&target)) return "--target " + *why;
  o.target = std::get<HitTarget>(target);
  for (const std::string& s : o.spread_texts)
    if (auto why = set_spread(o.spreads, s, metric)) return *why;
  if (o.seed_text) {
    const std::string& t = *o.seed_text;
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
      return "--seed " + t + " is not a seed: give a whole number from 0 to 18446744073709551615";
    o.seed = n;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Click> parse_click(std::string_view text) {
  std::string t(trimmed(text));
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool mil;
  std::string_view v = t;
  if (v.ends_with("moa")) {
    mil = false;
    v.remove_suffix(3);
  } else if (v.ends_with("mil") || v.ends_with("mils") || v.ends_with("mrad")) {
    mil = true;
    v.remove_suffix(v.ends_with("mil") ? 3 : 4);
  } else {
    return std::nullopt;
  }
  v = trimmed(v);
  std::optional<double> size;
  std::string size_text;
  if (auto slash = v.find('/'); slash != std::string_view::npos) {
    auto over = whole_within(v.substr(0, slash), 1, 1000);
    auto under = whole_within(v.substr(slash + 1), 1, 1000);
    if (over && under) size = static_cast<double>(*over) / static_cast<double>(*under);
    if (size) size_text = std::to_string(*over) + "/" + std::to_string(*under);
  } else {
    size = plain_decimal(v);
    if (size) size_text = general_text(*size, 4);
  }
  // Finer than a hundredth or coarser than a few minutes is no scope click.
  if (!size || *size < 0.01 || *size > (mil ? 1.5 : 5.0)) return std::nullopt;
  return Click{*size, mil, size_text};
}

std::variant<std::vector<double>, std::string> parse_ranges(std::string_view list) {
  std::vector<double> out;
  size_t at = 0;
  for (;;) {
    size_t comma = list.find(',', at);
    std::string_view item = trimmed(list.substr(at, comma == std::string_view::npos ? comma : comma - at));
    std::string number = std::to_string(out.size() + 1);
    if (item.empty()) return "range " + number + " is empty: give ranges between commas, such as 100,200,300";
    auto range = plain_decimal(item);
    if (!range && item[0] == '-') return std::string(item) + " is below 0: ranges run from 0 to 10000";
    if (!range) return std::string(item) + " is not a range: give plain numbers such as 100 or 412.5";
    if (*range > most_range) return std::string(item) + " is beyond the farthest range, 10000";
    if (out.size() == most_listed_ranges) return "more than 1000 ranges: give fewer, or --step and --to for a long table";
    out.push_back(*range);
    if (comma == std::string_view::npos) return out;
    at = comma + 1;
  }
}

std::variant<Observation, std::string> parse_observed(std::string_view text, bool metric) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos)
    return "--observed " + std::string(text) + " is not RANGE=VALUE, such as 800=21.5moa or 800=1930fps";
  auto range = parse_quantity(text.substr(0, equals), measures::yards, metric);
  auto* yards = std::get_if<double>(&range);
  if (!yards || !(*yards > 0 && *yards <= most_range))
    return "--observed " + std::string(text) + ": the range is not one from above 0 to 10000 yd" +
           (yards ? "" : " (" + std::get<std::string>(range) + ")");
  auto value = parse_observed_value(text.substr(equals + 1));
  if (auto* why = std::get_if<std::string>(&value)) return "--observed " + std::string(text) + ": " + *why;
  const ObservedValue& v = std::get<ObservedValue>(value);
  return Observation{*yards, v.kind, v.value};
}

std::variant<Options, std::string> parse_options(int argc, char** argv) {
  Options o;
  optind = 0;  // a fresh scan, also when called again
  opterr = 0;
  auto choose = [&o](Output wanted) -> std::optional<std::string> {
    if (o.output != Output::none && o.output != wanted)
      return prefix + output_name(o.output) + " and " + output_name(wanted) +
             " cannot be combined: choose one of --table, --csv, --json, --card, --list, --print-load, --save and "
             "--add";
    o.output = wanted;
    return std::nullopt;
  };
  std::vector<std::string> observed_texts;
  for (;;) {
    int at = optind ? optind : 1;
    int index = -1;
    int c = getopt_long(argc, argv, "+:h", long_options, &index);
    if (c == -1) break;
    // getopt_long would take "--tab" for --table; only whole names count.
    if (index >= 0 && option_text(argv[at]) != std::string("--") + long_options[index].name)
      return prefix + "unknown option " + option_text(argv[at]) + see_help;
    std::optional<std::string> error;
    std::string_view arg = optarg ? optarg : "";
    // An empty name would quietly leave the load at start.up.
    if ((c == list || c == load || c == db || c == save) && arg.empty())
      return prefix + "--" + long_options[index].name + " needs a file name" + see_help;
    switch (c) {
      case help: o.help = true; break;
      case version: o.version = true; break;
      case table: error = choose(Output::table); break;
      case csv: error = choose(Output::csv); break;
      case json: error = choose(Output::json); break;
      case card: error = choose(Output::card); break;
      case list:
        error = choose(Output::list);
        o.list_file = arg;
        break;
      case load: o.load_file = arg; break;
      case print_load: error = choose(Output::print_load); break;
      case save:
        error = choose(Output::save);
        o.save_file = arg;
        break;
      case add: error = choose(Output::add); break;
      case db: o.db_file = arg; break;
      case record:
        if (auto n = whole_within(arg, 1, 1'000'000'000'000)) o.record = *n;
        else error = prefix + "--record " + std::string(arg) + " is not a record number: give a whole number from 1";
        break;
      case set: o.sets.emplace_back(arg); break;
      case step:
        if (auto n = whole_within(arg, 1, most_step)) o.step = static_cast<int>(*n);
        else error = prefix + "--step " + std::string(arg) + " is not valid: give whole yards from 1 to 1000 (metres with --units metric)";
        break;
      case from:
        if (auto n = whole_within(arg, 0, most_range)) o.from = static_cast<int>(*n);
        else error = prefix + "--from " + std::string(arg) + " is not valid: give whole yards from 0 to 10000 (metres with --units metric)";
        break;
      case to:
        if (auto n = whole_within(arg, 1, most_range)) o.to = static_cast<int>(*n);
        else error = prefix + "--to " + std::string(arg) + " is not valid: give whole yards from 1 to 10000 (metres with --units metric)";
        break;
      case ranges: {
        auto list = parse_ranges(arg);
        if (auto* v = std::get_if<std::vector<double>>(&list)) o.ranges = *v;
        else error = prefix + "--ranges: " + std::get<std::string>(list);
        break;
      }
      case units:
        if (arg == "metric") o.units = Units::metric;
        else if (arg == "imperial") o.units = Units::imperial;
        else error = prefix + "--units " + std::string(arg) + " is not valid: give metric or imperial";
        break;
      case click:
        if (auto k = parse_click(arg)) {
          o.click = *k;
          o.click_given = true;
        } else {
          error = prefix + "--click " + std::string(arg) +
                  " is not a click: give its size and unit, such as 0.25moa, 1/8moa, 0.1mil (0.01 to 5 MOA, "
                  "0.01 to 1.5 mil)";
        }
        break;
      case printer: o.printer = true; break;
      case init: o.init = true; break;
      case model: o.model = std::string(arg); break;
      case drag_table: o.drag_table = std::string(arg); break;
      case true_input:
        if (arg == "mv") o.trued = TruedInput::muzzle_velocity;
        else if (arg == "bc") o.trued = TruedInput::ballistic_coefficient;
        else error = prefix + "--true " + std::string(arg) + " is not valid: give mv or bc";
        break;
      case observed: observed_texts.emplace_back(arg); break;
      case hit: o.hit = true; break;
      case target: o.target_text = std::string(arg); break;
      case sd: o.spread_texts.emplace_back(arg); break;
      case seed: o.seed_text = std::string(arg); break;
      case wind_brackets: o.wind_brackets_text = std::string(arg); break;
      case ':':
        error = prefix + option_text(argv[optind - 1]) + " needs a value" + see_help;
        break;
      default: {
        const char* given = argv[optind - 1];
        if (optopt != 0 && std::strncmp(given, "--", 2) == 0)
          error = prefix + option_text(given) + " takes no value" + see_help;
        else if (optopt != 0)
          error = prefix + "unknown option -" + std::string(1, static_cast<char>(optopt)) + see_help;
        else
          error = prefix + "unknown option " + option_text(given) + see_help;
      }
    }
    if (error) return *error;
  }
  if (optind < argc) return prefix + "unexpected argument " + argv[optind] + see_help;
  if (o.help || o.version) return o;
  if (o.init) return argc == 2 ? std::variant<Options, std::string>(o) : prefix + "--init takes no other option";

  for (const std::string& text : observed_texts) {
    auto observation = parse_observed(text, o.units == Units::metric);
    if (auto* why = std::get_if<std::string>(&observation)) return prefix + *why;
    o.observed.push_back(std::get<Observation>(observation));
  }
  if (o.trued && o.observed.empty())
    return prefix + "--true needs --observed RANGE=VALUE, what was seen there: such as --observed 800=21.5moa";
  if (!o.trued && !o.observed.empty()) return prefix + "--observed needs --true mv or --true bc, what to true";
  if (o.trued && o.output == Output::list) return prefix + "--list prints a database as it is: --true does not apply";

  if (o.output == Output::none && !o.trued)
    return prefix + "nothing to print: give --table, --csv, --json, --card or --list FILE" + see_help;
  const bool adds = o.output == Output::add;
  if (adds && o.db_file.empty()) return prefix + "--add needs --db FILE, the database to add the load to";
  if (adds && o.record) return prefix + "--add takes the load from start.up or --load, not from --record";
  if (!adds && !o.load_file.empty() && !o.db_file.empty())
    return prefix + "--load and --db cannot be combined: choose one load";
  if (!adds && !o.db_file.empty() && !o.record)
    return prefix + "--db needs --record N, the record's number in the database";
  if (o.record && o.db_file.empty()) return prefix + "--record needs --db FILE, the database it is in";
  if (o.output == Output::list && (!o.load_file.empty() || !o.db_file.empty() || !o.sets.empty() || o.step || o.to ||
                                   o.from || o.model || o.drag_table || o.ranges ||
                                   o.units != Units::imperial))
    return prefix +
           "--list prints a database as it is: --load, --db, --set, --from, --step, --to, --ranges, --units, "
           "--model and --drag-table do not apply";
  const bool writes_load = o.output == Output::print_load || o.output == Output::save || adds;
  if (writes_load && (o.step || o.to || o.from || o.ranges))
    return prefix + output_name(o.output) + " gives the load, not rows: --from, --step, --to and --ranges do not apply";
  if (o.ranges && (o.step || o.to || o.from))
    return prefix + "--ranges and " + (o.step ? "--step" : o.to ? "--to" : "--from") +
           " cannot be combined: --ranges gives every range";
  if (o.from && o.to && *o.from > *o.to)
    return prefix + "--from " + std::to_string(*o.from) + " is beyond --to " + std::to_string(*o.to) +
           ": the rows run from --from to --to";
  if (o.output != Output::card && (o.click_given || o.printer))
    return prefix + (o.printer ? "--printer" : "--click") + std::string(" applies to --card only");
  if (auto error = hit_options(o)) return prefix + *error;
  return o;
}
