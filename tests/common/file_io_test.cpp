// SPDX-License-Identifier: MIT
#include "common/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/runtime_lock.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace corvid::common {
namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;

class FileIoTest : public ::testing::Test {
 protected:
  testing_support::ScratchFolder scratch;
  const fs::path folder = scratch.Path();
};

// Runs `body` in a child that the system ends after `seconds`: a read that hangs fails the test
// instead of hanging it. The child's exit code, or -1 when it did not end by itself.
int InChild(const std::function<int()>& body, unsigned seconds = 10) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileIoTest, AReplacedFileHoldsTheNewBytesAndItsPermissionsAndNoTemporaryIsLeft) {
  const auto path = folder / "library.bin";
  const std::vector<std::uint8_t> first(1000, 0x11);
  const std::vector<std::uint8_t> second = {1, 2, 3};
  ASSERT_TRUE(WriteFileAtomically(path, first));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(path, second));

  EXPECT_EQ(FileBytes(path), second);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

// A name that is a link is written through: the link stays, and its file takes the bytes.
TEST_F(FileIoTest, ALinkIsWrittenThroughToItsFile) {
  fs::create_directory(folder / "real");
  std::ofstream(folder / "real" / "lib.bin") << "old";
  fs::create_symlink("real/lib.bin", folder / "relative");
  fs::create_symlink(folder / "relative", folder / "chain");
  fs::create_symlink("real/new.bin", folder / "dangling");
  const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
  for (const char* name : {"relative", "chain", "dangling"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteFileAtomically(folder / name, bytes));
    EXPECT_TRUE(fs::is_symlink(folder / name));
  }
  EXPECT_EQ(FileBytes(folder / "real" / "lib.bin"), bytes);
  EXPECT_EQ(FileBytes(folder / "real" / "new.bin"), bytes);

  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");
  const FileResult looped = WriteFileAtomically(folder / "loop1", bytes);
  EXPECT_FALSE(looped);
  EXPECT_NE(looped.error.find("Too many levels of symbolic links"), std::string::npos)
      << looped.error;
}

// Temporaries that killed writes left beside the file are ours to remove at the next write: with
// the writers' turn held no write of ours is under way, so even a fresh one is a leftover. Files
// that only look alike are left alone.
TEST_F(FileIoTest, LeftoverTemporariesOfTheFileAreRemovedOnTheNextWrite) {
  const auto make = [&](const std::string& name, bool old) {
    std::ofstream(folder / name) << "half a file";
    if (old)
      fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  make(".lib.bin.a1B2c3", true);
  make(".lib.bin.fresh1", false);
  make(".lib.bin.long123", true);   // not our pattern
  make(".other.bin.a1B2c3", true);  // another file's
  make("lib.bin.a1B2c3", true);
  const std::uint8_t bytes[] = {7};
  ASSERT_TRUE(WriteFileAtomically(folder / "lib.bin", bytes));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".lib.bin.long123", ".other.bin.a1B2c3", "lib.bin",
                                            "lib.bin.a1B2c3"}));
}

TEST_F(FileIoTest, ANewFileNeverReplacesOneAndASecondNameCostsNoCopy) {
  const std::vector<std::uint8_t> first = {1, 2};
  const std::vector<std::uint8_t> second = {3};
  ASSERT_TRUE(WriteNewFileAtomically(folder / "copy", first));
  const FileResult again = WriteNewFileAtomically(folder / "copy", second);
  EXPECT_FALSE(again);
  EXPECT_TRUE(again.existed);
  EXPECT_EQ(FileBytes(folder / "copy"), first);

  ASSERT_TRUE(LinkNewName(folder / "copy", folder / "copy2"));
  EXPECT_EQ(fs::hard_link_count(folder / "copy"), 2U);
  EXPECT_TRUE(LinkNewName(folder / "copy", folder / "copy2").existed);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

TEST_F(FileIoTest, WritesThatCannotBeDoneSayWhyAndLeaveWhatWasThere) {
  const FileResult written = WriteFileAtomically(folder / "no" / "such" / "dir.bin", {});
  EXPECT_FALSE(written);
  EXPECT_NE(written.error.find("temporary"), std::string::npos);

  // A folder or a pipe where the file should be is not replaced; nothing is left behind.
  fs::create_directories(folder / "taken.bin");
  ASSERT_EQ(::mkfifo((folder / "pipe.bin").c_str(), 0600), 0);
  const std::uint8_t bytes[] = {1};
  for (const auto& [name, kind] :
       {std::pair{"taken.bin", FileKind::kFolder}, std::pair{"pipe.bin", FileKind::kPipe}}) {
    const FileResult refused = WriteFileAtomically(folder / name, bytes);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.failure.kind, kind);
    EXPECT_EQ(refused.failure.step, FileStep::kReplace);
    EXPECT_NE(refused.error.find("not a file"), std::string::npos) << refused.error;
  }
  EXPECT_TRUE(fs::is_directory(folder / "taken.bin"));
  EXPECT_TRUE(fs::is_fifo(folder / "pipe.bin"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

// Every kind of name that is not a regular file is refused without being read, however long it
// would take; a regular file is read up to the limit and says whether it holds more.
TEST_F(FileIoTest, ReadsTakeRegularFilesOnlyAndStopAtTheLimit) {
  std::ofstream(folder / "exact.bin") << std::string(100, 'x');
  std::ofstream(folder / "short.bin") << std::string(99, 'x');
  { std::ofstream sparse(folder / "sparse.bin"); }
  fs::resize_file(folder / "sparse.bin", 1ULL << 30);
  fs::create_directory(folder / "folder");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");

  struct Case {
    fs::path path;
    const char* error;  // part of the reason, or nullptr for a file that is read
    std::size_t bytes;
    bool longer;
  };
  const std::vector<Case> cases = {
      {folder / "exact.bin", nullptr, 100, false},
      {folder / "short.bin", nullptr, 99, false},
      {folder / "sparse.bin", nullptr, 100, true},
      {folder / "missing.bin", "No such file", 0, false},
      {folder / "folder", "is a folder, not a file", 0, false},
      {folder / "pipe", "is a pipe, not a file", 0, false},
      {"/dev/zero", "is a device, not a file", 0, false},
      {folder / "loop1", "Too many levels of symbolic links", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // In a child, so that a read that waits for a pipe's writer fails the test, not hangs it.
    const int status = InChild([&c] {
      const FileRead read = ReadFileUpTo(c.path, 100);
      if (c.error == nullptr) {
        return read.ok() && read.bytes.size() == c.bytes && read.longer == c.longer ? 0 : 1;
      }
      return !read.ok() && read.error.find(c.error) != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: the file was not read as it is; 2: not refused with its reason; "
                            "-1: the read hung";
  }
  EXPECT_EQ(ReadFileUpTo(folder / "sparse.bin", 10).size, 1ULL << 30);
  EXPECT_TRUE(ReadFileUpTo(folder / "missing.bin", 10).missing);
}

}  // namespace
}  // namespace corvid::common
