// SPDX-License-Identifier: MIT
#include "macros/pc_macro_library.h"

#include <algorithm>
#include <utility>

#include "common/file_io.h"
#include "common/runtime_lock.h"
#include "macros/conversion.h"
#include "shell/resources.h"

namespace corvid::macros {
namespace {

constexpr std::string_view kTemplateResource = "PCMacroData";
constexpr std::string_view kBeforeImportSuffix = ".before-import";
// A change takes a fraction of a second; a program that keeps the library longer has hung.
constexpr auto kLibraryPatience = std::chrono::seconds(5);

PCMacroResult Failed(PCMacroStatus status) {
  PCMacroResult result;
  result.status = status;
  return result;
}

PCMacroResult ReadFailed(const common::FileRead& read) {
  PCMacroResult result = Failed(PCMacroStatus::kReadFailed);
  result.message = read.error;
  result.fileFailure = read.failure;
  return result;
}

PCMacroResult WriteExport(const std::filesystem::path& chosen,
                          std::span<const std::uint8_t> bytes) {
  PCMacroResult result;
  result.file = WithBinExtension(chosen);
  const common::FileResult written = common::WriteFileAtomically(result.file, bytes);
  if (!written) {
    result.status = PCMacroStatus::kWriteFailed;
    result.message = written.error;
    result.fileFailure = written.failure;
  }
  return result;
}

}  // namespace

// One change of the library: the library held for this program, the file's changes taken in, and
// the list as it was shown before them, to find the macro a command was given for.
class PcMacroLibrary::Change {
 public:
  Change(PcMacroLibrary& library, PCMacroResult& result)
      : library_(library), result_(result), shown_(library.slots_) {
    const common::LockStatus status = common::RuntimeLock::Take(
        common::FileLockName("library", library.file_), kLibraryPatience, turn_);
    if (status == common::LockStatus::kBusy) {
      result.status = PCMacroStatus::kBusy;
      SetLibraryMessage(result, kLibraryBusyKey);
      return;
    }
    ready_ = library.TakeInChanges(result);
  }

  explicit operator bool() const { return ready_; }

  // Where item `index` of the list as shown stands now; nothing, with the result saying so, when
  // another program removed or renamed it.
  std::optional<std::size_t> Find(std::size_t index) {
    if (!result_.reloaded) return index;
    const MacroNameField& name = shown_[index].name;
    for (std::size_t i = 0; i < library_.Count(); ++i) {
      if (library_.slots_[i].name == name) return result_.selected = i;
    }
    result_.status = PCMacroStatus::kChangedElsewhere;
    SetLibraryMessage(result_, kMacroChangedElsewhereKey);
    return std::nullopt;
  }

 private:
  PcMacroLibrary& library_;
  PCMacroResult& result_;
  const Slots shown_;
  common::RuntimeLock turn_;
  bool ready_ = false;
};

PcMacroLibrary::PcMacroLibrary(std::filesystem::path file) : file_(std::move(file)) {}

PCMacroResult PcMacroLibrary::CheckPCMacro() {
  PCMacroResult result;
  result.file = file_;
  openedDamaged_.reset();
  damagedCopyPending_ = false;
  synced_.reset();
  // Made from the template under the library's lock, so that two programs started at once
  // neither make it twice nor read it half made.
  const Change change(*this, result);
  if (!change || synced_) return result;
  Slots fromTemplate{};
  if (const auto templateBytes = shell::ResourceBytes(kTemplateResource)) {
    ReadLibraryBytes(*templateBytes, fromTemplate);
  }
  slots_ = fromTemplate;
  Save(result);
  return result;
}

PCMacroResult PcMacroLibrary::RefreshPCMacro() {
  PCMacroResult result;
  result.file = file_;
  if (const Change change(*this, result); change) Save(result);
  return result;
}

PCMacroResult PcMacroLibrary::Reload() {
  PCMacroResult result;
  result.file = file_;
  TakeInChanges(result);
  return result;
}

std::vector<std::string> PcMacroLibrary::RefreshPCMacroName() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < Count(); ++i) names.push_back(MacroNameFieldToName(slots_[i].name));
  return names;
}

std::size_t PcMacroLibrary::Count() const {
  const auto firstFree =
      std::find_if(slots_.begin(), slots_.end(), [](const PCMacroSlot& s) { return s.IsFree(); });
  return static_cast<std::size_t>(firstFree - slots_.begin());
}

std::optional<MacroNameField> PcMacroLibrary::CheckNewName(std::string_view name,
                                                           PCMacroResult& result) const {
  if (!IsStorableMacroNameText(name)) {
    result.status = PCMacroStatus::kNameNotText;
    return std::nullopt;
  }
  const std::optional<MacroNameField> field = NameToMacroNameField(name);
  if (!field) {
    result.status = PCMacroStatus::kNameTooLong;
    return std::nullopt;
  }
  // Also an empty name, or one that starts with a NUL character.
  if (IsEmptyMacroName(*field)) {
    result.status = PCMacroStatus::kIgnored;
    return std::nullopt;
  }
  // Compared as the list shows it, so a name is refused exactly when an item already reads the
  // same.
  const std::string shown = MacroNameFieldToName(*field);
  for (std::size_t i = 0; i < Count(); ++i) {
    if (MacroNameFieldToName(slots_[i].name) == shown) {
      result.status = PCMacroStatus::kDuplicateName;
      result.messageKey = kDuplicateMacroMessage;
      return std::nullopt;
    }
  }
  return field;
}

PCMacroResult PcMacroLibrary::ApplyMacroName(PendingMacroName& pending,
                                             std::optional<std::size_t> selected,
                                             std::string_view name) {
  if (name.empty() || pending == PendingMacroName::kNone) return Failed(PCMacroStatus::kIgnored);
  const PendingMacroName request = std::exchange(pending, PendingMacroName::kNone);
  if (request == PendingMacroName::kNew) return NewMacro(name);
  if (!selected) return Failed(PCMacroStatus::kNoSuchMacro);
  return RenameMacro(*selected, name);
}

PCMacroResult PcMacroLibrary::NewMacro(std::string_view name) {
  if (IsFull()) return Failed(PCMacroStatus::kLibraryFull);
  PCMacroResult result;
  const Change change(*this, result);
  if (!change) return result;
  if (IsFull()) {
    result.status = PCMacroStatus::kLibraryFull;
    return result;
  }
  const std::optional<MacroNameField> field = CheckNewName(name, result);
  if (!field) return result;
  const std::size_t index = Count();
  slots_[index] = PCMacroSlot{*field, MacroBody{}};
  result.selected = index;
  Save(result);
  return result;
}

PCMacroResult PcMacroLibrary::RenameMacro(std::size_t index, std::string_view name) {
  if (index >= Count()) return Failed(PCMacroStatus::kNoSuchMacro);
  PCMacroResult result;
  Change change(*this, result);
  if (!change) return result;
  const std::optional<std::size_t> at = change.Find(index);
  if (!at) return result;
  const std::optional<MacroNameField> field = CheckNewName(name, result);
  if (!field) return result;
  slots_[*at].name = *field;
  result.selected = *at;
  Save(result);
  return result;
}

PCMacroResult PcMacroLibrary::DeleteMacro(std::size_t index) {
  if (index >= Count()) return Failed(PCMacroStatus::kNoSuchMacro);
  PCMacroResult result;
  Change change(*this, result);
  if (!change) return result;
  const std::optional<std::size_t> at = change.Find(index);
  if (!at) return result;
  std::move(slots_.begin() + static_cast<std::ptrdiff_t>(*at) + 1, slots_.end(),
            slots_.begin() + static_cast<std::ptrdiff_t>(*at));
  slots_.back() = PCMacroSlot{};
  result.selected.reset();
  if (Count() > 0) result.selected = *at == 0 ? 0 : *at - 1;
  Save(result);
  return result;
}

PCMacroResult PcMacroLibrary::SetMacroBody(std::size_t index, const MacroBody& body) {
  if (index >= Count()) return Failed(PCMacroStatus::kNoSuchMacro);
  PCMacroResult result;
  Change change(*this, result);
  if (!change) return result;
  const std::optional<std::size_t> at = change.Find(index);
  if (!at) return result;
  slots_[*at].body = body;
  result.selected = *at;
  Save(result);
  return result;
}

PCMacroResult PcMacroLibrary::ImportOne(const std::filesystem::path& file) {
  if (!CanImportOne()) return Failed(PCMacroStatus::kLibraryFull);
  const common::FileRead read = common::ReadFileUpTo(file, kPCMacroSlotSize);
  if (!read.ok()) return ReadFailed(read);
  PCMacroResult result;
  result.fileRead = PCMacroFileRead{.fileSize = static_cast<std::size_t>(read.size),
                                    .expectedSize = kPCMacroSlotSize};
  // Anything else, a profile of 768 bytes say, would give a macro of garbage.
  if (read.size != kPCMacroSlotSize) {
    result.status = PCMacroStatus::kNotWholeFile;
    SetLibraryMessage(result, kNotSingleMacroKey,
                      {file.string(), std::to_string(read.size), std::to_string(kPCMacroSlotSize)});
    return result;
  }
  PCMacroSlot incoming;
  ReadSlotBytes(read.bytes, incoming);
  // A free name field would add an item that the library itself counts as free.
  if (incoming.IsFree()) {
    result.status = PCMacroStatus::kNoMacroInFile;
    return result;
  }
  const Change change(*this, result);
  if (!change) return result;
  if (!CanImportOne()) {
    result.status = PCMacroStatus::kLibraryFull;
    return result;
  }
  const std::size_t index = Count();
  for (std::size_t i = 0; i < index; ++i) {
    if (slots_[i].name == incoming.name) {
      result.status = PCMacroStatus::kDuplicateName;
      result.messageKey = kDuplicateMacroMessage;
      return result;
    }
  }
  slots_[index] = incoming;
  result.selected = index;
  Save(result);
  return result;
}

PCMacroResult PcMacroLibrary::ImportAll(const std::filesystem::path& file, bool force) {
  const common::FileRead read = common::ReadFileUpTo(file, kPCMacroFileSize);
  if (!read.ok()) return ReadFailed(read);
  PCMacroResult result;
  // A refusal says what the file is and what it should have been: `unit` bytes.
  const auto refuse = [&](PCMacroStatus status, std::string_view key, std::size_t unit) {
    result.status = status;
    result.fileRead = PCMacroFileRead{.fileSize = static_cast<std::size_t>(read.size),
                                      .expectedSize = kPCMacroFileSize};
    SetLibraryMessage(result, key,
                      {file.string(), std::to_string(read.size), std::to_string(unit)});
    return result;
  };
  // A file shorter than one macro slot has nothing to take, however much the user insists.
  if (read.size < kPCMacroSlotSize) {
    return refuse(PCMacroStatus::kNoMacroInFile, kNoWholeSlotKey, kPCMacroSlotSize);
  }
  if (read.size != kPCMacroFileSize && !force) {
    return refuse(PCMacroStatus::kNotWholeFile, kNotWholeLibraryKey, kPCMacroFileSize);
  }
  const Change change(*this, result);
  if (!change) return result;
  const std::optional<std::filesystem::path> copy = KeepCopy(kBeforeImportSuffix, result);
  if (!copy) return result;
  result.keptCopy = *copy;

  // A short file gives the whole slots it holds; a slot it ends in would mix two macros.
  Slots merged = slots_;
  result.fileRead = ReadLibraryBytes(read.bytes, merged, /*wholeSlotsOnly=*/true);
  result.fileRead->fileSize = static_cast<std::size_t>(read.size);
  slots_ = merged;
  Save(result);
  if (!result.ok()) return result;
  if (read.size < kPCMacroFileSize) {
    result.notices.push_back(
        {std::string(kPartlyImportedKey),
         {std::to_string(read.size / kPCMacroSlotSize), std::to_string(kPCMacroSlotCount)}});
  }
  result.notices.push_back({std::string(kKeptBeforeImportKey), {copy->string()}});
  return result;
}

PCMacroResult PcMacroLibrary::ExportOne(std::size_t index, const std::filesystem::path& chosen) {
  if (index >= Count()) return Failed(PCMacroStatus::kNoSuchMacro);
  PCMacroResult result;
  Change change(*this, result);
  if (!change) return result;
  const std::optional<std::size_t> at = change.Find(index);
  if (!at) return result;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPCMacroSlotSize);
  AppendSlotBytes(slots_[*at], bytes);
  PCMacroResult exported = WriteExport(chosen, bytes);
  exported.reloaded = result.reloaded;
  exported.selected = result.selected;
  return exported;
}

PCMacroResult PcMacroLibrary::ExportAll(const std::filesystem::path& chosen) {
  PCMacroResult result;
  if (const Change change(*this, result); !change) return result;
  PCMacroResult exported = WriteExport(chosen, ToBytes());
  exported.reloaded = result.reloaded;
  return exported;
}

std::optional<PCMacroView> PcMacroLibrary::ShowMacro(std::size_t index) const {
  if (index >= Count()) return std::nullopt;
  const MacroBody& body = slots_[index].body;
  const std::size_t length = FindTerminatorOffset(body) + 1;
  if (length <= 1) return std::nullopt;
  // A body without three closing zeros in its slot runs to the slot's end.
  const std::size_t shown = std::min(length, body.size());
  PCMacroView view;
  view.bodyLength = length;
  view.hexText = BytesToHexText(std::span(body).first(shown));
  view.decoded = MacroToMemo(body, length - 1);
  return view;
}

}  // namespace corvid::macros
