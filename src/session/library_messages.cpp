// SPDX-License-Identifier: MIT
#include "session/library_messages.h"

#include "session/file_messages.h"
#include "session/macro_result_text.h"

namespace corvid::session {

std::string LibraryResultText(const Session& session, const macros::PCMacroResult& result) {
  // A file failure is told only when the result has no message key of its own.
  if (result.messageKey.empty() && result.fileFailure) {
    return FileErrorText(session.CurrentLanguage(), *result.fileFailure);
  }
  if (!result.messageKey.empty() || !result.message.empty()) {
    return macros::LibraryMessageText(session.CurrentLanguage(), result);
  }
  const std::string_view key = LibraryStatusKey(result.status);
  // An empty status key gives empty text rather than the key itself.
  return key.empty() ? std::string() : session.Text(key);
}

}  // namespace corvid::session
