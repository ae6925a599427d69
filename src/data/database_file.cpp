#include "data/database_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "console/cp437.h"

std::string database_name = default_database_name;
int page_records = 0;
bool page_at_end = false;
ShownPage shown_page;

namespace {

constexpr long long record_bytes = static_cast<long long>(database_record_size);
constexpr long long page_bytes = records_per_page * record_bytes;

bool is_plain_file(const std::string& path) { return file_exists(path) && not_plain_file(path).empty(); }

std::string reason_of(int error) { return file_error(error); }

RemovalResult failure(int error) { return {RemovalResult::failed, reason_of(error)}; }
RemovalResult no_backup(int error) { return {RemovalResult::no_backup, reason_of(error)}; }

// The path with every link and dot resolved, to tell whether two names are
// one; the path as it is when that cannot be had.
std::string real_path(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// Why bdata.bak may not take the copy of the database at target; empty when
// it may.
std::string backup_refusal(const std::string& backup, const std::string& target) {
  struct stat st{};
  if (::lstat(backup.c_str(), &st) != 0) return errno == ENOENT ? std::string() : reason_of(errno);
  if (S_ISLNK(st.st_mode)) return "It is a symbolic link";
  if (std::string what = not_plain_file(backup); !what.empty()) return "It is " + what;
  // The database reached through a link named bdata.bak.
  if (real_path(backup) == real_path(target)) return "It is the database itself";
  if (!may_change(backup, st)) return reason_of(errno);
  return {};
}

// Whether the record at a position is still the one the page showed; true
// for a position off the page (0 and below on a later page), which the
// unchanged stamp vouches for.
bool still_shown(const LockedFile& file, long long position, const ShownPage& shown) {
  long long offset = (position - 1) * record_bytes - shown.index * page_bytes;
  if (offset < 0 || offset + record_bytes > static_cast<long long>(shown.bytes.size())) return true;
  char now[database_record_size];
  ssize_t n = ::pread(file.fd(), now, sizeof now, static_cast<off_t>((position - 1) * record_bytes));
  return n == static_cast<ssize_t>(sizeof now) &&
         shown.bytes.compare(static_cast<size_t>(offset), sizeof now, now, sizeof now) == 0;
}

// A second name for the bdata.bak there is, to put it back should the
// deletion fail after the new one is in place; nothing when there is none
// or no second name can be made.
std::optional<TempFile> keep_old_backup(const std::string& backup) {
  int fd = ::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto kept = TempFile::link_to(fd, folder_of(backup));
  ::close(fd);
  return kept;
}

// After the new bdata.bak is in place the database could not be replaced:
// the old bdata.bak comes back (or none, when there was none), and bdata.bak
// is never left a second name of the database still in use.
void put_old_backup_back(std::optional<TempFile>& old_backup, bool had_backup, const std::string& backup,
                         const struct stat& database) {
  const int error = errno;
  if (old_backup) old_backup->put_in_place(backup);
  if (!had_backup || names_file(backup, database)) {
    ::unlink(backup.c_str());
    flush_folder(folder_of(backup));
  }
  errno = error;
}

}  // namespace

std::string database_record_bytes(const LoadTexts& texts) {
  DatabaseRecord record;
  record.load = pack_load(texts);
  std::string bytes(record.load.data(), record.load.size());
  bytes.push_back(record.status);
  return bytes;
}

void reset_database_state() {
  database_name = default_database_name;
  page_records = 0;
  page_at_end = false;
  shown_page = ShownPage{};
}

long long record_count(const std::string& file_name) {
  if (!is_plain_file(file_name)) return 0;
  long long size = file_size(file_name);
  return size < 0 ? 0 : size / record_bytes;
}

std::vector<LoadTexts> read_page(const std::string& file_name, int n) {
  if (!file_exists(file_name)) append_to_file(file_name, "");
  std::vector<LoadTexts> records;
  shown_page = ShownPage{file_name, n, FileStamp{}, {}};
  std::string bytes =
      read_part(file_name, n * page_bytes, static_cast<size_t>(page_bytes), &shown_page.stamp).value_or("");
  bytes.resize(bytes.size() - bytes.size() % database_record_size);
  for (size_t at = 0; at < bytes.size(); at += database_record_size)
    records.push_back(unpack_load(std::string_view(bytes).substr(at, load_record_size)));
  shown_page.bytes = std::move(bytes);
  page_records = static_cast<int>(records.size());
  page_at_end = page_records < records_per_page;
  return records;
}

std::optional<LoadTexts> read_record(const std::string& file_name, long long position) {
  if (position < 1 || position > record_count(file_name)) return std::nullopt;
  auto bytes = read_part(file_name, (position - 1) * record_bytes, database_record_size);
  if (!bytes || bytes->size() < database_record_size) return std::nullopt;
  return unpack_load(std::string_view(*bytes).substr(0, load_record_size));
}

ShownRecord read_shown_record(const std::string& file_name, long long position, const ShownPage& shown) {
  ShownRecord result;
  if (position < 1) return result;
  FileStamp now;
  auto bytes = read_part(file_name, (position - 1) * record_bytes, database_record_size, &now);
  const bool whole = bytes && bytes->size() == database_record_size;
  const long long offset = (position - 1) * record_bytes - shown.index * page_bytes;
  const bool on_page = shown.file_name == file_name && offset >= 0 &&
                       offset + record_bytes <= static_cast<long long>(shown.bytes.size());
  if (on_page)
    result.changed = !whole || shown.bytes.compare(static_cast<size_t>(offset), database_record_size, *bytes) != 0;
  else
    result.changed = !(now == shown.stamp);
  if (!result.changed && whole) result.record = unpack_load(std::string_view(*bytes).substr(0, load_record_size));
  return result;
}

bool append_load(const std::string& file_name, const LoadTexts& texts, std::string* reason,
                 const Progress& progress, const LockWait& wait, long long* position) {
  errno = 0;
  if (append_record(file_name, database_record_bytes(texts), progress, wait, position)) return true;
  if (reason) *reason = errno == ECANCELED ? std::string() : reason_of(errno);
  return false;
}

RemovalResult remove_record(const std::string& file_name, long long position, const ShownPage* shown,
                            const Progress& progress, const LockWait& wait) {
  if (!is_plain_file(file_name)) return {};
  // A database reached through a symbolic link is rewritten where it lives;
  // the link stays.
  errno = 0;
  const auto followed = followed_path(file_name);
  if (!followed) return failure(errno);
  const std::string& target = *followed;
  auto file = LockedFile::open(target, LockedFile::Use::read, wait);
  if (!file) return errno == ECANCELED ? RemovalResult{RemovalResult::given_up, {}} : failure(errno);
  const struct stat& st = file->status();
  const long long count = st.st_size / record_bytes;
  const long long whole = count * record_bytes;
  if (progress) progress(0, whole);
  const RemovalResult changed{RemovalResult::changed, "Another program changed it."};
  if (shown && !(stamp_of(st) == shown->stamp)) return changed;
  if (position < 1 || position > count) return {};
  if (shown && !still_shown(*file, position, *shown)) return changed;
  if (!may_change(target, st)) return failure(errno);

  const std::string backup = resolve_name(backup_file_name);
  if (std::string why = backup_refusal(backup, target); !why.empty()) return {RemovalResult::no_backup, why};

  auto kept = TempFile::create(folder_of(target));
  if (!kept) return failure(errno);
  const long long gone_from = (position - 1) * record_bytes;
  const long long gone_to = gone_from + record_bytes;
  std::string block(static_cast<size_t>(690 * record_bytes), '\0');
  for (long long at = 0; at < whole;) {
    auto want = static_cast<size_t>(std::min<long long>(whole - at, static_cast<long long>(block.size())));
    ssize_t n = ::pread(file->fd(), block.data(), want, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failure(n == 0 ? EIO : errno);
    // The records of this block, less the one removed.
    auto keep = [&](long long from, long long to) {
      return from >= to || kept->write(block.data() + (from - at), static_cast<size_t>(to - from));
    };
    if (!keep(at, std::min(at + n, gone_from)) || !keep(std::max(at, gone_to), at + n)) return failure(errno);
    at += n;
    if (progress) progress(at, whole);
  }
  // A full disk shows here at the latest, before bdata.bak is touched.
  if (!kept->flush()) return failure(errno);

  // bdata.bak: a second name for the database's file costs neither time nor
  // space, and that file is never written again, the new database being
  // another file; where no link can be made, a copy.
  std::optional<TempFile> copy = TempFile::link_to(file->fd(), folder_of(backup));
  if (!copy) {
    auto made = TempFile::copy_of(file->fd(), st.st_size, folder_of(backup), progress);
    if (!made) return no_backup(errno);
    copy.emplace(std::move(*made));
  }
  const bool had_backup = file_exists(backup);
  std::optional<TempFile> old_backup = keep_old_backup(backup);
  if (!copy->put_in_place(backup)) return no_backup(errno);
  if (!kept->put_in_place(target)) {
    put_old_backup_back(old_backup, had_backup, backup, st);
    return failure(errno);
  }
  return {RemovalResult::removed, {}};
}

std::vector<DatabaseFile> list_database_files() {
  std::vector<DatabaseFile> files;
  DIR* dir = ::opendir(".");
  if (!dir) return files;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() <= 4 || name[0] == '.' || ::strcasecmp(name.c_str() + name.size() - 4, ".dta") != 0)
      continue;
    std::string stem = cp437(name.substr(0, name.size() - 4));
    if (stem.empty() || stem.size() > 8 || stem.find(' ') != std::string::npos) continue;
    if (!is_plain_file(name)) continue;
    files.push_back({name, file_size(name)});
  }
  ::closedir(dir);
  std::sort(files.begin(), files.end(), [](const DatabaseFile& a, const DatabaseFile& b) {
    int c = ::strcasecmp(a.name.c_str(), b.name.c_str());
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return files;
}

namespace {
// The first word of a name: blanks and control characters part words.
std::string first_word(const std::string& name) {
  auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  auto begin = std::find_if_not(name.begin(), name.end(), is_blank);
  return std::string(begin, std::find_if(begin, name.end(), is_blank));
}
}  // namespace

bool is_database_name(const std::string& name) {
  std::string word = first_word(name);
  return word.empty() || (word[0] != '.' && word.find('/') == std::string::npos);
}

std::string database_file_name(const std::string& name) {
  std::string word = first_word(name);
  // A name the prompt refuses never gets here; for any other caller the
  // part before a '/', without leading dots, stays a visible file here.
  word = word.substr(0, word.find('/'));
  word.erase(0, word.find_first_not_of('.') == std::string::npos ? word.size() : word.find_first_not_of('.'));
  if (word.empty()) word = default_database_name;
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return resolve_name(utf8_from_cp437(word) + ".dta");
}
