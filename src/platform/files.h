// File helpers: reads of a part of a file, locked read-modify-writes,
// unnamed temporary files, safe replace, checked appends, and the case-blind
// lookup of the program's lower-case names.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

// The name to open for one of the program's lower-case names: the name itself
// when it exists (or when no variant exists), else an existing file in the
// same folder whose name differs only in letter case.
std::string resolve_name(const std::string& name);

// Empty when path is a plain file or does not exist; otherwise what it is
// ("a folder", "a pipe", "a device", "a socket"), for a message. Never blocks.
std::string not_plain_file(const std::string& path);

// The whole file, or nothing when it cannot be opened or read or is not a
// plain file. Only for files known to be small.
std::optional<std::string> read_whole_file(const std::string& path);
// Up to length bytes from offset (fewer at the end of the file); nothing when
// the file cannot be opened or read or is not a plain file. A pipe or device
// is never opened for reading, so nothing blocks. With stamp, what the file
// was as the read began.
struct FileStamp;
std::optional<std::string> read_part(const std::string& path, long long offset, size_t length,
                                     FileStamp* stamp = nullptr);
// Up to length bytes of standard input, read until its end; nothing on a
// read error (errno set).
std::optional<std::string> read_standard_input(size_t length);
// Up to length bytes of a pipe, FIFO or socket (/dev/stdin on a pipe, the
// /dev/fd/63 of <(...)), read until its end; a FIFO is waited on until its
// writer comes, as cat waits. Nothing when it is something else (EINVAL) or
// cannot be read, errno set.
std::optional<std::string> read_stream(const std::string& path, size_t length);
// Size in bytes, or -1 when the file does not exist.
long long file_size(const std::string& path);
bool file_exists(const std::string& path);

// What a read saw of a file: any append or replacement gives another stamp.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  long long size = -1;
  long long modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp stamp_of(const struct stat& st);
// True when path names the file st was taken of (links followed).
bool names_file(const std::string& path, const struct stat& st);

// errno of a symbolic link that the program does not follow (see
// followed_path); file_error names it. No errno of the system is as large.
inline constexpr int foreign_link_error = 4096;
// The reason errno error gives, as a message says it: the system's text, or
// for foreign_link_error "Another user's link".
std::string file_error(int error);

// The file that path's symbolic links lead to: path itself when it is no
// link, or the name a chain of links ends in (which may not exist yet).
// Links are followed as the kernel's protected_symlinks rule has it: in a
// folder that is sticky and writable by others (a shared folder such as
// /tmp), only a link of this user's or of the folder's owner, so that a link
// another user planted there cannot lead a write outside it. Nothing, errno
// foreign_link_error (ELOOP for a circle), when a link may not be followed.
// Every file the program writes is reached through it or open_followed.
std::optional<std::string> followed_path(const std::string& path);
// open(2) of path, its links followed as followed_path allows; -1, errno
// set, otherwise.
int open_followed(const std::string& path, int flags, mode_t mode = 0);

// False when the file must be left alone: not a plain file, no write bit
// set (root passes access() for any file, so the bits are asked too), or
// one this user may not write. errno says why.
bool may_change(const std::string& path, const struct stat& st);

// A plain file held under a flock, one taken alone for a read-modify-write.
// Every change the program makes to a database or rifle.dbr happens under it,
// so two programs on one folder take turns. The lock is on the file the name
// leads to when the lock is granted: one renamed over it meanwhile is opened
// again.
//
// While another program holds the lock, wait (when given) is called with a
// descriptor that becomes readable once the lock is this program's or cannot
// be had; it waits for that and gives true, or false to give up. Without
// wait, the lock is waited for without a word.
using LockWait = std::function<bool(int granted_fd)>;
class LockedFile {
 public:
  // read and append take the lock alone; shared, beside other readers that
  // share it, for a read that no change may cut into.
  enum class Use { read, append, shared };
  // Nothing on failure, errno set (EINVAL: not a plain file; ECANCELED: wait
  // gave up). append creates a missing file; read does not (ENOENT).
  static std::optional<LockedFile> open(const std::string& path, Use use, const LockWait& wait = {});
  LockedFile(LockedFile&& other) noexcept;
  LockedFile& operator=(LockedFile&&) = delete;
  LockedFile(const LockedFile&) = delete;
  ~LockedFile();

  int fd() const { return fd_; }
  const struct stat& status() const { return status_; }

 private:
  LockedFile(int fd, const struct stat& st) : fd_(fd), status_(st) {}
  int fd_ = -1;
  struct stat status_{};
};

// Told now and then how far a long copy has got: bytes done of the whole;
// an operation that waits for a lock tells none done once it has it.
using Progress = std::function<void(long long done, long long whole)>;

// A new file in a folder that has no name until it is put in place, so a
// program killed while writing it leaves nothing behind; where the system
// cannot make unnamed files, and for the moment between naming it and the
// rename, it is named by temp_file_name.
class TempFile {
 public:
  // Nothing, errno set, when the folder cannot take a new file. Temporary
  // files a killed program left in the folder are removed first.
  static std::optional<TempFile> create(const std::string& folder);
  // A second name in the folder for the open file fd (flushed to disk
  // first), to be put in place as a copy of it without copying a byte. The
  // file must never be written again. Nothing, errno set, where the file
  // system refuses the link (another file system, no links there).
  static std::optional<TempFile> link_to(int fd, const std::string& folder);
  // A new file in the folder holding the first length bytes of the open
  // file fd, read a block at a time, progress told; put in place, it has
  // fd's permissions. Nothing, errno set, when it cannot be read or written.
  static std::optional<TempFile> copy_of(int fd, long long length, const std::string& folder,
                                         const Progress& progress = {});
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&&) = delete;
  TempFile(const TempFile&) = delete;
  ~TempFile();

  bool write(const char* bytes, size_t length);
  bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
  // Flushes what was written to disk; false, errno set, when it cannot be.
  bool flush();
  // Flushes the file to disk and renames it over target in one step, then
  // flushes the folder so that the new name survives a power cut; an
  // existing target keeps its permissions (a copy takes its original's) and
  // is refused as may_change says.
  // False, errno set, when it cannot be done: target is then untouched.
  bool put_in_place(const std::string& target);

 private:
  TempFile(int fd, std::string folder, std::string name) : fd_(fd), folder_(std::move(folder)), name_(std::move(name)) {}
  int fd_ = -1;  // -1 for a link to another file
  std::string folder_;
  std::string name_;  // empty while unnamed
  std::optional<mode_t> mode_;  // a copy's, its original's
};

// The names of this program's temporary files: ".velotra-PID-N.tmp" with
// the process id of the program that made it.
std::string temp_file_name(const std::string& folder, const std::string& part);
// True for a name (without its folder) of that form, from any version of
// the program (".velotra-*.tmp").
bool is_temp_file_name(const std::string& name);
// Removes the temporary files in folder that a program killed at the wrong
// moment left behind: those whose process no longer runs. A running
// program's files are left alone.
void remove_stray_temp_files(const std::string& folder);
// The same in the folder of the file path leads to, where its temporary
// files are made (a database reached through a link has them there).
void remove_stray_temp_files_beside(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path);
// Makes the folder's entries, a new name or a removed one, last through a
// power cut (where the file system can flush a folder).
void flush_folder(const std::string& folder);
// Writes the bytes to an unnamed file beside path, flushes it to disk and
// renames it over path (over the file a symbolic link leads to, keeping the
// link, as followed_path allows). Only a plain file or a new name is
// replaced. On failure the old file is untouched and false is returned,
// errno set.
bool replace_file(const std::string& path, const std::string& bytes);
// Appends the bytes in one write, creating the file when needed (through
// links as followed_path allows). On a short write the file is cut back to
// its old size and false is returned.
bool append_to_file(const std::string& path, const std::string& bytes);
// Appends one fixed-size record under the file's lock. A file whose size is
// not a whole number of records (a copy cut short) would put the record out
// of step with all the others: it is rewritten safely with its whole records
// and the new one, progress told. A file without write bits is refused.
// While another program holds the lock, wait is called as LockedFile says.
// position: the new record's, counted from 1, as the lock saw the file.
bool append_record(const std::string& path, const std::string& record, const Progress& progress = {},
                   const LockWait& wait = {}, long long* position = nullptr);
// Writes bytes to a new file (created or truncated), flushed; false on failure.
bool write_new_file(const std::string& path, const std::string& bytes);
// Writes bytes to a file that does not exist yet, flushed; never over an
// existing file or link (false, errno EEXIST). A failed write leaves no file.
bool create_file(const std::string& path, const std::string& bytes);
