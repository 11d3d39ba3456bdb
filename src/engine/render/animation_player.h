#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform;

// Keys of one value over time, interpolated linearly (held before the first key and after the
// last).
struct AnimationCurve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;  // in ascending time
  float Evaluate(float time) const;
};

enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,  // local Euler angles, degrees
  ScaleX,
  ScaleY,
  ScaleZ,
};

enum class WrapMode { Once, Loop, PingPong, ClampForever };

// A named animation: curves on the local transforms of an object and its descendants, found by
// path ("" the object itself, "Propeller" a child, "Body/Wing" a grandchild). A clip that
// animates any rotation angle of a transform sets all three of its angles (the ones without a
// curve are 0), and position or scale curves set only their own component.
class AnimationClip {
 public:
  struct Channel {
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
  };
  std::string name;
  float length = 1.0f;  // seconds
  WrapMode wrapMode = WrapMode::Loop;
  std::vector<Channel> channels;

  void AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
};

// The playback of one clip on one player.
class AnimationState {
 public:
  std::shared_ptr<AnimationClip> clip;
  float speed = 1.0f;  // multiple of real speed; negative plays backwards
  float time = 0.0f;   // seconds into the clip, unwrapped
  bool playing = false;

  const std::string& name() const { return clip->name; }
  float length() const { return clip->length; }
  // The position as a fraction of the length: 0 start, 1 end (it keeps counting past 1 while a
  // looping clip runs). Setting it moves `time` there.
  float normalizedTime() const { return clip->length > 0.0f ? time / clip->length : 0.0f; }
  void SetNormalizedTime(float t) { time = t * clip->length; }
  // `time` folded into the clip by its wrap mode.
  float WrappedTime() const;
};

// Plays named clips on its object's transforms, advancing by game time every frame (so it
// halts at time scale 0). Clips are given by the scene; `playAutomatically` starts the first
// one (or `defaultClip`) when the player is first activated.
class AnimationPlayer : public Component {
 public:
  bool playAutomatically = true;
  std::string defaultClip;

  void AddClip(std::shared_ptr<AnimationClip> clip);
  // The state of a clip by name, or nullptr when it has none of that name.
  AnimationState* operator[](std::string_view name);
  AnimationState* GetState(std::string_view name) { return (*this)[name]; }
  // Plays a clip from its start, stopping the others; false for an unknown name.
  bool Play(std::string_view name);
  void Stop();
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  // Puts the transforms where the playing clips say, now (frames do this by themselves).
  void Sample();

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  Transform* Resolve(const std::string& path);
  std::vector<AnimationState> _states;
};

}  // namespace engine
