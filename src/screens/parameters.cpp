#include "screens/parameters.h"

#include <cmath>
#include <limits>

#include "load/conversions.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "calculations/trajectory_model.h"
#include "load/units.h"
#include "console/console.h"
#include "console/cp437.h"
#include "screens/ballistics_table.h"
#include "screens/toolkit.h"

namespace {
constexpr double not_computed = std::numeric_limits<double>::quiet_NaN();
}

DerivedParameters derived_parameters() {
  const Load& load = current_load;
  DerivedParameters p{};
  const ZeroFigures zero = model_zero_figures(shot_of(load), model_in_force);
  p.corrected_velocity = zero.muzzle_velocity;
  p.poi_correction = zero.poi_correction;
  if (zero.no_answer) p.no_answer = no_answer_text(*zero.no_answer);
  double diameter = real_number(load.bullet_diameter);
  p.sectional_density = diameter == 0
                            ? not_computed
                            : (real_number(load.bullet_weight) / units::grains_per_pound) / (diameter * diameter);
  p.crosswind_mph = std::sin(load.wind_angle_deg / units::degrees_per_radian) * real_number(load.wind_speed);
  p.drop_at_zero = -zero.zero_drop;
  p.muzzle_angle_moa = zero.muzzle_angle_moa;
  return p;
}

std::string parameters_printout_text() {
  const Load& load = current_load;
  DerivedParameters p = derived_parameters();
  std::string crosswind = format_text("%2.1f", {p.crosswind_mph});
  std::string t;
  t += "  INITIAL AND CALCULATED PARAMETERS\n\r\r";
  t += format_text("  %s\n\r\r", {load.cartridge_name});
  if (std::string model = model_line(model_in_force); !model.empty()) t += "  " + model + "\n\r\r";
  if (p.no_answer) t += "  " + *p.no_answer + "\n\r\r";
  t += format_text("  Initial Muzzle Velocity:           %s     feet/second\n\r", {load.muzzle_velocity});
  t += format_text("  Corrected Muzzle Velocity:         %4.0f     feet/second\n\r\r", {p.corrected_velocity});
  t += format_text("  Initial Ballistic Coefficient:     %0.3f\n\r", {load.bc_value});
  t += format_text("  Corrected Ballistic Coefficient:   %0.3f\n\r", {model_bc(load)});
  t += format_text("  Sectional Density:                 %0.3f\n\r", {p.sectional_density});
  t += format_text("  Bullet Weight:                     %s      grains\n\r", {load.bullet_weight});
  t += format_text("  Bullet Diameter:                   %s     inches\n\r\r", {load.bullet_diameter});
  t += format_text("  Altitude:                          %s    feet above sea level\n\r", {load.altitude});
  t += format_text("  Ambient Air Temperature:           %s      degrees Fahrenheit\n\r", {load.temperature});
  t += format_text("  Air Pressure:                      %s    inches of Hg\n\r", {load.pressure});
  t += format_text(cp437("  90° Crosswind Component:           %s      miles/hour\n\r\r"), {crosswind});
  t += format_text(cp437("  Elevation Angle of Shot:           %s°      from horizontal\n\r"), {load.elevation_angle});
  t += format_text("  Correction to POI for elev angle:  %2.2f     inches\n\r", {p.poi_correction});
  t += format_text("  Angle of Muzzle to LOS:            %4.3f    minutes of angle\n\r\r", {p.muzzle_angle_moa});
  t += format_text("  Zero Range:                        %s      yards\n\r", {load.zero_range});
  t += format_text("  Drop at Zero Range:                %2.2f    inches below bore\n\r", {p.drop_at_zero});
  return t;
}

void show_parameters() {
  Console& con = console();
  const Load& load = current_load;
  DerivedParameters p = derived_parameters();
  con.clear();
  draw_title_box(load.cartridge_name);
  // Why the figures are missing, where the model is named.
  if (p.no_answer) put_text(p.no_answer->substr(0, 78), 6, align::centre, style::model_note);
  else draw_model_note(6);
  con.go_to(1, 7);
  std::string crosswind = format_text("%2.1f", {p.crosswind_mph});
  // The screen shows the lines in its own order and spacing, which differ
  // from the printout's; both are kept on purpose.
  const std::string lines[] = {
      format_text("  Initial Muzzle Velocity:           %s     feet/second", {load.muzzle_velocity}),
      format_text("  Corrected Muzzle Velocity:         %4.0f     feet/second", {p.corrected_velocity}),
      format_text("  Initial Ballistic Coefficient:     %0.3f", {load.bc_value}),
      format_text("  Corrected Ballistic Coefficient:   %0.3f", {model_bc(load)}),
      format_text("  Sectional Density:                 %0.3f", {p.sectional_density}),
      format_text("  Bullet Weight:                     %s      grains", {load.bullet_weight}),
      format_text("  Bullet Diameter:                   %s     inches", {load.bullet_diameter}),
      format_text("  Altitude:                          %s      feet above sea level", {load.altitude}),
      format_text("  Ambient Air Temperature:           %s       degrees Fahrenheit", {load.temperature}),
      format_text("  Air Pressure:                      %s    inches of Hg", {load.pressure}),
      format_text(cp437("  Elevation Angle of Shot:           %s°      from horizontal"), {load.elevation_angle}),
      format_text(cp437("  90° Crosswind Component:           %s      miles/hour"), {crosswind}),
      format_text("  Zero Range:                        %s      yards", {load.zero_range}),
      format_text("  Drop at Zero Range:                %2.2f    inches below bore", {p.drop_at_zero}),
      format_text("  Correction to POI for elev angle:  %2.2f     inches", {p.poi_correction}),
      format_text("  Angle of Muzzle to LOS:            %4.3f    minutes of angle", {p.muzzle_angle_moa}),
  };
  for (const auto& line : lines) {
    // A line is cut before the screen's last column: filling that column would
    // wrap the cursor and push every later line down a row.
    con.write(std::string_view(line).substr(0, 79));
    if (&line != &lines[std::size(lines) - 1]) con.write("\n\r");
  }
  if (print_choice(return_hint)) print_parameters();
  con.clear();
  con.text_colour(style::normal.text);
}

void print_parameters() {
  print_text(parameters_printout_text(), ReadyQuestion::none, [] {
    Console& con = console();
    con.clear();
    draw_title_box("STAND BY....  PRINTING!");
    con.refresh();
  });
}
