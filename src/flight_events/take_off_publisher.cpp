#include "flight_events/take_off_publisher.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game_state/tags.h"

namespace {
bool IsPlatform(const engine::Collision& collision) {
  return collision.otherObject != nullptr &&
         collision.otherObject->CompareTag(Tags::TakeOffPlatform);
}
}  // namespace

void TakeOffPublisher::OnCollisionBegin(const engine::Collision& collision) {
  const float now = engine::Time::gameTime();
  // A bounce soon after a recorded touch-down keeps the first time, so that the time on the
  // platform is measured from the first contact.
  const bool mayRecord =
      _collisionEnterTime < 0.0f || now - _collisionEnterTime > MIN_TIME_BETWEEN_LANDINGS;
  if (mayRecord && IsPlatform(collision)) _collisionEnterTime = now;
}

void TakeOffPublisher::OnCollisionEnd(const engine::Collision& collision) {
  const float now = engine::Time::gameTime();
  if (!IsPlatform(collision)) return;
  const bool stood = now - _collisionEnterTime > MIN_LANDING_DURATION;
  if (!stood && !_putBack) return;
  _putBack = false;
  if (OnTakeOffEvent.HasSubscribers()) OnTakeOffEvent.Raise();
}

void TakeOffPublisher::Reset() {
  _putBack = true;
}
