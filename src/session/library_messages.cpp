// SPDX-License-Identifier: MIT
#include "session/library_messages.h"

#include "session/file_messages.h"

namespace corvid::session {

std::string LibraryResultText(const Session& session, const macros::PCMacroResult& result) {
  if (result.messageKey.empty() && result.fileFailure) {
    return FileErrorText(session.CurrentLanguage(), *result.fileFailure);
  }
  return macros::LibraryMessageText(session.CurrentLanguage(), result);
}

}  // namespace corvid::session
