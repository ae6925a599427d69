// The command line's outputs of a shot by a trajectory model: the table,
// CSV, JSON and the range card; and the list of a database's records.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculations/hit_probability.h"
#include "calculations/trajectory_model.h"
#include "cli/options.h"
#include "load/load_record.h"
#include "load/shot.h"

// Ranges first, first + step, ... not beyond last. A step of 0 or below
// (only a file can hold one) gives the first range alone.
std::vector<double> ranges_from(double first, double step, double last);

// The ranges of the rows, in the output's units: yards, or metres.
struct RowRanges {
  std::vector<double> ranges;
  Units units = Units::imperial;
};

// Why some of the rows have no figures, as the model says it, and whether
// none of them has any; nothing when every row has its figures.
struct RowsUnanswered {
  std::string reason;
  bool none_computed;
};
std::optional<RowsUnanswered> rows_unanswered(const Shot& shot, const TrajectoryModel& model, const RowRanges& ranges);

// With --hit, each row's chance of a hit on the target and the spreads of
// the impact: the table's, CSV's and JSON's last columns, the card's HIT %.
struct HitRequest {
  HitTarget target;
  ShotSpreads spreads;
  std::uint64_t seed = default_hit_seed;
};
using OptionalHit = std::optional<HitRequest>;

// Each output's rows are the shot's by the model.
// The main screen's header and rows, blanks at the ends removed.
std::string table_output(const Shot& shot, const TrajectoryModel& model, const RowRanges& ranges,
                         const OptionalHit& hit = {});
std::string csv_output(const Shot& shot, const TrajectoryModel& model, const RowRanges& ranges,
                       const OptionalHit& hit = {});
// The JSON's shape: its "format", raised whenever a key changes its meaning or goes.
inline constexpr int json_format = 2;
// The cartridge name in code page 437, as the record keeps it.
std::string json_output(const Shot& shot, std::string_view cartridge_name, const TrajectoryModel& model,
                        const RowRanges& ranges, const OptionalHit& hit = {});

inline constexpr int most_card_rows = 60;
// The range card: UTF-8, 80 columns, LF line ends. Its header shows the
// cartridge name, a drag table's BC as given and each figure of the air as
// its record text reads where that fits the record. Wind brackets (mph, at
// most three) give a full-value wind's hold at each speed in place of the
// path, drift, velocity, energy and time; HIT % takes the time's place.
std::string card_output(const Shot& shot, const LoadTexts& record, const TrajectoryModel& model,
                        const RowRanges& ranges, Click click, std::string_view date, const OptionalHit& hit = {},
                        const std::vector<double>& wind_brackets = {});

struct ListedRecord {
  long long number;
  LoadTexts texts;
};
// One line per record: number, cartridge, bullet weight, muzzle velocity, BC.
std::string list_output(const std::vector<ListedRecord>& records);
