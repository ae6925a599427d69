#include "platform/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

std::string Printer::configured_destination() {
  const char* env = std::getenv("VELOCITRA_PRINTER");
  return env && *env ? std::string(env) : std::string("printer.txt");
}

bool Printer::open() {
  close();
  destination_ = configured_destination();
  failed_ = false;
  reason_.clear();
  if (destination_[0] == '|') {
    if (destination_.find_first_not_of(" \t", 1) == std::string::npos) {
      reason_ = "no printer command is given";
      return false;
    }
    pipe_ = true;
  } else {
    pipe_ = false;
    struct stat st{};
    if (::stat(destination_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      reason_ = std::strerror(EISDIR);
      return false;
    }
    if (::access(destination_.c_str(), F_OK) == 0) {
      if (::access(destination_.c_str(), W_OK) != 0) {
        reason_ = std::strerror(errno);
        return false;
      }
    } else {
      auto slash = destination_.rfind('/');
      std::string folder = slash == std::string::npos ? "." : destination_.substr(0, slash == 0 ? 1 : slash);
      if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason_ = std::strerror(errno);
        return false;
      }
    }
  }
  open_ = true;
  return true;
}

bool Printer::start_output() {
  if (out_) return true;
  if (failed_) return false;
  out_ = pipe_ ? ::popen(destination_.c_str() + 1, "w") : std::fopen(destination_.c_str(), "ab");
  if (!out_) failed_ = true;
  return out_ != nullptr;
}

void Printer::write(std::string_view text) {
  if (!open_ || text.empty() || !start_output()) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  if (std::fwrite(out.data(), 1, out.size(), out_) != out.size()) failed_ = true;
}

void Printer::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    write(std::string_view(buf.data(), static_cast<size_t>(n)));
  }
  va_end(args);
}

bool Printer::close() {
  if (!open_) return !failed_;
  open_ = false;
  if (out_) {
    if (std::fflush(out_) != 0) failed_ = true;
    int rc = pipe_ ? ::pclose(out_) : std::fclose(out_);
    if (rc != 0) failed_ = true;
    out_ = nullptr;
  }
  return !failed_;
}
