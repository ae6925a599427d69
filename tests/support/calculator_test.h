// A screen test on a known current load, restored afterwards.
#pragma once
#include "load/corrections.h"
#include "load/load_record.h"
#include "support/fixture_loads.h"
#include "support/screen_test.h"

#include <string>
#include <string_view>

// True when the screen shows the text at the row and column.
inline ::testing::AssertionResult shows(const Screen& s, int row, int column, std::string_view expected) {
  std::string found = s.text(row, column, static_cast<int>(expected.size()));
  if (found == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << found
                                       << "\", not \"" << expected << "\"";
}

class CalculatorTest : public ScreenTest {
 protected:
  CalculatorTest() : saved_(current_load) { use_load(example_load()); }
  ~CalculatorTest() override { current_load = saved_; }

  // Makes the texts the current load, with its numbers and derived values.
  static void use_load(const LoadTexts& texts) { make_current(texts); }
  void add_enters(int n) {
    for (int i = 0; i < n; ++i) terminal_.add_keys({key_enter});
  }
  static constexpr int key_enter = 13;

  Load saved_;
};
