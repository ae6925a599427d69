#include "cli/model_choice.h"

#include <cstring>

#include "calculations/drag_curve_file.h"
#include "calculations/model_settings.h"

namespace {

const std::string prefix = "velocitra: ";

std::string field_of(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

bool is_model_option(const char* arg) {
  return std::strcmp(arg, "--model") == 0 || std::strcmp(arg, "--drag-table") == 0;
}
// The length of "--model=" or "--drag-table=" at the front of arg; 0 for neither.
size_t model_assignment(const char* arg) {
  for (const char* option : {"--model=", "--drag-table="})
    if (std::strncmp(arg, option, std::strlen(option)) == 0) return std::strlen(option);
  return 0;
}

}  // namespace

bool sets_extra(const std::string& assignment) {
  return find_extra(field_of(assignment)) != nullptr || is_list_extra(field_of(assignment));
}

std::variant<TrajectoryModel, Failure> chosen_model(const std::optional<std::string>& model_name,
                                                    const std::vector<std::string>& extra_sets, bool metric,
                                                    const std::optional<std::string>& drag_table) {
  if (model_name && drag_table)
    return Failure{2, prefix + "--model and --drag-table both name the drag: give one of the two"};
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
  if (drag_table) {
    if (drag_table->empty())
      return Failure{2, prefix + "--drag-table needs the name of a file of Mach and drag-coefficient pairs"};
    auto curve = read_drag_curve(*drag_table);
    if (auto* why = std::get_if<std::string>(&curve)) return Failure{1, prefix + "--drag-table: " + *why};
    model.drag = std::get<DragCurve>(curve);
  }
  for (const std::string& s : extra_sets) {
    const std::string name = field_of(s);
    auto refused = [&s](const std::string& why) { return Failure{2, prefix + "--set " + s + ": " + why}; };
    if (!model.drag)
      return refused(name + " needs a drag model; give --model g1, g2, g5, g6, g7 or g8, or --drag-table FILE");
    const std::string text = s.substr(s.find('=') + 1);
    if (is_list_extra(name)) {
      if (auto why = set_list_extra(model.extras, name, text, metric)) return refused(*why);
      continue;
    }
    const ExtraRule& rule = *find_extra(name);
    auto value = extra_value(rule, text, metric);
    if (auto* why = std::get_if<std::string>(&value)) return refused(*why);
    model.extras.*rule.value = std::get<double>(value);
  }
  if (auto unpaired = unpaired_extra(model.extras)) return Failure{2, prefix + "--set: " + *unpaired};
  if (auto unusable = unusable_extra(model)) return Failure{2, prefix + *unusable};
  return model;
}

bool is_full_screen_with_model(int argc, char** argv) {
  bool model = false;
  for (int i = 1; i < argc; ++i) {
    if (is_model_option(argv[i])) {
      model = true;
      ++i;  // its name
    } else if (model_assignment(argv[i])) {
      model = true;
    } else if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0) {
      return false;
    }
  }
  return model;
}

FullScreenStart start_full_screen_model(int argc, char** argv) {
  FullScreenStart start;
  std::optional<std::string> name, drag_table;
  for (int i = 0; i < argc; ++i) {
    const bool table = std::strncmp(argv[i], "--drag-table", 12) == 0;
    if (i > 0 && is_model_option(argv[i])) {
      if (i + 1 >= argc) {
        start.failure = Failure{2, prefix + (table ? "--drag-table needs a file of Mach and drag-coefficient pairs"
                                                   : "--model needs a name: one of " + model_names())};
        return start;
      }
      (table ? drag_table : name) = argv[++i];
    } else if (size_t length = i > 0 ? model_assignment(argv[i]) : 0) {
      (table ? drag_table : name) = argv[i] + length;
    } else {
      start.arguments.emplace_back(argv[i]);
    }
  }
  auto model = chosen_model(name, {}, false, drag_table);
  if (auto* f = std::get_if<Failure>(&model)) start.failure = *f;
  else model_in_force = std::get<TrajectoryModel>(model);
  return start;
}
