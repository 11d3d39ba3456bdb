#include "population/obstacle_templates.h"

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "population/obstacles_generator.h"
#include "population/set_random_material.h"
#include "population/set_random_scale.h"

namespace obstacle_art {

using namespace engine;

namespace {

// Makes one visible part, placed relative to `parent`. It adds no collider, so a part is solid
// only through what the builder puts on the root.
SceneObject& Drawn(Scene& scene, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, Transform& parent, const vec3& at) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.transform().SetLocalPosition(at);
  object.AddComponent<MeshFilter>().mesh = mesh;
  object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return object;
}

// Only stores the bounds; no size is chosen here. Builders pass the root, so that the parts are
// resized together with it.
void RandomScale(SceneObject& object, float low, float high) {
  auto& scale = object.AddComponent<SetRandomScale>();
  scale.minScale = low;
  scale.maxScale = high;
}

// A lumpy boulder: a coarse sphere pushed in and out by a fixed pattern, with a grassy top.
std::shared_ptr<Mesh> RockMesh() {
  auto mesh = Mesh::Sphere(1.0f, 9, 6);
  for (vec3& p : mesh->positions) {
    // The two waves add at most 0.12 + 0.1, so each point is scaled by 0.78 to 1.22 and can't
    // cross the centre. The bump depends on position alone: vertices at the same point move
    // together and no crack opens between faces.
    const float bump =
        std::sin(p.x * 5.1f + p.z * 2.3f) * 0.12f + std::cos(p.y * 4.7f - p.x * 1.9f) * 0.1f;
    p *= 1.0f + bump;
    if (p.y < 0.0f) p.y *= 1.5f;  // a tapering underside, like a torn-off hill
  }
  mesh->Flatten();
  // Colouring has to follow the reshaping, since it judges faces by where they ended up.
  mesh->ColorFaces([](const vec3& centroid, const vec3& normal) {
    // Grass needs both tests: the face must point within about 57 degrees of straight up (the
    // cosine is 0.55) and lie in the upper part, so ledges on the underside stay bare.
    if (normal.y > 0.55f && centroid.y > 0.2f) return Color(0.40f, 0.64f, 0.26f, 1.0f);
    // The sine swings the grey between 0.70 and 1.00, which sets neighbouring faces apart.
    const float shade = 0.85f + 0.15f * std::sin(centroid.x * 7.0f + centroid.y * 3.0f);
    return Color(shade, shade, shade, 1.0f);
  });
  mesh->MarkChanged();
  return mesh;
}

}  // namespace

Template FloatingRockTemplate() {
  return Template{
      "FloatingRock", [](Scene& scene) -> SceneObject& {
        static const auto mesh = RockMesh();
        // Dark earth tones: a pale lump in the haze passes for a pickup far off, a dark one
        // does not.
        static const std::vector<std::shared_ptr<Material>> stones = {
            Material::Lit({0.36f, 0.31f, 0.26f, 1}), Material::Lit({0.30f, 0.29f, 0.31f, 1}),
            Material::Lit({0.42f, 0.33f, 0.24f, 1})};
        SceneObject& rock = scene.CreateObject("FloatingRock");
        SceneObject& body = Drawn(scene, "Stone", mesh, stones[0], rock.transform(), vec3(0.0f));
        body.transform().SetLocalScale({3.0f, 2.2f, 3.0f});
        rock.AddComponent<SphereCollider>().SetRadius(2.6f);
        auto& colour = rock.AddComponent<SetRandomMaterial>();
        colour.meshRenderers = {body.GetComponent<MeshRenderer>()};
        colour.materialsToSet = stones;
        RandomScale(rock, 0.7f, 1.6f);
        return rock;
      }};
}

Template BalloonTemplate() {
  return Template{
      "Balloon", [](Scene& scene) -> SceneObject& {
        static const auto envelope = Mesh::Sphere(1.0f, 12, 8);
        static const auto skirt = Mesh::Cone(0.55f, 0.9f, 12);
        static const auto basket = Mesh::Box({0.7f, 0.5f, 0.7f});
        static const auto rope = Mesh::Box({0.03f, 1.0f, 0.03f});
        // Matt, deep cloths in none of the pickups' colours (gold, sky blue, violet, fuel
        // orange) and none pale, so that a balloon never passes for something to collect, near
        // or as a light dot in the haze.
        static const std::vector<std::shared_ptr<Material>> cloths = {
            Material::Lit({0.62f, 0.10f, 0.16f, 1}), Material::Lit({0.40f, 0.22f, 0.12f, 1}),
            Material::Lit({0.16f, 0.22f, 0.45f, 1}), Material::Lit({0.22f, 0.45f, 0.26f, 1})};
        static const auto wicker = Material::Lit({0.55f, 0.38f, 0.20f, 1});
        static const auto cord = Material::Lit({0.30f, 0.25f, 0.20f, 1});
        SceneObject& balloon = scene.CreateObject("Balloon");
        SceneObject& top =
            Drawn(scene, "Envelope", envelope, cloths[0], balloon.transform(), {0, 1.6f, 0});
        top.transform().SetLocalScale({2.0f, 2.3f, 2.0f});
        SceneObject& neck =
            Drawn(scene, "Skirt", skirt, cloths[0], balloon.transform(), {0, -1.1f, 0});
        neck.transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
        Drawn(scene, "Basket", basket, wicker, balloon.transform(), {0, -2.4f, 0});
        for (const float x : {-0.3f, 0.3f}) {
          for (const float z : {-0.3f, 0.3f}) {
            Drawn(scene, "Rope", rope, cord, balloon.transform(), {x, -1.7f, z});
          }
        }
        auto& body = balloon.AddComponent<SphereCollider>();
        body.SetRadius(2.1f);
        body.SetCenter({0, 1.4f, 0});
        balloon.AddComponent<BoxCollider>().SetSize({0.8f, 0.6f, 0.8f});
        auto& colour = balloon.AddComponent<SetRandomMaterial>();
        colour.meshRenderers = {top.GetComponent<MeshRenderer>(),
                                neck.GetComponent<MeshRenderer>()};
        colour.materialsToSet = cloths;
        RandomScale(balloon, 1.2f, 2.2f);
        return balloon;
      }};
}

Template AirshipTemplate() {
  return Template{
      "Airship", [](Scene& scene) -> SceneObject& {
        static const auto hull = Mesh::Capsule(1.0f, 6.0f, 12, 5);
        static const auto gondola = Mesh::Box({0.8f, 0.5f, 1.8f});
        static const auto fin = Mesh::Box({0.08f, 1.2f, 1.0f});
        static const auto grey = Material::Lit({0.78f, 0.79f, 0.82f, 1});
        static const auto silver = Material::Lit({0.88f, 0.88f, 0.90f, 1});
        static const auto dark = Material::Lit({0.25f, 0.27f, 0.32f, 1});
        static const auto red = Material::Lit({0.80f, 0.18f, 0.16f, 1});
        SceneObject& ship = scene.CreateObject("Airship");
        SceneObject& body = Drawn(scene, "Hull", hull, grey, ship.transform(), vec3(0.0f));
        body.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // lying along z
        Drawn(scene, "Gondola", gondola, dark, ship.transform(), {0, -1.15f, 0.4f});
        SceneObject& upper = Drawn(scene, "FinUp", fin, red, ship.transform(), {0, 0.9f, -2.4f});
        Drawn(scene, "FinDown", fin, red, ship.transform(), {0, -0.9f, -2.4f});
        SceneObject& left = Drawn(scene, "FinLeft", fin, red, ship.transform(), {-0.9f, 0, -2.4f});
        // A quarter turn about z lays the fin's 1.2 side along x, so the upright fin mesh also
        // serves as a horizontal one.
        left.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        SceneObject& right = Drawn(scene, "FinRight", fin, red, ship.transform(), {0.9f, 0, -2.4f});
        right.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        // Radius and height repeat those of the hull mesh and must change with it. The collider is
        // on the unturned root, so it doesn't inherit the hull's rotation and needs its direction
        // set separately.
        auto& collider = ship.AddComponent<CapsuleCollider>();
        collider.SetRadius(1.0f);
        collider.SetHeight(6.0f);
        collider.SetDirection(2);
        auto& colour = ship.AddComponent<SetRandomMaterial>();
        colour.meshRenderers = {body.GetComponent<MeshRenderer>(),
                                upper.GetComponent<MeshRenderer>()};
        colour.materialsToSet = {grey, silver};
        RandomScale(ship, 1.5f, 2.5f);
        return ship;
      }};
}

// Each call returns a new list, yet the builders' static meshes and materials stay common to all
// lists.
std::vector<Template> ObstacleTemplates() {
  return {FloatingRockTemplate(), BalloonTemplate(), AirshipTemplate()};
}

// Replaces whatever list the generator had. Call it before the generator's delayed generation
// runs, which finds no templates otherwise.
void SetUpObstaclesGenerator(ObstaclesGenerator& generator) {
  generator.obstaclesPrefabs = ObstacleTemplates();
}

}  // namespace obstacle_art
