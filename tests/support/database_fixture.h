// Database files for the tests: records named "Load 1", "Load 2", ...
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "load/load_record.h"
#include "data/database_file.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

inline LoadTexts numbered_load(int i) {
  LoadTexts t;
  t.barrel_length = "22";
  t.table_barrel_length = "24";
  t.altitude = "5000";
  t.temperature = "40";
  t.pressure = "25.5";
  t.wind_speed = "10";
  t.wind_angle = "-30";
  t.elevation_angle = "5";
  t.step_distance = "50";
  t.cartridge_name = "Load " + std::to_string(i);
  t.muzzle_velocity = "2700";
  t.bullet_diameter = ".284";
  t.ballistic_coefficient = ".5" + std::to_string(i % 10);
  t.bullet_weight = std::to_string(100 + i);
  t.sight_height = "1.6";
  t.zero_range = "200";
  return t;
}

// A file of records 1 to count, and extra bytes of an incomplete record.
inline std::string make_database(const std::string& name, int count, size_t extra = 0) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += database_record_bytes(numbered_load(i));
  bytes += std::string(extra, 'z');
  write_new_file(name, bytes);
  return bytes;
}

// Another program's lock on a file, as flock gives it to another open of
// the file: held alone (LOCK_EX) or shared (LOCK_SH) until released.
class HeldLock {
 public:
  HeldLock(const std::string& path, int operation) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    held_ = fd_ >= 0 && ::flock(fd_, operation | LOCK_NB) == 0;
  }
  ~HeldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return held_; }
  void release() { ::flock(fd_, LOCK_UN); }

 private:
  int fd_;
  bool held_ = false;
};

// True when nobody holds the file's lock: it can be had at once.
inline bool lock_is_free(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) ::close(fd);
  return free;
}

class DatabaseTest : public ScreenTest {
 protected:
  DatabaseTest() {
    reset_database_state();
    static_cast<LoadTexts&>(current_load) = numbered_load(99);
    current_load.cartridge_name = "Current load";
    parse_load(current_load);
    comparison_load = Load{};
  }
  ~DatabaseTest() override { reset_database_state(); }

  TempDir dir_;
};
