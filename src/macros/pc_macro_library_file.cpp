// SPDX-License-Identifier: MIT
// The PC macro library's file: where it lives, reading it, taking in another program's changes,
// saving it and keeping copies of it.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "common/file_io.h"
#include "macros/pc_macro_library.h"
#include "shell/language_file.h"
#include "shell/tool_texts.h"

namespace corvid::macros {
namespace {

constexpr std::string_view kDataFolderName = "corvid88";
constexpr std::string_view kDamagedSuffix = ".damaged";
// A copy is made from the bytes only where the file system has no hard links; a file this large is
// no library anyone made.
constexpr std::size_t kCopyLimit = 64 * 1024 * 1024;
constexpr int kCopyNames = 99;

std::string Filled(int language, std::string_view key, const std::vector<std::string>& arguments) {
  return shell::WithArguments(shell::LanguageText(language, key), arguments);
}

}  // namespace

void SetLibraryMessage(PCMacroResult& result, std::string_view key,
                       std::vector<std::string> arguments) {
  result.messageKey = key;
  result.messageArguments = std::move(arguments);
  result.message = Filled(1, key, result.messageArguments);
}

std::string LibraryMessageText(int language, const PCMacroResult& result) {
  if (result.messageKey.empty()) return result.message;
  return Filled(language, result.messageKey, result.messageArguments);
}

std::string LibraryNoticeText(int language, const PCMacroResult& result) {
  std::string text;
  for (const PCMacroText& notice : result.notices) {
    if (!text.empty()) text += ' ';
    text += Filled(language, notice.key, notice.arguments);
  }
  return text;
}

PCMacroLibraryLocation LocatePCMacroLibrary(std::string_view pathSetting,
                                            const std::filesystem::path& explicitFile) {
  if (!explicitFile.empty()) return {explicitFile, {}};
  if (!pathSetting.empty()) {
    // A plain prefix, as layout files have always given it.
    return {std::filesystem::path(std::string(pathSetting) + std::string(kPCMacroFileName)), {}};
  }

  std::filesystem::path dataHome;
  const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute()) {
    dataHome = xdgDataHome;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
      return {{}, "no folder for the macro library: neither XDG_DATA_HOME nor HOME is set"};
    }
    dataHome = std::filesystem::path(home) / ".local" / "share";
  }
  const std::filesystem::path folder = dataHome / kDataFolderName;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {{}, folder.string() + ": cannot create the folder: " + error.message()};
  return {folder / kPCMacroFileName, {}};
}

std::filesystem::path WithBinExtension(const std::filesystem::path& chosen) {
  const std::string name = chosen.filename().string();
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (tail == ".bin") return chosen;
  std::filesystem::path withExtension = chosen;
  withExtension += ".bin";
  return withExtension;
}

void PcMacroLibrary::ReadSlotBytes(std::span<const std::uint8_t> bytes, PCMacroSlot& slot) {
  const std::size_t nameBytes = std::min(bytes.size(), kMacroNameFieldSize);
  std::copy_n(bytes.begin(), nameBytes, slot.name.begin());
  if (bytes.size() <= kMacroNameFieldSize) return;
  const std::size_t bodyBytes = std::min(bytes.size() - kMacroNameFieldSize, kMacroBodySize);
  std::copy_n(bytes.begin() + kMacroNameFieldSize, bodyBytes, slot.body.begin());
}

void PcMacroLibrary::AppendSlotBytes(const PCMacroSlot& slot, std::vector<std::uint8_t>& bytes) {
  bytes.insert(bytes.end(), slot.name.begin(), slot.name.end());
  bytes.insert(bytes.end(), slot.body.begin(), slot.body.end());
}

PCMacroFileRead PcMacroLibrary::ReadLibraryBytes(std::span<const std::uint8_t> bytes, Slots& slots,
                                                 bool wholeSlotsOnly) {
  PCMacroFileRead read;
  read.fileSize = bytes.size();
  read.expectedSize = kPCMacroFileSize;
  const std::size_t taken = std::min(bytes.size(), kPCMacroFileSize);
  for (std::size_t i = 0; i * kPCMacroSlotSize < taken; ++i) {
    const std::size_t offset = i * kPCMacroSlotSize;
    if (wholeSlotsOnly && offset + kPCMacroSlotSize > taken) break;
    ReadSlotBytes(bytes.subspan(offset, std::min(kPCMacroSlotSize, taken - offset)), slots[i]);
  }

  // The list shows used slots in order and item i must be slot i, so used slots after a free one
  // move down; a free slot keeps nothing, or a new macro there would inherit stray steps.
  Slots compacted{};
  std::size_t used = 0;
  for (std::size_t i = 0; i < kPCMacroSlotCount; ++i) {
    if (slots[i].IsFree()) {
      if (slots[i] != PCMacroSlot{}) ++read.freeSlotsCleared;
      continue;
    }
    if (i != used) ++read.slotsMoved;
    compacted[used++] = slots[i];
  }
  slots = compacted;
  return read;
}

bool PcMacroLibrary::TakeInChanges(PCMacroResult& result) {
  // One byte past the format tells a longer file from a whole one.
  const common::FileRead read = common::ReadFileUpTo(file_, kPCMacroFileSize + 1);
  if (!read.ok()) {
    if (read.missing) {
      // Removed meanwhile: the library as this program holds it stands, and the next save makes
      // the file again.
      synced_.reset();
      damagedCopyPending_ = false;
      return true;
    }
    result.status = PCMacroStatus::kReadFailed;
    result.message = read.error;
    result.fileFailure = read.failure;
    return false;
  }
  if (synced_ && *synced_ == read.bytes) return true;
  Slots loaded{};
  PCMacroFileRead fileRead = ReadLibraryBytes(read.bytes, loaded);
  fileRead.fileSize = static_cast<std::size_t>(read.size);
  slots_ = loaded;
  result.reloaded = synced_.has_value();
  result.fileRead = fileRead;
  synced_ = read.bytes;
  damagedCopyPending_ = !fileRead.IsExact();
  if (damagedCopyPending_) {
    openedDamaged_ = fileRead;
  } else {
    openedDamaged_.reset();
  }
  return true;
}

std::optional<std::filesystem::path> PcMacroLibrary::KeepCopy(std::string_view suffix,
                                                              PCMacroResult& result) {
  std::string reason = "every name for a copy is taken";
  for (int attempt = 1; attempt <= kCopyNames; ++attempt) {
    std::filesystem::path copy = file_;
    copy += std::string(suffix);
    if (attempt > 1) copy += "." + std::to_string(attempt);
    // Never over an earlier copy: that one may hold what this one does not. A second name for the
    // file costs no space, so a full disk cannot leave half a copy.
    const common::FileResult linked = common::LinkNewName(file_, copy);
    if (linked) return copy;
    if (linked.existed) continue;
    // No hard links here: the bytes, whole or not at all. A file that is gone leaves the library
    // as this program holds it.
    const common::FileRead read = common::ReadFileUpTo(file_, kCopyLimit);
    if (!read.ok() && !read.missing) {
      reason = read.error;
      break;
    }
    if (read.longer) {
      reason = "it is too large to copy";
      break;
    }
    const common::FileResult written =
        common::WriteNewFileAtomically(copy, read.missing ? ToBytes() : read.bytes);
    if (written) return copy;
    if (written.existed) continue;
    reason = written.error;
    break;
  }
  result.status = PCMacroStatus::kWriteFailed;
  SetLibraryMessage(result, kCopyFailedKey, {file_.string(), reason});
  return std::nullopt;
}

void PcMacroLibrary::Save(PCMacroResult& result) {
  result.file = file_;
  if (damagedCopyPending_ && synced_) {
    const std::optional<std::filesystem::path> copy = KeepCopy(kDamagedSuffix, result);
    if (!copy) return;
    damagedCopyPending_ = false;
    result.damagedCopy = *copy;
  }
  std::vector<std::uint8_t> bytes = ToBytes();
  const common::FileResult written = common::WriteFileAtomically(file_, bytes);
  if (!written) {
    result.status = PCMacroStatus::kWriteFailed;
    result.message = written.error;
    result.fileFailure = written.failure;
    return;
  }
  synced_ = std::move(bytes);
}

std::vector<std::uint8_t> PcMacroLibrary::ToBytes() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPCMacroFileSize);
  for (const PCMacroSlot& slot : slots_) AppendSlotBytes(slot, bytes);
  return bytes;
}

}  // namespace corvid::macros
