// The whole program under long seeded runs of random keys: it must never
// crash or get stuck, and every data file must stay whole records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "load/load_record.h"
#include "platform/files.h"
#include "console/console.h"
#include "console/keys.h"
#include "program/main_menu.h"
#include "platform/program_exit.h"
#include "support/temp_dir.h"

namespace {

struct OutOfKeys {};

class RandomTerminal : public Terminal {
 public:
  RandomTerminal(unsigned seed, long budget) : rng_(seed), budget_(budget) {}

  int read_key(const Screen&) override {
    if (--budget_ < 0) {
      // Past the budget only ways out are typed; a screen that does not
      // return to the menu and quit within them is stuck. A refused value
      // that Esc does not leave needs a valid one.
      if (budget_ < -400) throw OutOfKeys{};
      // Esc, and values that most fields accept, typed into a cleared field
      // (a number with anything left of the old text after it is refused).
      static constexpr int way_out[] = {key::escape, key::ctrl_u, '3', '0', ' ', ' ', ' ', ' ', key::enter,
                                        key::escape, key::ctrl_u, '3', '0', '0', ' ', ' ', ' ', key::enter,
                                        key::ctrl_u, '1', ' ', key::enter, 'n', 'x', key::escape, 'q'};
      return way_out[static_cast<size_t>(-budget_) % std::size(way_out)];
    }
    ++keys_sent;
    return random_key();
  }
  bool key_waiting(const Screen&) override { return std::uniform_int_distribution<int>(0, 3)(rng_) == 0; }
  bool wait_for_key(const Screen& screen, long second) override {
    if (key_waiting(screen)) return true;
    clock_ = std::max(clock_, second);
    return false;
  }
  // Printouts go to a file here: no command is waited on.
  bool wait_for_key_or(const Screen& screen, int) override { return key_waiting(screen); }
  void wait_until(const Screen&, long second) override { clock_ = std::max(clock_, second); }
  void discard_keys() override {}
  void show(const Screen&) override {}
  long clock_seconds() override { return clock_++; }
  std::optional<std::string> run_command_processor() override { return std::nullopt; }

  long keys_sent = 0;
  bool spent() const { return budget_ <= 0; }

 private:
  int random_key() {
    // Q is left out and Esc is rare, so that runs go deep before they quit.
    static const std::string letters = "ELPRFODUHZBCGAMSIelprfoduhzbcgamsiNnYyXxVvKkDdAaCcSs";
    static constexpr int specials[] = {key::enter, key::enter, key::enter, key::enter, key::escape,
                                       key::backspace, key::f1, key::up, key::down, key::left,
                                       key::right, key::page_up, key::page_down, key::home, key::end,
                                       key::tab, key::enter, key::enter, key::backspace, key::f1};
    int kind = std::uniform_int_distribution<int>(0, 99)(rng_);
    if (kind < 35) return letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(rng_)];
    if (kind < 70) return "0123456789.-  "[std::uniform_int_distribution<int>(0, 13)(rng_)];
    if (kind < 97) return specials[std::uniform_int_distribution<size_t>(0, std::size(specials) - 1)(rng_)];
    return std::uniform_int_distribution<int>(1, 255)(rng_);
  }

  std::mt19937 rng_;
  long budget_;
  long clock_ = 5000;
};

void expect_whole_records(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    auto size = static_cast<long long>(entry.file_size());
    long long record = name == "start.up" ? 94 : name == "rifle.dbr" ? 559
                       : name.ends_with(".dta") ? 95 : 0;
    if (record) {
      EXPECT_EQ(size % record, 0) << name << " has " << size << " bytes";
    }
  }
}

}  // namespace

TEST(RandomKeys, TheWholeProgramSurvivesLongRandomRuns) {
  TempDir dir;
  ::setenv("VELOCITRA_PRINTER", (dir.path() + "/printer.out").c_str(), 1);
  const std::string example = *read_whole_file(std::string(VELOCITRA_EXAMPLES) + "/start.up");
  ASSERT_TRUE(write_new_file("start.up", example));
  long total = 0;
  int runs = 0;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    RandomTerminal terminal(seed, 3000);
    Console con(terminal);
    set_console(&con);
    // Quitting starts the program again until the seed's keys are spent.
    while (!terminal.spent()) {
      char name[] = "velocitra";
      char* argv[] = {name, nullptr};
      current_load = Load{};
      comparison_load = Load{};
      ++runs;
      try {
        run_program(1, argv);
      } catch (const ProgramExit&) {
      } catch (const OutOfKeys&) {
        ADD_FAILURE() << "seed " << seed << ": stuck on a screen after " << terminal.keys_sent << " keys";
        break;
      }
      expect_whole_records(".");
      ASSERT_EQ(file_size("start.up"), 94);
    }
    total += terminal.keys_sent;
    set_console(nullptr);
  }
  EXPECT_GE(total, 20000);
  std::printf("%ld keys in %d runs of the program\n", total, runs);
  ::unsetenv("VELOCITRA_PRINTER");
}
