// Runs the command line on arguments in a test's folder.
#pragma once
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "load/load_record.h"
#include "platform/files.h"

inline CommandResult run_cli(std::vector<std::string> args, const std::string& today = "2026-12-22") {
  args.insert(args.begin(), "velocitra");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return run_command_line(static_cast<int>(args.size()), argv.data(), today);
}

inline void write_load_file(const std::string& name, const LoadTexts& texts) {
  LoadRecord record = pack_load(texts);
  write_new_file(name, std::string(record.data(), record.size()));
}

// Splits a line at its blanks.
inline std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    size_t end = line.find(' ', at);
    out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}
