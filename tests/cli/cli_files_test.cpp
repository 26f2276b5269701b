// SPDX-License-Identifier: MIT
// Every command that takes a file, given every wrong kind of file: it answers at once with the
// file's name and a reason, exit 1, and changes nothing. No run may hang (each is stopped after a
// while) or die (a signal or an abort is a failure).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/cli_tool.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace corvid {
namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;
using testing_support::ToolRun;

class CliFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Tool("--sim-state m.state --library lib.bin library new Fire").status, 0);
    ASSERT_EQ(Tool("--sim-state m.state info").status, 0);
    ASSERT_EQ(Tool("--library lib.bin library export-one Fire fire").status, 0);
  }

  ToolRun Tool(const std::string& arguments, bool withErrors = false) const {
    return testing_support::RunTool(folder, arguments, withErrors, 20);
  }

  // Runs `arguments` and expects a refusal that names `file` and leaves both the library and the
  // stand-in mouse as they were.
  void ExpectRefused(const std::string& arguments, const std::string& file,
                     const char* reason = nullptr) {
    SCOPED_TRACE(arguments);
    const std::vector<std::uint8_t> library = FileBytes(folder / "lib.bin");
    const std::vector<std::uint8_t> state = FileBytes(folder / "m.state");
    const ToolRun run = Tool(arguments, /*withErrors=*/true);
    EXPECT_EQ(run.status, 1) << "124: it hung; -1 or 134: it died\n" << run.out;
    EXPECT_NE(run.out.find(file.substr(0, 40)), std::string::npos) << run.out;
    if (reason != nullptr) {
      EXPECT_NE(run.out.find(reason), std::string::npos) << run.out;
    }
    EXPECT_EQ(FileBytes(folder / "lib.bin"), library);
    EXPECT_EQ(FileBytes(folder / "m.state"), state);
  }

  void MakeSparse(const std::string& name) const {
    std::ofstream(folder / name).put('\0');
    fs::resize_file(folder / name, std::uintmax_t{1} << 30);
  }

  testing_support::ScratchFolder scratch;
  const fs::path folder = scratch.Path();
};

TEST_F(CliFilesTest, NamesThatAreNoFileAreRefusedByEveryCommand) {
  fs::create_directory(folder / "folder");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");
  const std::string tooLong(300, 'n');
  const std::vector<std::pair<std::string, const char*>> names = {
      {"folder", "is a folder"},         {"pipe", "is a pipe"},
      {"/dev/zero", "is a device"},      {"loop1", "links lead round in a circle"},
      {tooLong, "the name is too long"},
  };
  const std::vector<std::string> commands = {
      "--sim-state m.state load-profile ",
      "--sim-state m.state patch ",
      "--library lib.bin library import-one ",
      "--library lib.bin library import-all ",
      "--library lib.bin library set-steps Fire ",
      "--sim-state ",
      "--library ",
  };
  for (const auto& [name, reason] : names) {
    for (const std::string& command : commands) {
      // The stand-in's state is read before the language is known: its reasons are the
      // system's own words.
      const bool stateFile = command == "--sim-state ";
      const char* after = stateFile ? " info" : command == "--library " ? " library list" : "";
      ExpectRefused(command + name + after, name, stateFile ? nullptr : reason);
    }
  }
}

// A file of the wrong size is not taken for what it is not: an import of a profile, a library of a
// stray size, a step text without its delay mode or larger than any macro's. A huge file is read
// no further than its format.
TEST_F(CliFilesTest, FilesOfTheWrongSizeOrFormAreRefused) {
  std::ofstream(folder / "empty.txt").close();
  std::ofstream(folder / "no-mode.txt") << "1 LeftKey CODE:00A1\n2 LeftKey CODE:0021\n";
  std::ofstream(folder / "binary.txt", std::ios::binary) << std::string("00\n\x01\x00\xFE", 6);
  std::ofstream(folder / "short.bin") << std::string(100, 'x');
  std::ofstream(folder / "profile.bin") << std::string(768, '\0');
  MakeSparse("huge.bin");
  for (const char* file : {"empty.txt", "no-mode.txt", "binary.txt", "huge.bin"}) {
    ExpectRefused(std::string("--library lib.bin library set-steps Fire ") + file, file);
  }
  for (const char* file : {"short.bin", "profile.bin", "huge.bin"}) {
    ExpectRefused(std::string("--library lib.bin library import-one ") + file, file, "bytes");
    ExpectRefused(std::string("--library lib.bin library import-all ") + file, file,
                  file == std::string("short.bin") ? "holds no whole macro" : "--force");
  }
  ExpectRefused("--library lib.bin library import-all --force short.bin", "short.bin");

  // Forced, the file is taken as far as it holds whole macros, and the library as it was is kept.
  const std::vector<std::uint8_t> before = FileBytes(folder / "lib.bin");
  const ToolRun forced = Tool("--library lib.bin library import-all --force profile.bin", true);
  EXPECT_EQ(forced.status, 0) << forced.out;
  EXPECT_NE(forced.out.find("lib.bin.before-import"), std::string::npos) << forced.out;
  EXPECT_EQ(FileBytes(folder / "lib.bin.before-import"), before);
}

TEST_F(CliFilesTest, ATraceThatCannotBeWrittenIsToldOnce) {
  const ToolRun full = Tool("--simulate --trace /dev/full info", true);
  EXPECT_EQ(full.status, 0) << full.out;
  const std::string reason = "No space left on device";
  const std::size_t told = full.out.find(reason);
  ASSERT_NE(told, std::string::npos) << full.out;
  EXPECT_EQ(full.out.find(reason, told + 1), std::string::npos) << full.out;

  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  ExpectRefused("--simulate --trace pipe info", "pipe", "no program reads");
}

}  // namespace
}  // namespace corvid
