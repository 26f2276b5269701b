// SPDX-License-Identifier: MIT
#include "model/data_buf.h"

#include <cassert>

namespace corvid::model {

// image_ is declared before keyCodeText_, so it is built first and the code text starts out
// matching the default image.
DataBuf::DataBuf() : keyCodeText_(BuildKeyCodeText(image_.profile)) {}

const std::string& DataBuf::SlotCodeText(int layer, int slot) const {
  assert(IsValidLayer(layer) && IsValidSlot(slot));
  // A lasting empty string, because a reference must be returned for a bad position when asserts
  // are compiled out.
  static const std::string kNoSlot;
  if (!IsValidLayer(layer) || !IsValidSlot(slot)) return kNoSlot;
  // Slots count from 1, while the text rows are indexed from 0.
  return keyCodeText_[layer][slot - 1];
}

bool DataBuf::SetSlotCodeText(int layer, int slot, std::string_view text) {
  if (!IsValidLayer(layer) || !IsValidSlot(slot)) return false;
  const auto code = ParseSlotCodeText(text);
  if (!code) return false;
  SetSlotCode(layer, slot, *code);
  return true;
}

void DataBuf::SetSlotCode(int layer, int slot, const SlotBytes& code) {
  assert(IsValidLayer(layer) && IsValidSlot(slot));
  if (!IsValidLayer(layer) || !IsValidSlot(slot)) return;
  // The text is rebuilt from the bytes, not copied from the caller's text, so it always shows the
  // normalised form of what is stored.
  keyCodeText_[layer][slot - 1] = model::SlotCodeText(code);
  image_.profile.SetSlot(layer, slot, code);
}

void DataBuf::LoadSections(const SectionImage& source) {
  image_ = source;
  keyCodeText_ = BuildKeyCodeText(image_.profile);
}

void PrepareProfileSave(DataBuf& dataBuf, StorageKind macroStorage, DeviceImage& deviceImage) {
  // The marker is set before the parameter checksum is recomputed so that the checksum covers it;
  // if there is no marker, the byte is left untouched.
  if (const auto marker = StorageMarkerFor(macroStorage)) {
    dataBuf.Parameter().SetStorageMarker(*marker);
  }
  deviceImage.sections.parameter = dataBuf.RecomputeParameterChecksum();
  CommitProfileSection(dataBuf, deviceImage);
}

void CommitProfileSection(DataBuf& dataBuf, DeviceImage& deviceImage) {
  deviceImage.sections.profile = dataBuf.RecomputeProfileChecksum();
}

void PackedCopies::RefreshFrom(const ParameterSection& parameter) {
  fireKey1RepeatMinusOne = parameter.FireKey1RepeatMinusOne();
  fireKey2RepeatMinusOne = parameter.FireKey2RepeatMinusOne();
  // The nibble holds the level count minus one, so a nibble of 3 gives 4 levels. A nibble at or
  // above kDpiLevelCount leaves dpiLevelCount as it was, while currentDpiLevel is always updated.
  if (parameter.DpiLevelCountNibble() < kDpiLevelCount) {
    dpiLevelCount = parameter.DpiLevelCountNibble() + 1;
  }
  currentDpiLevel = parameter.CurrentDpiLevelNibble();
}

}  // namespace corvid::model
