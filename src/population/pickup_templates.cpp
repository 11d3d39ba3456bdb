#include "population/pickup_templates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/scene.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "population/create_pickups.h"
#include "population/notification_ui.h"
#include "population/pickup_item.h"
#include "population/pickup_sphere.h"

namespace pickup_art {

using namespace engine;

namespace {

SceneObject& Drawn(Scene& scene, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, Transform& parent) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.AddComponent<MeshFilter>().mesh = mesh;
  object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return object;
}

// A lit material that also glows in its own colour, so that the bloom catches it.
std::shared_ptr<Material> Glowing(const Color& color, float glow) {
  auto material = Material::Lit(color);
  material->SetColor("_EmissionColor", Color(color.r * glow, color.g * glow, color.b * glow, 1.0f));
  return material;
}

// Each kind has a shape of its own inside the rings, so that the kinds are told apart by shape
// as well as colour: a ball, a cube standing on a corner, a diamond (an eight-sided gem), and a
// can for fuel. All fit inside the same 0.35 radius.
const std::shared_ptr<Mesh>& CoreMesh(int kind) {
  static const std::shared_ptr<Mesh> meshes[4] = {Mesh::Sphere(0.35f, 10, 7), Mesh::Box(vec3(0.4f)),
                                                  Mesh::Sphere(0.36f, 4, 2),
                                                  Mesh::Cylinder(0.24f, 0.5f, 12)};
  return meshes[std::clamp(kind, 0, 3)];
}
// Turns that show each core's shape best: the cube on a corner, the can upright and tilted.
vec3 CoreTurn(int kind) {
  switch (kind) {
    case 1:
      return {35.0f, 45.0f, 0.0f};
    case 3:
      return {20.0f, 0.0f, 20.0f};
    default:
      return vec3(0.0f);
  }
}
const std::shared_ptr<Mesh>& RingMesh() {
  static const auto mesh = Mesh::Torus(0.5f, 0.035f, 20, 5);
  return mesh;
}
const std::shared_ptr<Material>& RingMaterial() {
  static const auto material = Glowing({1.0f, 0.95f, 0.8f, 1.0f}, 0.6f);
  return material;
}

// The shared shape: trigger, sound, sphere, ring 1 (spins about its x, so its flat ring
// tumbles) and ring 2 (spins about its y; its ring stands upright on a child so that the spin
// shows).
template <class P>
P& BuildPickup(Scene& scene, const std::string& name, int shape,
               const std::shared_ptr<Material>& sphereMaterial, const AudioClipPtr& chime) {
  SceneObject& root = scene.CreateObject(name);
  root.transform().SetLocalScale(vec3(PICKUP_SCALE));
  auto& trigger = root.AddComponent<SphereCollider>();
  trigger.SetRadius(TRIGGER_RADIUS);
  trigger.SetTrigger(true);
  root.AddComponent<AudioSource>().clip = chime;
  P& pickup = root.AddComponent<P>();
  pickup.sphere = &Drawn(scene, "Sphere", CoreMesh(shape), sphereMaterial, root.transform());
  pickup.sphere->transform().SetLocalEulerAngles(CoreTurn(shape));
  SceneObject& ring1 = Drawn(scene, "Ring1", RingMesh(), RingMaterial(), root.transform());
  ring1.transform().SetLocalEulerAngles({0.0f, 0.0f, 35.0f});
  pickup.ring1 = &ring1;
  SceneObject& ring2 = scene.CreateObject("Ring2", &root.transform());
  ring2.transform().SetLocalScale(vec3(0.82f));
  Drawn(scene, "Ring2Loop", RingMesh(), RingMaterial(), ring2.transform())
      .transform()
      .SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  pickup.ring2 = &ring2;
  return pickup;
}

// A square picture drawn by `shade(u, v)` over [-1, 1]^2 (alpha from the colour).
std::shared_ptr<Texture> Paint(int size, const std::function<Color(float u, float v)>& shade) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f;
      const Color c = shade(u, v);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = static_cast<uint8_t>(Clamp01(c.r) * 255.0f + 0.5f);
      p[1] = static_cast<uint8_t>(Clamp01(c.g) * 255.0f + 0.5f);
      p[2] = static_cast<uint8_t>(Clamp01(c.b) * 255.0f + 0.5f);
      p[3] = static_cast<uint8_t>(Clamp01(c.a) * 255.0f + 0.5f);
    }
  }
  return Texture::FromRGBA(size, size, rgba.data());
}

// Coverage of an edge at signed distance `d` (negative inside), softened over a pixel or so.
float Inside(float d) {
  return Clamp01(0.5f - d * 24.0f);
}

}  // namespace

Color KindColor(int kind) {
  static constexpr Color kColors[3] = {
      {1.00f, 0.80f, 0.15f, 1.0f},  // gold
      {0.20f, 0.80f, 0.95f, 1.0f},  // sky blue
      {0.85f, 0.30f, 0.90f, 1.0f},  // violet
  };
  return kColors[std::clamp(kind, 0, 2)];
}

Template PickupSphereTemplate(int kind) {
  const std::string name = "PickupSphere" + std::to_string(kind);
  return Template{
      name, [kind, name](Scene& scene) -> SceneObject& {
        static const std::shared_ptr<Material> kMaterials[3] = {
            Glowing(KindColor(0), 0.5f), Glowing(KindColor(1), 0.5f), Glowing(KindColor(2), 0.5f)};
        PickupSphere& sphere = BuildPickup<PickupSphere>(
            scene, name, std::clamp(kind, 0, 2), kMaterials[std::clamp(kind, 0, 2)], PickupChime());
        sphere.PickupIndex = kind;
        return sphere.sceneObject();
      }};
}

Template FuelPickupTemplate() {
  return Template{"FuelPickup", [](Scene& scene) -> SceneObject& {
                    static const auto material = Glowing(FUEL_COLOR, 0.5f);
                    PickupItem& item =
                        BuildPickup<PickupItem>(scene, "FuelPickup", 3, material, FuelChime());
                    item.ItemType = PickupItemTypes::Fuel;
                    return item.sceneObject();
                  }};
}

void SetUpCreatePickups(CreatePickups& spawner) {
  for (int k = 0; k < 3; ++k) spawner.pickups[static_cast<size_t>(k)] = PickupSphereTemplate(k);
  spawner.fuel = FuelPickupTemplate();
}

std::shared_ptr<Texture> KindPicture(int kind) {
  const Color c = KindColor(kind);
  // The kind's shape as its core shows it: a disc, a square on its corner, a diamond.
  const int shape = std::clamp(kind, 0, 2);
  return Paint(64, [c, shape](float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    const float core = shape == 0   ? r - 0.62f
                       : shape == 1 ? (std::abs(u) + std::abs(v)) * 0.7071f - 0.5f
                                    : std::max(std::abs(u) * 1.6f + std::abs(v) - 0.72f, -1.0f);
    const float disc = Inside(core);
    const float ring = Inside(std::abs(r - 0.82f) - 0.06f);
    // A highlight towards the top left gives the disc some roundness.
    const float light =
        1.0f + 0.35f * Clamp01(1.0f - glm::length(vec2(u + 0.25f, v - 0.25f)) * 2.0f);
    const Color fill{c.r * light, c.g * light, c.b * light, 1.0f};
    const float a = std::max(disc, ring);
    return ring > disc ? Color(1.0f, 0.95f, 0.8f, a) : Color(fill.r, fill.g, fill.b, a);
  });
}

std::shared_ptr<Texture> FuelPicture() {
  return Paint(64, [](float u, float v) {
    // A jerrycan: a rounded body, a handle at the top and a spout at the top right, with a drop
    // on its side: it reads as fuel, not as an empty or a forbidden tank.
    const float body = std::max(std::abs(u) - 0.5f, std::abs(v + 0.1f) - 0.7f);
    const float handle = std::max(std::abs(u + 0.1f) - 0.25f, std::abs(v - 0.72f) - 0.08f);
    const float spout = std::max(std::abs(u - 0.42f) - 0.09f, std::abs(v - 0.72f) - 0.14f);
    const float shape = Inside(std::min({body, handle, spout}));
    // The drop: a disc with a point on top.
    const float du = u;
    const float dv = v + 0.25f;
    const float disc = std::sqrt(du * du + dv * dv) - 0.2f;
    const float point = std::max(std::abs(du) * 1.4f + (dv - 0.42f), -dv);
    const bool mark = body < -0.08f && std::min(disc, point) < 0.0f;
    const Color c = mark ? Color(1.0f, 0.93f, 0.75f, 1.0f) : FUEL_COLOR;
    return Color(c.r, c.g, c.b, shape);
  });
}

std::shared_ptr<Texture> MarkerPicture() {
  return Paint(64, [](float u, float v) {
    // An arrow pointing up: a broad head over a short shaft, light with a dark rim so that it
    // reads over sky and ground and can't be taken for pointing the other way.
    const float head = std::max(std::abs(u) * 1.15f + v - 0.92f, -v + 0.02f);
    const float shaft = std::max(std::abs(u) - 0.26f, std::abs(v + 0.42f) - 0.46f);
    const float shape = std::min(head, shaft);
    const float a = Inside(shape - 0.1f);
    const float g = 0.15f + 0.85f * Inside(shape);
    return Color(g, g, g, a);
  });
}

std::shared_ptr<Texture> RingPicture() {
  return Paint(64, [](float u, float v) {
    // Four corner brackets round the middle, light with a dark rim, open at the sides so that
    // the small pickup inside stays in sight.
    const float box = std::max(std::abs(u), std::abs(v)) - 0.78f;
    const float line = std::abs(box) - 0.07f;
    const float corner = std::max(line, 0.38f - std::min(std::abs(u), std::abs(v)));
    const float a = Inside(corner - 0.08f);
    const float g = 0.15f + 0.85f * Inside(corner);
    return Color(g, g, g, a);
  });
}

void SetUpNotificationPictures(NotificationUI& ui) {
  for (int k = 0; k < 3; ++k) ui.sprites[static_cast<size_t>(k)] = KindPicture(k);
  ui.imageLowFuel = FuelPicture();
}

AudioClipPtr PickupChime() {
  static const AudioClipPtr clip = [] {
    SynthTrack track(0.6f, 11);
    const Envelope pluck{0.003f, 0.12f, 0.25f, 0.2f};
    track.AddTone(0.00f, 0.10f, NoteFrequency(84), Waveform::Sine, 0.45f, pluck);
    track.AddTone(0.07f, 0.12f, NoteFrequency(88), Waveform::Sine, 0.40f, pluck);
    track.AddTone(0.14f, 0.20f, NoteFrequency(91), Waveform::Triangle, 0.35f, pluck);
    return track.Build("PickupChime");
  }();
  return clip;
}

AudioClipPtr FuelChime() {
  static const AudioClipPtr clip = [] {
    SynthTrack track(0.7f, 12);
    const Envelope pluck{0.005f, 0.10f, 0.4f, 0.25f};
    track.AddSweep(0.0f, 0.25f, NoteFrequency(60), NoteFrequency(67), Waveform::Triangle, 0.45f,
                   pluck);
    track.AddTone(0.22f, 0.25f, NoteFrequency(72), Waveform::Sine, 0.4f, pluck);
    return track.Build("FuelChime");
  }();
  return clip;
}

}  // namespace pickup_art
