#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Clock comparisons forgive the rounding of summed frame deltas (60 frames of 1/60 s may add up
// to a hair under 1 s).
constexpr double kClockEpsilon = 1e-6;
uint64_t g_waitSerial = 0;
}  // namespace

namespace sequence_detail {
void BeginWait(SequenceWait& wait, SequenceWait::Kind kind, double until) {
  wait.kind = kind;
  wait.until = until;
  wait.frame = Engine::Current().time().frame;
  wait.serial = ++g_waitSerial;
  wait.condition = nullptr;
}
double GameClock() {
  const TimeState& t = Engine::Current().time();
  return t.inPhysicsStep ? t.fixedTime : t.gameTime;
}
double RealClock() { return Engine::Current().time().realTime; }
}  // namespace sequence_detail

Scheduler::~Scheduler() { Clear(); }

SequenceId Scheduler::Start(Component& owner, Sequence sequence) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = _nextId++;
  entry->handle = handle;
  entry->owner = &owner;
  entry->ownerToken = owner.lifeToken();
  Entry& ref = *entry;
  _entries.push_back(std::move(entry));
  Resume(ref);
  return ref.id;
}

void Scheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  if (entry.finished || entry.handle.done()) Finish(entry);
}

void Scheduler::Finish(Entry& entry) {
  entry.finished = true;
  if (entry.running || !entry.handle) return;  // freed when the running pass returns
  entry.handle.destroy();
  entry.handle = {};
}

void Scheduler::Stop(SequenceId id) {
  for (auto& entry : _entries) {
    if (entry->id == id && !entry->finished) {
      Finish(*entry);
      return;
    }
  }
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& entry : _entries) {
    if (entry->owner == &owner && !entry->finished) Finish(*entry);
  }
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                           [](const auto& e) { return !e->finished; }));
}

void Scheduler::ScheduleCall(Component& owner, std::function<void()> call, double delaySeconds) {
  Call entry;
  entry.owner = &owner;
  entry.ownerToken = owner.lifeToken();
  entry.call = std::move(call);
  entry.due = sequence_detail::GameClock() + std::max(0.0, delaySeconds);
  entry.serial = _nextCallSerial++;
  _calls.push_back(std::move(entry));
}

void Scheduler::CancelCalls(const Component& owner) {
  for (Call& call : _calls) {
    if (call.owner == &owner) call.cancelled = true;
  }
}

bool Scheduler::IsDue(const SequenceWait& wait) const {
  if (wait.frame >= _time.frame) return false;  // every wait resumes on a later frame
  switch (wait.kind) {
    case SequenceWait::Kind::NextFrame:
      return true;
    case SequenceWait::Kind::GameSeconds:
      return _time.gameTime + kClockEpsilon >= wait.until;
    case SequenceWait::Kind::RealSeconds:
      return _time.realTime + kClockEpsilon >= wait.until;
    case SequenceWait::Kind::Until:
      return !wait.condition || wait.condition();
    case SequenceWait::Kind::EndOfFrame:
    case SequenceWait::Kind::None:
      return false;
  }
  return false;
}

void Scheduler::RunDue() {
  // Scheduled calls first. Calls scheduled by these calls wait for the next pass.
  const uint64_t callCutoff = _nextCallSerial;
  for (size_t i = 0; i < _calls.size(); ++i) {
    Call& call = _calls[i];
    if (call.cancelled || call.serial >= callCutoff) continue;
    if (call.ownerToken.expired()) {
      call.cancelled = true;
      continue;
    }
    if (_time.gameTime + kClockEpsilon < call.due) continue;
    call.cancelled = true;
    std::function<void()> fn = std::move(call.call);  // `call` may move when the list grows
    fn();
  }
  std::erase_if(_calls, [](const Call& c) { return c.cancelled; });

  // Sequences started during this pass have just run their first pass; they wait for later.
  const size_t count = _entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *_entries[i];
    if (entry.finished || entry.running) continue;
    if (entry.ownerToken.expired()) {
      Finish(entry);
      continue;
    }
    if (IsDue(entry.handle.promise().wait)) Resume(entry);
  }
  Sweep();
}

void Scheduler::RunEndOfFrame() {
  // Only the waits that were in place when the pass began; a sequence that waits for the end of
  // the frame again from here resumes at the end of the next frame.
  std::vector<std::pair<Entry*, uint64_t>> waiting;
  for (auto& entry : _entries) {
    if (entry->finished || entry->running) continue;
    const SequenceWait& wait = entry->handle.promise().wait;
    if (wait.kind == SequenceWait::Kind::EndOfFrame) waiting.emplace_back(entry.get(), wait.serial);
  }
  for (auto [entry, serial] : waiting) {
    if (entry->finished || entry->running) continue;
    if (entry->ownerToken.expired()) {
      Finish(*entry);
      continue;
    }
    if (entry->handle.promise().wait.serial == serial) Resume(*entry);
  }
  Sweep();
}

void Scheduler::Sweep() {
  std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->finished && !e->running; });
}

void Scheduler::Clear() {
  for (auto& entry : _entries) {
    if (entry->handle) entry->handle.destroy();
    entry->handle = {};
    entry->finished = true;
  }
  _entries.clear();
  _calls.clear();
}

}  // namespace engine
