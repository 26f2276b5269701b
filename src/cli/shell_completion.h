// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

namespace corvid::cli {

struct Options;

// `completion bash|zsh|fish`: the completion script of the shell, made from the table of commands
// and the options of the help.
int PrintCompletion(const Options& options, std::ostream& out);

}  // namespace corvid::cli
