#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {

class Component;
struct TimeState;

// Runs timed sequences and scheduled calls for their owner components. Owned by the Engine.
class Scheduler {
 public:
  explicit Scheduler(const TimeState& time) : _time(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the first pass at once; the sequence then lives until it ends or its owner stops it.
  SequenceId Start(Component& owner, Sequence sequence);
  void Stop(SequenceId id);
  void StopAll(const Component& owner);
  size_t runningCount() const;

  void ScheduleCall(Component& owner, std::function<void()> call, double delaySeconds);
  void CancelCalls(const Component& owner);

  // Step 5: scheduled calls that are due, then sequences whose wait is over.
  void RunDue();
  // Step 7.
  void RunEndOfFrame();
  // Drops everything (engine shutdown).
  void Clear();

 private:
  struct Entry {
    SequenceId id = 0;
    Sequence::Handle handle;
    const Component* owner = nullptr;
    std::weak_ptr<LifeToken> ownerToken;
    bool running = false;
    bool finished = false;  // done or stopped; the frame is freed in Sweep
  };
  struct Call {
    const Component* owner = nullptr;
    std::weak_ptr<LifeToken> ownerToken;
    std::function<void()> call;
    double due = 0.0;
    uint64_t serial = 0;
    bool cancelled = false;
  };

  void Resume(Entry& entry);
  void Finish(Entry& entry);
  bool IsDue(const SequenceWait& wait) const;
  // The real time at which a wait of `kind` until `until` on its clock fell due.
  double FellDueAt(SequenceWait::Kind kind, double until) const;
  void Sweep();

  const TimeState& _time;
  std::vector<std::unique_ptr<Entry>> _entries;
  std::vector<Call> _calls;
  SequenceId _nextId = 1;
};

}  // namespace engine
