#include "calculations/group_report.h"

#include <string>

#include "load/format_text.h"

namespace {

// "three" or "five": the figures of the first shots.
void first_shots_block(std::string& out, const char* which, double y, double x, double size) {
  out += format_text("First %s shots:", {which}) + "\n\r\n\r\r";
  out += centered_line(y, x) + "\n\r\r";
  out += format_text("  First %s shots went into %2.3f inches on centers", {which, size}) + "\n\r\n\r\r";
}

}  // namespace

std::string group_report_text(const ShotGroup& g) {
  const std::string date_line = "Date:  " + std::string(22, '_') + " Cartridge: " + std::string(29, '_');
  const std::string rifle_line = "Rifle: " + std::string(22, '_') + " Scope:     " + std::string(29, '_');
  std::string out = "\r                    GROUP INFORMATION\n\r\n\r\n\r\r";
  out += date_line + "\n\r\n\r\r";
  out += rifle_line + "\n\r\n\r\r";
  out += "Shot-by-shot details\n\r\n\r\r";
  for (int k = 0; k < g.count; ++k) {
    out += format_text("Shot # %d - %4.3f inches %s.. %4.3f inches %s",
                       {k + 1, g.y[k], high_low(g.y[k]), g.x[k], right_left(g.x[k])});
    out += "\n\r\r";
    out += format_text("            Group Center at %4.3f/%4.3f.. Group size %4.3f inches",
                       {g.running_y[k], g.running_x[k], g.running_size[k]});
    out += "\n\r\r";
  }
  out += "\n\r\r                       Group Summary\n\r\r";
  if (g.count > 3) first_shots_block(out, "three", g.first3_y, g.first3_x, g.first3_size);
  if (g.count > 5) first_shots_block(out, "five", g.first5_y, g.first5_x, g.first5_size);
  out += "Over-all Statistics\n\r\n\r\r";
  out += center_line(g) + "\n\r\r";
  out += spread_line(g) + "\n\r\r";
  out += size_line(g) + "\n\r\r";
  out += format_text("  Variation of shots in group is %4.3f inches", {g.total_variation}) + "\n\r\r";
  out += format_text("  Standard Deviation of shots in group is %4.3f inches", {g.total_deviation}) + "\n\r\n\r\r";
  out += "  Temperature: ___ degrees - Wind ______ at ____ mph\n\r\n\r\r";
  out += "  Sky condition:  " + std::string(57, '_') + "\n\r\r";
  out += "  COMMENTS";
  for (int i = 0; i < 3; ++i) out += std::string(61, '_') + "\n\r\r";
  return out;
}
