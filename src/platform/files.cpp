#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

bool write_all(int fd, const char* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = ::write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads until length bytes or the end of the file; -1 on an error.
ssize_t read_at(int fd, char* buffer, size_t length, off_t offset) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(fd, buffer + done, length - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Keeps errno for the failure being reported.
void close_quietly(int fd) {
  int error = errno;
  ::close(fd);
  errno = error;
}

// A plain file opened for reading without waiting on a pipe or a device;
// -1 with errno set otherwise.
int open_plain_for_reading(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close_quietly(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  return fd;
}

mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0644 & ~mask;
}

// name in folder, for the system to find.
std::string in_folder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Whether a symbolic link may be followed: not when it lies in a folder
// that is sticky and writable by others and belongs neither to this user
// nor to the folder's owner (a link another user planted in /tmp).
bool may_follow_link(const std::string& path, const struct stat& link) {
  struct stat folder{};
  if (::stat(folder_of(path).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// What a symbolic link holds; nothing, errno set, when it cannot be read.
std::optional<std::string> link_text(const std::string& path, size_t size) {
  std::string text(size > 0 ? size + 1 : 4096, '\0');
  for (;;) {
    ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return std::nullopt;
    if (static_cast<size_t>(n) < text.size()) return text.substr(0, static_cast<size_t>(n));
    text.resize(text.size() * 2);  // the link grew meanwhile
  }
}

}  // namespace

std::string file_error(int error) {
  return error == foreign_link_error ? "Another user's link" : std::strerror(error ? error : EIO);
}

std::optional<std::string> followed_path(const std::string& path) {
  std::string at = path;
  // As many links as the system follows in one name.
  for (int links = 0; links <= 40; ++links) {
    struct stat st{};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    if (!may_follow_link(at, st)) {
      errno = foreign_link_error;
      return std::nullopt;
    }
    auto text = link_text(at, static_cast<size_t>(st.st_size));
    if (!text || text->empty()) return at;  // the system says why when it is opened
    at = (*text)[0] == '/' ? *text : in_folder(folder_of(at), *text);
  }
  errno = ELOOP;
  return std::nullopt;
}

int open_followed(const std::string& path, int flags, mode_t mode) {
  auto target = followed_path(path);
  if (!target) return -1;
  // A link that the system resolves otherwise than its text says (the
  // /proc/self/fd/N behind /dev/stdout, leading to a pipe) is left to it.
  struct stat st{};
  if (::lstat(target->c_str(), &st) != 0 && errno == ENOENT && ::stat(path.c_str(), &st) == 0)
    return ::open(path.c_str(), flags, mode);
  // The end of the chain was no link when it was looked at; one planted
  // there since is not followed.
  return ::open(target->c_str(), flags | O_NOFOLLOW, mode);
}

std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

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

std::string not_plain_file(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a plain file";
}

std::optional<std::string> read_whole_file(const std::string& path) {
  int fd = open_plain_for_reading(path);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close_quietly(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> read_part(const std::string& path, long long offset, size_t length,
                                     FileStamp* stamp) {
  if (offset < 0) {
    errno = EINVAL;
    return std::nullopt;
  }
  int fd = open_plain_for_reading(path);
  if (fd < 0) return std::nullopt;
  // No more than the file holds: a part asked beyond a short file costs nothing.
  struct stat st{};
  if (::fstat(fd, &st) == 0) {
    if (stamp) *stamp = stamp_of(st);
    long long left = st.st_size > offset ? st.st_size - offset : 0;
    if (static_cast<long long>(length) > left) length = static_cast<size_t>(left);
  }
  std::string bytes(length, '\0');
  ssize_t n = read_at(fd, bytes.data(), length, static_cast<off_t>(offset));
  if (n < 0) {
    close_quietly(fd);
    return std::nullopt;
  }
  ::close(fd);
  bytes.resize(static_cast<size_t>(n));
  return bytes;
}

namespace {

std::optional<std::string> read_until_end(int fd, size_t length) {
  std::string bytes(length, '\0');
  size_t done = 0;
  while (done < length) {
    ssize_t n = ::read(fd, bytes.data() + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

std::optional<std::string> read_standard_input(size_t length) { return read_until_end(STDIN_FILENO, length); }

std::optional<std::string> read_stream(const std::string& path, size_t length) {
  // Opened as cat opens it: a FIFO waits for its writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    close_quietly(fd);
    errno = EINVAL;
    return std::nullopt;
  }
  auto bytes = read_until_end(fd, length);
  int error = errno;
  close_quietly(fd);
  errno = error;
  return bytes;
}

long long file_size(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

FileStamp stamp_of(const struct stat& st) {
  return {st.st_dev, st.st_ino, static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool names_file(const std::string& path, const struct stat& st) {
  struct stat now{};
  return ::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

bool may_change(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if ((st.st_mode & 0222) == 0) {
    errno = EACCES;
    return false;
  }
  return ::access(path.c_str(), W_OK) == 0;
}

// ---- LockedFile

namespace {

// A child process that asks for the lock on fd in the program's stead, so
// that the program can wait for it beside the keyboard and give up. flock
// belongs to the open file, which the child shares: once the child has it,
// so has the program. granted_fd is readable once the child has answered.
class LockWaiter {
 public:
  LockWaiter(int fd, int operation) {
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0) return;
    // No signal reaches the child before it has the default handlers: the
    // program's own would end the program's screen from the child.
    sigset_t all, old;
    sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, &old);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      struct sigaction plain{};
      plain.sa_handler = SIG_DFL;
      for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &plain, nullptr);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::sigprocmask(SIG_SETMASK, &old, nullptr);
      if (::getppid() != parent) ::_exit(1);
      int rc;
      do rc = ::flock(fd, operation);
      while (rc != 0 && errno == EINTR);
      const int error = rc == 0 ? 0 : errno;
      ::_exit(::write(answer[1], &error, sizeof error) == sizeof error ? 0 : 1);
    }
    const int error = errno;
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    ::close(answer[1]);
    if (pid_ < 0) {
      ::close(answer[0]);
      errno = error;
      return;
    }
    granted_fd_ = answer[0];
  }
  // A child still waiting is ended; the lock it may have had by then goes
  // when the program closes the file.
  ~LockWaiter() {
    const int error = errno;
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    if (granted_fd_ >= 0) ::close(granted_fd_);
    errno = error;
  }
  LockWaiter(const LockWaiter&) = delete;
  LockWaiter& operator=(const LockWaiter&) = delete;

  int granted_fd() const { return granted_fd_; }
  // The child's answer once granted_fd is readable: true with the lock
  // held, else false with errno set.
  bool answer() {
    int error = EIO;
    ssize_t n;
    do n = ::read(granted_fd_, &error, sizeof error);
    while (n < 0 && errno == EINTR);
    if (n != sizeof error) error = EIO;
    errno = error;
    return error == 0;
  }

 private:
  pid_t pid_ = -1;
  int granted_fd_ = -1;
};

// The lock on fd: at once when it is free; else waited for, through wait
// when one is given. False with errno set (ECANCELED: wait gave up).
bool take_lock(int fd, int operation, const LockWait& wait) {
  int rc;
  do rc = ::flock(fd, operation | (wait ? LOCK_NB : 0));
  while (rc != 0 && errno == EINTR);
  if (rc == 0) return true;
  if (!wait || errno != EWOULDBLOCK) return false;
  LockWaiter waiter(fd, operation);
  if (waiter.granted_fd() < 0) return false;
  if (!wait(waiter.granted_fd())) {
    errno = ECANCELED;
    return false;
  }
  return waiter.answer();
}

}  // namespace

std::optional<LockedFile> LockedFile::open(const std::string& path, Use use, const LockWait& wait) {
  int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (use == Use::append ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY);
  // A program that replaced the file while this one waited for the lock has
  // left it holding a file without a name: take the one the name has now.
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = open_followed(path, flags, 0644);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close_quietly(fd);
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return std::nullopt;
    }
    if (!take_lock(fd, use == Use::shared ? LOCK_SH : LOCK_EX, wait)) {
      close_quietly(fd);
      return std::nullopt;
    }
    if (::fstat(fd, &st) == 0 && names_file(path, st)) return LockedFile(fd, st);
    ::close(fd);
  }
  errno = EBUSY;
  return std::nullopt;
}

LockedFile::LockedFile(LockedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), status_(other.status_) {}

LockedFile::~LockedFile() {
  if (fd_ >= 0) close_quietly(fd_);
}

// ---- TempFile

namespace {

constexpr const char* temp_prefix = ".velotra-";
constexpr const char* temp_suffix = ".tmp";

}  // namespace

// A folder that cannot be flushed (some file systems refuse it) is no
// reason to undo a rename already made.
void flush_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int error = errno;
  if (::fsync(fd) != 0) errno = error;
  ::close(fd);
}

namespace {

// A new name for the file behind an open descriptor.
std::optional<std::string> name_open_file(int fd, const std::string& folder) {
  std::string proc = "/proc/self/fd/" + std::to_string(fd);
  static unsigned counter = 0;
  for (int attempt = 0;; ++attempt) {
    std::string name = temp_file_name(folder, std::to_string(++counter));
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
    if (errno != EEXIST || attempt > 100) return std::nullopt;
  }
}

}  // namespace

std::string temp_file_name(const std::string& folder, const std::string& part) {
  return folder + "/" + temp_prefix + std::to_string(::getpid()) + "-" + part + temp_suffix;
}

bool is_temp_file_name(const std::string& name) {
  const size_t prefix = std::char_traits<char>::length(temp_prefix);
  const size_t suffix = std::char_traits<char>::length(temp_suffix);
  return name.size() > prefix + suffix && name.compare(0, prefix, temp_prefix) == 0 &&
         name.compare(name.size() - suffix, suffix, temp_suffix) == 0;
}

std::optional<TempFile> TempFile::create(const std::string& folder) {
  remove_stray_temp_files(folder);
  // Unnamed where the system can give it a name later; else a unique name.
  if (::access("/proc/self/fd", X_OK) == 0) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd >= 0) return TempFile(fd, folder, {});
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return std::nullopt;
  }
  std::string name = temp_file_name(folder, "XXXXXX");
  int fd = ::mkostemps(name.data(), static_cast<int>(std::char_traits<char>::length(temp_suffix)), O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return TempFile(fd, folder, name);
}

std::optional<TempFile> TempFile::link_to(int fd, const std::string& folder) {
  if (::fsync(fd) != 0) return std::nullopt;
  auto name = name_open_file(fd, folder);
  if (!name) return std::nullopt;
  return TempFile(-1, folder, *name);
}

std::optional<TempFile> TempFile::copy_of(int fd, long long length, const std::string& folder,
                                          const Progress& progress) {
  auto temp = create(folder);
  if (!temp) return std::nullopt;
  std::string block(1 << 16, '\0');
  for (long long at = 0; at < length;) {
    size_t want = static_cast<size_t>(std::min<long long>(length - at, static_cast<long long>(block.size())));
    ssize_t n = read_at(fd, block.data(), want, static_cast<off_t>(at));
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return std::nullopt;
    }
    if (!temp->write(block.data(), static_cast<size_t>(n))) return std::nullopt;
    at += n;
    if (progress) progress(at, length);
  }
  // A copy of a private file stays private.
  struct stat st{};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  temp->mode_ = st.st_mode & 0777;
  return temp;
}

TempFile::TempFile(TempFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folder_(std::move(other.folder_)),
      name_(std::move(other.name_)),
      mode_(other.mode_) {
  other.name_.clear();
}

TempFile::~TempFile() {
  int error = errno;
  if (fd_ >= 0) ::close(fd_);
  if (!name_.empty()) ::unlink(name_.c_str());
  errno = error;
}

bool TempFile::write(const char* bytes, size_t length) { return write_all(fd_, bytes, length); }

bool TempFile::flush() { return fd_ < 0 || ::fsync(fd_) == 0; }

bool TempFile::put_in_place(const std::string& target) {
  struct stat st{};
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !may_change(target, st)) return false;
  const bool linked = fd_ < 0;
  if (!linked) {
    mode_t mode = mode_ ? *mode_ : exists ? (st.st_mode & 07777) : new_file_mode();
    if (::fsync(fd_) != 0 || ::fchmod(fd_, mode) != 0) return false;
    if (name_.empty()) {
      // A name for the finished file, renamed over the target at once.
      auto name = name_open_file(fd_, folder_);
      if (!name) return false;
      name_ = *name;
    }
  }
  if (::rename(name_.c_str(), target.c_str()) != 0) return false;
  // A rename between two names of one file does nothing: the link's own
  // name is left and goes now.
  if (linked) ::unlink(name_.c_str());
  name_.clear();
  flush_folder(folder_of(target));
  return true;
}

namespace {

// The process id in one of this program's temporary file names; 0 for any
// other name.
pid_t temp_file_owner(const std::string& name) {
  if (!is_temp_file_name(name)) return 0;
  const size_t prefix = std::char_traits<char>::length(temp_prefix);
  const size_t suffix = std::char_traits<char>::length(temp_suffix);
  long long pid = 0;
  size_t at = prefix;
  constexpr long long beyond = 1LL << 31;  // no process id is this large
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < beyond; ++at)
    pid = pid * 10 + (name[at] - '0');
  // The pid, a '-' and at least one character before the suffix.
  if (at == prefix || name[at] != '-' || at + 1 >= name.size() - suffix || pid >= beyond) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

void remove_stray_temp_files(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    pid_t owner = temp_file_owner(e->d_name);
    if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::string path = folder + "/" + e->d_name;
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

void remove_stray_temp_files_beside(const std::string& path) {
  if (auto target = followed_path(path)) remove_stray_temp_files(folder_of(*target));
}

// ---- whole-file operations

bool write_new_file(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool create_file(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode());
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    int error = errno;
    ::unlink(path.c_str());
    errno = error;
  }
  return ok;
}

bool replace_file(const std::string& name, const std::string& bytes) {
  // Through a symbolic link the file it leads to is replaced, not the link.
  auto path = followed_path(name);
  if (!path) return false;
  struct stat st{};
  if (::stat(path->c_str(), &st) == 0 && !may_change(*path, st)) return false;
  auto temp = TempFile::create(folder_of(*path));
  return temp && temp->write(bytes) && temp->put_in_place(*path);
}

bool append_to_file(const std::string& path, const std::string& bytes) {
  int fd = open_followed(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st{};
  off_t old_size = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  if (!ok && old_size >= 0) {
    // Never leave half a record behind.
    if (::ftruncate(fd, old_size) != 0) { /* nothing more can be done */ }
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

namespace {

// The whole records of a locked file and one more, through a temporary file
// renamed over it; the file is read a block at a time.
bool rewrite_with_record(const LockedFile& file, const std::string& path, const std::string& record,
                         const Progress& progress) {
  const long long whole = file.status().st_size / static_cast<long long>(record.size()) *
                          static_cast<long long>(record.size());
  if (progress) progress(0, whole);
  auto temp = TempFile::copy_of(file.fd(), whole, folder_of(path), progress);
  return temp && temp->write(record) && temp->put_in_place(path);
}

}  // namespace

bool append_record(const std::string& name, const std::string& record, const Progress& progress,
                   const LockWait& wait, long long* position) {
  auto target = followed_path(name);
  if (!target) return false;
  const std::string& path = *target;
  auto file = LockedFile::open(path, LockedFile::Use::append, wait);
  if (!file || !may_change(path, file->status())) return false;
  auto record_size = static_cast<long long>(record.size());
  if (position && record_size > 0) *position = file->status().st_size / record_size + 1;
  if (record_size == 0 || file->status().st_size % record_size == 0) {
    off_t old_size = file->status().st_size;
    if (write_all(file->fd(), record.data(), record.size()) && ::fsync(file->fd()) == 0) return true;
    // Never leave part of a record behind.
    int error = errno;
    if (::ftruncate(file->fd(), old_size) != 0) { /* nothing more can be done */ }
    errno = error;
    return false;
  }
  return rewrite_with_record(*file, path, record, progress);
}
