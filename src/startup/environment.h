// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "device/clock.h"
#include "device/hid_bus.h"
#include "device/memory_layout.h"
#include "device/mouse_access.h"
#include "model/products.h"
#include "sim/shared_state_file.h"
#include "sim/simulated_bus.h"
#include "sim/stand_in_mouse.h"
#include "sim/trace.h"
#include "startup/trace_file.h"

namespace corvid::startup {

struct GlobalOptions {
  bool simulate = false;  // use the stand-in mouse
  // The product it plays (its USB IDs and factory defaults); by default the home product.
  std::optional<std::string> simulatedProduct;
  // Its memory layout; by default one the product is made for.
  std::optional<device::MemoryLayout> simulatedLayout;
  std::optional<std::filesystem::path> simStateFile;
  std::optional<std::filesystem::path> traceFile;
};

// What is wrong with the product --simulate names, or empty when no product is named or one of
// `products` (none: the built-in one) has the name: a mistake in the options.
std::string SimulatedProductMistake(const GlobalOptions& options,
                                    std::span<const model::Product> products);

// The bus and clock a command runs on: the real HID interfaces, or the stand-in mouse on a
// simulated bus beside a keyboard. Saves the stand-in mouse back to its state file when done.
class Environment {
 public:
  // Returns null and sets `error` when the stand-in mouse's state file or the trace file cannot
  // be used, or no product has the name the stand-in is to play. `products` are those found
  // (FindProducts); none means the product built into the program.
  static std::unique_ptr<Environment> Create(const GlobalOptions& options, std::string& error,
                                             std::span<const model::Product> products = {});
  ~Environment();

  device::HidBus& Bus() { return tracing_ ? static_cast<device::HidBus&>(*tracing_) : *bus_; }
  device::Clock& Clock() { return *clock_; }
  // The lock between our programs on the mouse: on the real mouse's USB identity, or on the state
  // file of a stand-in that others may share; null for a stand-in of this program's own.
  device::MouseLock* MouseLock() { return mouseLock_.get(); }
  // Saves the stand-in mouse to its state file, if one was named; false with `error` on failure.
  bool SaveSimulatedState(std::string& error);

 private:
  Environment() = default;

  std::unique_ptr<device::Clock> clock_;
  std::unique_ptr<sim::StandInMouse> mouse_;
  std::unique_ptr<device::HidBus> bus_;
  std::unique_ptr<device::MouseLock> mouseLock_;
  sim::SharedStateFile* sharedState_ = nullptr;  // mouseLock_, for a stand-in behind a state file
  std::unique_ptr<TraceFile> trace_;
  std::unique_ptr<sim::TracingHidBus> tracing_;
};

}  // namespace corvid::startup
