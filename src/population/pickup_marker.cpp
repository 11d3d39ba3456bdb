#include "population/pickup_marker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_state/game_model.h"
#include "game_state/tags.h"
#include "population/pickup_sphere.h"

using namespace engine;

namespace {
// A pickup closer than this to a side or the bottom of the screen is not counted as in sight.
constexpr float kClearSide = 40.0f;
}  // namespace

PickupSphere* PickupMarker::NearestNeeded(const vec3& from) {
  PickupSphere* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (PickupSphere* pickup : FindAll<PickupSphere>()) {
    if (pickup->activated() || pickup->isDestroyed()) continue;
    const int kind = std::clamp(pickup->PickupIndex, 0, 2);
    const auto k = static_cast<size_t>(kind);
    if (GameModel::CurrentPickups[k] >= GameModel::NeededPickups[k]) continue;
    const float distance = glm::distance(pickup->transform().position(), from);
    if (distance < best) {
      best = distance;
      nearest = pickup;
    }
  }
  return nearest;
}

PickupMarker::Placement PickupMarker::Place(const Camera& camera, const vec3& world, vec2 size,
                                            float margin, float top, bool evenInView) {
  Placement placement;
  const vec4 view = camera.viewMatrix() * vec4(world, 1.0f);
  const vec4 clip = camera.projectionMatrix() * view;
  const bool ahead = view.z < 0.0f;  // the camera looks down its -z
  if (!evenInView && ahead && clip.w > 0.0f && std::abs(clip.x) <= clip.w &&
      std::abs(clip.y) <= clip.w) {
    return placement;
  }
  // On the screen the point lies along (x, y) of its view position scaled by the projection;
  // behind the camera that is still the way to turn, only mirrored in depth.
  vec2 direction(view.x * camera.projectionMatrix()[0][0],
                 view.y * camera.projectionMatrix()[1][1]);
  if (glm::length(direction) < 1e-4f) direction = {0.0f, -1.0f};  // straight behind: turn round
  direction = glm::normalize(direction);
  const float halfX = std::max(size.x * 0.5f - margin, 1.0f);
  const float halfY = std::max(size.y * 0.5f - (direction.y > 0.0f ? top : margin), 1.0f);
  // Out along the direction to where it meets the inset edge.
  const float tx = std::abs(direction.x) > 1e-5f ? halfX / std::abs(direction.x) : 1e9f;
  const float ty = std::abs(direction.y) > 1e-5f ? halfY / std::abs(direction.y) : 1e9f;
  placement.shown = true;
  placement.position = direction * std::min(tx, ty);
  placement.angle = std::atan2(direction.y, direction.x) * kRadToDeg - 90.0f;
  return placement;
}

bool PickupMarker::OnScreen(const Camera& camera, const vec3& world, vec2 size, vec2& position) {
  const vec4 view = camera.viewMatrix() * vec4(world, 1.0f);
  const vec4 clip = camera.projectionMatrix() * view;
  if (view.z >= 0.0f || clip.w <= 0.0f || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w)
    return false;
  position = vec2(clip.x, clip.y) / clip.w * size * 0.5f;
  return true;
}

std::string PickupMarker::DistanceText(float metres) {
  // Rounded to 5 m: the figure counts down steadily instead of flickering.
  const int rounded = static_cast<int>(std::lround(std::max(metres, 0.0f) / 5.0f)) * 5;
  return std::to_string(rounded) + " m";
}

void PickupMarker::Hide() {
  if (RectTransform* a = arrow.get()) a->sceneObject().SetActive(false);
  if (RectTransform* r = ring.get()) r->sceneObject().SetActive(false);
  if (Text* d = distance.get()) d->sceneObject().SetActive(false);
}

void PickupMarker::ShowDistance(vec2 at, float metres, const Color& color) {
  Text* d = distance.get();
  if (d == nullptr) return;
  d->sceneObject().SetActive(true);
  if (auto* rect = d->sceneObject().GetComponent<RectTransform>()) rect->SetAnchoredPosition(at);
  d->text = DistanceText(metres);
  d->color = color;
}

void PickupMarker::OnFrame() {
  RectTransform* a = arrow.get();
  const Camera* camera = Camera::main();
  const std::vector<SceneObject*> players = sceneObject().scene().FindObjectsWithTag(Tags::Player);
  if (a == nullptr || camera == nullptr || players.empty()) return Hide();
  // Paused, under the failure menu or in the closing run-down there is nothing to fly to: the
  // arrow would only peek out from behind the card on screen.
  if (Time::timeScale() < 1.0f) return Hide();
  const vec3 from = players.front()->transform().position();
  PickupSphere* target = NearestNeeded(from);
  if (target == nullptr) return Hide();
  const RectTransform* layer = sceneObject().GetComponent<RectTransform>();
  const vec2 size =
      layer != nullptr ? vec2(layer->rect().width, layer->rect().height) : vec2(1280, 720);
  // Any needed pickup on screen is something to fly to already: no arrow. The nearest of those
  // is ringed while it is far.
  PickupSphere* inView = nullptr;
  vec2 inViewAt{0.0f};
  float inViewDistance = std::numeric_limits<float>::infinity();
  for (PickupSphere* pickup : FindAll<PickupSphere>()) {
    const auto k = static_cast<size_t>(std::clamp(pickup->PickupIndex, 0, 2));
    if (pickup->activated() || pickup->isDestroyed() ||
        GameModel::CurrentPickups[k] >= GameModel::NeededPickups[k])
      continue;
    vec2 at;
    if (!OnScreen(*camera, pickup->transform().position(), size, at)) continue;
    // One at the very edge or under the counter, the pause button or the fuel gauge is not
    // plainly in sight: the arrow points to it instead.
    const vec2 half = size * 0.5f;
    if (std::abs(at.x) > half.x - kClearSide || at.y > half.y - topMargin * 0.75f ||
        at.y < -half.y + kClearSide) {
      continue;
    }
    const float d = glm::distance(pickup->transform().position(), from);
    if (d < inViewDistance) {
      inViewDistance = d;
      inView = pickup;
      inViewAt = at;
    }
  }
  if (inView != nullptr) {
    a->sceneObject().SetActive(false);
    RectTransform* r = ring.get();
    if (r == nullptr || inViewDistance <= ringBeyond) return Hide();
    const Color color = kindColors[static_cast<size_t>(std::clamp(inView->PickupIndex, 0, 2))];
    r->sceneObject().SetActive(true);
    r->SetAnchoredPosition(inViewAt);
    if (Image* tint = ringImage.get()) tint->color = color;
    // Below the ring, or above it in the lower part of the screen where the hints and the
    // joystick are.
    const float side = inViewAt.y < -size.y * 0.15f ? 1.0f : -1.0f;
    ShowDistance(inViewAt + vec2(0.0f, side * (r->sizeDelta().y * 0.5f + 16.0f)), inViewDistance,
                 color);
    return;
  }
  if (RectTransform* r = ring.get()) r->sceneObject().SetActive(false);
  const Placement placement =
      Place(*camera, target->transform().position(), size, edgeMargin, topMargin, true);
  if (!placement.shown) return Hide();
  const Color color = kindColors[static_cast<size_t>(std::clamp(target->PickupIndex, 0, 2))];
  a->sceneObject().SetActive(true);
  a->SetAnchoredPosition(placement.position);
  a->transform().SetLocalEulerAngles({0.0f, 0.0f, placement.angle});
  if (Image* tint = image.get()) tint->color = color;
  // The distance sits on the screen's side of the arrow, away from the edge it points at.
  const vec2 inward = -SafeNormalize(vec3(placement.position, 0.0f));
  ShowDistance(placement.position + vec2(inward) * (a->sizeDelta().y * 0.5f + 26.0f),
               glm::distance(target->transform().position(), from), color);
}
