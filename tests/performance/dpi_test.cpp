// SPDX-License-Identifier: MIT
#include "performance/dpi.h"

#include <gtest/gtest.h>

#include "performance/lighting.h"
#include "performance/page_fixture.h"
#include "performance/report_rate.h"

namespace corvid::performance {
namespace {

using model::ColourChannels;

// The build's default image holds 8 levels with level 6 current (byte 38 = 0x75) and the steps
// 43 65 98 BA (levels 1..8: 3, 4, 5, 6, 8, 9, 10, 11).
class DpiTest : public PageTest {};

TEST_F(DpiTest, ChoosingAStepWritesThePairThenReappliesTheCurrentLevel) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::uint8_t>> bank0;
    int level;
    int segment;
    Lines reports;
  };
  // A segment counts from 1 and is stored as step segment - 1. The pair byte keeps the partner's
  // nibble, then byte 38 is written twice: first with the current index moved by one (down from 5,
  // up from 0), then with its original value, which reapplies the current level. With a single
  // level, index 0 still moves up to 1, and partner level 2 keeps its default step 4, giving 0x40.
  const std::vector<Case> cases = {
      // Level 3 to "1600": the partner level 4 keeps its step 6; current index 5 steps to 4.
      {"third level, seventh segment",
       {},
       3,
       7,
       {ByteWrite(40, 0x66), ByteWrite(38, 0x74), ByteWrite(38, 0x75)}},
      {"even level with the first level current",
       {{38, 0x30}, {40, 0x02}},
       4,
       12,
       {ByteWrite(40, 0xB2), ByteWrite(38, 0x31), ByteWrite(38, 0x30)}},
      {"one level: the neighbour is level 2 even so",
       {{38, 0x00}},
       1,
       1,
       {ByteWrite(39, 0x40), ByteWrite(38, 0x01), ByteWrite(38, 0x00)}},
  };
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case restores the default bank, applies its own overrides and re-reads the mouse, so no
    // case inherits another's writes.
    mouse.SetBank(0, *shell::ResourceBytes("Corvid88Data"));
    for (const auto& [offset, value] : c.bank0) mouse.Bank(0)[offset] = value;
    session.ReFindDev();
    StartRecord();

    EXPECT_EQ(SetDpiLevelStep(session, dpi, c.level, c.segment), PageResult::kWritten);
    EXPECT_EQ(Reports(), c.reports);
    // The page also records the new step, as segment - 1.
    EXPECT_EQ(dpi.DpiLevelStep[c.level - 1], c.segment - 1);
  }
}

TEST_F(DpiTest, TheWorkedExampleLeavesTheMouseWithTheNewStep) {
  Connect();
  ASSERT_EQ(SetDpiLevelStep(session, dpi, 3, 7), PageResult::kWritten);
  EXPECT_EQ(mouse.Bank(0)[40], 0x66);
  EXPECT_EQ(mouse.Bank(0)[38], 0x75);
  // The click writes the mouse, not DataBuf: that catches up when the page is taken back.
  EXPECT_EQ(DataBufByte(40), 0x65);
  // Step 6 shows as 1600, step 11 as 6000, and step 12 has no text.
  EXPECT_EQ(DpiLevelValueText(session, dpi, 3), "1600");
  EXPECT_EQ(DpiStepText(session, 11), "6000");
  EXPECT_EQ(DpiStepText(session, 12), "");
}

TEST_F(DpiTest, LevelCaptionsEnableTheNextLevelOrDisableTheLastOne) {
  Connect();
  struct Case {
    int count;
    int current;
    int level;
    PageResult result;
    int countAfter;
    int currentAfter;
    Lines reports;
  };
  // Byte 38 is (count - 1) << 4 | current. Clicking the caption one past the count enables that
  // level. Clicking the last enabled level disables it unless it is the only one. Any other click
  // rewrites the unchanged byte. If the disabled level held the current index, the index drops to
  // the new last level: 8 levels at index 7 become 7 levels at index 6, written as 0x66.
  const std::vector<Case> cases = {
      {1, 0, 1, PageResult::kUnchanged, 1, 0, {}},  // the only level stays
      {1, 0, 2, PageResult::kWritten, 2, 0, {ByteWrite(38, 0x10)}},
      {3, 1, 5, PageResult::kWritten, 3, 1, {ByteWrite(38, 0x21)}},  // no change, still written
      {3, 1, 2, PageResult::kWritten, 3, 1, {ByteWrite(38, 0x21)}},  // not the last one
      {3, 2, 3, PageResult::kWritten, 2, 1, {ByteWrite(38, 0x11)}},  // current moves down
      {3, 0, 3, PageResult::kWritten, 2, 0, {ByteWrite(38, 0x10)}},
      {8, 7, 8, PageResult::kWritten, 7, 6, {ByteWrite(38, 0x66)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.count << " levels, current " << c.current << ", click " << c.level);
    dpi.DpiLevelCount = c.count;
    dpi.CurrentDpiLevel = c.current;
    StartRecord();
    EXPECT_EQ(ToggleDpiLevel(session, dpi, c.level), c.result);
    EXPECT_EQ(dpi.DpiLevelCount, c.countAfter);
    EXPECT_EQ(dpi.CurrentDpiLevel, c.currentAfter);
    EXPECT_EQ(Reports(), c.reports);
  }
}

TEST_F(DpiTest, OnlyEnabledLevelsTakeCurrentStepAndColourClicks) {
  // 0x21 gives three levels with index 1 current; choosing level 3 stores index 2 and sends 0x22.
  Connect({{38, 0x21}});
  EXPECT_EQ(SelectCurrentDpiLevel(session, dpi, 3), PageResult::kWritten);
  EXPECT_EQ(dpi.CurrentDpiLevel, 2);
  EXPECT_EQ(Reports(), Lines{ByteWrite(38, 0x22)});

  StartRecord();
  // Level 4 lies beyond the three enabled levels, so it gets kNotOffered. Level 9 and segments 0
  // or 13 fall outside 1..8 and 1..12, so they get kInvalidArgument. None of these changes the
  // page or sends anything.
  EXPECT_EQ(SelectCurrentDpiLevel(session, dpi, 4), PageResult::kNotOffered);
  EXPECT_EQ(SetDpiLevelStep(session, dpi, 4, 1), PageResult::kNotOffered);
  EXPECT_EQ(SetDpiLevelColour(session, dpi, 4, {255, 255, 255}), PageResult::kNotOffered);
  EXPECT_EQ(SetDpiLevelStep(session, dpi, 9, 1), PageResult::kInvalidArgument);
  EXPECT_EQ(SetDpiLevelStep(session, dpi, 1, 13), PageResult::kInvalidArgument);
  EXPECT_EQ(SetDpiLevelStep(session, dpi, 1, 0), PageResult::kInvalidArgument);
  EXPECT_EQ(dpi.CurrentDpiLevel, 2);
  EXPECT_EQ(dpi.DpiLevelStep[3], 6);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DpiTest, AChosenColourKeepsFourBitsPerChannelAndWritesTheWholePair) {
  // Channels scale by 15/255 and truncate, so 128 gives 7 and 17 gives 1; SwatchColour multiplies
  // by 17 to go back, so 7 shows as 119.
  EXPECT_EQ(FourBitChannels({255, 128, 16}), (ColourChannels{15, 7, 0}));
  EXPECT_EQ(FourBitChannels({254, 17, 0}), (ColourChannels{14, 1, 0}));
  EXPECT_EQ(SwatchColour({15, 7, 0}), (ColourChannels{255, 119, 0}));

  // Level 1 is red and level 2 green in the defaults.
  Connect();
  ASSERT_EQ(dpi.levelColour[0], (ColourChannels{15, 0, 0}));
  EXPECT_EQ(SetDpiLevelColour(session, dpi, 2, {255, 128, 16}), PageResult::kWritten);
  EXPECT_EQ(dpi.levelColour[1], (ColourChannels{15, 7, 0}));
  // Levels 1 and 2 share bytes 75..77, with level 2 in the high nibble: red F,F gives 0xFF, green
  // 7,0 gives 0x70 and blue 0,0 gives 0x00. All three go out as one three-byte write.
  EXPECT_EQ(Reports(), Lines{ParameterWrite(75, 0xFF, 0x70, 0x00, 3)});
}

TEST_F(DpiTest, AMouseWithoutColouredLightsOffersNoLevelColours) {
  // Byte 37 holds 0x41, which LedFamilyOf reads as Sync; the page then hides the level colours and
  // colour clicks send nothing.
  Connect({{37, 0x41}});
  EXPECT_FALSE(dpi.coloursShown);
  EXPECT_EQ(SetDpiLevelColour(session, dpi, 1, {255, 0, 0}), PageResult::kNotOffered);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DpiTest, TheFillKeepsWhatAByteDoesNotNameAndTheReadBackKeepsTheStoredValue) {
  // Count nibble 9 and current index 10 name nothing; level 2 has no value, level 3 step 13.
  Connect({{38, 0x9A}, {39, 0xF3}, {40, 0x6D}});
  // Keep the buffer as read so that a fresh page can be filled from it below.
  const model::DataBuf asRead = session.DataBuf();
  // Count nibble 9 would mean 10 levels, so the page keeps its default 8. Index 10 is kept as read
  // but matches no enabled level, so no level shows as current.
  EXPECT_EQ(dpi.DpiLevelCount, 8);  // from the start-up fill with the defaults
  EXPECT_EQ(dpi.CurrentDpiLevel, 10);
  EXPECT_EQ(CurrentLevelShown(dpi), std::nullopt);
  EXPECT_EQ(dpi.DpiLevelStep[1], 4);  // level 2 still shows the default step
  // Level 2's nibble 0xF in byte 39 means no value, so the page keeps its default step 4. Level
  // 3's step 13 (0xD in byte 40) has no text.
  EXPECT_EQ(DpiLevelValueText(session, dpi, 2), "1000");
  EXPECT_EQ(DpiLevelValueText(session, dpi, 3), "");

  DpiPageToDataBuf(dpi, session.DataBuf());
  // Taking the page back writes count 8 as nibble 7 beside the kept 0xA, and level 2's shown step
  // 4 replaces the 0xF.
  EXPECT_EQ(DataBufByte(38), 0x7A);
  EXPECT_EQ(DataBufByte(39), 0x43);
  EXPECT_EQ(DataBufByte(40), 0x6D);  // step 13 passes through

  // A page that never showed level 2 keeps "no value" for it, and writes step 0 as its partner.
  DpiPageState fresh;
  FillDpiPage(asRead, fresh);
  model::DataBuf readBack = asRead;
  DpiPageToDataBuf(fresh, readBack);
  // The fresh page writes count nibble 0 and keeps 0xF3, since it never gave level 2 a value.
  EXPECT_EQ(readBack.Parameter().Data()[38], 0x0A);
  EXPECT_EQ(readBack.Parameter().Data()[39], 0xF3);
  EXPECT_EQ(readBack.Parameter().Data()[40], 0x6D);

  StartRecord();
  // Level 1 step 1 goes out with partner step 0 as 0x01; then the current index moves from 0xA
  // down to 9 and back.
  EXPECT_EQ(SetDpiLevelStep(session, fresh, 1, 2), PageResult::kWritten);
  EXPECT_EQ(Reports(), (Lines{ByteWrite(39, 0x01), ByteWrite(38, 0x09), ByteWrite(38, 0x0A)}));
}

TEST_F(DpiTest, ThePageIsTakenBackIntoDataBufBeforeAProfileSave) {
  Connect();
  ASSERT_EQ(SetDpiLevelStep(session, dpi, 3, 7), PageResult::kWritten);
  ASSERT_EQ(ToggleDpiLevel(session, dpi, 8), PageResult::kWritten);
  ASSERT_EQ(SetDpiLevelColour(session, dpi, 1, {0, 0, 255}), PageResult::kWritten);
  ASSERT_EQ(DataBufByte(38), 0x75);

  const auto before = session.DataBuf().Parameter();
  DpiPageToDataBuf(dpi, session.DataBuf());
  const auto& after = session.DataBuf().Parameter();
  // Disabling level 8 made the count 7, so 0x75 becomes 0x65 only at this point; the earlier
  // clicks wrote the mouse and left DataBuf at 0x75.
  EXPECT_EQ(after.DpiLevelByte(), 0x65);
  EXPECT_EQ(after.Data()[40], 0x66);
  // Level 1 is now blue {0,0,15} and level 2 green {0,15,0}, which gives red 0x00, green 0xF0 and
  // blue 0x0F.
  EXPECT_EQ(after.Data()[75], 0x00);
  EXPECT_EQ(after.Data()[76], 0xF0);
  EXPECT_EQ(after.Data()[77], 0x0F);
  // Everything else is as it was.
  for (std::size_t i = 0; i < model::kParameterSectionSize; ++i) {
    if (i == 38 || i == 40 || (i >= 75 && i <= 77)) continue;
    EXPECT_EQ(after.Data()[i], before.Data()[i]) << "byte " << i;
  }
}

TEST_F(DpiTest, TheAimBarHandsThePositionToTheAimKeysAndFallsBackWithoutOne) {
  Connect();
  std::vector<int> calls;
  PageResult answer = PageResult::kWritten;
  const AimKeySetter setter = [&](int position) {
    calls.push_back(position);
    return answer;
  };
  // The setter receives the bar position; when it succeeds, the page keeps that position as
  // AimDpiStep.
  EXPECT_EQ(SetAimDpi(session, dpi, 5, setter), PageResult::kWritten);
  EXPECT_EQ(dpi.AimDpiStep, 5);

  answer = PageResult::kNotOffered;
  // When the aim keys refuse, their result is passed on and AimDpiStep falls back to 1.
  EXPECT_EQ(SetAimDpi(session, dpi, 9, setter), PageResult::kNotOffered);
  EXPECT_EQ(dpi.AimDpiStep, 1);
  EXPECT_EQ(calls, (std::vector<int>{5, 9}));
  EXPECT_EQ(SetAimDpi(session, dpi, 13, setter), PageResult::kInvalidArgument);
}

TEST_F(DpiTest, ARefusedWriteIsReportedAndTheRestStillSent) {
  Connect();
  // Only the pair write is refused. The two current-level writes still go out, the last restoring
  // 0x75, while the page keeps step 6 for level 3.
  mouse.RefuseNextCommand();
  EXPECT_EQ(SetDpiLevelStep(session, dpi, 3, 7), PageResult::kWriteFailed);
  EXPECT_EQ(dpi.DpiLevelStep[2], 6);
  const Lines reports = Reports();
  ASSERT_EQ(reports.size(), 3U);
  EXPECT_TRUE(reports[0].ends_with(" refused"));
  EXPECT_EQ(reports[2], ByteWrite(38, 0x75));
}

// Clicks of both pages while the mouse refuses our identity: the page moves, nothing is sent.
TEST_F(DpiTest, WhileWritesAreLockedClicksChangeOnlyThePage) {
  // Identity bytes 0x12 0x34 put the session into write lock once the mouse is found, yet it stays
  // connected.
  mouse.SetIdentityBytes(0x12, 0x34);
  PlugAndFind();
  ASSERT_TRUE(session.WriteLock());
  ASSERT_TRUE(session.IsConnected());
  StartRecord();
  const auto dataBufBefore = session.DataBuf().Parameter();
  bool aimKeysCalled = false;

  // Every click returns kLocked, but only some move the page. Level captions, current level, steps
  // and colours stay as they were. The aim position, report rate, LED mode and step time take the
  // click.
  EXPECT_EQ(ToggleDpiLevel(session, dpi, 8), PageResult::kLocked);
  EXPECT_EQ(dpi.DpiLevelCount, 8);  // level captions ignore the click altogether
  EXPECT_EQ(SelectCurrentDpiLevel(session, dpi, 2), PageResult::kLocked);
  EXPECT_EQ(dpi.CurrentDpiLevel, 1);
  EXPECT_EQ(SetDpiLevelStep(session, dpi, 3, 7), PageResult::kLocked);
  EXPECT_EQ(dpi.DpiLevelStep[2], 6);
  EXPECT_EQ(SetDpiLevelColour(session, dpi, 3, {255, 255, 255}), PageResult::kLocked);
  EXPECT_EQ(dpi.levelColour[2], (ColourChannels{15, 15, 15}));
  EXPECT_EQ(SetAimDpi(session, dpi, 4,
                      [&](int) {
                        aimKeysCalled = true;
                        return PageResult::kWritten;
                      }),
            PageResult::kLocked);
  EXPECT_EQ(dpi.AimDpiStep, 4);
  EXPECT_FALSE(aimKeysCalled);
  EXPECT_EQ(SetReportRate(session, dpi, model::UsbReportRate::Hz125), PageResult::kLocked);
  EXPECT_EQ(dpi.checkedReportRate, model::UsbReportRate::Hz125);

  EXPECT_EQ(SetLedMode(session, lighting, 0), PageResult::kLocked);
  EXPECT_EQ(lighting.checkedMode, 0);
  EXPECT_EQ(SetLedMode(session, lighting, 1), PageResult::kLocked);
  EXPECT_EQ(SetLedStepTime(session, lighting, 7), PageResult::kLocked);
  EXPECT_EQ(lighting.LedStepIndex, 7);
  EXPECT_EQ(SetLedColour(session, lighting, 2, {255, 0, 0}), PageResult::kLocked);
  EXPECT_EQ(lighting.ledColour[1], (ColourChannels{15, 0, 0}));

  // Nothing reached the mouse, it was never restarted, and DataBuf's parameter section is
  // unchanged.
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(mouse.RestartCount(), 0);
  EXPECT_EQ(session.DataBuf().Parameter(), dataBufBefore);  // not even the rate or the step time
}

TEST_F(DpiTest, WithoutAMouseTheUserIsToldAndNothingChanges) {
  // With no mouse, each click returns kNoMouse and posts Str022 once, and both pages keep their
  // defaults.
  EXPECT_EQ(SetDpiLevelStep(session, dpi, 1, 12), PageResult::kNoMouse);
  EXPECT_EQ(SetLedMode(session, lighting, 1), PageResult::kNoMouse);
  EXPECT_EQ(observer.record.messages, (Keys{"Str022", "Str022"}));
  EXPECT_EQ(dpi.DpiLevelStep[0], 3);
  EXPECT_EQ(lighting.checkedMode, 2);
  EXPECT_TRUE(Reports().empty());
}

class WrongStorageTest : public PageTest {
 protected:
  // The mouse config for LayoutFlashFlash puts the session into its error state once PlugAndFind
  // has run.
  WrongStorageTest()
      : PageTest(sim::StandInMouseConfig::ForLayout(device::MemoryLayout::LayoutFlashFlash)) {}
};

TEST_F(WrongStorageTest, LockedPagesIgnoreClicksSilently) {
  PlugAndFind();
  ASSERT_TRUE(session.ErrorState());
  StartRecord();
  // Clicks then return kRefused without any message, and the page keeps its default step.
  EXPECT_EQ(SetDpiLevelStep(session, dpi, 1, 12), PageResult::kRefused);
  EXPECT_EQ(SetLedStepTime(session, lighting, 1), PageResult::kRefused);
  EXPECT_TRUE(observer.record.messages.empty());
  EXPECT_EQ(dpi.DpiLevelStep[0], 3);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace corvid::performance
