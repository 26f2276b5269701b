// SPDX-License-Identifier: MIT
// Whole-or-nothing writes: WriteFileAtomically, WriteNewFileAtomically, LinkNewName.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <random>
#include <string_view>

#include "common/file_io.h"
#include "common/runtime_lock.h"

namespace corvid::common {
namespace {

constexpr std::size_t kTemporarySuffixLength = 6;
// Without the writers' lock a temporary may belong to a write still running; only one untouched
// for this long is taken for a leftover.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(10);
// A write takes a fraction of a second; a writer that holds the file longer has hung.
constexpr auto kWriterPatience = std::chrono::seconds(5);

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Temporaries are named ".NAME.XXXXXX" beside the file they replace.
std::string TemporaryPrefix(const std::filesystem::path& path) {
  std::string prefix = ".";
  prefix.append(path.filename().string()).append(".");
  return prefix;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTemporarySuffixLength || !name.starts_with(prefix)) {
    return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporaries earlier writes of `path` left when they were killed between naming
// their file and the rename. With the writers' lock held (`all`) no other write of ours is under
// way, so every one is a leftover; without it, only old ones.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& path,
                            bool all) {
  const std::string prefix = TemporaryPrefix(path);
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (!IsTemporaryName(it->path().filename().string(), prefix)) continue;
    std::error_code entryError;
    if (it->is_symlink(entryError) || !it->is_regular_file(entryError)) continue;
    if (!all) {
      const auto written = std::filesystem::last_write_time(it->path(), entryError);
      if (entryError || now - written < kStaleTemporaryAge) continue;
    }
    std::filesystem::remove(it->path(), entryError);
  }
}

// Keeps the permissions of the file being replaced; a new file gets the usual 0666 less umask.
void TakePermissions(int fd, const std::filesystem::path& path) {
  struct stat existing = {};
  if (::stat(path.c_str(), &existing) == 0) {
    ::fchmod(fd, existing.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
}

std::string RandomSuffix() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string suffix;
  for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) suffix += kLetters[pick(random)];
  return suffix;
}

FileResult Failed(const std::filesystem::path& path, FileStep step, int error,
                  FileKind kind = FileKind::kFile) {
  FileResult result;
  result.failure = {path, step, error, kind};
  result.error = DescribeFileError(result.failure);
  result.existed = error == EEXIST;
  return result;
}

FileResult Done() {
  FileResult result;
  result.ok = true;
  return result;
}

FileKind KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISFIFO(mode)) return FileKind::kPipe;
  if (S_ISSOCK(mode)) return FileKind::kSocket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  return FileKind::kOther;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// How the temporary becomes the file: renamed over it, or linked to a new name only.
enum class Finish { kReplace, kNewName };

FileResult FinishNamed(const std::string& temporary, const std::filesystem::path& path,
                       Finish finish) {
  const bool done = finish == Finish::kReplace ? ::rename(temporary.c_str(), path.c_str()) == 0
                                               : ::link(temporary.c_str(), path.c_str()) == 0;
  const int finishError = errno;
  if (!done || finish == Finish::kNewName) ::unlink(temporary.c_str());
  if (done) return Done();
  return Failed(path, finish == Finish::kReplace ? FileStep::kReplace : FileStep::kWrite,
                finishError);
}

// Writes into a file with no name, so that a write killed halfway leaves nothing behind, then
// gives it its name: directly for a new file, or beside the target and renamed over it. Nothing
// when the file system has no unnamed files (or /proc is missing): the caller falls back to a named
// temporary.
std::optional<FileResult> WriteThroughUnnamedFile(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> bytes,
                                                  Finish finish) {
  const std::filesystem::path folder = FolderOf(path);
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  TakePermissions(fd, path);
  if (!(WriteAll(fd, bytes) && ::fsync(fd) == 0)) {
    const int writeError = errno;
    ::close(fd);
    return Failed(path, FileStep::kWrite, writeError);
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (finish == Finish::kNewName) {
    const bool linked =
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    const int linkError = errno;
    ::close(fd);
    if (linked) return Done();
    if (linkError == ENOENT) return std::nullopt;  // no /proc
    return Failed(path, FileStep::kWrite, linkError);
  }
  const std::string prefix = (folder / TemporaryPrefix(path)).string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = prefix + RandomSuffix();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      ::close(fd);
      return FinishNamed(temporary, path, finish);
    }
    if (errno != EEXIST) break;
  }
  ::close(fd);
  return std::nullopt;
}

FileResult WriteThroughNamedFile(const std::filesystem::path& path,
                                 std::span<const std::uint8_t> bytes, Finish finish) {
  std::string pattern = (FolderOf(path) / TemporaryPrefix(path)).string() + "XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Failed(path, FileStep::kCreateTemporary, errno);
  TakePermissions(fd, path);
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeError = errno;
  if (::close(fd) != 0 || !written) {
    const int closeError = errno;
    ::unlink(pattern.c_str());
    return Failed(path, FileStep::kWrite, written ? closeError : writeError);
  }
  return FinishNamed(pattern, path, finish);
}

FileResult Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 Finish finish) {
  if (std::optional<FileResult> written = WriteThroughUnnamedFile(path, bytes, finish)) {
    return *written;
  }
  return WriteThroughNamedFile(path, bytes, finish);
}

}  // namespace

FileResult WriteFileAtomically(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes) {
  FileError unresolved;
  const std::optional<std::filesystem::path> target = ResolveLinks(path, &unresolved);
  if (!target) return Failed(path, FileStep::kReplace, unresolved.errorNumber);
  struct stat status = {};
  if (::stat(target->c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    return Failed(path, FileStep::kReplace, 0, KindOf(status.st_mode));
  }
  RuntimeLock turn;
  const LockStatus locked = RuntimeLock::Take(FileLockName("file", *target), kWriterPatience, turn);
  if (locked == LockStatus::kBusy) return Failed(path, FileStep::kReplace, EBUSY);
  RemoveStaleTemporaries(FolderOf(*target), *target, locked == LockStatus::kHeld);
  return Write(*target, bytes, Finish::kReplace);
}

FileResult WriteNewFileAtomically(const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes) {
  return Write(path, bytes, Finish::kNewName);
}

FileResult LinkNewName(const std::filesystem::path& existing, const std::filesystem::path& name) {
  if (::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return Done();
  }
  return Failed(name, FileStep::kWrite, errno);
}

}  // namespace corvid::common
