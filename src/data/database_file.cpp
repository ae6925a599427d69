#include "data/database_file.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "console/cp437.h"

std::string database_name = default_database_name;
int page_records = 0;
bool page_at_end = false;

namespace {

constexpr long long page_bytes = records_per_page * static_cast<long long>(database_record_size);

// Up to length bytes from offset; fewer at the end of the file, none when it
// cannot be read.
std::string read_range(const std::string& path, long long offset, size_t length) {
  std::string bytes;
  if (offset < 0) return bytes;
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.seekg(offset)) return bytes;
  bytes.resize(length);
  in.read(bytes.data(), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

bool is_plain_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string reason_of(int error) { return std::strerror(error); }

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
}

long long record_count(const std::string& file_name) {
  if (!is_plain_file(file_name)) return 0;
  long long size = file_size(file_name);
  return size < 0 ? 0 : size / static_cast<long long>(database_record_size);
}

std::vector<LoadTexts> read_page(const std::string& file_name, int n) {
  if (!file_exists(file_name)) append_to_file(file_name, "");
  std::vector<LoadTexts> records;
  std::string bytes = read_range(file_name, n * page_bytes, static_cast<size_t>(page_bytes));
  for (size_t at = 0; at + database_record_size <= bytes.size(); at += database_record_size)
    records.push_back(unpack_load(std::string_view(bytes).substr(at, load_record_size)));
  page_records = static_cast<int>(records.size());
  page_at_end = page_records < records_per_page;
  return records;
}

std::optional<LoadTexts> read_record(const std::string& file_name, long long position) {
  if (position < 1 || position > record_count(file_name)) return std::nullopt;
  std::string bytes =
      read_range(file_name, (position - 1) * static_cast<long long>(database_record_size), database_record_size);
  if (bytes.size() < database_record_size) return std::nullopt;
  return unpack_load(std::string_view(bytes).substr(0, load_record_size));
}

bool append_load(const std::string& file_name, const LoadTexts& texts, std::string* reason) {
  errno = 0;
  if (append_record(file_name, database_record_bytes(texts))) return true;
  if (reason) *reason = reason_of(errno ? errno : EIO);
  return false;
}

RemovalResult remove_record(const std::string& file_name, long long position) {
  RemovalResult result;
  if (!is_plain_file(file_name)) return result;
  errno = 0;
  auto bytes = read_whole_file(file_name);
  if (!bytes) {
    result.outcome = RemovalResult::failed;
    result.reason = reason_of(errno ? errno : EIO);
    return result;
  }
  long long count = static_cast<long long>(bytes->size() / database_record_size);
  if (position < 1 || position > count) return result;

  // The backup is a convenience; the database itself is never at risk.
  replace_file(resolve_name(backup_file_name), *bytes);

  std::string kept;
  kept.reserve(bytes->size());
  for (long long r = 1; r <= count; ++r) {
    if (r == position) continue;
    kept.append(*bytes, static_cast<size_t>(r - 1) * database_record_size, database_record_size);
  }
  // A database reached through a symbolic link is rewritten where it lives;
  // the link stays.
  std::string target = link_target(file_name);
  std::string temp = target == file_name
                         ? std::string(temporary_file_name)
                         : (std::filesystem::path(target).parent_path() / temporary_file_name).string();
  errno = 0;
  if (!write_new_file(temp, kept) || !rename_over(temp, target)) {
    result.outcome = RemovalResult::failed;
    result.reason = reason_of(errno ? errno : EIO);
    if (is_plain_file(temp)) ::unlink(temp.c_str());
    return result;
  }
  result.outcome = RemovalResult::removed;
  return result;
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

std::string database_file_name(const std::string& name) {
  // The first word; a character that cannot be part of a file name of this
  // folder ends it like a blank.
  size_t start = 0;
  while (start < name.size() && static_cast<unsigned char>(name[start]) <= ' ') ++start;
  size_t end = start;
  while (end < name.size() && static_cast<unsigned char>(name[end]) > ' ' && name[end] != '/') ++end;
  std::string word = name.substr(start, end - start);
  if (word.empty()) word = default_database_name;
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return resolve_name(utf8_from_cp437(word) + ".dta");
}
