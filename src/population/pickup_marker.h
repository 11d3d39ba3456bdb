#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class PickupSphere;

// Points the way to the nearest pickup the level still needs when none of them is in view: an
// arrow at the edge of the screen, on the side to turn to and turned towards it, tinted in that
// pickup's colour, with the distance beside it on the screen's side. While a needed pickup is on
// screen but far (a dot in the haze), a ring marks it instead, with its distance below. Both hide
// when every quota is met, when there is nothing left to find, and while the flight does not run
// at full speed (paused, failed or closing).
//
// Sits on a full-screen element of the flight's interface (so that it comes and goes with it);
// `arrow` is a child element drawn pointing up, which the marker moves along the edge and turns;
// `ring` a child element drawn round its centre; `distance` a text child that follows either.
class PickupMarker : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> arrow;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::RectTransform> ring;
  engine::Ref<engine::Image> ringImage;
  engine::Ref<engine::Text> distance;
  // A needed pickup on screen farther than this (world units) is ringed.
  float ringBeyond = 90.0f;
  // Tint per pickup kind.
  std::array<engine::Color, 3> kindColors{engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 1},
                                          engine::Color{1, 1, 1, 1}};
  // Gap between the arrow's centre and the edges, in the interface's units; the top one keeps it
  // (and the distance beside it) below the counter, the pause button and the fuel gauge with its
  // caption.
  float edgeMargin = 64.0f;
  float topMargin = 216.0f;

  // The distance as the marker writes it ("85 m").
  static std::string DistanceText(float distance);

  // The nearest pickup from `from` whose kind the level still needs and that is still there to
  // be collected; nullptr when there is none.
  static PickupSphere* NearestNeeded(const engine::vec3& from);

  // Where a marker for `world` goes on a screen of `size` (origin at its centre, y up) seen
  // through `camera`: hidden when the point is in view; else on the edge of the screen inset by
  // `margin` (`top` at the top), in the direction of the point (behind the camera: the side to
  // turn to), with the angle in degrees that turns an upward arrow that way. With `evenInView`
  // a point in view gets a place on the edge too, in its direction from the centre.
  struct Placement {
    bool shown = false;
    engine::vec2 position{0.0f};
    float angle = 0.0f;
  };
  static Placement Place(const engine::Camera& camera, const engine::vec3& world, engine::vec2 size,
                         float margin, float top, bool evenInView = false);
  // Where `world` is on a screen of `size` (origin at its centre, y up), when it is in view.
  static bool OnScreen(const engine::Camera& camera, const engine::vec3& world, engine::vec2 size,
                       engine::vec2& position);

 protected:
  void OnFrame() override;

 private:
  void Hide();
  void ShowDistance(engine::vec2 at, float metres, const engine::Color& color);
};
