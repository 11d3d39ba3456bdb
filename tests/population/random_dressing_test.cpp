/*
 * Checks the small components that vary scenery when a scene starts: random destruction, scale,
 * meshes, materials, animation and props put on markers. The usual path is to build an object,
 * fill in the component's fields, run a frame in which the component acts, and then read the
 * result. Fields therefore have to be set before that first frame. Random outcomes are checked by
 * their range or by counts over many objects, with limits wide enough for chance.
 */
#include <gtest/gtest.h>

#include "engine/render/animation_player.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "population/destroy_after_time.h"
#include "population/destroy_random.h"
#include "population/place_container_props.h"
#include "population/set_random_animation_speed.h"
#include "population/set_random_animation_time.h"
#include "population/set_random_material.h"
#include "population/set_random_mesh.h"
#include "population/set_random_scale.h"
#include "population/set_random_skinned_mesh.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

using RandomDressingTest = test::EngineTest;

TEST_F(RandomDressingTest, RandomDestructionKeepsAboutHalf) {
  // A Ref turns empty once its object is destroyed, so counting the ones still set gives the
  // survivors.
  std::vector<Ref<SceneObject>> props;
  for (int i = 0; i < 400; ++i) {
    SceneObject& prop = Create("Prop");
    prop.AddComponent<DestroyRandom>();
    props.emplace_back(&prop);
  }
  Frame();
  int kept = 0;
  for (const Ref<SceneObject>& prop : props) kept += prop ? 1 : 0;
  // At even odds 400 props leave 200 on average with a standard deviation of 10, so the limits lie
  // four deviations out.
  EXPECT_GT(kept, 160);
  EXPECT_LT(kept, 240);
}

TEST_F(RandomDressingTest, TimedDestructionAfterTheLifetime) {
  SceneObject& smoke = Create("Smoke");
  // 0.51 lies between two frames: 30 frames make 0.5 s, 31 make 0.517 s. Away from a frame
  // boundary, rounding can't shift the moment.
  smoke.AddComponent<DestroyAfterTime>().TimerMax = 0.51f;
  Ref<SceneObject> alive = &smoke;
  Frames(30);  // 0.5 s lived
  EXPECT_TRUE(alive);
  Frame();
  EXPECT_FALSE(alive);
}

TEST_F(RandomDressingTest, ScaleWithinItsRange) {
  for (int i = 0; i < 50; ++i) {
    SceneObject& tree = Create("Tree");
    auto& scale = tree.AddComponent<SetRandomScale>();
    scale.minScale = 2.0f;
    // Even passes give both ends the same value, a range of no width that must yield exactly 2;
    // odd passes draw from 2 to 3.
    scale.maxScale = i % 2 == 0 ? 2.0f : 3.0f;
    Frame();
    const vec3 s = tree.transform().localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
    if (i % 2 == 0) {
      EXPECT_EQ(s, vec3(2.0f));
    } else {
      EXPECT_GE(s.x, 2.0f);
      EXPECT_LE(s.x, 3.0f);
    }
  }
}

TEST_F(RandomDressingTest, MeshesAndMaterialsAreSharedAssetsFromTheirLists) {
  const std::vector<std::shared_ptr<Mesh>> meshes = {Mesh::Box(), Mesh::Sphere(), Mesh::Cone()};
  const std::vector<std::shared_ptr<Material>> materials = {Material::Lit({1, 0, 0, 1}),
                                                            Material::Lit({0, 1, 0, 1})};
  std::set<Mesh*> meshesUsed;
  std::set<Material*> materialsUsed;
  for (int i = 0; i < 30; ++i) {
    SceneObject& house = Create("House");
    auto& filter = house.AddComponent<MeshFilter>();
    auto& renderer = house.AddComponent<MeshRenderer>();
    auto& mesh = house.AddComponent<SetRandomMesh>();
    mesh.meshFilter = &filter;
    mesh.meshes = meshes;
    auto& material = house.AddComponent<SetRandomMaterial>();
    material.meshRenderers = {&renderer, nullptr};  // an unset entry is skipped
    material.materialsToSet = materials;
    Frame();
    meshesUsed.insert(filter.mesh.get());
    materialsUsed.insert(renderer.sharedMaterial().get());
    // Index records the draw, and the renderer must hold that very list entry, not a copy of it.
    EXPECT_EQ(renderer.sharedMaterial(), materials[static_cast<size_t>(material.Index)]);
  }
  // With even draws, 30 houses miss one of the three meshes about once in 64,000 runs, so the full
  // set can be expected.
  EXPECT_EQ(meshesUsed, (std::set<Mesh*>{meshes[0].get(), meshes[1].get(), meshes[2].get()}));
  EXPECT_EQ(materialsUsed, (std::set<Material*>{materials[0].get(), materials[1].get()}));
}

TEST_F(RandomDressingTest, ChosenVariantsApplyAndBadChoicesAreReported) {
  SceneObject& pilot = Create("Pilot");
  auto& skinned = pilot.AddComponent<SkinnedMeshRenderer>();
  auto& mesh = pilot.AddComponent<SetRandomSkinnedMesh>();
  mesh.meshFilter = &skinned;
  mesh.meshes = {Mesh::Capsule(), Mesh::Box()};
  mesh.setRandomOnStart = false;
  auto& material = pilot.AddComponent<SetRandomMaterial>();
  material.meshRenderers = {&skinned};
  material.materialsToSet = {Material::Lit(), nullptr};
  material.setRandomOnStart = false;
  Frame();
  EXPECT_EQ(skinned.sharedMesh, nullptr);  // nothing drawn on start

  mesh.SetSkinnedMesh(1);
  EXPECT_EQ(skinned.sharedMesh, mesh.meshes[1]);
  material.SetMaterial(0);
  EXPECT_EQ(skinned.sharedMaterial(), material.materialsToSet[0]);
  material.SetMaterial(1);  // an unset material changes nothing
  EXPECT_EQ(skinned.sharedMaterial(), material.materialsToSet[0]);

  LogCapture log;
  // Both lists have two entries, so 2 is one past the end and -1 lies before the start. Each is
  // logged with the object's name and the earlier choice stays in place.
  mesh.SetSkinnedMesh(2);
  material.SetMaterial(-1);
  EXPECT_EQ(skinned.sharedMesh, mesh.meshes[1]);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SetRandomSkinnedMesh on \"Pilot\" has no mesh 2"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SetRandomMaterial on \"Pilot\" has no material -1"));

  // No renderer set: the choice is made and nothing else happens.
  mesh.meshFilter = nullptr;
  mesh.SetSkinnedMesh(0);
  EXPECT_EQ(mesh.Index, 0);
}

TEST_F(RandomDressingTest, AnimationSpeedAndPhaseAreDrawnPerCopy) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Spin";
  clip->length = 4.0f;
  std::set<float> speeds, times;
  for (int i = 0; i < 10; ++i) {
    SceneObject& mill = Create("Windmill");
    auto& player = mill.AddComponent<AnimationPlayer>();
    // Kept from playing so that state->time is the drawn phase and not one moved on by playback.
    player.playAutomatically = false;
    player.AddClip(clip);
    auto& speed = mill.AddComponent<SetRandomAnimationSpeed>();
    speed.animation = &player;
    speed.animName = "Spin";
    speed.min = 0.5f;
    speed.max = 1.5f;
    auto& phase = mill.AddComponent<SetRandomAnimationTime>();
    phase.animation = &player;
    phase.animName = "Spin";
    Frame();
    const AnimationState* state = player.GetState("Spin");
    EXPECT_GE(state->speed, 0.5f);
    EXPECT_LE(state->speed, 1.5f);
    EXPECT_GE(state->time, 0.0f);
    EXPECT_LE(state->time, 4.0f);
    speeds.insert(state->speed);
    times.insert(state->time);
  }
  // The copies share one clip, but speed and time live in each player's own state. A draw shared
  // by all would leave one value in each set.
  EXPECT_GT(speeds.size(), 5u);
  EXPECT_GT(times.size(), 5u);

  LogCapture log;
  SceneObject& broken = Create("Broken");
  auto& player = broken.AddComponent<AnimationPlayer>();
  broken.AddComponent<SetRandomAnimationSpeed>().animation = &player;
  Frame();
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "SetRandomAnimationSpeed: no clip \"\" to set the speed of"));
}

TEST_F(RandomDressingTest, ContainerPropsGoOnTheMarkers) {
  SceneObject& yard = Create("Yard");
  // The yard's offset separates local from world coordinates: marker 1 is at (1, 0, 5) locally and
  // (11, 0, 5) in the world.
  yard.transform().SetPosition({10.0f, 0.0f, 0.0f});
  std::vector<Ref<Transform>> markers;
  for (int i = 0; i < 3; ++i) {
    SceneObject& marker = Create("Spot", &yard.transform());
    marker.transform().SetLocalPosition({float(i), 0.0f, 5.0f});
    marker.transform().SetLocalRotation(glm::angleAxis(float(i), kUp));
    markers.emplace_back(&marker.transform());
  }
  auto& props = yard.AddComponent<PlaceContainerProps>();
  props.positions = markers;
  // The template makes the crate without naming a parent; finding it among the yard's children
  // shows that the component attaches it.
  props.prefab =
      Template{"Crate", [](Scene& scene) -> SceneObject& { return scene.CreateObject("Crate"); }};
  Frame();
  std::vector<const Transform*> crates;
  for (const Transform* child : yard.transform().children()) {
    // The markers are children of the yard as well, so crates are picked out by name.
    if (child->sceneObject().name() == "Crate") crates.push_back(child);
  }
  ASSERT_EQ(crates.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(glm::distance(crates[i]->position(), markers[i]->position()), 0.0f, 1e-4f);
    // q and -q are the same rotation, hence the absolute value of the dot product.
    EXPECT_NEAR(std::abs(glm::dot(crates[i]->rotation(), markers[i]->rotation())), 1.0f, 1e-5f);
  }
  EXPECT_EQ(props.createdItems.size(), 3u);

  SceneObject& empty = Create("EmptyYard");
  auto& none = empty.AddComponent<PlaceContainerProps>();
  none.prefab = props.prefab;
  Frame();
  EXPECT_EQ(empty.transform().childCount(), 0u);
  EXPECT_TRUE(none.createdItems.empty());
}

}  // namespace
