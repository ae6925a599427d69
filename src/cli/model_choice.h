// The trajectory model a run works with: the folder's velocitra.conf, then
// the command line's --model and the extras of --set, which win over it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "calculations/trajectory_model.h"
#include "cli/load_choice.h"

// True when the assignment's field is one of the shot's extras.
bool sets_extra(const std::string& assignment);
// model_name: as --model gave it, if it did; extra_sets: FIELD=VALUE of
// extras; drag_table: the file --drag-table gave. A failure: status 1 for
// velocitra.conf or a drag table's file, 2 for the command line.
std::variant<TrajectoryModel, Failure> chosen_model(const std::optional<std::string>& model_name,
                                                    const std::vector<std::string>& extra_sets, bool metric,
                                                    const std::optional<std::string>& drag_table = std::nullopt);

// velocitra [--model NAME | --drag-table FILE] [-d | -p]: the full screen
// with a model. True when the arguments give one of the two and nothing that
// asks for the command line.
bool is_full_screen_with_model(int argc, char** argv);
struct FullScreenStart {
  std::optional<Failure> failure;
  std::vector<std::string> arguments;  // the program's name and those left for the full screen
};
// Sets model_in_force for the full screen, from velocitra.conf and --model.
FullScreenStart start_full_screen_model(int argc, char** argv);
