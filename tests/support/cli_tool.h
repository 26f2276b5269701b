// SPDX-License-Identifier: MIT
#pragma once

// Runs corvid88ctl as a process in a test's folder, the way a user or a script runs it.

#include <filesystem>
#include <string>

#include "support/process_run.h"

namespace corvid::testing_support {

using ToolRun = ProcessRun;  // status 124 when the run had to be stopped

// Runs the tool in `folder` with standard error discarded, or mixed into `out`. A run that takes
// longer than `seconds` is stopped: a hang fails the test instead of hanging it.
inline ToolRun RunTool(const std::filesystem::path& folder, const std::string& arguments,
                       bool withErrors = false, int seconds = 30) {
  return RunShell("cd '" + folder.string() + "' && timeout -k 5 " + std::to_string(seconds) +
                  " '" CORVID88CTL_PATH "' " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

}  // namespace corvid::testing_support
