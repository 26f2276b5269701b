// SPDX-License-Identifier: MIT
#include "performance/lighting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "performance/page_fixture.h"
#include "session/whole_image_operations.h"

namespace corvid::performance {
namespace {

using model::ColourChannels;
using model::LedFamilyKind;

// Starts from a default DataBuf and replaces only the LED mode byte, so each case varies that one
// byte while every other parameter byte keeps its default.
model::DataBuf WithLedModeByte(std::uint8_t ledModeByte) {
  model::DataBuf dataBuf;
  dataBuf.Parameter().SetLedModeByte(ledModeByte);
  return dataBuf;
}

// Per the cases, 0x00 reads as "RGB" with modes 0 to 5 and colour controls, 0x41 as "Sync" with
// modes 0 to 2 and no colours, and both 0x82 and 0xF2 as "NT" with modes 0, 1, 2, 3 and 5, so "NT"
// skips mode 4.
TEST(LightingFillTest, TheFamilyDecidesTheModesAndColoursOnOffer) {
  struct Case {
    std::uint8_t ledModeByte;
    std::string_view family;
    std::vector<int> offered;
    bool colours;
  };
  const std::vector<Case> cases = {
      {0x00, "RGB", {0, 1, 2, 3, 4, 5}, true},
      {0x41, "Sync", {0, 1, 2}, false},
      {0x82, "NT", {0, 1, 2, 3, 5}, true},
      {0xF2, "NT", {0, 1, 2, 3, 5}, true},
  };
  for (const Case& c : cases) {
    LightingPageState state;
    FillLightingPage(WithLedModeByte(c.ledModeByte), state);
    EXPECT_EQ(LedFamilyText(state), c.family);
    EXPECT_EQ(state.coloursShown, c.colours) << c.family;
    std::vector<int> offered;
    // Mode 6 is probed as well; no family offers it, so the upper edge is checked for all three.
    for (int mode = 0; mode <= 6; ++mode) {
      if (IsLedModeOffered(state.LedFamily, mode)) offered.push_back(mode);
    }
    EXPECT_EQ(offered, c.offered) << c.family;
  }
}

// The family is taken from each new byte, but a mode the family lacks (0x43 is "Sync" mode 3, 0x84
// is "NT" mode 4) keeps the checked mode and step-time state from the previous fill. Only 0x85,
// "NT" mode 5, moves the page on.
TEST(LightingFillTest, AModeTheFamilyLacksLeavesThePageAsItWas) {
  LightingPageState state;
  FillLightingPage(WithLedModeByte(0x00), state);
  EXPECT_EQ(state.checkedMode, 0);
  EXPECT_FALSE(state.stepTimeEnabled);

  FillLightingPage(WithLedModeByte(0x43), state);  // "Sync" has no mode 3
  EXPECT_EQ(state.checkedMode, 0);
  EXPECT_FALSE(state.stepTimeEnabled);
  FillLightingPage(WithLedModeByte(0x84), state);  // nor "NT" mode 4
  EXPECT_EQ(state.checkedMode, 0);
  FillLightingPage(WithLedModeByte(0x85), state);
  EXPECT_EQ(state.checkedMode, 5);
  EXPECT_TRUE(state.stepTimeEnabled);

  // After the reset the page names no family.
  ResetLightingPageForNoDevice(state);
  EXPECT_EQ(LedFamilyText(state), "");
}

// The cases fit the byte divided by 5, rounded up, then held to 1..10: 14 gives 2.8 and so 3, 46
// gives 9.2 and so 10, and both 0 and 255 are held at the ends.
TEST(LightingFillTest, AnyStepTimeByteShowsAStepFromOneToTen) {
  const std::vector<std::pair<std::uint8_t, int>> cases = {
      {0, 1}, {5, 1}, {6, 2}, {14, 3}, {35, 7}, {45, 9}, {46, 10}, {50, 10}, {255, 10}};
  for (const auto& [stepTime, step] : cases) {
    model::DataBuf dataBuf;
    dataBuf.Parameter().Data()[model::kLedStepTimeOffset] = stepTime;
    LightingPageState state;
    FillLightingPage(dataBuf, state);
    EXPECT_EQ(state.LedStepIndex, step) << int{stepTime};
  }
}

// The read-back keeps the byte's family bits and puts the checked mode below them. "Sync" keeps
// only 0x40, so 0x71 with mode 0 gives 0x40. "NT" keeps the top nibble, so 0xB2 with mode 0 gives
// 0xB0. With no mode checked, the byte is left as it was.
TEST(LightingReadBackTest, TheModeByteIsRebuiltByFamily) {
  struct Case {
    std::uint8_t filled;
    std::optional<int> checked;
    std::uint8_t expected;
  };
  const std::vector<Case> cases = {
      {0x34, 4, 0x04},             // "RGB": the mode is the whole byte
      {0x41, 2, 0x42},             // "Sync"
      {0x71, 0, 0x40},             // "Sync" drops the firmware's bits as well
      {0xF2, 5, 0xF5},             // "NT" keeps bits 7..4
      {0xB2, 0, 0xB0},             //
      {0x34, std::nullopt, 0x34},  // nothing checked
  };
  for (const Case& c : cases) {
    model::DataBuf dataBuf = WithLedModeByte(c.filled);
    LightingPageState state;
    FillLightingPage(dataBuf, state);
    // The mode is set after the fill, as a click would set it, so the read-back has to join the
    // new mode with the family found by the fill.
    state.checkedMode = c.checked;
    LightingPageToDataBuf(state, dataBuf);
    EXPECT_EQ(dataBuf.Parameter().LedModeByte(), c.expected) << int{c.filled};
  }

  // Before any fill the family is unknown and the byte stays.
  model::DataBuf dataBuf = WithLedModeByte(0x34);
  // This state was never filled, so its family is unknown and the checked mode 1 must not touch
  // the byte.
  LightingPageState unfilled;
  unfilled.checkedMode = 1;
  LightingPageToDataBuf(unfilled, dataBuf);
  EXPECT_EQ(dataBuf.Parameter().LedModeByte(), 0x34);
}

// "Sync" shows no colour controls, yet the read-back must leave bytes 54 to 74 alone. Those bytes
// hold the values 10 to 30, which include values too large for four bits.
TEST(LightingReadBackTest, ColoursAndStepTimePassThroughEvenWithoutColourControls) {
  model::DataBuf dataBuf = WithLedModeByte(0x41);
  auto bytes = dataBuf.Parameter().Data();
  std::iota(bytes.begin() + 54, bytes.begin() + 75, 10);  // channels above 15 included
  bytes[model::kLedStepTimeCopyOffset] = 3;
  bytes[model::kLedStepTimeOffset] = 14;
  const model::ParameterSection before = dataBuf.Parameter();

  LightingPageState state;
  FillLightingPage(dataBuf, state);
  LightingPageToDataBuf(state, dataBuf);
  for (std::size_t i = 54; i < 75; ++i) EXPECT_EQ(bytes[i], before.Data()[i]) << "byte " << i;
  // The step byte 14 fills index 3, and the read-back writes 3 × 5 = 15 into both step-time bytes,
  // replacing the copy byte's 3.
  EXPECT_EQ(bytes[model::kLedStepTimeCopyOffset], 15);
  EXPECT_EQ(bytes[model::kLedStepTimeOffset], 15);
}

// The default image holds an "NT" mouse in mode 2 (byte 37 = 0xF2), step time 12.
class LightingTest : public PageTest {
 protected:
  // Changes the mode byte in bank 0 of the simulated mouse and finds the device again, so the
  // DataBuf and the pages are refilled from the new byte. The record then starts afresh so that
  // the reads made while finding the device are not counted.
  void Refind(std::uint8_t ledModeByte) {
    mouse.Bank(0)[model::kLedModeByteOffset] = ledModeByte;
    session.ReFindDev();
    StartRecord();
  }
};

// A click sends one single-byte write to offset 37, and the DataBuf byte is expected to keep its
// value as read. A mode the family lacks gives kNotOffered, while mode 6 gives kInvalidArgument.
// Neither of them sends a report.
TEST_F(LightingTest, AModeClickWritesTheModeIntoTheByteAsRead) {
  Connect();
  struct Case {
    std::uint8_t ledModeByte;
    int mode;
    PageResult result;
    Lines reports;
  };
  const std::vector<Case> cases = {
      {0xF2, 5, PageResult::kWritten, {ByteWrite(37, 0xF5)}},
      {0xF2, 0, PageResult::kWritten, {ByteWrite(37, 0xF0)}},
      {0xF2, 4, PageResult::kNotOffered, {}},
      {0x41, 2, PageResult::kWritten, {ByteWrite(37, 0x42)}},
      {0x41, 3, PageResult::kNotOffered, {}},
      {0x34, 5, PageResult::kWritten, {ByteWrite(37, 0x35)}},
      {0x34, 6, PageResult::kInvalidArgument, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "byte " << int{c.ledModeByte} << ", mode " << c.mode);
    Refind(c.ledModeByte);
    EXPECT_EQ(SetLedMode(session, lighting, c.mode), c.result);
    EXPECT_EQ(Reports(), c.reports);
    EXPECT_EQ(DataBufByte(model::kLedModeByteOffset), c.ledModeByte);
    // The page's checked mode is compared only after a write; on a refusal it keeps the value from
    // the refill.
    if (c.result == PageResult::kWritten) {
      EXPECT_EQ(lighting.checkedMode, c.mode);
    }
  }
}

// The default step byte 12 fills index 3. In mode 0 the step time is refused and the index stays,
// while in mode 1 step 7 is written as 35.
TEST_F(LightingTest, TheStepTimeIsChosenOnlyWhileALightIsOn) {
  Connect();
  ASSERT_EQ(SetLedMode(session, lighting, 0), PageResult::kWritten);
  StartRecord();
  EXPECT_EQ(SetLedStepTime(session, lighting, 7), PageResult::kNotOffered);
  EXPECT_EQ(lighting.LedStepIndex, 3);
  EXPECT_TRUE(Reports().empty());

  ASSERT_EQ(SetLedMode(session, lighting, 1), PageResult::kWritten);
  StartRecord();
  EXPECT_EQ(SetLedStepTime(session, lighting, 7), PageResult::kWritten);
  // The single report writes 35 twice, with a count of 2. Afterwards the DataBuf holds 35 at the
  // step-time offset, while the copy offset keeps 12.
  EXPECT_EQ(Reports(), Lines{ParameterWrite(52, 35, 35, 0, 2)});
  EXPECT_EQ(lighting.LedStepIndex, 7);
  EXPECT_EQ(DataBufByte(model::kLedStepTimeOffset), 35);
  EXPECT_EQ(DataBufByte(model::kLedStepTimeCopyOffset), 12);  // set by the read-back
  EXPECT_EQ(SetLedStepTime(session, lighting, 11), PageResult::kInvalidArgument);
}

// The cases fit each channel divided by 17, truncated: 255 gives 15, 16 gives 0, 254 gives 14 and
// 17 gives 1. Colour n goes to offset 51 + 3n, so colour 3 lands at 60 and colour 7 at 72. Colours
// run from 1 to 7, with colour 7 held in ledColour[6].
TEST_F(LightingTest, AChosenColourIsWrittenAsThreeFourBitBytes) {
  Connect();
  EXPECT_EQ(SetLedColour(session, lighting, 3, {255, 255, 255}), PageResult::kWritten);
  EXPECT_EQ(SetLedColour(session, lighting, 7, {16, 254, 17}), PageResult::kWritten);
  EXPECT_EQ(Reports(), (Lines{ParameterWrite(60, 15, 15, 15, 3), ParameterWrite(72, 0, 14, 1, 3)}));
  EXPECT_EQ(lighting.ledColour[6], (ColourChannels{0, 14, 1}));
  EXPECT_EQ(SetLedColour(session, lighting, 8, {0, 0, 0}), PageResult::kInvalidArgument);

  // After the device is found again as "Sync", colours are not offered and nothing is sent.
  Refind(0x41);
  EXPECT_EQ(SetLedColour(session, lighting, 1, {255, 0, 0}), PageResult::kNotOffered);
  EXPECT_TRUE(Reports().empty());
}

// When the identity check fails, the session refuses to write and reports kLocked. The colour
// picked on the page still reaches the saved profile, at bytes 60 to 62.
TEST_F(LightingTest, AProfileSaveHoldsAColourChosenWhileTheMouseWasLocked) {
  mouse.SetIdentityBytes(0x12, 0x34);
  PlugAndFind();
  ASSERT_EQ(session.State(), session::ConnectionState::kIdentityRefused);
  ASSERT_EQ(SetLedColour(session, lighting, 3, {255, 255, 255}), PageResult::kLocked);

  // The process id and the test name keep the folder apart from other runs and other tests that
  // share the temporary directory.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) /
      ("lighting_save_" + std::to_string(::getpid()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(session::SaveProfile(session, folder / "locked"));
  std::ifstream file(folder / "locked.bin", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  // The folder is removed before the size and byte checks, so a failed assertion cannot leave it
  // behind.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(bytes.size(), 768U);
  EXPECT_EQ(bytes[60], 15);
  EXPECT_EQ(bytes[61], 15);
  EXPECT_EQ(bytes[62], 15);
}

}  // namespace
}  // namespace corvid::performance
