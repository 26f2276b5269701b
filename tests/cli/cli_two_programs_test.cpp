// SPDX-License-Identifier: MIT
// Two programs at once on one stand-in mouse and one library: the test itself, or a second run of
// the tool, is the other program. Neither may lose the other's work, and a program that cannot
// have the mouse says so instead of talking across the other.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/runtime_lock.h"
#include "support/cli_tool.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace corvid {
namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;
using testing_support::ToolRun;

class CliTwoProgramsTest : public ::testing::Test {
 protected:
  ToolRun Tool(const std::string& arguments, bool withErrors = false) const {
    return testing_support::RunTool(folder, arguments, withErrors);
  }

  testing_support::ScratchFolder scratch;
  const fs::path folder = scratch.Path();
};

TEST_F(CliTwoProgramsTest, AProgramWaitsForTheMouseAndThenSaysItIsBusy) {
  ASSERT_EQ(Tool("--sim-state m.state info").status, 0);
  const std::vector<std::uint8_t> before = FileBytes(folder / "m.state");
  {
    // This test holds the mouse as the window does during a transfer.
    common::RuntimeLock held;
    ASSERT_EQ(common::RuntimeLock::Take(common::FileLockName("stand-in", folder / "m.state"),
                                        std::chrono::seconds(1), held),
              common::LockStatus::kHeld);
    const ToolRun busy = Tool("--sim-state m.state dpi-step 3 7", true);
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(busy.out.find("The mouse is busy"), std::string::npos) << busy.out;
    EXPECT_EQ(FileBytes(folder / "m.state"), before);
  }
  EXPECT_EQ(Tool("--sim-state m.state dpi-step 3 7").status, 0);
  EXPECT_NE(FileBytes(folder / "m.state"), before);
}

// Two scripts change different settings of one stand-in at the same time, run after run; every
// change of both is in the mouse at the end.
TEST_F(CliTwoProgramsTest, RunsAtTheSameTimeLoseNoChange) {
  ASSERT_EQ(Tool("--sim-state m.state dpi-step 1 1").status, 0);
  const auto script = [this](const std::string& command, int runs, std::vector<int>& statuses) {
    for (int i = 1; i <= runs; ++i) {
      statuses.push_back(Tool("--sim-state m.state " + command + " " + std::to_string(i) + " " +
                              (command == "dpi-step" ? "9" : "123456"))
                             .status);
    }
  };
  std::vector<int> dpi;
  std::vector<int> colours;
  std::thread first([&] { script("dpi-step", 8, dpi); });
  std::thread second([&] { script("led-colour", 7, colours); });
  first.join();
  second.join();
  EXPECT_EQ(dpi, std::vector<int>(8, 0));
  EXPECT_EQ(colours, std::vector<int>(7, 0));

  const std::string shown = Tool("--sim-state m.state show").out;
  for (int level = 1; level <= 8; ++level) {
    EXPECT_NE(shown.find("level " + std::to_string(level) + "  2400"), std::string::npos) << shown;
  }
  EXPECT_NE(shown.find("LED colours: #113355 #113355 #113355 #113355 #113355 #113355 #113355"),
            std::string::npos)
      << shown;
}

}  // namespace
}  // namespace corvid
