// SPDX-License-Identifier: MIT
#include "startup/environment.h"

#include <iostream>

#include "device/discovery.h"
#include "device/hid_linux.h"
#include "model/default_image.h"
#include "sim/state_file.h"

namespace corvid::startup {

namespace {

// The stand-in plays a mouse of its product unless told otherwise: a product made for Flash macro
// storage gets a Flash/Flash one. The tool itself never changes for it.
device::MemoryLayout ProductsOwnLayout(const model::Product& product) {
  return product.ImageStorageKind() == device::StorageKind::Flash
             ? device::MemoryLayout::LayoutFlashFlash
             : device::MemoryLayout::LayoutI2C;
}

// The products to choose from: those found, or the built-in one when none are given.
std::span<const model::Product> OrBuiltIn(std::span<const model::Product> products,
                                          std::optional<model::Product>& builtIn) {
  if (!products.empty()) return products;
  builtIn = model::BuiltInProduct();
  return std::span(&*builtIn, 1);
}

}  // namespace

std::string SimulatedProductMistake(const GlobalOptions& options,
                                    std::span<const model::Product> products) {
  std::optional<model::Product> builtIn;
  products = OrBuiltIn(products, builtIn);
  if (!options.simulatedProduct || model::FindProduct(products, *options.simulatedProduct)) {
    return {};
  }
  std::string names;
  for (const model::Product& product : products)
    names += (names.empty() ? "" : ", ") + product.name;
  return "--simulate: there is no product named \"" + *options.simulatedProduct + "\" (" + names +
         ")";
}

std::unique_ptr<Environment> Environment::Create(const GlobalOptions& options, std::string& error,
                                                 std::span<const model::Product> products) {
  std::unique_ptr<Environment> env(new Environment());
  if (options.simulate) {
    error = SimulatedProductMistake(options, products);
    if (!error.empty()) return nullptr;
    std::optional<model::Product> builtIn;
    products = OrBuiltIn(products, builtIn);
    const model::Product& product = options.simulatedProduct
                                        ? *model::FindProduct(products, *options.simulatedProduct)
                                        : products[model::HomeProduct(products)];
    // Nothing real waits on a simulated device, so neither do we.
    env->clock_ = std::make_unique<device::FakeClock>();
    std::vector<std::uint8_t> stateBytes;
    if (options.simStateFile) {
      // A state file that is not there yet is made at the end; any other trouble with its name
      // (a loop of links, a name too long, a folder that cannot be entered) is said.
      sim::DecodedState state = sim::LoadState(*options.simStateFile, *env->clock_);
      if (!state.mouse && !state.missing) {
        error = state.error;
        return nullptr;
      }
      env->mouse_ = std::move(state.mouse);
      stateBytes = std::move(state.bytes);
    }
    if (!env->mouse_) {
      const std::span<const std::uint8_t> image = product.image;
      sim::StandInMouseConfig config = sim::StandInMouseConfig::ForLayout(
          options.simulatedLayout.value_or(ProductsOwnLayout(product)));
      config.vendorId = product.header.vendorId;
      config.productId = product.header.productId;
      env->mouse_ = std::make_unique<sim::StandInMouse>(config, *env->clock_);
      // A new stand-in mouse comes from the factory with its product's default configuration and
      // identity.
      if (image.size() >= model::DefaultImageLayout::kHeaderSize) {
        env->mouse_->SetBank(0, image.subspan(0, device::kParameterSectionSize));
        env->mouse_->SetBank(
            1, image.subspan(device::kParameterSectionSize, device::kProfileSectionSize));
        env->mouse_->SetIdentityBytes(product.header.identityBytes[0],
                                      product.header.identityBytes[1]);
      }
    }
    if (options.simStateFile) {
      auto shared = std::make_unique<sim::SharedStateFile>(*options.simStateFile, *env->mouse_,
                                                           std::move(stateBytes));
      env->sharedState_ = shared.get();
      env->mouseLock_ = std::move(shared);
    }
    auto bus = std::make_unique<sim::SimulatedBus>();
    bus->PlugKeyboard();
    const sim::StandInMouseConfig& config = env->mouse_->Config();
    bus->PlugDevice(*env->mouse_, config.vendorId, config.productId, config.collections);
    env->bus_ = std::move(bus);
  } else {
    env->clock_ = std::make_unique<device::SteadyClock>();
    env->bus_ = std::make_unique<device::LinuxHidBus>();
    // One name for whichever mouse is found: every program that serves these products takes its
    // turn under it.
    std::optional<model::Product> builtIn;
    const std::span<const model::Product> served = OrBuiltIn(products, builtIn);
    const model::DefaultImageHeader& home = served[model::HomeProduct(served)].header;
    env->mouseLock_ = std::make_unique<device::NamedMouseLock>(home.vendorId, home.productId);
  }

  if (options.traceFile) {
    // Each report reaches the file as it happens: the window runs for long, and whoever watches
    // the trace (or the tool crashing) must not wait for the end of the run.
    env->trace_ = TraceFile::Open(*options.traceFile, error);
    if (!env->trace_) return nullptr;
    env->tracing_ = std::make_unique<sim::TracingHidBus>(*env->bus_, env->trace_->Stream());
    // Both front ends say their errors on standard error; a trace that stops must not stop
    // silently.
    env->tracing_->OnLinesLost([file = *options.traceFile](const std::string& reason) {
      std::cerr << file.string() << ": the trace cannot be written (" << reason
                << "); the reports from here on are not traced\n";
    });
  }
  return env;
}

Environment::~Environment() = default;

bool Environment::SaveSimulatedState(std::string& error) {
  if (sharedState_ == nullptr) return true;
  const common::FileResult saved = sharedState_->Flush();
  if (!saved) error = saved.error;
  return saved.ok;
}

}  // namespace corvid::startup
