// Cost of the engine's frame and of raising events, each beside a plain loop of virtual calls
// doing the same work with no engine around it. The ratio is the figure that matters.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core_frame_bench_reference.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"

namespace {

constexpr int kComponents = 10000;

class Ticker : public engine::Component {
 public:
  int ticks = 0;

 protected:
  void OnFrame() override { benchmark::DoNotOptimize(++ticks); }
};

// The reference: the same per-object work through a virtual call from a plain vector.
using bench_reference::MakePlainTicker;
using bench_reference::PlainBase;

void BM_EngineFrame10kComponents(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < kComponents; ++i) {
    engine.scene().CreateObject("t").AddComponent<Ticker>();
  }
  engine.Frame(1.0 / 60.0);  // first activations out of the way
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrame10kComponents);

void BM_PlainVirtualLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kComponents; ++i) objects.push_back(MakePlainTicker());
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop10k);

struct Handler {
  int calls = 0;
  void Handle() { benchmark::DoNotOptimize(++calls); }
};

// Handlers subscribed the way the game subscribes them: the method given at compile time.
void BM_EventRaise(benchmark::State& state) {
  engine::Event<> event;
  std::vector<Handler> handlers(static_cast<size_t>(state.range(0)));
  for (auto& h : handlers) event.Add<&Handler::Handle>(&h);
  for (auto _ : state) event.Raise();
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);

// The same with the method given at run time (a second indirect call per handler).
void BM_EventRaiseMethodPointer(benchmark::State& state) {
  engine::Event<> event;
  std::vector<Handler> handlers(static_cast<size_t>(state.range(0)));
  for (auto& h : handlers) event.Add(&h, &Handler::Handle);
  for (auto _ : state) event.Raise();
}
BENCHMARK(BM_EventRaiseMethodPointer)->Arg(1)->Arg(10)->Arg(100);

void BM_PlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(MakePlainTicker());
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
  }
}
BENCHMARK(BM_PlainVirtualCalls)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
