#include "screens/graph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/style.h"
#include "calculations/trajectory_model.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "screens/help_screens.h"
#include "screens/toolkit.h"

namespace {

constexpr int chart_top_row = 7;
constexpr int caption_row = 6;
constexpr int figures_row = 22;
constexpr int keys_row = 24;

constexpr Style axis_style{colour::cyan, colour::blue};
constexpr Style sight_style{colour::light_red, colour::blue};
// The comparison table's colours of the two loads.
constexpr Style first_load = style::normal;
constexpr Style second_load = style::second;
constexpr Style active_choice{colour::yellow, colour::black};

Style ink_style(ChartInk ink) {
  switch (ink) {
    case ChartInk::axis:
    case ChartInk::grid:
    case ChartInk::label: return axis_style;
    case ChartInk::sight_line: return sight_style;
    case ChartInk::curve1: return first_load;
    case ChartInk::curve2: return second_load;
    case ChartInk::blank: break;
  }
  return style::normal;
}

const char* caption_of(TrajectoryView view) {
  switch (view) {
    case TrajectoryView::path: return "PATH, inches above (+) or below (-) the line of sight";
    case TrajectoryView::drop: return "DROP, inches below the bore line";
    case TrajectoryView::drift: return "WIND DRIFT, inches";
  }
  return "";
}

const char* title_word_of(TrajectoryView view) {
  switch (view) {
    case TrajectoryView::path: return "PATH";
    case TrajectoryView::drop: return "DROP";
    case TrajectoryView::drift: return "WIND DRIFT";
  }
  return "";
}

// Text from the column on, never past column 80.
void write_clipped(int column, int row, Style s, std::string_view text) {
  if (column > 80) return;
  console().write_at(column, row, s, text.substr(0, static_cast<size_t>(81 - column)));
}

std::string load_title() {
  return format_text("%s  %s Grain", {current_load.cartridge_name, current_load.bullet_weight});
}

struct Choice {
  int column;
  const char* text;
  int letter_column;
  const char* letters;
  std::optional<TrajectoryView> view;
};

constexpr Choice graph_choices[] = {
    {2, "<<Path>>", 4, "P", TrajectoryView::path},
    {12, "<<Drop>>", 14, "D", TrajectoryView::drop},
    {22, "<<Wind drift>>", 24, "W", TrajectoryView::drift},
    {46, "<<F1 Help>>", 48, "F1", std::nullopt},
    {62, "<<Esc Return>>", 64, "Esc", std::nullopt},
};

void draw_keys(TrajectoryView view) {
  Console& con = console();
  for (const Choice& c : graph_choices) {
    con.write_at(c.column, keys_row, c.view == view ? active_choice : style::hint, c.text);
    con.write_at(c.letter_column, keys_row, style::key_letter, c.letters);
  }
  con.set_style(style::normal);
}

void draw_chart(const Chart& chart) {
  Console& con = console();
  for (int row = 0; row < chart.rows; ++row)
    for (int column = 0; column < chart.columns && column < 80; ++column) {
      const ChartCell& cell = chart.at(row, column);
      if (cell.ink == ChartInk::blank) continue;
      con.set_style(ink_style(cell.ink));
      con.go_to(column + 1, chart_top_row + row);
      con.write_char(cell.ch);
    }
  con.set_style(style::normal);
}

// A line of figures too long for the screen loses the blanks between its
// figures before any figure is cut.
void write_figures(int row, Style s, std::string line) {
  for (size_t at; line.size() > 80 && (at = line.find("   ")) != std::string::npos;) line.erase(at, 2);
  write_clipped(1, row, s, line);
}

void draw_graph(TrajectoryView view, bool both_loads) {
  if (both_loads) {
    open_titled_screen(std::string("COMPARE TWO LOADS: ") + title_word_of(view));
    write_clipped(1, caption_row, first_load, cp437("██ Load 1: ") + current_load.cartridge_name);
    write_clipped(41, caption_row, second_load, cp437("██ Load 2: ") + comparison_load.cartridge_name);
  } else {
    open_titled_screen(load_title());
    write_clipped(1, caption_row, style::table_head, caption_of(view));
  }
  draw_chart(graph_chart(view, both_loads));
  if (both_loads) {
    write_figures(figures_row, first_load, "Load 1: " + figures_line(current_load, view));
    write_figures(figures_row + 1, second_load, "Load 2: " + figures_line(comparison_load, view));
  } else {
    write_figures(figures_row, first_load, figures_line(current_load, view));
  }
  draw_keys(view);
}

std::vector<const Load*> loads_drawn(bool both_loads) {
  if (both_loads) return {&current_load, &comparison_load};
  return {&current_load};
}

// The reason the graph cannot be drawn, shown in the chart area; one key.
void show_notice(std::string_view title, const std::string& notice) {
  open_titled_screen(title);
  write_clipped(std::max(1, (80 - static_cast<int>(notice.size())) / 2), 12, style::value, notice);
  hit_any_key();
}

void run_graph(bool both_loads) {
  Console& con = console();
  const std::string title = both_loads ? "COMPARE TWO LOADS" : load_title();
  for (const Load* load : loads_drawn(both_loads)) {
    if (auto reason = undrawable_reason(shot_of(*load), model_in_force, current_load.step_yards)) {
      std::string whose = both_loads ? (load == &current_load ? "load 1" : "load 2") : "this load";
      show_notice(title, "No graph of " + whose + ": " + *reason + ".");
      return;
    }
  }
  TrajectoryView view = TrajectoryView::path;
  for (;;) {
    draw_graph(view, both_loads);
    for (;;) {
      int k = con.read_key();
      if (k == key::escape) return;
      if (k == key::f1) {
        show_graph_help();
        break;
      }
      if (key::is_extended(k)) continue;
      int letter = std::toupper(k);
      if (letter == 'P') view = TrajectoryView::path;
      else if (letter == 'D') view = TrajectoryView::drop;
      else if (letter == 'W') view = TrajectoryView::drift;
      else continue;
      break;
    }
  }
}

// Inches to hundredths; past a mile and a half the hundredths would push the
// line past the screen's edge, and three digits say as much.
std::string inches_text(double value, bool sign) {
  if (std::fabs(value) < 1e5) return format_text(sign ? "%+.2f" : "%.2f", {value});
  std::string text = general_text(value, 3);
  if (sign && text.front() != '-') text.insert(text.begin(), '+');
  return text;
}

}  // namespace

Chart graph_chart(TrajectoryView view, bool both_loads) {
  ChartInput input;
  input.step_yards = current_load.step_yards;
  input.sight_line = view == TrajectoryView::path;
  const int samples = input.shape.steps * input.shape.columns_per_step;
  const double last = chart_last_range(current_load.step_yards);
  for (const Load* load : loads_drawn(both_loads)) {
    std::vector<double> ranges;
    for (int i = 0; i <= samples; ++i) ranges.push_back(last * i / samples);
    input.curves.push_back(trajectory_values(shot_of(*load), model_in_force, view, ranges));
  }
  return layout_chart(input);
}

std::string figures_line(const Load& load, TrajectoryView view) {
  const double last = chart_last_range(current_load.step_yards);
  const Shot shot = shot_of(load);
  auto at_last = [&] { return inches_text(trajectory_value(shot, model_in_force, view, last), false) + " in"; };
  if (view == TrajectoryView::drop) return format_text("Drop at %.0f yd  ", {last}) + at_last();
  if (view == TrajectoryView::drift) return format_text("Wind drift at %.0f yd  ", {last}) + at_last();
  PathFigures f = path_figures(shot, model_in_force, last);
  std::string zeros;
  if (!f.near_zero && !f.far_zero) {
    zeros = "Never crosses the line of sight";
  } else {
    zeros = f.near_zero ? format_text("Near zero %.0f yd", {*f.near_zero}) : "Near zero none";
    zeros += f.far_zero ? format_text("   Far zero %.0f yd", {*f.far_zero}) : "   Far zero none";
  }
  return zeros + "   Highest " + inches_text(f.highest, true) + format_text(" in at %.0f yd", {f.highest_at});
}

void show_graph() { run_graph(false); }

void show_comparison_graph() { run_graph(true); }

void draw_graph_choice() {
  Console& con = console();
  con.write_at(6, keys_row, style::hint, "<<Graph>>");
  con.write_at(8, keys_row, style::key_letter, "G");
  con.set_style(style::normal);
}
