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
// One count for waits and scheduled calls alike: the order in which they were scheduled.
uint64_t g_scheduleSerial = 0;
}  // namespace

namespace sequence_detail {
void BeginWait(SequenceWait& wait, SequenceWait::Kind kind, double until) {
  wait.kind = kind;
  wait.until = until;
  wait.frame = Engine::Current().time().frame;
  wait.serial = ++g_scheduleSerial;
  wait.condition = nullptr;
}
double GameClock() {
  const TimeState& t = Engine::Current().time();
  return t.inPhysicsStep ? t.fixedTime : t.gameTime;
}
double RealClock() {
  return Engine::Current().time().realTime;
}
}  // namespace sequence_detail

Scheduler::~Scheduler() {
  Clear();
}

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
  return static_cast<size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->finished; }));
}

void Scheduler::ScheduleCall(Component& owner, std::function<void()> call, double delaySeconds) {
  Call entry;
  entry.owner = &owner;
  entry.ownerToken = owner.lifeToken();
  entry.call = std::move(call);
  entry.due = sequence_detail::GameClock() + std::max(0.0, delaySeconds);
  entry.serial = ++g_scheduleSerial;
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

double Scheduler::FellDueAt(SequenceWait::Kind kind, double until) const {
  switch (kind) {
    case SequenceWait::Kind::GameSeconds: {
      // Game time is taken to have run evenly over the frame.
      const double realPerGameSecond =
          _time.gameDelta > 0.0 ? _time.realDelta / _time.gameDelta : 1.0;
      return _time.realTime - (_time.gameTime - until) * realPerGameSecond;
    }
    case SequenceWait::Kind::RealSeconds:
      return until;
    default:
      return _time.realTime - _time.realDelta;  // due since the frame began
  }
}

void Scheduler::RunDue() {
  // What is due runs in the order in which it fell due, ties in the order in which it was
  // scheduled: after a long frame a call due at 0.1 s runs before one due at 0.2 s, whichever was
  // scheduled first. Calls scheduled and sequences started during the pass wait for the next one.
  struct Due {
    double at;
    uint64_t serial;
    size_t call;   // index into _calls, when `entry` is null
    Entry* entry;  // a sequence whose wait is over
  };
  std::vector<Due> due;
  for (size_t i = 0; i < _calls.size(); ++i) {
    Call& call = _calls[i];
    if (call.cancelled) continue;
    if (call.ownerToken.expired()) {
      call.cancelled = true;
      continue;
    }
    if (_time.gameTime + kClockEpsilon < call.due) continue;
    due.push_back({FellDueAt(SequenceWait::Kind::GameSeconds, call.due), call.serial, i, nullptr});
  }
  for (auto& owned : _entries) {
    Entry& entry = *owned;
    if (entry.finished || entry.running) continue;
    if (entry.ownerToken.expired()) {
      Finish(entry);
      continue;
    }
    const SequenceWait& wait = entry.handle.promise().wait;
    if (IsDue(wait)) due.push_back({FellDueAt(wait.kind, wait.until), wait.serial, 0, &entry});
  }
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.at < b.at || (a.at == b.at && a.serial < b.serial);
  });

  // Something that runs may cancel, stop or destroy what comes after it in the list.
  for (const Due& d : due) {
    if (d.entry == nullptr) {
      Call& call = _calls[d.call];
      if (call.cancelled || call.ownerToken.expired()) continue;
      call.cancelled = true;
      std::function<void()> fn = std::move(call.call);  // `call` may move when the list grows
      fn();
      continue;
    }
    Entry& entry = *d.entry;
    if (entry.finished || entry.running) continue;
    if (entry.ownerToken.expired()) {
      Finish(entry);
      continue;
    }
    if (entry.handle.promise().wait.serial == d.serial) Resume(entry);
  }
  std::erase_if(_calls, [](const Call& c) { return c.cancelled || c.ownerToken.expired(); });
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
  std::erase_if(_entries,
                [](const std::unique_ptr<Entry>& e) { return e->finished && !e->running; });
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
