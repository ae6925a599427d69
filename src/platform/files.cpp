#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A device or pipe cannot be synced and need not be.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

bool file_exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

std::string resolve_name(const std::string& name) {
  if (file_exists(name)) return name;
  auto slash = name.rfind('/');
  std::string folder = slash == std::string::npos ? "." : name.substr(0, slash);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return name;
  std::string found;
  while (dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, base.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  if (found.empty()) return name;
  return slash == std::string::npos ? found : folder + "/" + found;
}

std::optional<std::string> read_whole_file(const std::string& path) {
  // A device or a pipe (a start.up linked to /dev/zero) could be read without
  // end, or block: only plain files are read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return std::nullopt;
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

long long file_size(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool write_new_file(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes) && synced(fd);
  if (::close(fd) != 0) ok = false;
  return ok;
}

namespace {
// Removes a temporary file, keeping errno for the failure being reported.
void remove_temporary(const std::string& temp) {
  int error = errno;
  ::unlink(temp.c_str());
  errno = error;
}
}  // namespace

std::string link_target(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string target = real;
  std::free(real);
  return target;
}

bool replace_file(const std::string& name, const std::string& bytes) {
  // Through a symbolic link the file it leads to is replaced, not the link.
  std::string path = link_target(name);
  std::string temp = folder_of(path) + "/.velotra-" + std::to_string(::getpid()) + ".tmp";
  if (!write_new_file(temp, bytes)) {
    remove_temporary(temp);
    return false;
  }
  if (!rename_over(temp, path)) {
    remove_temporary(temp);
    return false;
  }
  return true;
}

bool save_file(const std::string& path, const std::string& bytes) {
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return write_new_file(path, bytes);
  return replace_file(path, bytes);
}

bool append_to_file(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return false;
  struct stat st{};
  off_t old_size = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  if (!ok && old_size >= 0) {
    // Never leave half a record behind.
    if (::ftruncate(fd, old_size) != 0) { /* nothing more can be done */ }
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool append_record(const std::string& path, const std::string& record) {
  long long size = file_size(path);
  auto record_size = static_cast<long long>(record.size());
  if (size < 0 || record_size == 0 || size % record_size == 0) return append_to_file(path, record);
  auto old = read_whole_file(path);
  if (!old) return false;
  old->resize(old->size() - old->size() % record.size());
  return save_file(path, *old + record);
}

bool rename_over(const std::string& from, const std::string& to) {
  struct stat st{};
  if (::stat(to.c_str(), &st) == 0) {
    // A file the user may not write to is not replaced behind his back, and
    // a replaced file keeps its permissions.
    if (::access(to.c_str(), W_OK) != 0) return false;
    if (::chmod(from.c_str(), st.st_mode & 07777) != 0) return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}
