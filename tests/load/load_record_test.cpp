#include "load/load_record.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "load/conversions.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"
#include "platform/program_exit.h"
#include "program/startup.h"

namespace {
LoadTexts sample_load() {
  LoadTexts t;
  t.barrel_length = "24";
  t.table_barrel_length = "26";
  t.altitude = "5500";
  t.temperature = "-10";
  t.pressure = "29.53";
  t.wind_speed = "10";
  t.wind_angle = "90";
  t.elevation_angle = "-5";
  t.step_distance = "50";
  t.cartridge_name = std::string(29, 'N');
  t.muzzle_velocity = "2820";
  t.bullet_diameter = ".308";
  t.ballistic_coefficient = ".409";
  t.bullet_weight = "150";
  t.sight_height = "1.5";
  t.zero_range = "200";
  return t;
}

bool same(const LoadTexts& a, const LoadTexts& b) {
  for (const auto& f : load_fields)
    if (a.*f.text != b.*f.text) return false;
  return true;
}
}  // namespace

TEST(LoadRecord, PackAndUnpackRoundTrip) {
  LoadTexts t = sample_load();
  LoadRecord r = pack_load(t);
  EXPECT_TRUE(same(unpack_load(std::string_view(r.data(), r.size())), t));
  // Terminator and zero padding in every slot.
  EXPECT_EQ(std::string(r.data() + 6, 6), std::string("5500\0\0", 6));
  EXPECT_EQ(r[65], '\0');
}

TEST(LoadRecord, TextTooLongForItsSlotIsCutOnWrite) {
  LoadTexts t = sample_load();
  t.altitude = "1234567";
  LoadRecord r = pack_load(t);
  EXPECT_EQ(std::string(r.data() + 6, 6), std::string("12345\0", 6));
}

TEST(LoadRecord, DamagedFieldWithoutTerminatorIsCutToItsMaximum) {
  LoadRecord r = pack_load(sample_load());
  for (size_t i = 0; i < 6; ++i) r[6 + i] = '7';  // altitude slot, no terminator
  LoadTexts t = unpack_load(std::string_view(r.data(), r.size()));
  EXPECT_EQ(t.altitude, "77777");
  EXPECT_EQ(t.temperature, "-10");
}

TEST(LoadRecord, LineEndsInADamagedRecordReadAsBlanks) {
  LoadTexts damaged = sample_load();
  damaged.cartridge_name = ".308\nWin\rX";
  LoadRecord r = pack_load(damaged);
  EXPECT_EQ(unpack_load(std::string_view(r.data(), r.size())).cartridge_name, ".308 Win X");
}

TEST(LoadRecord, ShortDataGivesEmptyTextsForWhatIsMissing) {
  LoadRecord r = pack_load(sample_load());
  LoadTexts t = unpack_load(std::string_view(r.data(), 40));  // ends inside the cartridge name
  EXPECT_EQ(t.step_distance, "50");
  EXPECT_EQ(t.cartridge_name, "NNNN");
  EXPECT_EQ(t.muzzle_velocity, "");
  EXPECT_EQ(t.zero_range, "");
}

TEST(LoadRecord, AltitudeBands) {
  struct Case {
    const char* text;
    int band;
  };
  for (const Case& c : {Case{"", 0}, {"999", 0}, {"1000", 1000}, {"5500", 5000}, {"15000", 15000},
                        {"99999", 15000}, {"-999", 0}, {"-1000", -1000}, {"-2500", -2000}, {"  3000ft", 3000}}) {
    EXPECT_EQ(altitude_band_of(c.text), c.band) << c.text;
  }
}

TEST(Conversions, WholeAndReal) {
  struct Case {
    const char* text;
    long whole;
    double real;
  };
  for (const Case& c : {Case{"280  ", 280, 280}, {"abc", 0, 0}, {"", 0, 0}, {"  -12x", -12, -12},
                        {"+7", 7, 7}, {".409", 0, 0.409}, {"1.5e2", 1, 150}, {"2e", 2, 2}, {"- 3", 0, 0},
                        {"3 1", 3, 3}, {"-.5", 0, -0.5}, {"nan", 0, 0}, {"inf", 0, 0}, {"0x1A", 0, 0},
                        {"99999999999999", 2147483647, 99999999999999.0}}) {
    EXPECT_EQ(whole_number(c.text), c.whole) << c.text;
    EXPECT_DOUBLE_EQ(real_number(c.text), c.real) << c.text;
  }
}

TEST(LoadRecord, ParseConvertsEveryNumber) {
  Load v;
  static_cast<LoadTexts&>(v) = sample_load();
  v.temperature = "59  ";
  parse_load(v);
  EXPECT_EQ(v.altitude_band, 5000);
  EXPECT_DOUBLE_EQ(v.temperature_f, 59);
  EXPECT_DOUBLE_EQ(v.pressure_inhg, 29.53);
  EXPECT_DOUBLE_EQ(v.wind_speed_mph, 10);
  EXPECT_DOUBLE_EQ(v.wind_angle_deg, 90);
  EXPECT_EQ(v.elevation_angle_deg, -5);
  EXPECT_EQ(v.step_yards, 50);
  EXPECT_DOUBLE_EQ(v.bc_value, 0.409);
  EXPECT_DOUBLE_EQ(v.bullet_weight_gr, 150);
  EXPECT_DOUBLE_EQ(v.sight_height_in, 1.5);
  EXPECT_DOUBLE_EQ(v.zero_range_yd, 200);
  EXPECT_DOUBLE_EQ(v.bullet_diameter_in, 0.308);
  EXPECT_EQ(v.barrel_length_in, 24);
  EXPECT_EQ(v.table_barrel_length_in, 26);
}

class StartupFile : public ScreenTest {
 protected:
  TempDir dir_;
};

TEST_F(StartupFile, SaveThenLoadGivesTheSameTexts) {
  static_cast<LoadTexts&>(current_load) = sample_load();
  ASSERT_TRUE(save_startup());
  EXPECT_EQ(file_size("start.up"), 94);
  current_load = Load{};
  load_startup();
  EXPECT_TRUE(same(current_load, sample_load()));
}

TEST_F(StartupFile, ShortFileLoadsWhatIsThere) {
  LoadRecord r = pack_load(sample_load());
  ASSERT_TRUE(write_new_file("start.up", std::string(r.data(), 8)));
  load_startup();
  EXPECT_EQ(current_load.barrel_length, "24");
  EXPECT_EQ(current_load.altitude, "55");
  EXPECT_EQ(current_load.zero_range, "");
}

TEST_F(StartupFile, UpperCaseNameFromACaseBlindDiskIsUsed) {
  LoadRecord r = pack_load(sample_load());
  ASSERT_TRUE(write_new_file("START.UP", std::string(r.data(), r.size())));
  load_startup();
  EXPECT_EQ(current_load.zero_range, "200");
  current_load.zero_range = "300";
  ASSERT_TRUE(save_startup());
  EXPECT_FALSE(file_exists("start.up"));
  EXPECT_EQ(unpack_load(*read_whole_file("START.UP")).zero_range, "300");
}

TEST_F(StartupFile, MissingFileShowsTheMessageAndEndsWithoutWriting) {
  terminal_.add_keys({'x'});
  try {
    load_startup();
    ADD_FAILURE() << "load_startup returned without a start.up";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.note, "velocitra: no start.up in this folder; velocitra --init writes a first load");
  }
  // What was on the screen while the key was awaited.
  EXPECT_EQ(terminal_.shown.text(13, 17, 56), "run VELOCITRA II from the dirictory containing START.UP.");
  EXPECT_EQ(terminal_.shown.text(12, 10, 53), "UNABLE TO OPEN START.UP ... Hit any key to quit, then");
  EXPECT_FALSE(file_exists("start.up"));
}

TEST(ExampleLoad, IsTheExampleStartupFileByteForByte) {
  LoadRecord r = pack_load(example_load());
  EXPECT_EQ(std::string(r.data(), r.size()), *read_whole_file(std::string(VELOCITRA_EXAMPLES) + "/start.up"));
}

TEST_F(StartupFile, FailedSaveKeepsTheOldFile) {
  LoadRecord r = pack_load(sample_load());
  ASSERT_TRUE(write_new_file("start.up", std::string(r.data(), r.size())));
  // A full disk makes the write fail, even for root.
  static_cast<LoadTexts&>(current_load) = LoadTexts{};
  {
    FileSizeLimit full_disk(10);
    EXPECT_FALSE(save_startup());
  }
  EXPECT_EQ(*read_whole_file("start.up"), std::string(r.data(), r.size()));
}
