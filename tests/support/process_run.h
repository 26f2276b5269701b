// SPDX-License-Identifier: MIT
#pragma once

// Runs a shell command line and collects what it prints, for the tests that run the programs.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace corvid::testing_support {

struct ProcessRun {
  int status = -1;  // the exit status; -1 when the process did not exit by itself
  std::string out;  // standard output
};

inline ProcessRun RunShell(const std::string& command) {
  ProcessRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    run.out.append(buffer.data(), got);
  }
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

}  // namespace corvid::testing_support
