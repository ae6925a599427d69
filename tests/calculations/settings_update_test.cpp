/*
 * Checks that a NAME = VALUE settings text can be edited without disturbing the rest of it.
 * updated_settings applies a list of changes to a text, and the result is compared whole, so a
 * lost blank or comment fails too. A second test hands the rewritten text to parse_settings, to
 * show that writer and reader agree on the format, and a third reads single values back with
 * setting_value. All three work on the same constant sample text.
 */
#include "calculations/settings_update.h"

#include <gtest/gtest.h>

#include <variant>

#include "calculations/model_settings.h"

namespace {

// Holds the awkward cases together: an indented name without blanks round its equals sign, blanks
// before a comment, and a commented-out twist that stands before the real one.
const std::string users_file =
    "# the club's range, 600 yd bay\n"
    "\n"
    "model = g1   # the box's BC\n"
    "  humidity=50\n"
    "# twist = 12 (the old barrel)\n"
    "twist = 10\n"
    "bullet_length = 1.2\n";

}  // namespace

// A blank value removes a setting, and adds nothing when the text has no such name, as humidity in
// the "no file yet" case.
TEST(UpdatedSettings, ChangesInPlaceAddsAtTheEndRemovesBlanksAndKeepsEverythingElse) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<SettingChange> changes;
    std::string want;
  } cases[] = {
      {"a value changed in place, its blanks and comment kept", users_file,
       {{"model", "g7"}, {"humidity", "65"}},
       "# the club's range, 600 yd bay\n\nmodel = g7   # the box's BC\n  humidity=65\n"
       "# twist = 12 (the old barrel)\ntwist = 10\nbullet_length = 1.2\n"},
      {"a line set blank removed, the commented-out line kept", users_file,
       {{"twist", ""}, {"bullet_length", ""}},
       "# the club's range, 600 yd bay\n\nmodel = g1   # the box's BC\n  humidity=50\n"
       "# twist = 12 (the old barrel)\n"},
      {"the comment of a line removed kept on its own", users_file, {{"model", ""}, {"drag_table", "my.csv"}},
       "# the club's range, 600 yd bay\n\n# the box's BC\n  humidity=50\n"
       "# twist = 12 (the old barrel)\ntwist = 10\nbullet_length = 1.2\ndrag_table = my.csv\n"},
      {"new names added at the end in the order given", users_file,
       {{"latitude", "45"}, {"azimuth", "90"}, {"humidity", "50"}},
       users_file + "latitude = 45\nazimuth = 90\n"},
      {"no file yet", "", {{"model", "g7"}, {"humidity", ""}, {"twist", "10"}}, "model = g7\ntwist = 10\n"},
      {"a last line without its line end", "model = g1", {{"humidity", "50"}}, "model = g1\nhumidity = 50\n"},
      {"CR LF lines and a byte-order mark kept", "\xEF\xBB\xBFmodel = g1\r\nhumidity = 50\r\n",
       {{"humidity", "20"}, {"twist", "-9"}}, "\xEF\xBB\xBFmodel = g1\r\nhumidity = 20\r\ntwist = -9\r\n"},
      {"an empty value gets one", "humidity =\ntwist =# left hand\n", {{"humidity", "50"}, {"twist", "-9"}},
       "humidity = 50\ntwist = -9 # left hand\n"},
      {"a name given twice changed in both places", "humidity = 1\nhumidity = 2\n", {{"humidity", "3"}},
       "humidity = 3\nhumidity = 3\n"},
      {"lines that are not settings left alone", "not a setting\nhumidityx = 5\n", {{"humidity", "5"}},
       "not a setting\nhumidityx = 5\nhumidity = 5\n"},
      {"nothing to change", users_file, {}, users_file},
  };
  for (const Case& c : cases) EXPECT_EQ(updated_settings(c.text, c.changes), c.want) << c.what;
}

// What is written reads back as the values given.
TEST(UpdatedSettings, TheUpdatedTextReadsBackAsTheNewModel) {
  // Removing twist must not bring the commented-out "twist = 12" to life, hence the check below
  // that the model has no twist.
  const std::string text =
      updated_settings(users_file, {{"model", "g7"}, {"twist", ""}, {"bullet_length", ""}, {"zero_pressure", "29.5"}});
  auto parsed = parse_settings(text, "velocitra.conf");
  ASSERT_TRUE(std::holds_alternative<TrajectoryModel>(parsed)) << std::get<std::string>(parsed);
  const TrajectoryModel& m = std::get<TrajectoryModel>(parsed);
  EXPECT_EQ(drag_name(m), "G7");
  EXPECT_EQ(m.extras.humidity, 50);
  EXPECT_FALSE(m.extras.twist);
  EXPECT_EQ(m.extras.zero_pressure, 29.5);
}

TEST(SettingValue, TheFirstLineThatGivesTheNameAsWritten) {
  EXPECT_EQ(setting_value(users_file, "humidity"), "50");
  EXPECT_EQ(setting_value(users_file, "twist"), "10");  // not the commented-out line
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, and the d of drag_table is one.
  EXPECT_EQ(setting_value("\xEF\xBB\xBF" "drag_table = curves/my 6.5.csv  # measured\r\n", "drag_table"),
            "curves/my 6.5.csv");
  // A name the text lacks gives no value at all, not an empty text.
  EXPECT_EQ(setting_value(users_file, "latitude"), std::nullopt);
}
