// The pickups as the flight scene places them, flown at with a real body, and the edge marker
// that points the way to the next one the level needs.
#include "population/pickup_marker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_state/game_model.h"
#include "game_state/tags.h"
#include "population/pickup_sphere.h"
#include "population/pickup_templates.h"

namespace {

using namespace engine;

class PickupMarkerTest : public test::PhysicsTest {
 protected:
  void TearDown() override {
    GameModel::NeededPickups = {};
    GameModel::CurrentPickups = {};
    test::PhysicsTest::TearDown();
  }
  PickupSphere& Place(int kind, const vec3& at, float scale = pickup_art::PICKUP_SCALE) {
    SceneObject* object = Spawn(pickup_art::PickupSphereTemplate(kind), at, quat(1, 0, 0, 0));
    object->transform().SetLocalScale(vec3(scale));
    return *object->GetComponent<PickupSphere>();
  }
  // How far from its centre anything of the pickup is drawn: the outside of its rings.
  static float VisibleRadius(const PickupSphere& pickup) {
    std::vector<MeshFilter*> filters;
    pickup.sceneObject().GetComponentsInChildren(filters);
    float radius = 0.0f;
    const vec3 centre = pickup.transform().position();
    for (const MeshFilter* filter : filters) {
      const Bounds b = filter->mesh->bounds();
      const float extent = std::max({b.max.x, b.max.y, b.max.z, -b.min.x, -b.min.y, -b.min.z});
      const vec3 scale = filter->transform().lossyScale();
      radius = std::max(radius, glm::distance(filter->transform().position(), centre) +
                                    extent * std::max({scale.x, scale.y, scale.z}));
    }
    return radius;
  }
  // A small plane-like body tagged as the player, flying along +z past the pickup's centre at
  // `offset` to the side.
  bool FlyPast(const PickupSphere& pickup, const vec3& offset) {
    SceneObject& plane = Create("Plane");
    plane.SetTag(std::string(Tags::Player));
    plane.transform().SetPosition(pickup.transform().position() + offset + vec3(0, 0, -30));
    plane.AddComponent<BoxCollider>().SetSize(vec3(0.4f));
    auto& body = plane.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 30});
    Steps(100);
    const bool collected = pickup.activated();
    engine.scene().Destroy(plane);
    Frame();
    return collected;
  }
};

// Flying into what the player sees of a pickup always collects it, at its first size and grown;
// the collect volume is not much larger than that, so a near miss that looks like one is one.
TEST_F(PickupMarkerTest, TheCollectVolumeCoversTheVisiblePickup) {
  GameModel::NeededPickups = {3, 3, 3};
  for (const float scale : {pickup_art::PICKUP_SCALE, 12.0f}) {
    for (int kind = 0; kind < 3; ++kind) {
      PickupSphere& pickup = Place(kind, {40.0f * kind, 50.0f, scale * 10.0f}, scale);
      Frame();
      const float visible = VisibleRadius(pickup);
      const float trigger = pickup.GetComponent<SphereCollider>()->radius() * scale;
      EXPECT_GE(trigger, visible) << "kind " << kind << " at scale " << scale;
      EXPECT_LE(trigger, visible * 1.3f) << "kind " << kind << " at scale " << scale;
      EXPECT_FALSE(FlyPast(pickup, {0.0f, trigger + 1.0f, 0.0f})) << "clear above it";
      EXPECT_TRUE(FlyPast(pickup, {visible * 0.7f, visible * 0.7f, 0.0f}))
          << "kind " << kind << " at scale " << scale << ": through the rim of its rings";
    }
  }
}

TEST_F(PickupMarkerTest, TheNearestNeededPickupIsTheNearestOfAKindStillShort) {
  GameModel::NeededPickups = {1, 0, 2};
  GameModel::CurrentPickups = {1, 0, 0};
  Place(0, {0, 0, 10});  // its kind is complete
  Place(1, {0, 0, 12});  // its kind is not needed
  PickupSphere& far = Place(2, {0, 0, 80});
  PickupSphere& near = Place(2, {0, 0, 40});
  Frame();
  EXPECT_EQ(PickupMarker::NearestNeeded(vec3(0.0f)), &near);
  near.DestroyNow();
  EXPECT_EQ(PickupMarker::NearestNeeded(vec3(0.0f)), &far) << "a spent one is no target";
  GameModel::CurrentPickups[2] = 2;
  EXPECT_EQ(PickupMarker::NearestNeeded(vec3(0.0f)), nullptr) << "every quota met";
}

TEST_F(PickupMarkerTest, TheMarkerSitsOnTheEdgeTowardsThePickupAndHidesWhenItIsInView) {
  SceneObject& eye = Create("Eye");
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.aspectOverride = 16.0f / 9.0f;
  const vec2 screen{1280, 720};
  const float margin = 64.0f, top = 150.0f;
  struct Case {
    const char* where;
    vec3 point;
    bool shown;
    vec2 position;  // on the inset edge, from the screen's centre
    float angle;    // that turns an upward arrow towards the point
  };
  const Case cases[] = {
      {"ahead", {2, 1, 50}, false, {}, 0},
      {"far right", {100, 0, 10}, true, {576, 0}, -90},
      {"far left", {-100, 0, 10}, true, {-576, 0}, 90},
      {"high above", {0, 100, 10}, true, {0, 210}, 0},
      {"below", {0, -100, 10}, true, {0, -296}, 180},
      {"behind on the left", {-20, 0, -50}, true, {-576, 0}, 90},
  };
  for (const Case& c : cases) {
    const PickupMarker::Placement p = PickupMarker::Place(
        camera, camera.transform().TransformPoint(c.point), screen, margin, top);
    EXPECT_EQ(p.shown, c.shown) << c.where;
    if (!c.shown || !p.shown) continue;
    EXPECT_NEAR(p.position.x, c.position.x, 1.0f) << c.where;
    EXPECT_NEAR(p.position.y, c.position.y, 1.0f) << c.where;
    const float turn = std::remainder(p.angle - c.angle, 360.0f);
    EXPECT_NEAR(turn, 0.0f, 1.0f) << c.where;
  }
  // All round the screen, corners too: the marker sits on the inset edge, and the arrow (drawn
  // pointing up, turned by the angle) points out of the screen where it sits, its tip farther
  // from the centre than its tail.
  for (int step = 0; step < 72; ++step) {
    const float around = static_cast<float>(step) * 5.0f * kDegToRad;
    const vec3 point{std::cos(around) * 100.0f, std::sin(around) * 100.0f, 10.0f};
    const PickupMarker::Placement p =
        PickupMarker::Place(camera, camera.transform().TransformPoint(point), screen, margin, top);
    SCOPED_TRACE(step * 5);
    ASSERT_TRUE(p.shown);
    const bool onEdge = std::abs(std::abs(p.position.x) - 576.0f) < 1.0f ||
                        std::abs(p.position.y - 210.0f) < 1.0f ||
                        std::abs(p.position.y + 296.0f) < 1.0f;
    EXPECT_TRUE(onEdge) << p.position.x << ", " << p.position.y;
    const float a = p.angle * kDegToRad;
    const vec2 pointing(-std::sin(a), std::cos(a));
    EXPECT_GT(glm::dot(pointing, glm::normalize(p.position)), 0.7f);
    EXPECT_GT(glm::length(p.position + pointing * 30.0f),
              glm::length(p.position - pointing * 30.0f) + 30.0f);
  }
}

// A needed pickup in view but far is ringed with its distance; near, nothing marks it; out of
// view the arrow shows the way with the distance beside it, on the screen's side.
TEST_F(PickupMarkerTest, AFarPickupInViewIsRingedAndTheArrowCarriesTheDistance) {
  GameModel::NeededPickups = {1, 0, 0};
  PickupSphere& pickup = Place(0, {0, 0, 200});
  SceneObject& eye = Create("Eye");
  eye.SetTag(Camera::kMainCameraTag);
  eye.AddComponent<Camera>().aspectOverride = 16.0f / 9.0f;
  Create("Plane").SetTag(std::string(Tags::Player));
  SceneObject& layer = Create("MarkerLayer");
  layer.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  SceneObject& arrow = Create("Arrow", &layer.transform());
  SceneObject& ring = Create("Ring", &layer.transform());
  SceneObject& label = Create("Distance", &layer.transform());
  label.AddComponent<RectTransform>();
  auto& marker = layer.AddComponent<PickupMarker>();
  marker.arrow = &arrow.AddComponent<RectTransform>();
  marker.ring = &ring.AddComponent<RectTransform>();
  marker.distance = &label.AddComponent<Text>();
  Frame();
  EXPECT_FALSE(arrow.activeSelf());
  ASSERT_TRUE(ring.activeSelf());
  EXPECT_TRUE(label.activeSelf());
  EXPECT_EQ(marker.distance->text, "200 m");

  pickup.transform().SetPosition({0, 0, 60});  // near: plain to see
  Frame();
  EXPECT_FALSE(ring.activeSelf());
  EXPECT_FALSE(label.activeSelf());

  // At the very top of the picture, under where the counter and the fuel gauge sit: not plainly
  // in sight, so the arrow points to it.
  pickup.transform().SetPosition({0, 112, 200});
  Frame();
  EXPECT_TRUE(arrow.activeSelf());
  EXPECT_FALSE(ring.activeSelf());

  pickup.transform().SetPosition({300, 0, 10});  // far to the right, out of view
  Frame();
  ASSERT_TRUE(arrow.activeSelf());
  EXPECT_FALSE(ring.activeSelf());
  EXPECT_EQ(marker.distance->text, "300 m");
  const vec2 arrowAt = marker.arrow->anchoredPosition();
  const vec2 labelAt = label.GetComponent<RectTransform>()->anchoredPosition();
  EXPECT_GT(arrowAt.x, labelAt.x + 30.0f);  // the label inside, towards the centre
  EXPECT_NEAR(arrowAt.y, labelAt.y, 1.0f);
}

// The arrow is for a running flight: a paused or stopping one shows its card alone, and the arrow
// is back as soon as the flight runs again.
TEST_F(PickupMarkerTest, TheArrowHidesWhileTheFlightIsNotRunningAtFullSpeed) {
  GameModel::NeededPickups = {1, 0, 0};
  Place(0, {100, 0, 10});  // far to the right of the camera
  SceneObject& eye = Create("Eye");
  eye.SetTag(Camera::kMainCameraTag);
  eye.AddComponent<Camera>().aspectOverride = 16.0f / 9.0f;
  Create("Plane").SetTag(std::string(Tags::Player));
  SceneObject& layer = Create("MarkerLayer");
  layer.AddComponent<RectTransform>();
  SceneObject& arrow = Create("Arrow", &layer.transform());
  auto& marker = layer.AddComponent<PickupMarker>();
  marker.arrow = &arrow.AddComponent<RectTransform>();
  Frame();
  ASSERT_TRUE(arrow.activeSelf()) << "the pickup is out of view";
  for (const float scale : {0.0f, 0.3f}) {
    Time::SetTimeScale(scale);
    Frame();
    EXPECT_FALSE(arrow.activeSelf()) << "time scale " << scale;
  }
  Time::SetTimeScale(1.0f);
  Frame();
  EXPECT_TRUE(arrow.activeSelf());
}

}  // namespace
