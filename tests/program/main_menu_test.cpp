#include "program/main_menu.h"

#include <vector>

#include "calculations/trajectory_model.h"
#include "load/load_record.h"
#include "platform/files.h"
#include "console/colours.h"
#include "console/keys.h"
#include "platform/program_exit.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {
constexpr int no_key = ScriptedTerminal::pause;
}

class MainMenu : public ScreenTest {
 protected:
  MainMenu() {
    static_cast<LoadTexts&>(current_load) = LoadTexts{};
    current_load.cartridge_name = "7mm Rem Mag";
    current_load.bullet_weight = "160";
    current_load.step_distance = "25";
    save_startup();
  }
  // Runs the whole program; the keys follow the title and each menu flush.
  void run(std::initializer_list<int> keys) {
    // The title's flush finds nothing; a key ends the title and the menu's flush takes it.
    terminal_.add_keys({no_key, 'x'});
    for (int k : keys) terminal_.add_keys({no_key, k});
    char name[] = "velocitra";
    char* argv[] = {name, nullptr};
    EXPECT_THROW(run_program(1, argv), ProgramExit);
  }
  TempDir dir_;
};

TEST_F(MainMenu, OtherKeysAreIgnoredAndQuitSavesTheLoad) {
  const std::string before = *read_whole_file("start.up");
  ::unlink("start.up");
  ASSERT_TRUE(write_new_file("start.up", before));
  terminal_.add_keys({no_key, 'x', no_key, 'j', key::f2, key::up, key::page_down, 'k', '1', key::enter, no_key});
  // Ignored keys do not redraw: the shown screen is kept for the check below.
  char name[] = "velocitra";
  char* argv[] = {name, nullptr};
  EXPECT_THROW(run_program(1, argv), ScriptExhausted);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(3, 23, 34), "      7mm Rem Mag  160 Grain      ");
  EXPECT_EQ(s.text(21, 5, 69), " Environ, Load, Param, Print, File,  Recoil, Database, Groups, Charge");
  EXPECT_EQ(s.text(22, 7, 66), "Zero, PBR, Coefficient, Graphs, Lead, Compare, System, Rifle, Quit");
  EXPECT_EQ(s.cell(22, 54).fg, colour::light_red);
  EXPECT_EQ(s.attribute().fg, colour::white);
  EXPECT_EQ(s.attribute().bg, colour::blue);
  terminal_.add_keys({no_key, 'q'});
  EXPECT_THROW(main_menu(), ProgramExit);
  EXPECT_EQ(*read_whole_file("start.up"), before);
}

TEST_F(MainMenu, EscQuitsAndClearsTheScreenLightGreyOnBlack) {
  run({key::escape});
  EXPECT_TRUE(file_exists("start.up"));
  EXPECT_EQ(cell(12, 40).bg, colour::black);
  EXPECT_EQ(text(3, 20, 10), std::string(10, ' '));
}

TEST_F(MainMenu, GraphsAndShellEscapeReturnToTheMainScreen) {
  run({'G', 'x', 's', 'S', 'q'});
  EXPECT_EQ(terminal_.command_processor_runs, 2);
}

TEST_F(MainMenu, XSetsTheModelAndItsExtrasSavedInTheFolder) {
  model_in_force = {};
  std::initializer_list<int> keys = {'X', key::ctrl_u, 'g', '7', key::enter, '4', '0'};
  std::vector<int> all(keys);
  all.insert(all.end(), 13, key::enter);
  all.push_back('q');
  terminal_.add_keys({no_key, 'x'});
  for (int k : all) terminal_.add_keys({no_key, k});
  char name[] = "velocitra";
  char* argv[] = {name, nullptr};
  EXPECT_THROW(run_program(1, argv), ProgramExit);
  EXPECT_EQ(read_whole_file("velocitra.conf"), "model = g7\nhumidity = 40\n");
  EXPECT_EQ(model_line(model_in_force), "G7 drag table \xFA humidity 40 %");
  model_in_force = {};
}

TEST_F(MainMenu, AShellThatCannotBeRunIsReportedInABox) {
  terminal_.command_processor_failure = "Cannot run the shell nosuch:\nNo such file or directory.";
  terminal_.add_keys({'x'});
  shell_escape();
  // Shown on the cleared black screen, centred in the message box.
  EXPECT_EQ(terminal_.shown.text(13, 26, 28), "Cannot run the shell nosuch:");
  EXPECT_EQ(terminal_.shown.text(14, 13, 53), "No such file or directory. Hit any key to continue...");
  EXPECT_EQ(terminal_.shown.cell(20, 40).bg, colour::black);
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(con_.screen().attribute().fg, colour::white);
  EXPECT_EQ(con_.screen().attribute().bg, colour::blue);
}

TEST_F(MainMenu, UnsavableStartupFileIsReported) {
  ::unlink("start.up");
  ASSERT_EQ(::mkdir("start.up", 0700), 0);  // a folder cannot be replaced by a file
  terminal_.add_keys({no_key, 'q', 'x'});
  EXPECT_THROW(main_menu(), ProgramExit);
  EXPECT_EQ(terminal_.keys_left(), 0u);
  // The message fits its box, between the borders in columns 11 and 68.
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(13, 11, 58), "\xB3  UNABLE TO WRITE START.UP ... the file is unchanged.   \xB3");
  EXPECT_EQ(s.text(14, 11, 58), "\xB3   Changes to the load are lost. Hit any key to quit.   \xB3");
}
