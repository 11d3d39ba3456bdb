#include "scenes/airplane_template.h"

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_trails.h"
#include "audio/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/components/object_resetter.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/trail_renderer.h"
#include "flight_events/take_off_publisher.h"
#include "game_state/tags.h"
#include "level/crash_controller.h"
#include "level/level_bounds_tracker.h"
#include "scenes/world_art.h"

namespace art {

using namespace engine;

namespace {
// Wheels sit 0.82 below the body's origin, with a radius of 0.22.
constexpr float kWheelDrop = 0.82f;
constexpr float kWheelRadius = 0.22f;
}  // namespace

SceneObject& BuildAirplane(Scene& scene, const vec3& position, const quat& heading) {
  SceneObject& plane = scene.CreateObject("Airplane");
  plane.SetTag(std::string(Tags::Player));
  plane.transform().SetPositionAndRotation(position + vec3(0, kWheelDrop + kWheelRadius, 0),
                                           heading);

  auto& body = plane.AddComponent<Rigidbody>();
  body.SetMass(1.0f);
  body.SetDrag(0.12f);
  body.SetAngularDrag(0.25f);
  // Drawn between its physics steps, so that it and the camera behind it move smoothly at any
  // frame rate.
  body.interpolation = RigidbodyInterpolation::Interpolate;

  auto& hull = plane.AddComponent<BoxCollider>();
  hull.SetSize({0.9f, 0.9f, 3.9f});
  auto& wings = plane.AddComponent<BoxCollider>();
  wings.SetSize({5.2f, 0.12f, 0.95f});
  wings.SetCenter({0, -0.12f, 0.35f});

  // Each wheel on a child of its own, so that the flight model finds them under the plane's
  // direct children when it sets their motor torque.
  const vec3 wheelSpots[] = {
      {-0.75f, -kWheelDrop, 0.55f}, {0.75f, -kWheelDrop, 0.55f}, {0.0f, -0.38f, -1.55f}};
  const float radii[] = {kWheelRadius, kWheelRadius, 0.09f};
  for (int i = 0; i < 3; ++i) {
    SceneObject& wheelObject =
        scene.CreateObject(i < 2 ? "MainWheel" : "TailWheel", &plane.transform());
    wheelObject.transform().SetLocalPosition(wheelSpots[i]);
    auto& wheel = wheelObject.AddComponent<WheelCollider>();
    wheel.SetRadius(radii[i]);
    // Enough grip that the idling wheel motor does not creep the plane off the platform while
    // the start menu is up; the engine at full throttle is many times stronger.
    wheel.SetFriction(0.12f);
  }

  BuildAirplaneModel(scene, plane.transform());

  auto& flight = plane.AddComponent<AeroplaneController>();
  // Tuned for a country a few hundred units across: brisk, forgiving, and slow enough to aim.
  flight.m_MaxEnginePower = 22.0f;
  flight.m_Lift = 0.02f;
  flight.m_ZeroLiftSpeed = 300.0f;
  flight.m_RollEffect = 1.1f;
  flight.m_PitchEffect = 1.0f;
  flight.m_YawEffect = 0.25f;
  flight.m_BankedTurnEffect = 0.6f;
  flight.m_AerodynamicEffect = 0.04f;
  flight.m_ThrottleChangeSpeed = 0.5f;
  flight.m_MaxSpeed = 24.0f;

  plane.AddComponent<TakeOffPublisher>();
  plane.AddComponent<ObjectResetter>();
  plane.AddComponent<AudioSource>();
  // The crash controller plays its clips crosswise: `crash` on a hit, `hit` on a crash.
  auto& crashes = plane.AddComponent<CrashController>();
  crashes.crash = GameSounds::Thump();
  crashes.hit = GameSounds::Crunch();
  auto& bounds = plane.AddComponent<LevelBroundsTracker>();
  bounds.levelBoundsTag = kLevelBoundsTag;
  bounds.resetSound = GameSounds::Whoosh();

  // Trails from the wing tips, drawn while their container is on.
  SceneObject& trails = scene.CreateObject("Trails", &plane.transform());
  for (float x : {-2.75f, 2.75f}) {
    SceneObject& tip = scene.CreateObject("WingTipTrail", &trails.transform());
    tip.transform().SetLocalPosition({x, -0.12f, 0.2f});
    auto& trail = tip.AddComponent<TrailRenderer>();
    trail.time = 1.6f;
    trail.startWidth = 0.18f;
    trail.endWidth = 0.0f;
    trail.startColor = {1, 1, 1, 0.7f};
    trail.endColor = {1, 1, 1, 0};
  }
  plane.AddComponent<AirplaneTrails>().trailsContainer = trails;
  return plane;
}

}  // namespace art
