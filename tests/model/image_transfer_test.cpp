// SPDX-License-Identifier: MIT
#include "model/image_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/reset.h"
#include "shell/resources.h"
#include "support/sim_fixture.h"

namespace corvid::model {
namespace {

using device::MemoryLayout;
using testing_support::SimFixture;
using Lines = std::vector<std::string>;

// The command reports of a trace ("set 40 .."), which show the order of the transfers.
Lines Commands(const Lines& reports, std::string_view command) {
  // Matching reports are kept in trace order. The match is a prefix test, so a short command such
  // as "07" takes every report that starts with it.
  Lines commands;
  for (const std::string& line : reports) {
    if (line.starts_with("set 40 " + std::string(command))) commands.push_back(line);
  }
  return commands;
}

// Builds the simulated bench for one memory layout and gives each test a fresh device image and
// working buffer to pass to the calls under test.
class LayoutFixture : public SimFixture {
 protected:
  explicit LayoutFixture(MemoryLayout layout)
      : SimFixture(sim::StandInMouseConfig::ForLayout(layout)), layout(layout) {}

  MemoryLayout layout;
  DeviceImage image;
  DataBuf dataBuf;
};

class I2CMouseTest : public LayoutFixture {
 protected:
  I2CMouseTest() : LayoutFixture(MemoryLayout::LayoutI2C) {}
};

class FlashFlashMouseTest : public LayoutFixture {
 protected:
  FlashFlashMouseTest() : LayoutFixture(MemoryLayout::LayoutFlashFlash) {}
};

TEST_F(I2CMouseTest, ResetWritesTheDefaultsInTheMousesOrder) {
  Connect();
  // The macro area is filled with 0x77 so that the later check proves the reset wrote zeros over
  // it rather than finding them there.
  std::fill(mouse.Memory().begin() + 0x200, mouse.Memory().begin() + 0x400, 0x77);
  mouse.SetIdentityBytes(0x12, 0x34);

  ASSERT_EQ(DefaultParameter(protocol, link, layout, image, dataBuf, busy), ResetOutcome::kDone);

  const Lines reports = Reports();
  // The trace holds 35 bank-0 writes and 37 bank-1 writes, then two runs of 38 memory writes
  // opened by reports[72] and reports[110]. The identity write comes at reports[148] and a closing
  // set 41 report last: 72 + 76 + 2 = 150.
  ASSERT_EQ(reports.size(), 35U + 37U + 2 * 38U + 2U);
  EXPECT_EQ(Commands(reports, "05 00").size(), 35U);
  EXPECT_EQ(Commands(reports, "05 01").size(), 37U);
  EXPECT_EQ(reports[72], "set 40 07 02 00 01 00 00 00");
  EXPECT_EQ(reports[72 + 38], "set 40 07 03 00 01 00 00 00");
  EXPECT_EQ(reports[72 + 76], "set 40 07 00 F9 00 02 00 00");
  EXPECT_EQ(reports.back(), "set 41 FF FF 00 00 00 00 00");

  // The mouse now holds the built-in image, the working image shows it.
  const auto defaults = *shell::ResourceBytes("Corvid88Data");
  // Bank 0 takes the first 104 bytes of the built-in image and bank 1 the next 145.
  EXPECT_TRUE(std::ranges::equal(mouse.Bank(0), defaults.subspan(0, 104)));
  EXPECT_TRUE(std::ranges::equal(mouse.Bank(1), defaults.subspan(104, 145)));
  EXPECT_EQ(mouse.IdentityBytes(), (std::array<std::uint8_t, 2>{0xFF, 0xFF}));
  EXPECT_TRUE(std::all_of(mouse.Memory().begin() + 0x200, mouse.Memory().begin() + 0x400,
                          [](std::uint8_t b) { return b == 0x00; }));
  // After a reset the working buffer and the mirror hold the same sections, and layer 1 is active.
  EXPECT_EQ(dataBuf.Image(), image.sections);
  EXPECT_EQ(dataBuf.Parameter().ActiveLayer(), 1);
  EXPECT_EQ(LogLines().back(), "events");  // the busy window is hidden again
}

TEST_F(I2CMouseTest, ResetRefusesWithoutAMouseOrALayoutAndChangesNothing) {
  const DeviceImage before = image;
  // Each refusal comes before anything is sent or shown, so there are no log lines and no change
  // to the mirror. Without a connection the answer is kNoMouse even though a layout is given.
  EXPECT_EQ(DefaultParameter(protocol, link, layout, image, dataBuf, busy), ResetOutcome::kNoMouse);
  Connect();
  EXPECT_EQ(DefaultParameter(protocol, link, std::nullopt, image, dataBuf, busy),
            ResetOutcome::kNotIdentified);
  // A default image of only 200 bytes is refused with kNoDefaultImage.
  const std::uint8_t shortImage[200] = {};
  EXPECT_EQ(DefaultParameter(protocol, link, layout, shortImage, image, dataBuf, busy),
            ResetOutcome::kNoDefaultImage);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(image.sections, before.sections);
}

TEST_F(FlashFlashMouseTest, ReadEverythingReadsBothBanksThenBodiesThenTheNameTable) {
  Connect();
  // Body 5 (at 0x4000 + 5 * 256) and name 2 (16-byte records from 0x3000) are marked so the test
  // sees where each read lands in the image.
  mouse.Memory()[0x4000 + 256 * 5] = 0x42;
  mouse.Memory()[0x3000 + 16 * 2] = 0x00;
  mouse.Memory()[0x3000 + 16 * 2 + 1] = 0x41;

  ASSERT_TRUE(ReadEverything(protocol, layout, image));

  const Lines reports = Reports();
  const Lines bankReads = Commands(reports, "06");
  const Lines memoryReads = Commands(reports, "09");
  ASSERT_EQ(bankReads.size(), 2U);
  // The trace holds 32 body reads from 0x4000 to 0x5F00, one per 256-byte body, then a single read
  // of the name table at 0x3000.
  ASSERT_EQ(memoryReads.size(), 33U);
  EXPECT_EQ(memoryReads.front(), "set 40 09 40 00 01 00 00 00");
  EXPECT_EQ(memoryReads[31], "set 40 09 5F 00 01 00 00 00");
  EXPECT_EQ(memoryReads.back(), "set 40 09 30 00 02 00 00 00");
  EXPECT_EQ(image.FlashMacroBody(5)[0], 0x42);
  EXPECT_EQ(image.FlashMacroName(2)[1], 0x41);
  EXPECT_TRUE(std::ranges::equal(image.sections.parameter.Data(), mouse.Bank(0)));
}

TEST_F(FlashFlashMouseTest, ARefusedBodyOrNameTableReadKeepsTheMirror) {
  Connect();
  std::ranges::fill(image.FlashMacroBody(3), 0xAA);
  std::ranges::fill(image.FlashMacroBody(4), 0xAA);
  // Five commands succeed: the two bank reads and bodies 0 to 2. Body 3 is refused.
  mouse.RefuseCommandAfter(2 + 3);  // two bank reads, bodies 0..2, then body 3 is refused

  EXPECT_FALSE(ReadEverything(protocol, layout, image));
  EXPECT_TRUE(std::ranges::all_of(image.FlashMacroBody(3), [](auto b) { return b == 0xAA; }));
  EXPECT_TRUE(std::ranges::all_of(image.FlashMacroBody(4), [](auto b) { return b == 0xFF; }));

  std::ranges::fill(image.FlashMacroNames, 0xBB);
  // Refusing after 2 + 32 lets both banks and all bodies through, so the name table read is the
  // one refused and the names keep 0xBB.
  mouse.RefuseCommandAfter(2 + 32);  // the name table
  EXPECT_FALSE(ReadEverything(protocol, layout, image));
  EXPECT_TRUE(std::ranges::all_of(image.FlashMacroNames, [](auto b) { return b == 0xBB; }));
}

TEST_F(FlashFlashMouseTest, WriteEverythingWritesNamesBodiesThenIdentity) {
  Connect();
  image.IdentityBytes = {0x12, 0x34};
  std::ranges::fill(image.FlashMacroBody(31), 0x5A);

  ASSERT_TRUE(WriteEverything(protocol, layout, image));

  const Lines writes = Commands(Reports(), "07");
  // The two halves of the name table are written first, then the 32 bodies, then the identity at
  // 0x6000.
  ASSERT_EQ(writes.size(), 2U + 32U + 1U);
  EXPECT_EQ(writes[0], "set 40 07 30 00 01 00 00 00");
  EXPECT_EQ(writes[1], "set 40 07 31 00 01 00 00 00");
  EXPECT_EQ(writes[2], "set 40 07 40 00 01 00 00 00");
  EXPECT_EQ(writes[33], "set 40 07 5F 00 01 00 00 00");
  EXPECT_EQ(writes[34], "set 40 07 60 00 00 02 00 00");
  EXPECT_EQ(mouse.IdentityBytes(), (std::array<std::uint8_t, 2>{0x12, 0x34}));
  // 0x5FFF is the last byte of body 31: 0x4000 + 31 * 256 + 255.
  EXPECT_EQ(mouse.Memory()[0x5FFF], 0x5A);

  ClearLog();
  // WriteMacros rewrites bank 1 but not bank 0, and leaves out the identity write: 34 memory
  // writes instead of 35.
  ASSERT_TRUE(WriteMacros(protocol, layout, image));
  EXPECT_TRUE(Commands(Reports(), "05 00").empty());
  EXPECT_EQ(Commands(Reports(), "05 01").size(), 37U);
  EXPECT_EQ(Commands(Reports(), "07").size(), 34U);  // no identity write
}

TEST(IdentityReadTest, TheIdentityIsReadAtTheLayoutsAddress) {
  struct Case {
    MemoryLayout layout;
    const char* command;
  };
  // The I2C layout keeps the identity at 0x00F9, and both Flash layouts keep it at 0x6000. The
  // read is the first report sent.
  const Case cases[] = {
      {MemoryLayout::LayoutI2C, "set 40 09 00 F9 00 02 00 00"},
      {MemoryLayout::LayoutFlashI2C, "set 40 09 60 00 00 02 00 00"},
      {MemoryLayout::LayoutFlashFlash, "set 40 09 60 00 00 02 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    testing_support::SimBench f(sim::StandInMouseConfig::ForLayout(c.layout));
    f.Connect();
    f.mouse.SetIdentityBytes(0xAB, 0xCD);
    const auto identity = ReadIdentityBytes(f.protocol, c.layout);
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(*identity, (std::array<std::uint8_t, 2>{0xAB, 0xCD}));
    EXPECT_EQ(f.Reports().front(), c.command);
  }
}

}  // namespace
}  // namespace corvid::model
