// SPDX-License-Identifier: MIT
#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace corvid::common {
namespace {

constexpr int kMaxLinkHops = 40;  // as the system allows before it says "too many levels"

const char* StepText(FileStep step) {
  switch (step) {
    case FileStep::kOpen:
      return "cannot open";
    case FileStep::kRead:
      return "cannot read";
    case FileStep::kWrite:
      return "cannot write";
    case FileStep::kReplace:
      return "cannot replace";
    case FileStep::kCreateTemporary:
      return "cannot create a temporary file";
  }
  return "";
}

const char* KindText(FileKind kind) {
  switch (kind) {
    case FileKind::kFolder:
      return "it is a folder, not a file";
    case FileKind::kPipe:
      return "it is a pipe, not a file";
    case FileKind::kDevice:
      return "it is a device, not a file";
    case FileKind::kSocket:
      return "it is a socket, not a file";
    case FileKind::kOther:
    case FileKind::kFile:
      break;
  }
  return "it is not a regular file";
}

// What stands at a name instead of a file. A pipe would wait for a writer, a device may never end.
FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kFile;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISFIFO(mode)) return FileKind::kPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  if (S_ISSOCK(mode)) return FileKind::kSocket;
  return FileKind::kOther;
}

// Opens a regular file for reading, or says why not. The type is checked before the open, so that
// opening has no effect on a device, and again after it, in case the name changed meanwhile.
int OpenRegularFile(const std::filesystem::path& path, FileError& failure, bool* missing = nullptr,
                    std::uint64_t* size = nullptr) {
  failure = {path, FileStep::kOpen, 0, FileKind::kFile};
  struct stat status = {};
  if (::stat(path.c_str(), &status) != 0) {
    failure.errorNumber = errno;
    if (missing != nullptr) *missing = failure.errorNumber == ENOENT;
    return -1;
  }
  failure.kind = KindOf(status.st_mode);
  if (failure.kind != FileKind::kFile) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    failure.errorNumber = errno;
    return -1;
  }
  if (::fstat(fd, &status) != 0 || (failure.kind = KindOf(status.st_mode)) != FileKind::kFile) {
    if (failure.kind == FileKind::kFile) failure.errorNumber = errno;
    ::close(fd);
    return -1;
  }
  if (size != nullptr) *size = static_cast<std::uint64_t>(status.st_size);
  return fd;
}

// Reads up to `limit` bytes from `offset`; false with `failure` set when a read fails.
bool ReadInto(int fd, const std::filesystem::path& path, std::uint64_t offset, std::size_t limit,
              std::vector<std::uint8_t>& bytes, FileError& failure) {
  std::uint8_t chunk[65536];
  while (bytes.size() < limit) {
    const std::size_t wanted = std::min(sizeof chunk, limit - bytes.size());
    const ssize_t got = ::pread(fd, chunk, wanted, static_cast<off_t>(offset + bytes.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      failure = {path, FileStep::kRead, errno, FileKind::kFile};
      return false;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return true;
}

}  // namespace

std::string DescribeFileError(const FileError& failure) {
  // Appended piece by piece: GCC 12 warns falsely about chained concatenation at -O3.
  std::string text = failure.path.string();
  text.append(": ").append(StepText(failure.step)).append(": ");
  if (failure.kind != FileKind::kFile) {
    text.append(KindText(failure.kind));
  } else if (failure.errorNumber == EBUSY) {
    text.append("another program keeps writing it");
  } else {
    text.append(std::strerror(failure.errorNumber));
  }
  return text;
}

FileRead ReadFileUpTo(const std::filesystem::path& path, std::size_t limit) {
  FileRead read;
  const int fd = OpenRegularFile(path, read.failure, &read.missing, &read.size);
  bool done = fd >= 0;
  if (done) {
    // One byte past the limit tells a longer file from one of exactly the limit.
    const std::size_t wanted = limit == std::numeric_limits<std::size_t>::max() ? limit : limit + 1;
    done = ReadInto(fd, path, 0, wanted, read.bytes, read.failure);
    if (done && read.bytes.size() > limit) {
      read.bytes.resize(limit);
      read.longer = true;
    }
    ::close(fd);
  }
  if (!done) {
    read.bytes.clear();
    read.error = DescribeFileError(read.failure);
  }
  return read;
}

std::optional<std::vector<std::uint8_t>> ReadFileRange(const std::filesystem::path& path,
                                                       std::uint64_t offset, std::size_t limit,
                                                       std::string* error, FileError* failure) {
  FileError found;
  std::vector<std::uint8_t> bytes;
  const int fd = OpenRegularFile(path, found);
  const bool read = fd >= 0 && ReadInto(fd, path, offset, limit, bytes, found);
  if (fd >= 0) ::close(fd);
  if (read) return bytes;
  if (error != nullptr) *error = DescribeFileError(found);
  if (failure != nullptr) *failure = found;
  return std::nullopt;
}

std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& path,
                                                  FileError* failure) {
  const auto fail = [&](int error) -> std::optional<std::filesystem::path> {
    if (failure != nullptr) *failure = {path, FileStep::kOpen, error, FileKind::kFile};
    return std::nullopt;
  };
  std::filesystem::path current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat status = {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return current;  // the end of the links, not there yet
      return fail(errno);
    }
    if (!S_ISLNK(status.st_mode)) return current;
    std::error_code linkError;
    const std::filesystem::path target = std::filesystem::read_symlink(current, linkError);
    if (linkError) return fail(linkError.value());
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return fail(ELOOP);
}

}  // namespace corvid::common
