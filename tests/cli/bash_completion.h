// SPDX-License-Identifier: MIT
#pragma once

// Runs a bash completion script's function as bash would on a TAB and returns what it offers.

#include <filesystem>
#include <string>

#include "support/process_run.h"

namespace corvid::testing_support {

// WORDS is the command line as bash words up to the one being completed, which is last ("" for an
// empty one); the script `completion.bash` in FOLDER is loaded and run there. The offers, one line.
inline std::string BashOffers(const std::filesystem::path& folder, const std::string& words) {
  // compopt works only inside a real completion; outside it only changes how bash inserts.
  return RunShell(
             "cd '" + folder.string() +
             "' && bash -c 'compopt() { :; }; . ./completion.bash; COMP_WORDS=(" + words +
             "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _corvid88ctl; echo \"${COMPREPLY[*]}\"'")
      .out;
}

}  // namespace corvid::testing_support
