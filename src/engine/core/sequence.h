#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

using SequenceId = uint64_t;

// What a suspended sequence waits for. Set by the awaitables below, read by the scheduler.
struct SequenceWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };
  Kind kind = Kind::None;
  double until = 0.0;               // clock value at which a timed wait is over
  uint64_t frame = 0;               // frame in which the wait began
  uint64_t serial = 0;              // distinguishes successive waits of one sequence
  std::function<bool()> condition;  // for Kind::Until
};

// A timed sequence: a coroutine that a component starts with StartSequence. It is lazy until
// started; the first pass then runs at once, inside StartSequence. Write it as a member function:
//
//   Sequence Flicker() {
//     effect->SetEnabled(true);
//     co_await WaitSeconds(1);
//     effect->SetEnabled(false);
//   }
//
// A Sequence not handed to StartSequence never runs; its frame is freed with it.
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() {
      return Sequence(coro::handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : _handle(h) {}
  Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (_handle) _handle.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  Handle _handle;
};

namespace sequence_detail {
// Stamps the wait with the current frame and a fresh serial; defined in scheduler.cpp.
void BeginWait(SequenceWait& wait, SequenceWait::Kind kind, double until);
double GameClock();
double RealClock();

struct WaitAwaiter {
  SequenceWait::Kind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    double until = 0.0;
    if (kind == SequenceWait::Kind::GameSeconds) until = GameClock() + seconds;
    if (kind == SequenceWait::Kind::RealSeconds) until = RealClock() + seconds;
    BeginWait(h.promise().wait, kind, until);
  }
  void await_resume() const noexcept {}
};
}  // namespace sequence_detail

// Resume on the next frame, after its frame callbacks.
inline sequence_detail::WaitAwaiter WaitNextFrame() {
  return {SequenceWait::Kind::NextFrame, 0.0};
}
// Resume once `seconds` of game time have passed (standing still at time scale 0). Always
// resumes on a later frame, even for 0 s.
inline sequence_detail::WaitAwaiter WaitSeconds(double seconds) {
  return {SequenceWait::Kind::GameSeconds, seconds};
}
// Resume once `seconds` of real time have passed, whatever the time scale.
inline sequence_detail::WaitAwaiter WaitRealSeconds(double seconds) {
  return {SequenceWait::Kind::RealSeconds, seconds};
}
// Resume at the end of this frame, after rendering (or of the next one when already there).
inline sequence_detail::WaitAwaiter WaitEndOfFrame() {
  return {SequenceWait::Kind::EndOfFrame, 0.0};
}

// Resume on the first later frame on which `condition` holds (checked after the frame callbacks).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    auto& wait = h.promise().wait;
    sequence_detail::BeginWait(wait, SequenceWait::Kind::Until, 0.0);
    wait.condition = condition;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
