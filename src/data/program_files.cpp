#include "data/program_files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "calculations/model_settings.h"
#include "data/database_file.h"
#include "data/rifle_file.h"
#include "load/load_record.h"
#include "platform/files.h"

namespace {

bool has_ending(const std::string& name, const char* ending) {
  size_t n = std::char_traits<char>::length(ending);
  return name.size() >= n && ::strcasecmp(name.c_str() + name.size() - n, ending) == 0;
}

bool own_name(const std::string& name) {
  for (const char* own : {startup_file_name, rifle_file_name, backup_file_name, settings_file_name})
    if (::strcasecmp(name.c_str(), own) == 0) return true;
  return has_ending(name, ".dta") || is_temp_file_name(name);
}

}  // namespace

bool is_program_file(const std::string& path) {
  if (own_name(path.substr(path.rfind('/') + 1))) return true;
  struct stat target{};
  if (::stat(path.c_str(), &target) != 0) return false;
  DIR* dir = ::opendir(".");
  if (!dir) return false;
  bool found = false;
  while (dirent* e = ::readdir(dir)) {
    if (own_name(e->d_name) && names_file(e->d_name, target)) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}
