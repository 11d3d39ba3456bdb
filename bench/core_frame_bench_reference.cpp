/*
 * Supplies heap-allocated counters behind a base pointer; DoNotOptimize keeps each increment from
 * being dropped as work nobody reads.
 */
#include "core_frame_bench_reference.h"

#include <benchmark/benchmark.h>

namespace bench_reference {

PlainBase::~PlainBase() = default;

namespace {
struct PlainTicker : PlainBase {
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
};
}  // namespace

std::unique_ptr<PlainBase> MakePlainTicker() {
  return std::make_unique<PlainTicker>();
}

}  // namespace bench_reference
