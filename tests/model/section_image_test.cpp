// SPDX-License-Identifier: MIT
#include "model/section_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/device_image.h"
#include "model/section_fields.h"

namespace corvid::model {
namespace {

// The shipped default sections with vendor 0x1209, product 0x0001 and their parameter checksum.
constexpr std::array<std::uint8_t, kSectionImageSize> kShippedSections = {
    0xE0, 0x31, 0x12, 0x09, 0x00, 0x01, 0xBF, 0x7F, 0x7F, 0xCF, 0xAF, 0x00, 0x00, 0x45, 0x02, 0xEF,
    0x10, 0x70, 0x10, 0x40, 0x10, 0xFF, 0x00, 0x48, 0x00, 0x03, 0x03, 0x48, 0x96, 0xFA, 0x20, 0x03,
    0x02, 0x01, 0xEF, 0x15, 0x2F, 0xF2, 0x75, 0x43, 0x65, 0x98, 0xBA, 0x00, 0x00, 0x00, 0x00, 0xFF,
    0x00, 0x64, 0x00, 0x64, 0x0C, 0x0C, 0x0F, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x0F, 0x0F,
    0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0x00, 0xF0, 0xF0,
    0x0F, 0x0F, 0x70, 0xFF, 0xF0, 0xFF, 0xF7, 0x48, 0x49, 0x44, 0x20, 0x47, 0x61, 0x6D, 0x69, 0x6E,
    0x67, 0x20, 0x6D, 0x6F, 0x75, 0x73, 0x65, 0x00, 0x01, 0x01, 0x00, 0x00, 0x09, 0x01, 0x00, 0x00,
    0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00,
    0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x07, 0x01, 0x00, 0x00,
    0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x09, 0x01, 0x00, 0x00,
    0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00,
    0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x07, 0x01, 0x00, 0x00,
    0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x09, 0x01, 0x00, 0x00,
    0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00,
    0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x07, 0x01, 0x00, 0x00,
    0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBE};

// Loads the whole shipped table into a default image; a later test checks that ToBytes returns the
// table unchanged, so the copy is byte for byte.
SectionImage ShippedImage() {
  SectionImage image;
  image.CopyPrefixFrom(kShippedSections);
  return image;
}

// Reads every named getter against a known table, so a wrong offset or bit mask in any getter
// shows up here.
TEST(SectionImageTest, ShippedDefaultsReadThroughTheNamedFields) {
  const SectionImage image = ShippedImage();
  const ParameterSection& p = image.parameter;

  EXPECT_EQ(p.StorageMarker(), 0xE0);
  EXPECT_EQ(p.FireKey1RepeatMinusOne(), 1);
  EXPECT_EQ(p.FireKey2RepeatMinusOne(), 3);
  EXPECT_EQ(p.UsbVendorId(), 0x1209);
  EXPECT_EQ(p.UsbProductId(), 0x0001);
  EXPECT_EQ(p.ReportRate(), UsbReportRate::Hz1000);
  EXPECT_EQ(p.MacroStorageKind(), StorageKind::I2C);
  EXPECT_EQ(p.ActiveLayer(), 1);
  EXPECT_EQ(p.LedFamily(), LedFamilyKind::NT);
  EXPECT_EQ(p.LedMode(), 2);
  // The count nibble holds the level count less one, so the shipped 8 levels read back as nibble
  // 7.
  EXPECT_EQ(p.DpiLevelCountNibble() + 1, 8);
  EXPECT_EQ(p.CurrentDpiLevelNibble(), 5);

  const std::vector<int> expectedDpi = {800, 1000, 1200, 1600, 2400, 3200, 4800, 6000};
  std::vector<int> dpi;
  // DpiStep returns an index into kDpiStepValues; at() throws on an index outside the table, which
  // fails the test instead of reading past it.
  for (int level = 1; level <= kDpiLevelCount; ++level) {
    dpi.push_back(kDpiStepValues.at(static_cast<std::size_t>(p.DpiStep(level))));
  }
  EXPECT_EQ(dpi, expectedDpi);

  EXPECT_EQ(p.LedStepTime(), 12);
  // Time and copy both hold 12, and 12 falls in the 11..15 band that reads back as step 3 (see the
  // step-time test).
  EXPECT_EQ(p.LedStepTimeCopy(), 12);
  EXPECT_EQ(p.LedStep(), 3);

  const std::array<ColourChannels, kLedColourCount> ledColours = {
      {{15, 0, 0}, {0, 15, 0}, {0, 0, 15}, {15, 15, 0}, {15, 0, 15}, {0, 15, 15}, {15, 15, 15}}};
  // Streaming n into the failure names the colour that differs.
  for (int n = 1; n <= kLedColourCount; ++n) EXPECT_EQ(p.LedColour(n), ledColours[n - 1]) << n;

  const std::array<ColourChannels, kDpiLevelCount> dpiColours = {{{15, 0, 0},
                                                                  {0, 15, 0},
                                                                  {0, 0, 15},
                                                                  {15, 15, 0},
                                                                  {15, 0, 15},
                                                                  {0, 7, 15},
                                                                  {0, 15, 7},
                                                                  {15, 15, 15}}};
  for (int level = 1; level <= kDpiLevelCount; ++level) {
    EXPECT_EQ(p.DpiColour(level), dpiColours[level - 1]) << level;
  }

  EXPECT_EQ(p.ProductString(), "HID Gaming mouse");

  // All three layers carry the same buttons.
  const std::array<SlotBytes, kSlotsPerLayer> slots = {{{0x01, 0x01, 0, 0},
                                                        {0x09, 0x01, 0, 0},
                                                        {0x01, 0x08, 0, 0},
                                                        {0, 0, 0, 0},
                                                        {0x01, 0x02, 0, 0},
                                                        {0x0D, 0, 0, 0},
                                                        {0x01, 0x10, 0, 0},
                                                        {0, 0, 0, 0},
                                                        {0x01, 0x04, 0, 0},
                                                        {0x07, 0x01, 0, 0},
                                                        {0x09, 0, 0, 0},
                                                        {0, 0, 0, 0}}};
  // Layers count from 0 and slots from 1; each layer is compared with the same twelve slot values.
  for (int layer = 0; layer < kKeyLayerCount; ++layer) {
    for (int slot = 1; slot <= kSlotsPerLayer; ++slot) {
      EXPECT_EQ(image.profile.Slot(layer, slot), slots[slot - 1]) << layer << "/" << slot;
    }
  }
}

TEST(SectionImageTest, ChecksumsAreTheByteSumXor5A) {
  SectionImage image = ShippedImage();
  EXPECT_EQ(image.profile.ComputedChecksum(), 0xBE);
  EXPECT_TRUE(image.profile.ChecksumHolds());

  // The sum wraps at 8 bits before the XOR.
  const std::array<std::uint8_t, 3> bytes = {0xFF, 0x02, 0x00};
  // 0xFF + 0x02 = 0x101 keeps only 0x01, and 0x01 ^ 0x5A = 0x5B; an empty span sums to 0 and
  // leaves 0x5A.
  EXPECT_EQ(SectionChecksum(bytes), 0x01 ^ 0x5A);
  EXPECT_EQ(SectionChecksum({}), 0x5A);

  // The shipped parameter checksum is left to the build; recomputing makes it hold and touches
  // nothing else.
  EXPECT_FALSE(image.parameter.ChecksumHolds());
  // Snapshot every byte so the loop below can show that RecomputeChecksum writes only the byte at
  // kParameterChecksumOffset.
  const auto before = image.ToBytes();
  image.parameter.RecomputeChecksum();
  EXPECT_TRUE(image.parameter.ChecksumHolds());
  const auto after = image.ToBytes();
  for (std::size_t i = 0; i < kSectionImageSize; ++i) {
    if (i != kParameterChecksumOffset) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  }

  // Layer 2 slot 12 was all zeros, so 0x02 + 0x01 + 0x04 raises the sum by 7. RecomputeChecksum
  // returns the section, which lets the stored value be read in the same expression: 0xEB ^ 0x5A =
  // 0xB1.
  image.profile.SetSlot(2, 12, {0x02, 0x01, 0x04, 0x00});
  EXPECT_FALSE(image.profile.ChecksumHolds());
  // The shipped sum is 0xBE ^ 0x5A = 0xE4; the new slot adds 7.
  EXPECT_EQ(image.profile.RecomputeChecksum().ProfileChecksum(), 0xEB ^ 0x5A);
}

TEST(SectionImageTest, ReportRateChangesOnlyBits5And4) {
  struct Case {
    std::uint8_t before;
    UsbReportRate rate;
    std::uint8_t after;
  };
  // Bits 5:4 hold the rate: 00 for 125 Hz, 01 for 250, 10 for 500 and 11 for 1000. Each expected
  // byte differs from its input only in those bits, e.g. 0xBF (11) set to Hz500 becomes 0xAF (10),
  // and 0xCA (00) set to Hz250 becomes 0xDA.
  const Case cases[] = {
      {0xBF, UsbReportRate::Hz500, 0xAF},
      {0xBF, UsbReportRate::Hz125, 0x8F},
      {0x00, UsbReportRate::Hz1000, 0x30},
      {0xCA, UsbReportRate::Hz250, 0xDA},
  };
  for (const Case& c : cases) {
    ParameterSection p;
    // Seeding the raw byte first makes SetReportRate merge into existing bits rather than
    // overwrite the byte.
    p.SetReportRateByte(c.before);
    p.SetReportRate(c.rate);
    EXPECT_EQ(p.ReportRateByte(), c.after) << int{c.before};
    EXPECT_EQ(p.ReportRate(), c.rate);
  }
  EXPECT_EQ(ReportRateHz(UsbReportRate::Hz125), 125);
  EXPECT_EQ(ReportRateHz(UsbReportRate::Hz1000), 1000);
}

TEST(SectionImageTest, MacroStorageBitsOfAFlashController) {
  // Only bits 7:6 count: 10 gives I2C and 11 gives Flash, while 00 and 01 give Unknown, whatever
  // the low six bits hold.
  EXPECT_EQ(MacroStorageKindOf(0x3F), StorageKind::Unknown);
  EXPECT_EQ(MacroStorageKindOf(0x7F), StorageKind::Unknown);
  EXPECT_EQ(MacroStorageKindOf(0xBF), StorageKind::I2C);
  EXPECT_EQ(MacroStorageKindOf(0x80), StorageKind::I2C);
  EXPECT_EQ(MacroStorageKindOf(0xC0), StorageKind::Flash);
}

TEST(SectionImageTest, LedModeByteKeepsFamilyAndFirmwareBits) {
  // The family also comes from bits 7:6: 00 is RGB, 01 is Sync, and both 10 and 11 read as NT.
  EXPECT_EQ(LedFamilyOf(0x00), LedFamilyKind::RGB);
  EXPECT_EQ(LedFamilyOf(0x41), LedFamilyKind::Sync);
  EXPECT_EQ(LedFamilyOf(0x80), LedFamilyKind::NT);
  EXPECT_EQ(LedFamilyOf(0xC0), LedFamilyKind::NT);
  EXPECT_EQ(LedFamilyText(LedFamilyKind::Sync), "Sync");

  // WithLedMode replaces only the low nibble: 0xF2 with mode 5 keeps 0xF0 and becomes 0xF5, and
  // mode 0 clears the nibble to 0xF0.
  EXPECT_EQ(WithLedMode(0xF2, 5), 0xF5);
  EXPECT_EQ(WithLedMode(0xF2, 0), 0xF0);
  EXPECT_EQ(WithLedMode(0x41, 2), 0x42);

  ParameterSection p;
  // The section setter follows the same rule: 0x7A with mode 1 keeps 0x70 and becomes 0x71.
  p.SetLedModeByte(0x7A);
  p.SetLedMode(1);
  EXPECT_EQ(p.LedModeByte(), 0x71);
}

TEST(SectionImageTest, DpiLevelsAndStepsArePackedInNibbles) {
  ParameterSection p;
  // High nibble is the level count less one and low nibble the current level index. 0x31 means 4
  // levels with index 1, and DpiLevelByteOf(8, 5) packs 7 and 5 into 0x75.
  p.SetDpiLevelByte(0x31);
  EXPECT_EQ(p.DpiLevelCountNibble() + 1, 4);
  EXPECT_EQ(p.CurrentDpiLevelNibble(), 1);
  EXPECT_EQ(DpiLevelByteOf(8, 5), 0x75);
  EXPECT_EQ(DpiLevelByteOf(1, 0), 0x00);

  // Level 3 in the low nibble of byte 40, level 4 in its high nibble; nothing else moves.
  std::vector<std::uint8_t> before(p.Data().begin(), p.Data().end());
  p.SetDpiStep(3, 2);
  p.SetDpiStep(4, 11);
  EXPECT_EQ(p.Data()[40], 0xB2);
  EXPECT_EQ(DpiStepPairByte(2, 11), 0xB2);
  EXPECT_EQ(p.DpiStep(3), 2);
  EXPECT_EQ(p.DpiStep(4), 11);
  before[40] = 0xB2;
  EXPECT_TRUE(std::equal(before.begin(), before.end(), p.Data().begin()));

  // Level 8 is the high nibble of byte 42, where kNoDpiStep is stored as 0xF; level 7's low nibble
  // stays 0 in a fresh section.
  p.SetDpiStep(8, kNoDpiStep);
  EXPECT_EQ(p.Data()[42], 0xF0);

  // Two levels share each byte from byte 39 on: levels 1-2 at 39, 3-4 at 40, 5-6 at 41, 7-8 at 42.
  for (int level = 1; level <= kDpiLevelCount; ++level) {
    EXPECT_EQ(DpiStepByteOffset(level), 39U + static_cast<unsigned>(level - 1) / 2) << level;
  }
}

TEST(SectionImageTest, DpiColourPairsShareThreeBytes) {
  ParameterSection p;
  // Levels 3 and 4 share bytes 78..80, one byte per channel, with the even level in the high
  // nibble: red F and 2 give 0xF2, green 8 and 0 give 0x80, blue 1 and E give 0x1E. Level 3 is
  // written second, which checks that a write keeps its partner's nibbles.
  p.SetDpiColour(4, {0xF, 0x8, 0x1});
  p.SetDpiColour(3, {0x2, 0x0, 0xE});
  EXPECT_EQ(DpiColourByteOffset(3), 78U);
  EXPECT_EQ(p.Data()[78], 0xF2);
  EXPECT_EQ(p.Data()[79], 0x80);
  EXPECT_EQ(p.Data()[80], 0x1E);
  EXPECT_EQ(p.DpiColour(4), (ColourChannels{0xF, 0x8, 0x1}));
  EXPECT_EQ(p.DpiColour(3), (ColourChannels{0x2, 0x0, 0xE}));
  // The neighbouring pairs stay zero, so each write touched only its own three bytes.
  EXPECT_EQ(p.DpiColour(2), ColourChannels{});
  EXPECT_EQ(p.DpiColour(5), ColourChannels{});
}

TEST(SectionImageTest, LedStepTimeWritesBothBytesAndReadsBackAsAStep) {
  ParameterSection p;
  // LedStepTimeOfStep scales by five, so step 7 becomes 35, and SetLedStepTime stores that value
  // in both the time byte and its copy.
  p.SetLedStepTime(LedStepTimeOfStep(7));
  EXPECT_EQ(p.LedStepTimeCopy(), 35);
  EXPECT_EQ(p.LedStepTime(), 35);
  EXPECT_EQ(p.LedStep(), 7);

  // Read-back is the time divided by five, rounded up and clamped to 1..10: 0 still gives 1, 6
  // gives 2, 14 gives 3, and anything above 50 gives 10.
  const std::pair<std::uint8_t, int> readBack[] = {
      {0, 1}, {5, 1}, {6, 2}, {10, 2}, {14, 3}, {45, 9}, {46, 10}, {50, 10}, {51, 10}, {255, 10}};
  for (const auto& [time, step] : readBack) EXPECT_EQ(LedStepOfTime(time), step) << int{time};
}

TEST(SectionImageTest, LedColourIsThreeWholeBytes) {
  ParameterSection p;
  p.SetLedColour(7, {0x10, 0x0F, 0xFF});
  // LED colours use a whole byte per channel, so colour 7 fills bytes 72..74 and values above 0x0F
  // are kept as written.
  EXPECT_EQ(LedColourByteOffset(7), 72U);
  EXPECT_EQ(p.Data()[72], 0x10);
  EXPECT_EQ(p.Data()[74], 0xFF);
  EXPECT_EQ(p.LedColour(7), (ColourChannels{0x10, 0x0F, 0xFF}));
  EXPECT_EQ(p.Data()[75], 0x00);  // the DPI colours start right behind
}

TEST(SectionImageTest, FireRepeatPairHoldsKey1LowKey2High) {
  // Key 1 sits in the low nibble and key 2 in the high one: 1 and 2 pack to 0x21, and 0x3E reads
  // back as 14 and 3.
  EXPECT_EQ(FireRepeatPairByte(1, 2), 0x21);
  ParameterSection p;
  p.SetFireRepeatPair(0x3E);
  EXPECT_EQ(p.FireKey1RepeatMinusOne(), 14);
  EXPECT_EQ(p.FireKey2RepeatMinusOne(), 3);
}

TEST(SectionImageTest, SlotsSitAt48PerLayerAnd4PerSlot) {
  // The offset is 48 * layer + 4 * (slot - 1), so layer 2 slot 12 starts at 96 + 44 = 140.
  EXPECT_EQ(KeySlotOffset(0, 1), 0U);
  EXPECT_EQ(KeySlotOffset(0, 2), 4U);
  EXPECT_EQ(KeySlotOffset(1, 1), 48U);
  EXPECT_EQ(KeySlotOffset(2, 12), 140U);

  ProfileSection profile;
  // Layer 1 slot 3 starts at 48 + 8 = 56 and its four bytes run to 59; the same slot on layer 0
  // stays zero.
  profile.SetSlot(1, 3, {0x06, 0x12, 0x00, 0x14});
  EXPECT_EQ(profile.Data()[56], 0x06);
  EXPECT_EQ(profile.Data()[59], 0x14);
  EXPECT_EQ(profile.Slot(1, 3), (SlotBytes{0x06, 0x12, 0x00, 0x14}));
  EXPECT_EQ(profile.Slot(0, 3), SlotBytes{});
}

TEST(SectionImageTest, ShortSourcesFillOnlyWhatTheyHold) {
  SectionImage image = ShippedImage();
  // 200 bytes end inside the profile section, so the parameter section and part of the profile are
  // overwritten. The rest of the shipped bytes, the final profile checksum included, must survive.
  const std::vector<std::uint8_t> shortSource(200, 0xAA);  // 104 parameter + 96 profile bytes
  image.CopyPrefixFrom(shortSource);
  const auto bytes = image.ToBytes();
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 200, [](auto b) { return b == 0xAA; }));
  EXPECT_TRUE(std::equal(bytes.begin() + 200, bytes.end(), kShippedSections.begin() + 200));

  ParameterSection p;
  const std::array<std::uint8_t, 3> three = {1, 2, 3};
  // CopyPrefixFrom returns how many bytes it took, here all three of a source shorter than the
  // section.
  EXPECT_EQ(p.CopyPrefixFrom(three), 3U);
  // Round trip: the shipped table, loaded and serialised again, comes back identical.
  EXPECT_EQ(ShippedImage().ToBytes(), kShippedSections);
}

TEST(DeviceImageTest, FlashMacroEntriesAndAddresses) {
  DeviceImage image;
  // Addresses step by 0x100 from 0x4000, so entry 31 is 0x4000 + 31 * 0x100 = 0x5F00.
  EXPECT_EQ(image.FlashMacroAddressTable[0], 0x4000);
  EXPECT_EQ(image.FlashMacroAddressTable[1], 0x4100);
  EXPECT_EQ(image.FlashMacroAddressTable[31], 0x5F00);
  EXPECT_EQ(image.IdentityBytes, (std::array<std::uint8_t, 2>{0, 0}));

  // Bodies are 256-byte slices of one flat array and names are 16-byte slices, so body 31 byte 0
  // is FlashMacroBodies[7936] and name 1 byte 15 is FlashMacroNames[1 * 16 + 15 = 31].
  image.FlashMacroBody(31)[0] = 0x42;
  image.FlashMacroName(1)[15] = 0x24;
  EXPECT_EQ(image.FlashMacroBodies[31 * 256], 0x42);
  EXPECT_EQ(image.FlashMacroNames[31], 0x24);
  EXPECT_EQ(image.FlashMacroBody(0).size(), 256U);
  // Index 32 is past the last entry and yields an empty span instead of failing, for both the
  // mutable and the const overload.
  EXPECT_TRUE(image.FlashMacroBody(32).empty());
  EXPECT_TRUE(std::as_const(image).FlashMacroName(32).empty());
}

}  // namespace
}  // namespace corvid::model
