/*
 * Moves the clips that are playing forward by the frame's game time and writes their curves onto
 * the object's transforms. OnFrame advances the unwrapped time of the playing states, then Sample
 * folds that time by the wrap mode, looks up the transform for each channel's path and sets the
 * value. Play and Stop change only flags and times, so a pose appears with the next Sample. States
 * are sampled in the order their clips were added, so a later one wins where two that are playing
 * share a property.
 */
#include "engine/render/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The returns above leave t strictly inside the curve, so `next` is neither the first key nor
  // the end, and both keys exist. Keys (0, 10) and (2, 20) at t = 0.5 give 10 + 10 * 0.5 / 2 =
  // 12.5.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float v, const Key& k) { return v < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  channels.push_back({std::move(path), property, std::move(curve)});
}

float AnimationState::WrappedTime() const {
  const float len = clip->length;
  if (len <= 0.0f) return 0.0f;
  switch (clip->wrapMode) {
    case WrapMode::Loop: {
      const float t = std::fmod(time, len);
      // fmod keeps the sign of the time, which is negative in backwards play: -0.25 in a clip of
      // length 1 becomes 0.75.
      return t < 0.0f ? t + len : t;
    }
    case WrapMode::PingPong: {
      // There and back takes two lengths: with length 1, time 1.25 reads the clip at 0.75.
      float t = std::fmod(std::abs(time), 2.0f * len);
      return t > len ? 2.0f * len - t : t;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      return std::clamp(time, 0.0f, len);
  }
  return 0.0f;
}

// A clip with a known name replaces the old one but keeps its state's time, speed and playing
// flag. Null is refused because the other methods use `clip` unchecked. A new name may reallocate
// the vector, so state pointers fetched earlier must be fetched again.
void AnimationPlayer::AddClip(std::shared_ptr<AnimationClip> clip) {
  if (!clip) return;
  for (auto& s : _states) {
    if (s.clip->name == clip->name) {
      s.clip = std::move(clip);
      return;
    }
  }
  AnimationState state;
  state.clip = std::move(clip);
  _states.push_back(std::move(state));
}

AnimationState* AnimationPlayer::operator[](std::string_view name) {
  for (auto& s : _states) {
    if (s.clip->name == name) return &s;
  }
  return nullptr;
}

bool AnimationPlayer::Play(std::string_view name) {
  AnimationState* state = (*this)[name];
  // An unknown name leaves whatever is playing untouched.
  if (state == nullptr) return false;
  for (auto& s : _states) s.playing = false;
  state->playing = true;
  state->time = 0.0f;
  return true;
}

void AnimationPlayer::Stop() {
  for (auto& s : _states) s.playing = false;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
  for (const auto& s : _states) {
    if (s.clip->name == name) return s.playing;
  }
  return false;
}

bool AnimationPlayer::isPlaying() const {
  return std::any_of(_states.begin(), _states.end(),
                     [](const AnimationState& s) { return s.playing; });
}

void AnimationPlayer::OnFirstActivated() {
  if (!playAutomatically || _states.empty()) return;
  if (defaultClip.empty() || !Play(defaultClip)) Play(_states.front().clip->name);
}

void AnimationPlayer::OnFrame() {
  const float dt = Time::deltaTime();
  for (auto& s : _states) {
    if (!s.playing) continue;
    s.time += dt * s.speed;
    if (s.clip->wrapMode == WrapMode::Once && (s.time >= s.clip->length || s.time < 0.0f)) {
      s.time = std::clamp(s.time, 0.0f, s.clip->length);
      // Sample skips stopped states, so the end pose has to be written before the flag is cleared;
      // otherwise the object would stay at the previous frame's pose.
      Sample();
      s.playing = false;
    }
  }
  Sample();
}

// Takes one child name per step, so "Body/Wing" finds Body, then Wing below it. An empty path
// gives the player's own transform, and a missing name gives nullptr, which makes Sample skip the
// channel.
Transform* AnimationPlayer::Resolve(const std::string& path) {
  Transform* t = &transform();
  size_t start = 0;
  while (t != nullptr && start < path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view part = std::string_view(path).substr(
        start, slash == std::string::npos ? std::string::npos : slash - start);
    t = t->Find(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return t;
}

void AnimationPlayer::Sample() {
  for (auto& s : _states) {
    if (!s.playing) continue;
    const float t = s.WrappedTime();
    for (const auto& channel : s.clip->channels) {
      Transform* target = Resolve(channel.path);
      if (target == nullptr) continue;
      const float v = channel.curve.Evaluate(t);
      const int p = static_cast<int>(channel.property);
      // These branches rely on the enum's order, x y z within position, rotation and scale:
      // RotationY is 4, less RotationX at 3, giving component 1.
      if (p <= static_cast<int>(AnimatedProperty::PositionZ)) {
        vec3 pos = target->localPosition();
        pos[p] = v;
        target->SetLocalPosition(pos);
      } else if (p <= static_cast<int>(AnimatedProperty::RotationZ)) {
        // Euler angles read back from a quaternion need not be the ones written, so each
        // rotation channel is applied over the clip's other rotation channels at this time.
        vec3 euler(0.0f);
        for (const auto& other : s.clip->channels) {
          const int q = static_cast<int>(other.property);
          if (other.path == channel.path && q >= static_cast<int>(AnimatedProperty::RotationX) &&
              q <= static_cast<int>(AnimatedProperty::RotationZ)) {
            euler[q - static_cast<int>(AnimatedProperty::RotationX)] = other.curve.Evaluate(t);
          }
        }
        target->SetLocalEulerAngles(euler);
      } else {
        vec3 scale = target->localScale();
        scale[p - static_cast<int>(AnimatedProperty::ScaleX)] = v;
        target->SetLocalScale(scale);
      }
    }
  }
}

}  // namespace engine
