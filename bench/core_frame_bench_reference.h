// The plain references of core_frame_bench: objects behind a virtual call, with no engine around
// them. Their class is defined in its own translation unit, as a game's own classes would be, so
// that the compiler cannot see the one implementation and turn the calls into inlined code: the
// engine's passes cannot do that either.
#pragma once

#include <memory>

namespace bench_reference {

struct PlainBase {
  virtual ~PlainBase();
  virtual void Update() = 0;
};

// A new object whose Update does the work of the engine bench's component (one counter bumped).
std::unique_ptr<PlainBase> MakePlainTicker();

}  // namespace bench_reference
