#include "screens/editors/model_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calculations/model_settings.h"
#include "calculations/trajectory_model.h"
#include "console/keys.h"
#include "platform/files.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

constexpr int blinking_yellow = 0x80 | 14;
constexpr int field_count = 14;  // the model and the extras

const std::string users_file =
    "# the club's range\n"
    "model = g1   # as the box says\n"
    "\n"
    "zero_temperature = 15C\n";

class ModelEditor : public ScreenTest {
 protected:
  ModelEditor() { model_in_force = {}; }
  ~ModelEditor() override { model_in_force = {}; }

  // Runs the screen; false when the keys ran out first, the grid showing
  // the screen at that moment.
  bool run() {
    try {
      edit_model();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  void enters(int count) {
    for (int i = 0; i < count; ++i) terminal_.add_keys({key::enter});
  }
  // A new value typed over the field's (which Ctrl-U blanks first).
  void type(const std::string& value) {
    terminal_.add_keys({key::ctrl_u});
    terminal_.add_text(value);
    terminal_.add_keys({key::enter});
  }
  // Each value typed into its field, from the first; Enter on the rest.
  void fill(const std::vector<std::pair<int, std::string>>& typed) {
    for (int i = 0; i < field_count; ++i) {
      auto t = std::find_if(typed.begin(), typed.end(), [i](const auto& v) { return v.first == i; });
      if (t != typed.end()) type(t->second);
      else enters(1);
    }
  }
  static std::string settings() { return read_whole_file("velocitra.conf").value_or("(none)"); }
  // The shown box's text, its lines joined by blanks.
  std::string box_text() const {
    std::string out;
    for (int row = 13; row < 24 && terminal_.shown.text(row, 11, 1) == "\xB3"; ++row) {
      std::string line = terminal_.shown.text(row, 12, 56);
      line = line.substr(line.find_first_not_of(' '));
      out += (out.empty() ? "" : " ") + line.substr(0, line.find_last_not_of(' ') + 1);
    }
    return out;
  }
  TempDir dir_;
};

}  // namespace

TEST_F(ModelEditor, FieldsInOrderWithTheirRangesUnitsAndHints) {
  ASSERT_TRUE(write_new_file("velocitra.conf", "model = g7\nhumidity = 50\nzero_pressure = 29.921\n"));
  model_in_force = std::get<TrajectoryModel>(folder_settings());
  ASSERT_FALSE(run());
  EXPECT_EQ(text(3, 26, 27), "TRAJECTORY MODEL AND EXTRAS");
  const std::vector<std::string> rows = {
      "    Enter Trajectory Model:                 -> g7",
      "    Enter Humidity:                            50           0 to 100 %",
      "    Enter Twist:                                            -100 to 100 in/turn",
      "    Enter Bullet Length:                                    0.1 to 3 in",
      "    Enter Latitude:                                         -90 to 90 \xF8",
      "    Enter Azimuth:                                          0 to 360 \xF8",
      "    Enter MV Temperature:                                   -60 to 160 \xF8" "F",
      "    Enter MV Per Degree:                                    -10 to 10 fps/\xF8" "F",
      "    Enter MV Table:",
      "    Enter Powder Temperature:                               -60 to 160 \xF8" "F",
      "    Enter BC Bands:",
      "    Enter Zero Temperature:                                 -60 to 160 \xF8" "F",
      "    Enter Zero Pressure:                       29.921       15 to 35 inHg",
      "    Enter Zero Humidity:                                    0 to 100 %",
  };
  for (int i = 0; i < field_count; ++i) EXPECT_EQ(row_text(6 + i), rows[static_cast<size_t>(i)]) << 6 + i;
  // Every extra has its field.
  EXPECT_EQ(std::size(extra_rules) + std::size(list_extra_names) + 1, static_cast<size_t>(field_count));
  EXPECT_EQ(cell(7, 5).fg, 15);
  EXPECT_EQ(cell(7, 48).fg, 14);
  EXPECT_EQ(cell(7, 61).fg, 3);  // cyan on blue
  EXPECT_EQ(cell(7, 61).bg, 1);
  // The model is edited: a wide field and its marker in front.
  EXPECT_EQ(colours_of(cell(6, 45)), blinking_yellow);
  EXPECT_EQ(cell(6, 48).bg, 0);
  EXPECT_EQ(cell(6, 80).bg, 0);
  EXPECT_EQ(row_text(20), "    spec, the closed form; g1, g2, g5, g6, g7, g8; or a drag-curve file.");
  EXPECT_EQ(row_text(21), "");  // the run's model is the folder's
  EXPECT_EQ(text(23, 7, 66), "Blank: not used (Ctrl-U).  The last <ENTER> saves, <ESC> does not.");
  EXPECT_EQ(cell(23, 7).fg, 4);
  EXPECT_EQ(cell(23, 7).bg, 7);

  // The next fields: each its own marker and hint, from the rule of the extra.
  enters(1);
  ASSERT_FALSE(run());
  EXPECT_EQ(text(6, 45, 2), "  ");
  EXPECT_EQ(colours_of(cell(7, 55)), blinking_yellow);
  EXPECT_EQ(text(7, 55, 2), "<-");
  EXPECT_EQ(row_text(20), "    Percent.");
  enters(2);
  ASSERT_FALSE(run());
  EXPECT_EQ(row_text(20), "    Inches per turn, negative for a left-hand twist; at least 1 either way.");
}

// G7 and a humidity typed, Enter to the end: the user's file keeps its
// comments, blank line and units; the model is in force.
TEST_F(ModelEditor, EnterOnTheLastFieldSavesKeepingTheUsersLines) {
  ASSERT_TRUE(write_new_file("velocitra.conf", users_file));
  model_in_force = std::get<TrajectoryModel>(folder_settings());
  fill({{0, "g7"}, {1, "55"}});
  ASSERT_TRUE(run());
  EXPECT_EQ(settings(), "# the club's range\nmodel = g7   # as the box says\n\nzero_temperature = 15C\nhumidity = 55\n");
  EXPECT_EQ(model_line(model_in_force), "G7 drag table \xFA humidity 55 % \xFA zeroed at 59 \xF8" "F");
  EXPECT_EQ(escape_flag, 0);

  // Values blanked go from the file; the spec model with no extras.
  fill({{0, "spec"}, {1, ""}, {11, ""}});
  ASSERT_TRUE(run());
  EXPECT_EQ(settings(), "# the club's range\nmodel = spec   # as the box says\n\n");
  EXPECT_FALSE(model_in_force.drag);
}

TEST_F(ModelEditor, HalfAPairOrAnExtraUnderTheSpecModelIsRefusedAndNothingIsSaved) {
  struct Case {
    std::vector<std::pair<int, std::string>> typed;  // field, value
    const char* box;
  } cases[] = {
      {{{2, "10"}}, "spin drift needs both twist and bullet_length; bullet_length is missing."},
      {{{5, "90"}}, "Coriolis needs both latitude and azimuth; latitude is missing."},
      {{{6, "59"}}, "the powder's temperature needs both mv_temperature and mv_per_degree; mv_per_degree is missing."},
      {{{9, "90"}}, "powder_temperature needs mv_temperature and mv_per_degree"},
      {{{6, "59"}, {7, "1"}, {8, "0F:2540,59F:2600"}}, "mv_table takes the place of mv_temperature and mv_per_degree"},
      {{{0, "spec"}},
       "zero_temperature needs a drag model: give the model one of g1, g2, g5, g6, g7, g8 or a drag-curve "
       "file, or leave zero_temperature blank."},
  };
  ASSERT_TRUE(write_new_file("velocitra.conf", users_file));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    model_in_force = std::get<TrajectoryModel>(folder_settings());
    fill(c.typed);
    ASSERT_FALSE(run());
    EXPECT_EQ(box_text().substr(0, std::string(c.box).size()), c.box);
    EXPECT_NE(box_text().find("Nothing is saved. Hit any key to continue..."), std::string::npos);
    // A key after the box: back on the first field, the values as typed.
    fill(c.typed);
    terminal_.add_keys({'x'});
    ASSERT_FALSE(run());
    EXPECT_EQ(text(6, 45, 2), "->");
    EXPECT_EQ(text(8, 48, 2), c.typed[0].first == 2 ? "10" : "  ");
    EXPECT_EQ(settings(), users_file);
    EXPECT_EQ(drag_name(model_in_force), "G1");
    EXPECT_FALSE(model_in_force.extras.twist);
  }
}

TEST_F(ModelEditor, AValueOutOfRangeIsMarkedUntilMendedAndEscLeavesWithoutSaving) {
  model_in_force.drag = DragFunction::g1;
  struct Case {
    std::vector<std::string> typed;  // into the fields from the first
    int row, column;
  } cases[] = {
      {{"g9"}, 6, 40},
      {{"g7", "101"}, 7, 55},
      {{"g7", "50", "0.5"}, 8, 55},  // a twist is at least 1 either way
      {{"g7", "50", "-9", "5"}, 9, 55},
      {{"g7", "", "", "", "91"}, 10, 55},
      {{"g7", "", "", "", "", "", "", "", "2540"}, 14, 40},
      {{"nofile.csv"}, 6, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.back());
    for (const std::string& t : c.typed) type(t);
    ASSERT_FALSE(run());
    EXPECT_EQ(text(c.row, c.column, 5), "ERROR");
    EXPECT_EQ(colours_of(cell(c.row, c.column)), blinking_yellow);
    EXPECT_NE(row_text(20), "");  // why
    // Mended: the mark goes and the next field is edited.
    for (const std::string& t : c.typed) type(t);
    type("");
    ASSERT_FALSE(run());
    EXPECT_EQ(text(c.row, c.column, 5), "     ");
    EXPECT_EQ(text(c.row + 1, 55, 2), "<-");
  }
  // A unit of the field's measure is taken.
  for (const char* t : {"g7", "", "", "30mm"}) type(t);
  ASSERT_FALSE(run());
  EXPECT_EQ(text(9, 48, 8), "30mm    ");
  EXPECT_EQ(text(10, 55, 2), "<-");
  // Esc, even on a value in error, leaves: nothing saved, nothing in force.
  for (const char* t : {"g7", "50", "", "30mm", "1e9"}) type(t);
  terminal_.add_keys({key::escape});
  ASSERT_TRUE(run());
  EXPECT_FALSE(file_exists("velocitra.conf"));
  EXPECT_EQ(drag_name(model_in_force), "G1");
  EXPECT_FALSE(model_in_force.extras.humidity);
  EXPECT_EQ(escape_flag, 0);
}

// --model g7 over a folder of g1: the screen says so, and saving writes it.
TEST_F(ModelEditor, TheRunsOwnModelIsSaidToHoldForTheRunAndSavingWritesIt) {
  ASSERT_TRUE(write_new_file("velocitra.conf", users_file));
  model_in_force = std::get<TrajectoryModel>(folder_settings());
  model_in_force.drag = DragFunction::g7;
  ASSERT_FALSE(run());
  EXPECT_EQ(row_text(21), "    g7 holds for this run only; velocitra.conf gives g1. Saving writes g7.");
  EXPECT_EQ(cell(21, 5).fg, 11);
  enters(field_count);
  ASSERT_TRUE(run());
  EXPECT_EQ(settings(), "# the club's range\nmodel = g7   # as the box says\n\nzero_temperature = 15C\n");
}

TEST_F(ModelEditor, AFileThatCannotBeReadOrWrittenSaysWhyAndKeepsTheScreen) {
  struct Case {
    const char* what;
    void (*make)();
    const char* box;
  } cases[] = {
      {"a folder", [] { ASSERT_EQ(::mkdir("velocitra.conf", 0700), 0); },
       "Cannot read velocitra.conf: it is a folder."},
      {"no write bits",
       [] {
         ASSERT_TRUE(write_new_file("velocitra.conf", users_file));
         ASSERT_EQ(::chmod("velocitra.conf", 0444), 0);
       },
       "Cannot write velocitra.conf: Permission denied."},
      {"a line it does not know",
       [] { ASSERT_TRUE(write_new_file("velocitra.conf", "model = g1\nwindage = 3\n")); },
       "velocitra.conf line 2: unknown name windage;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.make();
    const auto before = read_whole_file("velocitra.conf");
    model_in_force = {};
    model_in_force.drag = DragFunction::g7;
    fill({{0, "g8"}});
    ASSERT_FALSE(run());
    EXPECT_EQ(box_text().substr(0, std::string(c.box).size()), c.box);
    EXPECT_EQ(read_whole_file("velocitra.conf"), before);
    EXPECT_EQ(drag_name(model_in_force), "G7");
    // Back in the screen with the value typed.
    fill({{0, "g8"}});
    terminal_.add_keys({'x'});
    ASSERT_FALSE(run());
    EXPECT_EQ(text(6, 48, 2), "g8");
  }
}

// The lists and a bullet's own drag curve: shown as the file gives them,
// refused where the curve takes no BC, written as typed.
TEST_F(ModelEditor, ListsAndADragCurveFileAreShownRefusedAndSavedLikeTheRest) {
  ASSERT_TRUE(write_new_file("my.csv", "mach,cd\n0.5,0.23\n1.0,0.40\n2.0,0.30\n3.0,0.25\n"));
  ASSERT_TRUE(write_new_file("velocitra.conf", "model = g7\nbc_bands = 0.243@2600, 0.237@2000  # the maker's\n"));
  model_in_force = std::get<TrajectoryModel>(folder_settings());
  ASSERT_FALSE(run());
  EXPECT_EQ(text(16, 48, 22), "0.237@2000,0.243@2600 ");
  fill({{0, "my.csv"}});
  ASSERT_FALSE(run());
  EXPECT_EQ(box_text().substr(0, 38), "bc_bands needs a standard drag table: ");
  fill({{0, "my.csv"}, {8, "0F:2540, 59F:2600"}, {10, ""}});
  ASSERT_TRUE(run());
  EXPECT_EQ(settings(), "# the maker's\ndrag_table = my.csv\nmv_table = 0F:2540, 59F:2600\n");
  ASSERT_TRUE(model_in_force.drag);
  EXPECT_TRUE(model_in_force.drag->own);
  EXPECT_EQ(model_in_force.extras.mv_table.size(), 2u);
  EXPECT_TRUE(model_in_force.extras.bc_bands.empty());
  // The curve is named by the file's own name for it.
  ASSERT_FALSE(run());
  EXPECT_EQ(text(6, 48, 7), "my.csv ");
  EXPECT_EQ(text(14, 48, 17), "0F:2540,59F:2600 ");
  EXPECT_EQ(row_text(21), "");
}
