// SPDX-License-Identifier: MIT
// Reading the product folders as both front ends do at every start: the shipped folders of the
// build (share/ beside bench/, as beside bin/), /etc and the user's, each file checked and read.
// Compare with the window's start to its first frame (bench/window-bench).

#include <benchmark/benchmark.h>

#include "model/products.h"

namespace {

void FindProducts(benchmark::State& state) {
  std::size_t products = 0;
  for (auto _ : state) {
    const corvid::model::ProductCatalog catalog = corvid::model::FindProducts();
    products = catalog.products.size();
    benchmark::DoNotOptimize(products);
  }
  state.counters["products"] = static_cast<double>(products);
}
BENCHMARK(FindProducts)->Unit(benchmark::kMicrosecond);

}  // namespace
