// The command line's options: what to print, from which load, with which
// changes. Parsing never touches a file.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calculations/truing.h"
#include "calculations/hit_probability.h"

// print_load, save and add do something with the load itself.
enum class Output { none, table, csv, json, card, list, print_load, save, add };
// The units of the rows: yards, ft/s, ft-lb, inches; or metres, m/s, joules,
// centimetres. The load's own texts are imperial either way.
enum class Units { imperial, metric };

struct Click {
  double size;  // in its unit, above 0
  bool mil;     // else MOA
  std::string text;  // the size as given, short: "1/3", "0.25"
};
// "0.25moa", "1/4 MOA", "0.1mil", ...; nothing when the text is not a click.
std::optional<Click> parse_click(std::string_view text);

struct Options {
  bool help = false;
  bool version = false;
  Output output = Output::none;
  std::string load_file;
  std::string db_file;
  std::optional<long long> record;
  std::string list_file;
  std::string save_file;
  std::vector<std::string> sets;  // FIELD=VALUE, checked when applied
  Units units = Units::imperial;
  // In the units above.
  std::optional<int> from;  // the first row's range
  std::optional<int> step;
  std::optional<int> to;
  std::optional<std::vector<double>> ranges;  // exactly these, in the order given
  Click click{0.25, false, "0.25"};
  bool click_given = false;
  bool printer = false;
  bool init = false;  // write the example load as start.up
  std::optional<std::string> model;  // as given, judged when the run starts
  std::optional<std::string> drag_table;  // the file of --drag-table
  // --true: the input trued to the --observed come-ups and velocities.
  std::optional<TruedInput> trued;
  std::vector<Observation> observed;
  // --hit: the chance of a hit at each row's range, on the target with the
  // spreads; the card's wind brackets, mph. Judged once the units are known.
  bool hit = false;
  std::optional<std::string> target_text, seed_text, wind_brackets_text;
  std::vector<std::string> spread_texts;
  HitTarget target;
  ShotSpreads spreads;
  std::uint64_t seed = default_hit_seed;
  std::vector<double> wind_brackets;
};

inline constexpr int most_step = 1000;
inline constexpr int most_range = 10000;
inline constexpr size_t most_listed_ranges = 1000;

// "0,100,412.5": plain decimals from 0 to most_range, comma-separated,
// blanks allowed around each; the message of what is wrong otherwise.
std::variant<std::vector<double>, std::string> parse_ranges(std::string_view list);

// "800=21.5moa", "300m=588m/s": a range (yards, or metres when metric, a
// unit allowed) and a come-up or a velocity there; or why it is not one.
std::variant<Observation, std::string> parse_observed(std::string_view text, bool metric);

// The options, or the one-line message of a usage error.
std::variant<Options, std::string> parse_options(int argc, char** argv);
