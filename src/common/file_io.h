// SPDX-License-Identifier: MIT
#pragma once

// Reading and writing the files a user names or keeps. Every read is bounded and takes regular
// files only (a pipe would hang the tool, a device could be endless); every write is whole or not
// at all.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvid::common {

// What went wrong with a file, kept apart from the words so that a front end can say it in the
// user's language.
enum class FileStep { kOpen, kRead, kWrite, kReplace, kCreateTemporary };
// What stands at a name instead of a file: it is refused before it is opened.
enum class FileKind { kFile, kFolder, kPipe, kDevice, kSocket, kOther };
struct FileError {
  std::filesystem::path path;
  FileStep step = FileStep::kOpen;
  int errorNumber = 0;              // errno; 0 when `kind` says what is wrong
  FileKind kind = FileKind::kFile;  // not a file: what it is instead
};

// "PATH: cannot open: the reason", in English.
std::string DescribeFileError(const FileError& failure);

struct FileResult {
  bool ok = false;
  std::string error;     // what went wrong, in English; empty on success
  FileError failure{};   // the same, for a message in the user's language
  bool existed = false;  // a new file was not made because the name is taken

  explicit operator bool() const { return ok; }
};

// Reading ---------------------------------------------------------------------------------------

struct FileRead {
  std::vector<std::uint8_t> bytes;  // at most the limit asked for
  bool longer = false;              // the file holds more than the limit; the rest was not read
  std::uint64_t size = 0;           // the file's whole size
  std::string error;                // why nothing was read, in English; empty on success
  FileError failure{};              // the same, for a message in the user's language
  bool missing = false;             // there is no file of that name

  bool ok() const { return error.empty(); }
};

// Reads at most `limit` bytes from the start of a regular file, and says whether it holds more.
// Anything else (a folder, a pipe, a device, a socket) is refused before it is opened, and opened
// without blocking in case it changed meanwhile.
FileRead ReadFileUpTo(const std::filesystem::path& path, std::size_t limit);

// Reads at most `limit` bytes from `offset` on, fewer where the file ends first (none when it ends
// before `offset`): for files of which only a part is wanted. Regular files only, as above.
std::optional<std::vector<std::uint8_t>> ReadFileRange(const std::filesystem::path& path,
                                                       std::uint64_t offset, std::size_t limit,
                                                       std::string* error = nullptr,
                                                       FileError* failure = nullptr);

// Writing ---------------------------------------------------------------------------------------

// Writes the whole file to a temporary file in the same folder, flushes it to disk and renames it
// over the old one, so a crash or a full disk never leaves half a file behind. A name that is a
// symbolic link is written through to the file it points to; an existing name that is not a
// regular file (a folder, a device) is refused. Writers of one file take turns (a lock between
// our programs), and with the turn held, temporaries of ours that a killed write left beside the
// file (".NAME.XXXXXX") are removed. The temporary has no name while it is written where the file
// system allows it, so only a kill between naming it and the rename can leave one.
FileResult WriteFileAtomically(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes);

// Writes a new file whole or not at all, and never over an existing one: when the name is taken,
// nothing is written and `existed` is set.
FileResult WriteNewFileAtomically(const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes);

// Gives the file `existing` (its links followed) the second name `name` without copying a byte, so
// it is whole however full the disk is; never over an existing name (`existed` is set then). Fails
// where the file system has no hard links or the names lie on two file systems.
FileResult LinkNewName(const std::filesystem::path& existing, const std::filesystem::path& name);

// The file a name stands for: symbolic links followed to their end (the end may not exist yet).
// Nothing, with `failure` set, for a loop of links or a name that cannot be looked at.
std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& path,
                                                  FileError* failure = nullptr);

}  // namespace corvid::common
