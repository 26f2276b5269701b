// SPDX-License-Identifier: MIT
#include "session/session.h"

#include <algorithm>
#include <memory>

#include "model/reset.h"
#include "shell/language_file.h"
#include "shell/resources.h"

namespace corvid::session {

// Fixed English words, not language-file text, so they read the same in any language.
std::string_view ConnectionStateText(ConnectionState state) {
  switch (state) {
    case ConnectionState::kNoMouse:
      return "no mouse";
    case ConnectionState::kOpenedUnidentified:
      return "opened, not identified";
    case ConnectionState::kWrongStorage:
      return "wrong macro storage for its product";
    case ConnectionState::kIdentityRefused:
      return "identity refused";
    case ConnectionState::kReadFailed:
      return "read failed";
    case ConnectionState::kConnected:
      return "connected";
  }
  return "";
}

SessionSetup BuiltInSetup() {
  SessionSetup setup;
  // A missing resource leaves defaultImage empty.
  if (const auto image = shell::ResourceBytes("Corvid88Data")) setup.defaultImage = *image;
  setup.productSettings = shell::ReadProductSettings().settings;
  return setup;
}

namespace {

// Moves out of `setup`. Products the caller gave are used as they are. Otherwise one product is
// built from the default image and product settings, with the image bytes copied into the product.
std::vector<model::Product> ProductsOf(SessionSetup& setup) {
  if (!setup.products.empty()) return std::move(setup.products);
  model::Product product;
  product.name = model::kBuiltInProductName;
  product.displayName = CORVID_PRODUCT_NAME;
  product.image.assign(setup.defaultImage.begin(), setup.defaultImage.end());
  // An image without a header serves no mouse: its IDs stay 0.
  if (const auto header = model::ReadDefaultImageHeader(product.image)) product.header = *header;
  product.settings = std::move(setup.productSettings);
  return {std::move(product)};
}

}  // namespace

// Members are initialised in declaration order. products_ is built before activeProduct_ and
// vidPidTable_, which both read it, and link_ exists before protocol_ receives it.
Session::Session(device::HidBus& bus, device::Clock& clock, device::BusyWindow& busyWindow,
                 SessionObserver& observer, SessionSetup setup)
    : bus_(bus),
      clock_(clock),
      busyWindow_(busyWindow),
      observer_(observer),
      products_(ProductsOf(setup)),
      activeProduct_(model::HomeProduct(products_)),
      currentLanguage_(setup.CurrentLanguage),
      vidPidTable_(model::ProductIdTable(products_)),
      protocol_(bus, link_, clock, busyWindow) {
  // The header of the product's default image says which macro storage it serves and which
  // identity it accepts.
  UseProduct(activeProduct_);
  // The busy notice runs whenever the access layer finds the mouse held elsewhere. It shows the
  // busy key through this session's observer.
  protocol_.Access().SetLock(setup.mouseLock);
  protocol_.Access().SetBusyNotice([this] { Show(device::kMouseBusyKey); });
}

// Updates the active product's image view, header and settings together, so ImageStorageKind and
// the defaults always describe the same product.
void Session::UseProduct(std::size_t index) {
  activeProduct_ = index;
  const model::Product& product = products_[index];
  defaultImage_ = product.image;
  header_ = product.header;
  productSettings_ = product.settings;
}

void Session::TakeProductOfMouse(std::optional<device::StorageKind> storageKind) {
  const auto chosen = model::ChooseProduct(products_, link_.VendorId, link_.ProductId, storageKind);
  // A search that finds no product, or finds the active one, changes nothing. ProductChanged is
  // sent only on a real switch.
  if (!chosen || *chosen == activeProduct_) return;
  UseProduct(*chosen);
  observer_.ProductChanged();
}

// Empties the link so the mouse's handles are closed when the session goes.
Session::~Session() { device::EmptyDeviceLink(bus_, link_); }

std::string Session::Text(std::string_view key) const {
  return std::string(shell::LanguageText(currentLanguage_, key));
}

void Session::Show(std::string_view key, bool emptyCaption) {
  // Every message carries its key and its text in the current language, so a front end can match
  // the key or show the text.
  observer_.ShowMessage({std::string(key), Text(key), emptyCaption});
}

void Session::ShowWithDetail(std::string_view key, std::string detail) {
  Message message{std::string(key), Text(key)};
  message.detail = std::move(detail);
  observer_.ShowMessage(message);
}

// The mirror's sections go into DataBuf before RefreshPages, because the pages fill themselves
// from DataBuf.
void Session::DataBufToUI() {
  dataBuf_.LoadSections(deviceImage_.sections);
  observer_.RefreshPages();
}

void Session::RefreshDeviceMacros() {
  // The mouse's known layout comes first; otherwise the layout is chosen by the default image's
  // storage kind. Any other kind, such as Unknown, leaves the macro lists as they were.
  if (layout_) {
    deviceMacros_.Refresh(*layout_);
  } else if (header_.imageStorageKind == device::StorageKind::Flash) {
    deviceMacros_.Refresh(device::MemoryLayout::LayoutFlashFlash);
  } else if (header_.imageStorageKind == device::StorageKind::I2C) {
    deviceMacros_.Refresh(device::MemoryLayout::LayoutI2C);
  }
}

// Decodes the default image into buffers, moves them into the mirror, rebuilds the macro lists
// from it, then shows it.
void Session::InitNoDevice() {
  auto defaults = std::make_unique<model::DefaultBuffers>();
  model::LoadDefaultImage(defaultImage_, header_.imageStorageKind, *defaults);
  model::TakeDefaults(*defaults, header_.imageStorageKind, deviceImage_);
  RefreshDeviceMacros();
  DataBufToUI();
}

// closed_ is set before the link is emptied. The state then drops to kNoMouse, so the observer
// hears that no mouse remains.
void Session::FormCloseQuery() {
  closed_ = true;
  device::EmptyDeviceLink(bus_, link_);
  SetState(ConnectionState::kNoMouse);
}

void Session::SetState(ConnectionState state) {
  // A repeated state is ignored, so the observer hears each change once.
  if (state == state_) return;
  state_ = state;
  observer_.ConnectionChanged(state);
}

void Session::SetCurrentLanguage(int language) {
  // Setting the same language again sends no LanguageChanged, so the pages do not retake their
  // captions.
  if (language == currentLanguage_) return;
  currentLanguage_ = language;
  observer_.LanguageChanged();
}

}  // namespace corvid::session
