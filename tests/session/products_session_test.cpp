// SPDX-License-Identifier: MIT
// A session serving two products: the mouse found brings its own defaults, identity and storage
// kind, as a session built for that product alone would have them.

#include <gtest/gtest.h>

#include <sstream>

#include "device/clock.h"
#include "model/products.h"
#include "model/section_fields.h"
#include "session/session.h"
#include "session/whole_image_operations.h"
#include "sim/simulated_bus.h"
#include "sim/stand_in_mouse.h"
#include "sim/trace.h"
#include "support/product_folder.h"
#include "support/recording_busy_window.h"
#include "support/recording_observer.h"

namespace corvid::session {
namespace {

using device::MemoryLayout;
using device::StorageKind;
using Keys = std::vector<std::string>;

constexpr std::uint16_t kFlashProductId = 0x0B0B;

// A Flash product on other IDs, with a DPI level, an identity and a key-page arrangement of its
// own.
model::Product FlashProduct() {
  std::vector<std::uint8_t> image =
      testing_support::ProductImage(CORVID_VENDOR_ID, kFlashProductId, StorageKind::Flash);
  image[38] = 0x23;
  image[103] = model::SectionChecksum(std::span(image).first(103));
  image[249] = 0x12;
  image[250] = 0x34;
  shell::ProductSettings settings;
  settings.ledType = "ZK";
  return *model::MakeProduct("flashy", "Flashy", "/products/flashy", image, settings);
}

class ProductsSessionTest : public ::testing::Test {
 protected:
  ProductsSessionTest() { session.InitNoDevice(); }

  static SessionSetup TwoProducts() {
    SessionSetup setup = BuiltInSetup();
    setup.products = {model::BuiltInProduct(), FlashProduct()};
    return setup;
  }

  // A stand-in of `layout` with these IDs and identity, plugged in and looked for.
  sim::StandInMouse& Plug(MemoryLayout layout, std::uint16_t productId, std::uint8_t identity0,
                          std::uint8_t identity1) {
    if (plug != 0) simulated.Unplug(plug);
    sim::StandInMouseConfig config = sim::StandInMouseConfig::ForLayout(layout);
    config.productId = productId;
    mouse = std::make_unique<sim::StandInMouse>(config, clock);
    mouse->SetIdentityBytes(identity0, identity1);
    plug = simulated.PlugDevice(*mouse, config.vendorId, config.productId, config.collections);
    observer.Clear();
    session.ReFindDev();
    return *mouse;
  }

  device::FakeClock clock;
  sim::SimulatedBus simulated;
  std::ostringstream trace;
  sim::TracingHidBus traced{simulated, trace};
  testing_support::RecordingBusyWindow busy{trace};
  testing_support::RecordingObserver observer;
  Session session{traced, clock, busy, observer, TwoProducts()};
  std::unique_ptr<sim::StandInMouse> mouse;
  int plug = 0;
};

TEST_F(ProductsSessionTest, AMouseOfTheSecondProductIsIdentifiedAndResetToItsDefaults) {
  // Before any mouse, the home product's defaults show.
  EXPECT_EQ(session.ActiveProduct().name, model::kBuiltInProductName);
  EXPECT_EQ(session.IdTable().entries,
            (std::vector<device::VidPid>{{CORVID_VENDOR_ID, CORVID_PRODUCT_ID},
                                         {CORVID_VENDOR_ID, kFlashProductId}}));

  sim::StandInMouse& flash = Plug(MemoryLayout::LayoutFlashFlash, kFlashProductId, 0x12, 0x34);
  ASSERT_EQ(session.State(), ConnectionState::kConnected) << observer.lastMessage.text;
  ASSERT_NE(session.ConnectedProduct(), nullptr);
  EXPECT_EQ(session.ConnectedProduct()->name, "flashy");
  EXPECT_EQ(session.ImageStorageKind(), StorageKind::Flash);
  EXPECT_EQ(session.ProductSettings().ledType, "ZK");
  EXPECT_EQ(observer.productChanges, 1);

  ASSERT_TRUE(ResetToDefaults(session));
  EXPECT_EQ(flash.Bank(0)[38], 0x23);
  EXPECT_EQ(flash.Bank(0)[0], 0xF0);
  EXPECT_EQ(flash.Memory()[0x6000], 0x12);  // its own identity, not the built-in FF FF
  EXPECT_EQ(flash.Memory()[0x6001], 0x34);
  EXPECT_EQ(session.DataBuf().Parameter().DpiLevelByte(), 0x23);

  // The first product's mouse replaces it: the built-in defaults are back, and reset writes them.
  sim::StandInMouse& i2c = Plug(MemoryLayout::LayoutI2C, CORVID_PRODUCT_ID, 0xFF, 0xFF);
  ASSERT_EQ(session.State(), ConnectionState::kConnected) << observer.lastMessage.text;
  EXPECT_EQ(session.ConnectedProduct()->name, model::kBuiltInProductName);
  EXPECT_EQ(session.ProductSettings().ledType, "RGB");
  EXPECT_EQ(observer.productChanges, 1);
  ASSERT_TRUE(ResetToDefaults(session));
  const model::Product builtIn = model::BuiltInProduct();
  EXPECT_TRUE(std::ranges::equal(i2c.Bank(0), std::span(builtIn.image).first(104)));
}

TEST_F(ProductsSessionTest, EachProductRefusesTheOthersStorageKindAndIdentity) {
  struct Case {
    MemoryLayout layout;
    std::uint16_t productId;
    std::uint8_t identity0, identity1;
    ConnectionState state;
    Keys messages;
  };
  for (const Case& c : std::vector<Case>{
           {MemoryLayout::LayoutI2C,
            kFlashProductId,
            0x12,
            0x34,
            ConnectionState::kWrongStorage,
            {"Str102"}},
           {MemoryLayout::LayoutFlashFlash,
            CORVID_PRODUCT_ID,
            0xFF,
            0xFF,
            ConnectionState::kWrongStorage,
            {"Str102"}},
           // The Flash product's identity is not accepted for the built-in product, nor the
           // reverse.
           {MemoryLayout::LayoutI2C,
            CORVID_PRODUCT_ID,
            0x12,
            0x34,
            ConnectionState::kIdentityRefused,
            {"Str107"}},
           {MemoryLayout::LayoutFlashFlash,
            kFlashProductId,
            0xFF,
            0xFF,
            ConnectionState::kIdentityRefused,
            {"Str107"}},
       }) {
    Plug(c.layout, c.productId, c.identity0, c.identity1);
    EXPECT_EQ(session.State(), c.state) << c.productId;
    EXPECT_EQ(observer.messages, c.messages) << c.productId;
  }
}

}  // namespace
}  // namespace corvid::session
