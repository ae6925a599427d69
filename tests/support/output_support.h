// Expected output files and a printer that writes into the test's folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

inline std::string expected_file(const std::string& name) {
  auto path = std::filesystem::path(VELOCITRA_SOURCE) / "tests/support/data" / name;
  return read_whole_file(path.string()).value_or("missing " + path.string());
}

// Points the printer at printer.out in the current folder for its lifetime.
class PrinterToFile {
 public:
  PrinterToFile() {
    const char* old = std::getenv("VELOCITRA_PRINTER");
    if (old) old_ = old;
    had_ = old != nullptr;
    path_ = (std::filesystem::current_path() / "printer.out").string();
    ::setenv("VELOCITRA_PRINTER", path_.c_str(), 1);
  }
  ~PrinterToFile() {
    if (had_) ::setenv("VELOCITRA_PRINTER", old_.c_str(), 1);
    else ::unsetenv("VELOCITRA_PRINTER");
  }
  PrinterToFile(const PrinterToFile&) = delete;
  PrinterToFile& operator=(const PrinterToFile&) = delete;
  // What was printed; empty when nothing was.
  std::string printed() const { return read_whole_file(path_).value_or(""); }
  bool exists() const { return file_exists(path_); }

 private:
  std::string path_;
  std::string old_;
  bool had_ = false;
};
