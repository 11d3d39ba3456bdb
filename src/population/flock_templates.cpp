/*
 * Builds two templates in code: a bird put together from simple meshes, and a flock that sets such
 * birds around a controller. Building a flock configures the BoidMaster first, then builds each
 * bird from the master's own prefab, parents it, places it by a seeded pattern and links it back
 * to the master. Once linked, the birds steer themselves in BoidUnit.
 */
#include "population/flock_templates.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "population/boid_master.h"
#include "population/boid_unit.h"

namespace flock_art {

using namespace engine;

namespace {

// Adds one visible part as a child of `parent` at the local offset `at`, and returns it so that
// the caller can also turn it.
SceneObject& Drawn(Scene& scene, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, Transform& parent, const vec3& at) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.transform().SetLocalPosition(at);
  object.AddComponent<MeshFilter>().mesh = mesh;
  object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return object;
}

// A wing: a flat triangle pair sweeping back from the body, seen from above and below.
std::shared_ptr<Mesh> WingMesh(float side) {
  auto mesh = std::make_shared<Mesh>();
  // `side` is -1 or 1 and mirrors only the tip across x; the root and back points lie on the
  // body's centre line.
  const vec3 root{0.0f, 0.0f, 0.15f}, tip{side * 0.9f, 0.08f, -0.25f}, back{0.0f, 0.0f, -0.2f};
  // The second triangle is the first with tip and back swapped, which reverses its winding so that
  // it faces the other way.
  mesh->positions = {root, tip, back, root, back, tip};
  mesh->Flatten();
  mesh->SetColor({1, 1, 1, 1});
  mesh->MarkChanged();
  return mesh;
}

// Layout draws independent of the game's shared generator, so that spawning a flock never
// shifts the level's other random draws.
struct Pattern {
  unsigned state;
  float Next() {
    // Unsigned arithmetic wraps by definition, so overflow is a normal part of this step.
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in a generator of this kind, and divides the
    // next 24 by 2^24 - 1, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>((state >> 8) & 0xFFFFFF) / 16777215.0f;
  }
};

}  // namespace

Template BirdTemplate() {
  return Template{"Bird", [](Scene& scene) -> SceneObject& {
                    // These statics are made when the first bird is built and shared by every
                    // later one, so changing one of them changes all birds.
                    static const auto body = Mesh::Capsule(0.12f, 0.6f, 6, 3);
                    static const auto head = Mesh::Sphere(0.1f, 6, 4);
                    static const auto beak = Mesh::Cone(0.04f, 0.14f, 4);
                    static const auto leftWing = WingMesh(-1.0f);
                    static const auto rightWing = WingMesh(1.0f);
                    static const auto feathers = Material::Lit({0.22f, 0.22f, 0.26f, 1});
                    static const auto wingFeathers = Material::Lit({0.32f, 0.32f, 0.36f, 1});
                    static const auto yellow = Material::Lit({0.95f, 0.70f, 0.15f, 1});
                    SceneObject& bird = scene.CreateObject("Bird");
                    bird.SetLayer(FLOCK_LAYER);
                    // The quarter turn about x carries the part's y axis onto z, the axis along
                    // which the head and beak are set.
                    Drawn(scene, "Body", body, feathers, bird.transform(), vec3(0.0f))
                        .transform()
                        .SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
                    Drawn(scene, "Head", head, feathers, bird.transform(), {0.0f, 0.06f, 0.3f});
                    Drawn(scene, "Beak", beak, yellow, bird.transform(), {0.0f, 0.05f, 0.38f})
                        .transform()
                        .SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
                    Drawn(scene, "WingLeft", leftWing, wingFeathers, bird.transform(), vec3(0.0f));
                    Drawn(scene, "WingRight", rightWing, wingFeathers, bird.transform(),
                          vec3(0.0f));
                    // Scales the child parts as well: a wing tip 0.9 out to the side ends up 1.8
                    // out.
                    bird.transform().SetLocalScale(vec3(2.0f));
                    auto& trigger = bird.AddComponent<SphereCollider>();
                    trigger.SetRadius(0.5f);
                    trigger.SetTrigger(true);
                    // The master is still unset here, and until it is assigned BoidUnit::OnFrame
                    // returns at once and the bird stays put.
                    bird.AddComponent<BoidUnit>();
                    return bird;
                  }};
}

Template FlockTemplate(int members, float radius, Template carried, unsigned seed) {
  // The arguments are captured by value, so the template can outlive this call and be built many
  // times.
  return Template{"Flock", [members, radius, carried, seed](Scene& scene) -> SceneObject& {
                    SceneObject& flock = scene.CreateObject("Flock");
                    BoidMaster& master = flock.AddComponent<BoidMaster>();
                    master.boidPrefab = BirdTemplate();
                    // The search takes a bit mask, not a layer number: layer 9 becomes 1 << 9 =
                    // 512.
                    master.searchLayer = 1u << FLOCK_LAYER;
                    master.neighborDistance = 10.0f;
                    master.speed = 12.0f;
                    master.speedVariation = 0.3f;
                    // Started afresh in each build, so every flock from one template has the same
                    // layout.
                    Pattern pattern{seed * 2654435761u + 12345u};
                    for (int i = 0; i < members; ++i) {
                      const float angle = pattern.Next() * 2.0f * kPi;
                      // The square root spreads the birds evenly over the disc: a draw of 0.25
                      // gives half the radius, and that inner circle holds a quarter of the area.
                      const float distance = std::sqrt(pattern.Next()) * radius;
                      // Keeps the flock flat: a radius of 12 gives heights from -3 to 3.
                      const float height = (pattern.Next() - 0.5f) * radius * 0.5f;
                      SceneObject& bird = master.boidPrefab.build(scene);
                      bird.transform().SetParent(&flock.transform(), false);
                      bird.transform().SetLocalPosition(
                          {std::cos(angle) * distance, height, std::sin(angle) * distance});
                      bird.GetComponent<BoidUnit>()->master = &master;
                      if (i == 0 && carried) {
                        SceneObject& load = carried.build(scene);
                        load.transform().SetParent(&bird.transform(), false);
                        load.transform().SetLocalPosition({0.0f, -0.8f, 0.0f});
                        // Keep the load its own size under the scaled-up bird.
                        load.transform().SetLocalScale(load.transform().localScale() /
                                                       bird.transform().localScale());
                      }
                    }
                    return flock;
                  }};
}

}  // namespace flock_art
