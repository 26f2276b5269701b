// SPDX-License-Identifier: MIT
#include "session/file_messages.h"

#include <cerrno>

#include "shell/language_file.h"
#include "shell/tool_texts.h"

namespace corvid::session {
namespace {

// The text key for the step that failed; a value outside the listed steps falls back to the open
// text.
const char* StepKey(common::FileStep step) {
  switch (step) {
    case common::FileStep::kOpen:
      return "FileCannotOpen";
    case common::FileStep::kRead:
      return "FileCannotRead";
    case common::FileStep::kWrite:
      return "FileCannotWrite";
    case common::FileStep::kReplace:
      return "FileCannotReplace";
    case common::FileStep::kCreateTemporary:
      return "FileCannotCreateTemporary";
  }
  return "FileCannotOpen";
}

// The reasons a user meets; the rarer ones are named by their number.
const char* ReasonKey(int errorNumber) {
  // A number not listed returns null, and the caller then names it by its number through
  // "ReasonSystem".
  switch (errorNumber) {
    case ENOENT:
      return "ReasonNotFound";
    case EACCES:
    // Both are told as one refusal, and ENOSPC with EDQUOT as one lack of space.
    case EPERM:
      return "ReasonDenied";
    case EISDIR:
      return "ReasonIsFolder";
    case ENOTDIR:
      return "ReasonNotFolder";
    case ENOSPC:
    case EDQUOT:
      return "ReasonNoSpace";
    case EROFS:
      return "ReasonReadOnly";
    case ENAMETOOLONG:
      return "ReasonNameTooLong";
    case ELOOP:
      return "ReasonLinkLoop";
    case EBUSY:
      return "ReasonWriterBusy";
    default:
      return nullptr;
  }
}

// What stands at the name instead of a file.
const char* KindKey(common::FileKind kind) {
  switch (kind) {
    case common::FileKind::kFolder:
      return "ReasonIsFolder";
    case common::FileKind::kPipe:
      return "ReasonIsPipe";
    case common::FileKind::kDevice:
      return "ReasonIsDevice";
    case common::FileKind::kSocket:
      return "ReasonIsSocket";
    case common::FileKind::kOther:
    case common::FileKind::kFile:
      break;
  }
  // kFile and kOther both end here, though the caller asks only when the kind is not kFile.
  return "ReasonNotAFile";
}

}  // namespace

std::string FileErrorText(int language, const common::FileError& failure) {
  // The kind of thing at the path wins over the error number; only for a plain file does errno
  // choose the reason, so an unlisted errno such as EIO becomes "ReasonSystem" with its number.
  const char* reasonKey = failure.kind != common::FileKind::kFile ? KindKey(failure.kind)
                                                                  : ReasonKey(failure.errorNumber);
  const std::string reason =
      reasonKey ? std::string(shell::LanguageText(language, reasonKey))
                : shell::WithArguments(shell::LanguageText(language, "ReasonSystem"),
                                       {std::to_string(failure.errorNumber)});
  // The step text gets two arguments, the path first and the reason second.
  return shell::WithArguments(shell::LanguageText(language, StepKey(failure.step)),
                              {failure.path.string(), reason});
}

}  // namespace corvid::session
