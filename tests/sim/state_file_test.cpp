// SPDX-License-Identifier: MIT
#include "sim/state_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_folder.h"

namespace corvid::sim {
namespace {

using device::MemoryLayout;

// The mouse gets non-default values everywhere the state reaches: two collections, a device type,
// a restart time, a byte in each bank and in memory, and identity bytes. A round trip that lost
// any of them would show up as a mismatch below.
TEST(StateFileTest, AMouseSurvivesSaveAndLoad) {
  device::FakeClock clock;
  StandInMouseConfig config = StandInMouseConfig::ForLayout(MemoryLayout::LayoutFlashFlash);
  config.collections = 2;
  config.deviceType = 22;
  config.restartMilliseconds = 700;
  StandInMouse mouse(config, clock);
  mouse.Bank(0)[38] = 0x21;
  mouse.Bank(1)[144] = 0xBE;
  mouse.Memory()[0x4000] = 0x42;
  mouse.SetIdentityBytes(0x12, 0x34);

  const testing_support::ScratchFolder folder;
  const auto path = folder.Path() / "mouse.state";
  ASSERT_TRUE(SaveState(mouse, path));
  // The file must be exactly kStateFileSize bytes, since decoding refuses any other length.
  EXPECT_EQ(std::filesystem::file_size(path), kStateFileSize);

  const DecodedState loaded = LoadState(path, clock);
  ASSERT_NE(loaded.mouse, nullptr) << loaded.error;
  // Comparing the two encodings checks every encoded field at once. The lines after it name a few
  // fields separately, so a failure points at them.
  EXPECT_EQ(EncodeState(*loaded.mouse), EncodeState(mouse));
  EXPECT_EQ(loaded.mouse->Config().Layout(), MemoryLayout::LayoutFlashFlash);
  EXPECT_EQ(loaded.mouse->Config().collections, 2);
  EXPECT_EQ(loaded.mouse->IdentityBytes(), (std::array<std::uint8_t, 2>{0x12, 0x34}));
}

TEST(StateFileTest, DamagedStatesAreRefusedWithAReason) {
  device::FakeClock clock;
  const StandInMouse mouse({}, clock);
  const std::vector<std::uint8_t> good = EncodeState(mouse);

  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* reason;
  };
  // Each case spoils a valid encoding in one way and names text the error must contain. For
  // example, writing 'X' into byte 0 must be refused for its signature, and a value of 3 in byte
  // 13 must be refused for its collections.
  const Case cases[] = {
      {"short", [](auto& b) { b.pop_back(); }, "bytes long"},
      {"long", [](auto& b) { b.push_back(0); }, "bytes long"},
      {"signature", [](auto& b) { b[0] = 'X'; }, "signature"},
      {"version", [](auto& b) { b[9] = 2; }, "version"},
      {"storage bits", [](auto& b) { b[11] = 4; }, "macro storage"},
      {"collections", [](auto& b) { b[13] = 3; }, "collections"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy of the good bytes, so only one fault is present at a time
    // and the reason found belongs to it.
    std::vector<std::uint8_t> bytes = good;
    c.damage(bytes);
    const DecodedState decoded = DecodeState(bytes, clock);
    EXPECT_EQ(decoded.mouse, nullptr);
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
  }

  // A file that cannot be read is refused as well, and its error must name the path.
  const DecodedState missing = LoadState("/nonexistent/mouse.state", clock);
  EXPECT_EQ(missing.mouse, nullptr);
  EXPECT_NE(missing.error.find("/nonexistent/mouse.state"), std::string::npos);
}

}  // namespace
}  // namespace corvid::sim
