#include "cli/command_line.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "cli/load_choice.h"
#include "cli/model_choice.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/text_load.h"
#include "calculations/truing.h"
#include "console/cp437.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/quantities.h"
#include "load/shot.h"
#include "load/units.h"
#include "data/program_files.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/quit_signals.h"

std::string version_text() {
  return "velocitra (VELOCITRA II) 0.3f\n"
         "Copyright (C) 2026 The VELOCITRA II developers\n"
         "License MIT: <https://opensource.org/license/mit>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string fields_table() {
  std::string out = "  FIELD                  RANGE              METRIC WHAT\n";
  for (const FieldRule& r : field_rules) {
    if (!r.is_number()) continue;
    const Measure& m = r.measure;
    std::string line = "  " + std::string(r.name);
    line.resize(25, ' ');
    line += range_text(r.command_line_range, m, m.unit);
    line.resize(44, ' ');
    line += std::string(*m.metric_unit ? m.metric_unit : "-");
    line.resize(51, ' ');
    out += line + r.help + "\n";
  }
  return out;
}

std::string usage_text() {
  return R"(VELOCITRA II: a ballistics calculator for rifle shooters and hand-loaders.

Usage: velocitra [-d | -p] [--model NAME]  the full screen (80 x 24 or larger)
       velocitra OUTPUT [LOAD] [--set FIELD=VALUE]... [RANGES]
       velocitra --true mv|bc --observed RANGE=VALUE... [OUTPUT] [LOAD] ...

Full screen:
  -d                  start in the load database browser
  -p                  start in the parameters screen

Outputs (to stdout; only --card --printer, --save and --add write a file):
  --table             the ballistics table as the main screen shows it
                        velocitra --table
  --csv               the rows as CSV with angles in MOA and mil
                        velocitra --csv > table.csv
  --json              the load, its corrected values and the rows as JSON
                        velocitra --json --step 50
  --card              a range card of 80 columns: come-ups and clicks
                        velocitra --card --step 50 --to 600 | lp
  --click SIZE        the card's click: 0.25moa (default), 1/8moa, 0.1mil, ...
                        velocitra --card --click 0.1mil
  --printer           append the card to the printer destination instead of
                      stdout: printer.txt here, or what VELOCITRA_PRINTER names
                      (code page 437, CR LF)
                        velocitra --card --printer
  --list FILE         one line per record of a load database
                        velocitra --list velotra.dta
  --print-load        the load as text, name = value lines with units
                        velocitra --print-load > deer.load
  --save FILE         write the load as a 94-byte record (start.up: the
                      folder's load); never over any other kind of file
                        velocitra --save start.up --load deer.load
  --db FILE --add     append the load to a database; prints its number
                        velocitra --db velotra.dta --add --load deer.load

Load (start.up in this folder unless given):
  --load FILE         a record in start.up's format, or a text load; - reads
                      one from standard input, and so does a pipe or <(...)
                        velocitra --table --load deer.up
                        velocitra --csv --load - < deer.load
  --db FILE --record N  record N of a load database (1 is the first)
                        velocitra --table --db velotra.dta --record 3
  --set FIELD=VALUE   change one field for this run; repeatable. A number
                      within the field's range below, a unit after it if
                      you like, in any letter case
                        velocitra --csv --set temperature=20 --set wind_speed=10
                        velocitra --card --set muzzle_velocity=792.48m/s
                      or, with a drag table, one of the shot's extras:
                      humidity, twist, bullet_length, latitude, azimuth,
                      mv_temperature, mv_per_degree, powder_temperature,
                      zero_temperature, zero_pressure, zero_humidity, and
                      the lists bc_bands (BC@velocity, ...) and mv_table
                      (temperature:velocity, ...)
                        velocitra --csv --model g7 --set humidity=50
                        velocitra --csv --model g1 --set bc_bands=.4@2600,.3@900

)"+fields_table()+R"(
A text load gives every field above as "name = value" lines, "#" starting a
comment; --print-load writes one. Units: velocities m/s fps ft/s; masses g gr;
lengths mm cm in m yd ft; temperatures C F; pressures hPa mbar inHg mmHg kPa;
wind speeds mph km/h m/s kn.

Model (the folder's velocitra.conf unless given):
  --model NAME        spec (the closed-form model, the default) or a drag
                      table, g1, g2, g5, g6, g7 or g8; the load's BC is read
                      as that table's. Alone, or with -d or -p, it starts the
                      full screen with that model
                        velocitra --table --model g7
  --drag-table FILE   the bullet's own drag curve: Mach and drag-coefficient
                      pairs, two a line (comma, blanks or a tab), # comments
                      and a header allowed, 2 to 2000 points, Mach rising
                      from 0 to 10, Cd above 0 and at most 2; the drag comes
                      from the load's weight and diameter, not its BC, and
                      holds its end values beyond the curve's Mach range
                        velocitra --table --drag-table mine.csv

Truing (the value that makes the model meet what was seen down range):
  --true mv|bc        true the muzzle velocity or the BC and print it as
                      muzzle_velocity 2652.3 (ballistic_coefficient 0.2487);
                      with an output, make that with the trued load and
                      print the value on stderr
                        velocitra --true mv --observed 800=21.5moa
  --observed R=VALUE  what was seen at the range R (yards, metres with --units
                      metric): the come-up dialled above the zero to hit the
                      point of aim, 21.5, 21.5moa or 6.2mil, or a velocity
                      measured there, 1930fps or 588m/s; repeatable, mixed,
                      fitted by least squares (come-ups in MOA, velocities
                      in percent)
                        velocitra --true bc --observed 600=2011fps --table

Hit probability (the chance of a first-round hit at each row's range):
  --hit --target SIZE  each row ends with hit_percent, sd_vertical_in and
                      sd_horizontal_in (cm with --units metric), the card
                      with HIT %; the target a circle's diameter, 10in, 25cm,
                      2moa, 0.6mil, or width x height, 12x18in
                        velocitra --table --hit --target 10in --sd range=5
  --sd NAME=VALUE     a standard deviation, repeatable; a name not given is
                      known exactly: muzzle_velocity (fps), wind_speed (mph,
                      along the load's wind angle), range (yd), units allowed;
                      ballistic_coefficient (absolute, or 2%), wind_angle
                      (degrees), precision (the rifle's own, each axis, MOA
                      or mil)
                        velocitra --csv --hit --target 2moa --sd precision=0.5
  --seed N            the seed of the draws (1 unless given)
  --wind-brackets LIST  the card's hold and clicks at up to three wind speeds
                      (mph, units allowed), full value from 90 degrees
                        velocitra --card --wind-brackets 5,10,15

Ranges (table, CSV, JSON: 0 to ten steps; card: from the first step):
  --from DIST         the first row's range, 0 to 10000 yards
                        velocitra --card --from 600 --step 50 --to 1000
  --step YD           the range step, 1 to 1000 yards
                        velocitra --table --step 100
  --to YD             the last range, 1 to 10000 yards
                        velocitra --csv --step 25 --to 800
  --ranges LIST       exactly these ranges, comma-separated, 0 to 10000
                      (a card's above 0), at most 1000 (a card 60)
                        velocitra --csv --ranges 100,250,412.5
  --units metric      rows, the card's header and JSON in metric; --from,
                      --step, --to, --ranges and plain numbers of --set and
                      text loads in metric units (--units imperial: default)
                        velocitra --card --units metric --step 50 --to 600

  --init              write the example load as start.up here, never over one
                        velocitra --init
  -h, --help          this text
                        velocitra --help
  --version           the program's version, copyright and licence
                        velocitra --version

Drift + is to the right: a wind at 90 degrees blows from the left, at 0 from
the target (a head wind, which also lowers the muzzle velocity).

Files in the current folder: start.up (the current load), velotra.dta and
other *.dta load databases, rifle.dbr (rifle information), default.log (the
table file), printer.txt (printouts when VELOCITRA_PRINTER is unset),
velocitra.conf (the folder's model and extras, "name = value" lines).

VELOCITRA_PRINTER   where printouts go: a device or file to append to, or
                    |command to pipe each printout into, such as |lp

CSV and JSON numbers have 10 significant digits; the card's date comes from
SOURCE_DATE_EPOCH when it is set.

Exit status: 0 done, 1 a file that cannot be read or written, a failed
printout or no trued value, 2 bad usage. See velocitra(1).
)";
}

namespace {

CommandResult failed(const Failure& f) { return {f.status, "", f.message + "\n"}; }

CommandResult usage_error(const std::string& message) { return {2, "", message + "\n"}; }

// A printer destination that is one of the program's files or the chosen
// load: the command line never writes those.
bool prints_into_load_file(const Options& options) {
  std::string destination = Printer::configured_destination();
  if (destination[0] == '|') return false;
  if (is_program_file(destination)) return true;
  return !options.load_file.empty() && options.load_file != "-" && file_exists(options.load_file) &&
         Printer::is_destination_file(options.load_file);
}

std::string printed_card(const std::string& card) {
  Printer printer;
  if (!printer.open())
    return "velocitra: cannot print to " + printer.destination() + ": " + printer.reason();
  printer.write(card);
  if (printer.close()) return "";
  // Why, as the full screen says it: a command's first line of errors.
  std::string problem = "velocitra: the card could not be sent to " + printer.destination();
  return printer.reason().empty() ? problem : problem + ": " + printer.reason();
}

// While another program changes the database: a word on stderr once the
// wait has taken half a second, then the wait goes on until the database is
// free (Ctrl-C ends it, as it ends any command).
LockWait waiting_note(const std::string& given) {
  return [given](int granted_fd) {
    if (wait_readable(granted_fd, 500)) return true;
    std::string note = escaped_message("velocitra: waiting for another program using " + given) + "\n";
    std::fwrite(note.data(), 1, note.size(), stderr);
    std::fflush(stderr);
    return wait_readable(granted_fd, -1);
  };
}

// The example load as start.up in the current folder, never over a load
// that is there (under any letter case, or a link).
CommandResult init_startup() {
  const std::string name = resolve_name(startup_file_name);
  const LoadRecord record = pack_load(example_load());
  const bool written = !file_exists(name) && create_file(name, std::string(record.data(), record.size()));
  const int error = errno;
  if (written) return {0, "Wrote start.up, the example load (.308 Win. Spitzer Boat Tail, 150 grain).\n", ""};
  if (error == EEXIST || file_exists(name))
    return {1, "", "velocitra: " + name + " already exists here; --init never writes over it\n"};
  return {1, "", "velocitra: cannot write " + name + ": " + file_error(error) + "\n"};
}

}  // namespace

std::string today() {
  std::time_t now = std::time(nullptr);
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch) {
    long long seconds = 0;
    const char* end = epoch + std::strlen(epoch);
    auto [stop, ec] = std::from_chars(epoch, end, seconds);
    if (*epoch < '0' || *epoch > '9' || ec != std::errc() || stop != end) return "";
    now = static_cast<std::time_t>(seconds);
  }
  char date[16] = "";
  const std::tm* day = epoch ? std::gmtime(&now) : std::localtime(&now);
  if (day) std::strftime(date, sizeof date, "%Y-%m-%d", day);
  return date;
}

bool is_command_line(int argc, char** argv) {
  if (argc < 2 || is_full_screen_with_model(argc, argv)) return false;
  return std::strncmp(argv[1], "--", 2) == 0 || std::strcmp(argv[1], "-h") == 0;
}

int command_line_main(int argc, char** argv) {
  CommandResult r = run_command_line(argc, argv, today());
  std::fwrite(r.err.data(), 1, r.err.size(), stderr);
  if (std::fwrite(r.out.data(), 1, r.out.size(), stdout) != r.out.size() || std::fflush(stdout) != 0) {
    // A reader that has seen enough (| head) ends the program as it ends cat.
    if (errno == EPIPE) {
      std::signal(SIGPIPE, SIG_DFL);
      std::raise(SIGPIPE);
    }
    std::perror("velocitra: cannot write the output");
    return 1;
  }
  return r.status;
}

std::string escaped_message(std::string_view text) {
  std::string out;
  auto hex = [&out](unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 15];
  };
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // U+0080 to U+009F are C1 controls.
    bool control = b < 0x20 || b == 0x7f || (b == 0xC2 && whole && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    if (!whole || control) {
      size_t count = whole ? length : 1;
      for (size_t k = 0; k < count; ++k) hex(static_cast<unsigned char>(text[i + k]));
      i += count;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

namespace {

CommandResult run(int argc, char** argv, const std::string& today, std::string& trued_line);

}  // namespace

CommandResult run_command_line(int argc, char** argv, const std::string& today) {
  std::string trued_line;
  CommandResult r = run(argc, argv, today, trued_line);
  // Beside an output, what --true found goes to stderr.
  if (r.status == 0) r.err = trued_line + r.err;
  if (!r.err.empty() && r.err.back() == '\n') r.err = escaped_message(std::string_view(r.err).substr(0, r.err.size() - 1)) + "\n";
  return r;
}

namespace {

// The step's whole number, as the full screen steps by it.
long long whole_step(double yards) {
  return std::isfinite(yards) && std::fabs(yards) < 1e9 ? static_cast<long long>(yards) : 0;
}

// The load's own step in the output's units. In metres it is the step's
// whole number (a 25 yd step gives rows 25 m apart), unless the step is a
// whole number of metres, as one given in metres is.
double load_step(const Shot& shot, bool metric) {
  const double yards = shot.step_distance;
  if (!metric) return yards;
  const double metres = yards * units::metres_per_yard;
  return std::fabs(metres - std::round(metres)) < 1e-6 ? std::round(metres) : static_cast<double>(whole_step(yards));
}

// The ranges of the rows in the output's units: the list given, or the
// steps (the load's own unless --step gives one) from --from to --to or ten
// steps. A card starts at the first step unless --from says otherwise, and
// holds one page.
std::variant<RowRanges, CommandResult> rows_ranges(const Options& options, const Shot& shot) {
  const bool card = options.output == Output::card;
  const bool metric = options.units == Units::metric;
  RowRanges ranges{{}, options.units};
  if (options.ranges) {
    ranges.ranges = *options.ranges;
    if (card && ranges.ranges.size() > static_cast<size_t>(most_card_rows))
      return usage_error("velocitra: --ranges gives " + std::to_string(ranges.ranges.size()) +
                         " ranges, which do not fit on one card of at most 60");
    for (double x : ranges.ranges)
      if (card && x <= 0) return usage_error("velocitra: --ranges holds 0: a card's ranges lie beyond the muzzle");
    return ranges;
  }
  const std::string unit = metric ? " m" : " yd";
  double step = options.step ? *options.step : load_step(shot, metric);
  double first = options.from ? *options.from : card ? step : 0;
  // Ten steps: eleven rows from the muzzle, ten on a card.
  double last = options.to ? *options.to : first + (card && !options.from ? 9 : 10) * std::max(step, 0.0);
  if (card && step <= 0)
    return CommandResult{1, "",
                         "velocitra: the load's table step is " + std::to_string(whole_step(shot.step_distance)) +
                             ", a card needs 1 yard or more: give --step " + (metric ? "M" : "YD") + "\n"};
  if (card && first <= 0) return usage_error("velocitra: --from 0 is the muzzle: a card's ranges lie beyond it");
  if (card && last < first)
    return usage_error("velocitra: --to " + general_text(last, 10) + " is below the step of " + general_text(step, 10) +
                       unit + ": a card starts at the first step");
  ranges.ranges = ranges_from(first, step, last);
  if (card && ranges.ranges.size() > static_cast<size_t>(most_card_rows))
    return usage_error("velocitra: " + std::to_string(ranges.ranges.size()) + " ranges from " +
                       general_text(first, 10) + " to " + general_text(last, 10) + unit +
                       " do not fit on one card of at most 60: give a larger --step or a smaller --to");
  return ranges;
}

// --true: the value that fits what was observed, as the line that says it,
// and the load made with it: rounded to its field for the outputs that
// store the load, to 12 significant digits for the rows.
std::variant<std::string, CommandResult> true_load(const Options& options, const TrajectoryModel& model,
                                                   GivenLoad& load) {
  const TruedInput input = *options.trued;
  auto value = trued_value(load.shot, model, input, options.observed);
  if (auto* why = std::get_if<std::string>(&value)) return CommandResult{1, "", "velocitra: " + *why + "\n"};
  const double v = std::get<double>(value);
  const bool mv = input == TruedInput::muzzle_velocity;
  const bool stores = options.output == Output::print_load || options.output == Output::save ||
                      options.output == Output::add;
  const FieldRule& rule = field_rule(mv ? &LoadTexts::muzzle_velocity : &LoadTexts::ballistic_coefficient);
  const std::string stored = stores ? field_text(input, v) : "";
  set_number(load, rule, stores ? field_number(rule, stored) : rounded_to_12_digits(v), stored);
  return std::string(trued_name(input)) + " " + fixed_text(v, mv ? 1 : 4) + "\n";
}

CommandResult run(int argc, char** argv, const std::string& today, std::string& trued_line) {
  auto parsed = parse_options(argc, argv);
  if (auto* message = std::get_if<std::string>(&parsed)) return usage_error(*message);
  const Options& options = std::get<Options>(parsed);
  if (options.help) return {0, usage_text(), ""};
  if (options.version) return {0, version_text(), ""};
  if (options.init) return init_startup();

  if (options.output == Output::list) {
    auto listing = database_records(options.list_file, waiting_note(options.list_file));
    if (auto* f = std::get_if<Failure>(&listing)) return failed(*f);
    const DatabaseListing& l = std::get<DatabaseListing>(listing);
    return {0, list_output(l.records), l.note};
  }

  // A refused value is reported before any file is looked at.
  std::vector<std::string> load_sets, extra_sets;
  for (const std::string& s : options.sets) (sets_extra(s) ? extra_sets : load_sets).push_back(s);
  GivenLoad probe;
  const bool metric = options.units == Units::metric;
  for (const std::string& s : load_sets)
    if (auto f = apply_set(probe, s, metric)) return failed(*f);
  auto chosen_trajectory_model = chosen_model(options.model, extra_sets, metric, options.drag_table);
  if (auto* f = std::get_if<Failure>(&chosen_trajectory_model)) return failed(*f);
  const TrajectoryModel model = std::get<TrajectoryModel>(chosen_trajectory_model);
  model_in_force = model;

  auto chosen = chosen_load(options, waiting_note(options.db_file));
  if (auto* f = std::get_if<Failure>(&chosen)) return failed(*f);
  GivenLoad load = std::get<GivenLoad>(chosen);
  for (const std::string& s : load_sets) apply_set(load, s, metric);
  if (auto f = uncomputable(record_texts(load), load_source(options))) return failed(*f);
  if (!options.load_file.empty() || !options.db_file.empty())
    if (auto f = outside_set_ranges(record_texts(load), load_source(options))) return failed(*f);
  if (options.trued) {
    auto trued = true_load(options, model, load);
    if (auto* refused = std::get_if<CommandResult>(&trued)) return *refused;
    if (options.output == Output::none) return {0, std::get<std::string>(trued), ""};
    trued_line = std::get<std::string>(trued);
  }
  const LoadTexts texts = record_texts(load);
  switch (options.output) {
    case Output::print_load: return {0, load_text(load), ""};
    case Output::save:
      if (auto f = save_load(options.save_file, texts)) return failed(*f);
      return {};
    case Output::add: {
      auto added = add_load(options.db_file, texts, waiting_note(options.db_file));
      if (auto* f = std::get_if<Failure>(&added)) return failed(*f);
      return {0, std::to_string(std::get<long long>(added)) + "\n", ""};
    }
    default: break;
  }
  const Shot& shot = load.shot;

  auto chosen_ranges = rows_ranges(options, shot);
  if (auto* refused = std::get_if<CommandResult>(&chosen_ranges)) return *refused;
  const RowRanges& ranges = std::get<RowRanges>(chosen_ranges);
  // Rows without figures say why; when none has any, there is no output.
  std::string note;
  if (auto unanswered = rows_unanswered(shot, model, ranges)) {
    if (unanswered->none_computed) return {1, "", "velocitra: no figures for this load: " + unanswered->reason + "\n"};
    note = "velocitra: " + unanswered->reason + "; rows from that range on have no figures\n";
  }
  const OptionalHit hit = options.hit ? OptionalHit(HitRequest{options.target, options.spreads, options.seed}) : std::nullopt;
  switch (options.output) {
    case Output::csv: return {0, csv_output(shot, model, ranges, hit), note};
    case Output::json: return {0, json_output(shot, texts.cartridge_name, model, ranges, hit), note};
    case Output::card: break;
    default: return {0, table_output(shot, model, ranges, hit), note};
  }
  if (today.empty()) {
    // Unset, the date is empty only when the clock itself gives none.
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch) return {1, "", "velocitra: the system gives no date for the card\n"};
    return usage_error(std::string("velocitra: SOURCE_DATE_EPOCH is ") + epoch +
                       ", not a date: give whole seconds since 1970-01-01 UTC, or unset it");
  }
  std::string card = card_output(shot, texts, model, ranges, options.click, today, hit, options.wind_brackets);
  if (!options.printer) return {0, card, note};
  if (prints_into_load_file(options))
    return {1, "", "velocitra: VELOCITRA_PRINTER names " + Printer::configured_destination() +
                       ", one of the program's own files or the load, never written by the command line: name a printer, "
                       "another file or |command\n"};
  std::string problem = printed_card(cp437(card));
  if (!problem.empty()) return {1, "", problem + "\n"};
  return {0, "", note};
}

}  // namespace
