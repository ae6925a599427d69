// Databases on real files for the end-to-end tests, a small file system to
// fill, and strace attached to the running program to stop it at an exact
// system call.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_helpers.h"

inline constexpr const char* record_prompt = "Enter the number of the load...";
inline constexpr const char* not_deleted = "The record was not deleted; the database is unchanged.";
inline constexpr const char* key_line = "Next, Previous, Select, Delete, Add New, Add Current, View, Exit";

// A record named "Load i", 150 grain.
inline std::string numbered_record(int i) {
  std::string r(95, '\0');
  std::string name = "Load " + std::to_string(i);
  r.replace(36, name.size(), name);
  r.replace(81, 3, "150");
  r[94] = 'n';
  return r;
}

inline std::string make_database(const std::string& dir, int count, const std::string& name = "velotra.dta") {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count) * 95);
  for (int i = 1; i <= count; ++i) bytes += numbered_record(i);
  std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  return bytes;
}

inline std::string without_record(const std::string& all, int position) {
  return all.substr(0, static_cast<size_t>(position - 1) * 95) + all.substr(static_cast<size_t>(position) * 95);
}

// The browser on velotra.dta, past the title and the name prompt.
inline void open_browser(TmuxSession& t) {
  using namespace std::chrono_literals;
  ASSERT_TRUE(t.wait_for(title_line));
  for (int i = 0; i < 20 && !t.wait_for("Database Files Available", 250ms); ++i) t.send("Space");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("1-   Load 1     150 grain"));
}

// D and the record number, shown in the prompt; Enter not yet sent.
inline void choose_record_to_delete(TmuxSession& t, int k) {
  t.send("d");
  ASSERT_TRUE(t.wait_for(record_prompt));
  t.send(std::to_string(k));
  ASSERT_TRUE(t.wait_for("->\u2588" + std::to_string(k)));
}

// The names in dir other than the program's own files.
inline std::vector<std::string> temporary_files(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name != "start.up" && name != "velotra.dta" && name != "bdata.bak") found.push_back(name);
  }
  return found;
}

inline bool have_strace() { return ::access("/usr/bin/strace", X_OK) == 0; }

// strace attached to a running process with the given options; it ends with
// the process, or is ended (and detaches) when this goes.
class StraceAttached {
 public:
  StraceAttached(int pid, const std::vector<std::string>& options) : traced_(pid) {
    std::vector<std::string> words = {"strace", "-f", "-o", "/dev/null", "-p", std::to_string(pid)};
    words.insert(words.end(), options.begin(), options.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (auto& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      std::freopen("/dev/null", "w", stderr);
      ::execv("/usr/bin/strace", argv.data());
      ::_exit(127);
    }
  }
  ~StraceAttached() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  StraceAttached(const StraceAttached&) = delete;
  StraceAttached& operator=(const StraceAttached&) = delete;

  // True once the process is traced, so that what follows counts.
  bool attached() {
    using namespace std::chrono_literals;
    auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream status("/proc/" + std::to_string(traced_) + "/status");
      std::string line;
      while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0 && std::atoi(line.c_str() + 10) == pid_) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

 private:
  int traced_;
  int pid_ = -1;
};

// A tmpfs of the given size mounted on a new folder, for a full disk.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& size) {
    char tmpl[] = "/tmp/velocitra-disk-XXXXXX";
    path_ = ::mkdtemp(tmpl);
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }
  // Fills the disk until about `left` bytes are free.
  void fill_leaving(long long left) {
    std::filesystem::space_info s = std::filesystem::space(path_);
    long long size = static_cast<long long>(s.available) - left;
    if (size > 0) std::ofstream(path_ + "/filler", std::ios::binary) << std::string(static_cast<size_t>(size), 'f');
  }

 private:
  std::string path_;
  bool mounted_ = false;
};
