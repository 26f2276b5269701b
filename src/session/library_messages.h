// SPDX-License-Identifier: MIT
#pragma once

// What a command of the PC macro library came to, said in the session's language: its own
// refusals and remarks from the tool's texts, a file that failed as file errors are said, any
// other status in the words the macro texts give it.

#include <string>

#include "macros/pc_macro_library.h"
#include "session/session.h"

namespace corvid::session {

// The message of `result`; empty when it has none.
std::string LibraryResultText(const Session& session, const macros::PCMacroResult& result);

}  // namespace corvid::session
