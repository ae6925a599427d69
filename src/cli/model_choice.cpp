#include "cli/model_choice.h"

#include <cstring>

#include "calculations/model_settings.h"

namespace {

const std::string prefix = "velocitra: ";

std::string field_of(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

bool is_model_option(const char* arg) { return std::strcmp(arg, "--model") == 0; }
bool is_model_assignment(const char* arg) { return std::strncmp(arg, "--model=", 8) == 0; }

}  // namespace

bool sets_extra(const std::string& assignment) { return find_extra(field_of(assignment)) != nullptr; }

std::variant<TrajectoryModel, Failure> chosen_model(const std::optional<std::string>& model_name,
                                                    const std::vector<std::string>& extra_sets, bool metric) {
  const ModelChoice* choice = model_name ? find_model(*model_name) : nullptr;
  if (model_name && !choice)
    return Failure{2, prefix + "--model " + *model_name + " is not a model: give one of " + model_names()};
  auto folder = folder_settings();
  if (auto* message = std::get_if<std::string>(&folder)) return Failure{1, prefix + *message};
  TrajectoryModel model = std::get<TrajectoryModel>(folder);
  if (choice) {
    model.drag = choice->drag;
    // The closed-form model has no extras: those of the folder go with its drag table.
    if (!model.drag) model.extras = {};
  }
  for (const std::string& s : extra_sets) {
    const ExtraRule& rule = *find_extra(field_of(s));
    auto refused = [&s](const std::string& why) { return Failure{2, prefix + "--set " + s + ": " + why}; };
    if (!model.drag)
      return refused(std::string(rule.name) + " needs a drag model; give --model g1, g2, g5, g6, g7 or g8");
    auto value = extra_value(rule, s.substr(s.find('=') + 1), metric);
    if (auto* why = std::get_if<std::string>(&value)) return refused(*why);
    model.extras.*rule.value = std::get<double>(value);
  }
  if (auto unpaired = unpaired_extra(model.extras)) return Failure{2, prefix + "--set: " + *unpaired};
  return model;
}

bool is_full_screen_with_model(int argc, char** argv) {
  bool model = false;
  for (int i = 1; i < argc; ++i) {
    if (is_model_option(argv[i])) {
      model = true;
      ++i;  // its name
    } else if (is_model_assignment(argv[i])) {
      model = true;
    } else if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0) {
      return false;
    }
  }
  return model;
}

FullScreenStart start_full_screen_model(int argc, char** argv) {
  FullScreenStart start;
  std::optional<std::string> name;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && is_model_option(argv[i])) {
      if (i + 1 >= argc) {
        start.failure = Failure{2, prefix + "--model needs a name: one of " + model_names()};
        return start;
      }
      name = argv[++i];
    } else if (i > 0 && is_model_assignment(argv[i])) {
      name = argv[i] + 8;
    } else {
      start.arguments.emplace_back(argv[i]);
    }
  }
  auto model = chosen_model(name, {}, false);
  if (auto* f = std::get_if<Failure>(&model)) start.failure = *f;
  else model_in_force = std::get<TrajectoryModel>(model);
  return start;
}
