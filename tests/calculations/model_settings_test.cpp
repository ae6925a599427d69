#include "calculations/model_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_dir.h"

TEST(ModelSettings, AFileOfCommentsBlanksAndSettingsGivesTheModelAndEveryExtra) {
  auto parsed = parse_settings(
      "# the club's range\n"
      "\n"
      "  model = G7   # as the box says\n"
      "humidity=50\r\n"
      "twist = -10\n"
      "bullet_length = 1.7\n"
      "latitude = -45.5\n"
      "azimuth = 360\n"
      "mv_temperature = 59\n"
      "mv_per_degree = 1.5\n"
      "powder_temperature = 100\n"
      "zero_temperature = 70\n"
      "zero_pressure = 29.92\n"
      "zero_humidity = +0",
      "velocitra.conf");
  ASSERT_TRUE(std::holds_alternative<TrajectoryModel>(parsed)) << std::get<std::string>(parsed);
  const TrajectoryModel& m = std::get<TrajectoryModel>(parsed);
  EXPECT_EQ(m.drag, DragFunction::g7);
  const ShotExtras& e = m.extras;
  EXPECT_EQ(e.humidity, 50);
  EXPECT_EQ(e.twist, -10);
  EXPECT_EQ(e.bullet_length, 1.7);
  EXPECT_EQ(e.latitude, -45.5);
  EXPECT_EQ(e.azimuth, 360);
  EXPECT_EQ(e.mv_temperature, 59);
  EXPECT_EQ(e.mv_per_degree, 1.5);
  EXPECT_EQ(e.powder_temperature, 100);
  EXPECT_EQ(e.zero_temperature, 70);
  EXPECT_EQ(e.zero_pressure, 29.92);
  EXPECT_EQ(e.zero_humidity, 0);

  auto marked = parse_settings("\xEF\xBB\xBFmodel = g2\n", "velocitra.conf");  // a byte-order mark first
  ASSERT_TRUE(std::holds_alternative<TrajectoryModel>(marked));
  EXPECT_EQ(std::get<TrajectoryModel>(marked).drag, DragFunction::g2);

  auto empty = parse_settings("", "velocitra.conf");
  ASSERT_TRUE(std::holds_alternative<TrajectoryModel>(empty));
  EXPECT_FALSE(std::get<TrajectoryModel>(empty).drag);
}

TEST(ModelSettings, ALineNotUnderstoodIsRefusedWithTheFileItsNumberAndWhatIsValid) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"model = g7\nhumidty = 50\n",
       "velocitra.conf line 2: unknown name humidty; the names are model, drag_table, humidity, twist, bullet_length, "
       "latitude, azimuth, mv_temperature, mv_per_degree, powder_temperature, zero_temperature, zero_pressure, "
       "zero_humidity, bc_bands, mv_table"},
      {"# a comment\nmodel g7\n", "velocitra.conf line 2: not name = value; the names are model, drag_table, humidity"},
      {"model = g9\n", "velocitra.conf line 1: model g9 is not a model; give one of spec, g1, g2, g5, g6, g7, g8"},
      {"model = g1\nhumidity = 101\n",
       "velocitra.conf line 2: humidity 101: out of range; humidity takes a number from 0 to 100 (percent)"},
      {"model = g1\nhumidity = 50%\n", "velocitra.conf line 2: humidity 50%: not a number; humidity takes"},
      {"model = g1\nlatitude = \n", "velocitra.conf line 2: latitude : not a number; latitude takes a number from -90 to 90"},
      {"model = g1\nazimuth = 1,5\n", "velocitra.conf line 2: azimuth 1,5: not a number"},
      {"model = g1\nhumidity = nan\n", "velocitra.conf line 2: humidity nan: not a number"},
      {"model = g1\ntwist = 0.5\nbullet_length = 1\n",
       "velocitra.conf line 2: twist 0.5: out of range; twist takes a number from -100 to 100, at least 1 either way"},
      {"model = g1\ntwist = 10\n",
       "velocitra.conf: spin drift needs both twist and bullet_length; bullet_length is missing"},
      {"model = g1\nazimuth = 90\n", "velocitra.conf: Coriolis needs both latitude and azimuth; latitude is missing"},
      {"model = g1\npowder_temperature = 90\n", "velocitra.conf: powder_temperature needs mv_temperature and"},
      {"\nzero_pressure = 25\n",
       "velocitra.conf line 2: zero_pressure needs a drag model; add model = one of g1, g2, g5, g6, g7, g8, or "
       "drag_table = FILE"},
      // The lists: BC by velocity band and the muzzle velocity by temperature.
      {"model = g7\nbc_bands = 0.243@2600, 0.237\n",
       "velocitra.conf line 2: bc_bands 0.243@2600, 0.237: item 0.237 is not @-separated; give a list of BC@velocity"},
      {"model = g7\nbc_bands = 0.243@2600, 3@2000\n",
       "velocitra.conf line 2: bc_bands 0.243@2600, 3@2000: BC 3 is outside 0.05 to 2"},
      {"model = g7\nbc_bands = 0.243@2600, 0.24@2600 fps\n",
       "velocitra.conf line 2: bc_bands 0.243@2600, 0.24@2600 fps: velocity 2600 is given twice"},
      {"model = g7\nbc_bands = 0.243@2600 furlongs\n",
       "velocitra.conf line 2: bc_bands 0.243@2600 furlongs: velocity 2600 furlongs: "},
      {"model = g7\nmv_table = 59F:2600\n",
       "velocitra.conf line 2: mv_table 59F:2600: a temperature table needs at least 2 points"},
      {"model = g7\nmv_table = 59F:2600, 300F:2700\n",
       "velocitra.conf line 2: mv_table 59F:2600, 300F:2700: temperature 300F is outside -60 to 160 F"},
      {"model = g7\nmv_table = 0F:2540, 59F:2600\nmv_per_degree = 1\nmv_temperature = 59\n",
       "velocitra.conf: mv_table takes the place of mv_temperature and mv_per_degree; give the table or the pair"},
      {"mv_table = 0F:2540, 59F:2600\n", "velocitra.conf line 1: mv_table needs a drag model"},
      {"model = g7\ndrag_table = mine.csv\n",
       "velocitra.conf line 2: model and drag_table both name the drag: keep one of the two"},
      {"drag_table = absent.csv\n",
       "velocitra.conf line 1: drag_table: cannot read the drag table absent.csv: No such file or directory"},
      {"drag_table =\n", "velocitra.conf line 1: drag_table needs the name of a file"},
      // A name given twice: neither value may win in silence.
      {"model = g7\nhumidity = 20\nmodel = spec\n",
       "velocitra.conf line 3: model is given again; line 1 gives it already: keep one of the two"},
      {"model = g7\n\n# humid\nhumidity = 20\nhumidity = 30 # drier\n",
       "velocitra.conf line 5: humidity is given again; line 4 gives it already"},
      // What the file holds is shown harmless and short.
      {"\x1b[2Jmodel = g7\n", "velocitra.conf line 1: unknown name \\x1b[2Jmodel; the names are"},
      {"model = g7\nhumidity = 1234567890123456789012345678901234567890123\n",
       "velocitra.conf line 2: humidity 1234567890123456789012345678901234567890...: out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parse_settings(c.text, "velocitra.conf");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.message, 0), 0u) << std::get<std::string>(parsed);
  }
}

TEST(ModelSettings, TheFolderWithoutAFileHasTheClosedFormAndAFolderOrADanglingLinkOfThatNameIsRefused) {
  TempDir dir;
  auto none = folder_settings();
  ASSERT_TRUE(std::holds_alternative<TrajectoryModel>(none));
  EXPECT_FALSE(std::get<TrajectoryModel>(none).drag);

  write_new_file("VELOCITRA.CONF", "model = g1\n");  // brought over from a case-blind disk
  auto upper = folder_settings();
  ASSERT_TRUE(std::holds_alternative<TrajectoryModel>(upper));
  EXPECT_EQ(std::get<TrajectoryModel>(upper).drag, DragFunction::g1);
  std::filesystem::remove("VELOCITRA.CONF");

  std::filesystem::create_directory("velocitra.conf");
  auto folder = folder_settings();
  ASSERT_TRUE(std::holds_alternative<std::string>(folder));
  EXPECT_EQ(std::get<std::string>(folder), "cannot read velocitra.conf: it is a folder");
  std::filesystem::remove("velocitra.conf");

  // A link to a file that is gone is refused as the folder is, not read as no file.
  std::filesystem::create_symlink("g7.conf", "velocitra.conf");
  auto dangling = folder_settings();
  ASSERT_TRUE(std::holds_alternative<std::string>(dangling));
  EXPECT_EQ(std::get<std::string>(dangling),
            "cannot read velocitra.conf: it is a symbolic link to a file that does not exist");
}
