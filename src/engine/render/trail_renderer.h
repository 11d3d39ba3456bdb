#pragma once

#include <deque>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// A ribbon left behind a moving object: while `emitting`, the object's world position is
// recorded every frame; points older than `time` seconds of game time fade out and are dropped.
// The renderer draws the recorded points as a camera-facing strip from `startWidth` (at the
// object) to `endWidth` (at the oldest point), coloured from `startColor` to `endColor`, with its
// material (alpha-blended white when none is given).
class TrailRenderer : public Renderer {
 public:
  struct Point {
    vec3 position;
    float birthTime;  // game time when recorded
  };

  float time = 1.0f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  Color startColor{1, 1, 1, 0.8f};
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.05f;
  bool emitting = true;

  // Removes every recorded point at once.
  void Clear() { _points.clear(); }
  const std::deque<Point>& points() const { return _points; }

  void CollectDraws(DrawList& list, const Camera& camera) override;

 protected:
  void AddLook(LookHash& look) const override;
  void OnFrame() override {
    const float now = Time::gameTime();
    while (!_points.empty() && now - _points.front().birthTime > time) _points.pop_front();
    if (!emitting) return;
    const vec3 p = transform().position();
    if (_points.empty() || glm::distance(_points.back().position, p) >= minVertexDistance) {
      _points.push_back({p, now});
    } else {
      _points.back().birthTime = now;
    }
  }

 private:
  std::deque<Point> _points;
  std::shared_ptr<Mesh> _strip;
};

}  // namespace engine
