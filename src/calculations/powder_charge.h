// The POWLEY charge method: a starting charge of an IMR canister powder from
// the weights and measures of a cartridge.
#pragma once
#include <optional>

// Expansion-ratio key, then pressure factors for mass-ratio columns 1 to 9.
constexpr int powder_table_rows = 34;
extern const double PowderTable[powder_table_rows][10];

struct Powder {
  const char* text;
  double charge_factor;
};

// All in grains and inches.
struct ChargeInputs {
  double empty_case = 0;         // E
  double water_filled_case = 0;  // Wf
  double bullet_weight = 0;      // B
  double bullet_length = 0;      // L
  double bullet_diameter = 0;    // D
  double case_length = 0;        // CL
  double overall_length = 0;     // OAL
  double boat_tail_height = 0;   // Hb
  double boat_tail_diameter = 0; // Db
  double barrel_length = 0;      // BL
};

// A value that has no meaning for the inputs given is left empty.
struct ChargeResult {
  double seating_depth = 0;                 // S
  double powder_space = 0;                  // V, grains of water
  std::optional<double> expansion_ratio;    // ER; only when V > 0 and the bullet travels
  double base_charge = 0;                   // C0
  std::optional<double> powder_index;       // Q; only when V > 0
  const Powder* powder = nullptr;           // none when Q is outside the powders
  double charge = 0;                        // C
  std::optional<double> velocity;           // MV
  std::optional<double> pressure_factor;    // T; only inside PowderTable
  std::optional<double> pressure;           // P
};

// The powder for a powder index; nullptr when none is listed.
const Powder* powder_for_index(double powder_index);
// Mass-ratio column for a charge-to-bullet mass ratio, rounded as printing
// rounds; empty outside 1 to 9.
std::optional<int> mass_ratio_column(double mass_ratio);
// Mean of the first row whose key is above the expansion ratio and the row
// above it; empty when the ratio or the column lies outside the table.
std::optional<double> pressure_factor(double expansion_ratio, double mass_ratio);
ChargeResult calculate_charge(const ChargeInputs& in);
