/*
 * Spawns pickups, obstacles and a bird flock from their templates in a test scene and checks that
 * the copies carry the components, references and sizes the game relies on. Notification pictures,
 * skies and fog colours are checked as data or through the component that receives them. An
 * in-memory settings store is current during each test, and the pickup and fog tests choose their
 * level through the settings. Where a result depends on component updates, frames run before it is
 * read.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_source.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "game_state/tags.h"
#include "population/boid_master.h"
#include "population/boid_unit.h"
#include "population/create_pickups.h"
#include "population/flock_templates.h"
#include "population/fog_color.h"
#include "population/notification_ui.h"
#include "population/obstacle_templates.h"
#include "population/pickup_item.h"
#include "population/pickup_sphere.h"
#include "population/pickup_templates.h"
#include "population/sky_templates.h"

namespace {

using namespace engine;

// The templates as the scene builder uses them: each copy comes out wired and whole.
class TemplatesTest : public test::PhysicsTest {
 protected:
  void SetUp() override { SettingsStore::SetCurrent(&store); }
  // The base teardown runs first, while the store is still current; the pointer is cleared before
  // the member it refers to is destroyed.
  void TearDown() override {
    test::PhysicsTest::TearDown();
    SettingsStore::SetCurrent(nullptr);
  }
  SettingsStore store{":memory:"};
};

TEST_F(TemplatesTest, SpawnerPlacesWiredPickupsOfEveryKind) {
  Settings::SetInt(GameModel::LEVEL, 4);
  GameModel::InitGame();
  CreatePickups& spawner = Create("Pickups").AddComponent<CreatePickups>();
  pickup_art::SetUpCreatePickups(spawner);
  Frames(7);

  // A multiset keeps duplicates, so count(k) is the number of spheres with index k. Three indices
  // and the fuel items, at 8 each, make 32 copies.
  std::multiset<int> kinds;
  int fuel = 0;
  for (const Transform* child : spawner.transform().children()) {
    const SceneObject& copy = child->sceneObject();
    const auto* trigger = copy.GetComponent<SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    ASSERT_NE(copy.GetComponent<AudioSource>(), nullptr);
    EXPECT_TRUE(copy.GetComponent<AudioSource>()->clip);
    const PickupBase* pickup = copy.GetComponent<PickupBase>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->sphere && pickup->ring1 && pickup->ring2);
    // The sphere must lie inside this copy's own hierarchy. A reference to the template or to
    // another copy would pass the null check above and fail here.
    EXPECT_TRUE(pickup->sphere->transform().IsChildOf(copy.transform()));
    if (const auto* sphere = copy.GetComponent<PickupSphere>()) {
      kinds.insert(sphere->PickupIndex);
      EXPECT_EQ(copy.name(), "PickupSphere" + std::to_string(sphere->PickupIndex));
    } else {
      EXPECT_EQ(copy.GetComponent<PickupItem>()->ItemType, PickupItemTypes::Fuel);
      ++fuel;
    }
  }
  EXPECT_EQ(kinds.count(0), 8u);
  EXPECT_EQ(kinds.count(1), 8u);
  EXPECT_EQ(kinds.count(2), 8u);
  EXPECT_EQ(fuel, 8);
}

TEST_F(TemplatesTest, NotificationPicturesDifferPerKind) {
  NotificationUI& ui = Create("Notifications").AddComponent<NotificationUI>();
  pickup_art::SetUpNotificationPictures(ui);
  // Equal pictures collapse in the set, so its final size counts distinct pixel contents, with the
  // low-fuel picture among them.
  std::set<std::vector<uint8_t>> pictures;
  for (const auto& sprite : ui.sprites) {
    ASSERT_TRUE(sprite);
    pictures.insert(sprite->pixels());
  }
  ASSERT_TRUE(ui.imageLowFuel);
  pictures.insert(ui.imageLowFuel->pixels());
  EXPECT_EQ(pictures.size(), 4u);
  // Transparent corners, opaque middle.
  const auto& pixels = ui.sprites[0]->pixels();
  EXPECT_EQ(pixels[3], 0);
  // Row 32, column 32 of a picture 64 pixels wide with four bytes per pixel: (2048 + 32) * 4 =
  // 8320, so the alpha byte read below is at 8323.
  const size_t middle = (32u * 64u + 32u) * 4u;
  EXPECT_EQ(pixels[middle + 3], 255);
}

TEST_F(TemplatesTest, ObstaclesAreSolidAndVaryTheirSize) {
  for (const Template& prefab : obstacle_art::ObstacleTemplates()) {
    SCOPED_TRACE(prefab.name);
    std::set<float> sizes;
    // Five copies are sampled and more than one distinct x scale is enough, so two copies may
    // share a size without failing the test.
    for (int i = 0; i < 5; ++i) {
      SceneObject* obstacle = Spawn(prefab, {0.0f, 0.0f, float(i) * 50.0f}, quat(1, 0, 0, 0));
      ASSERT_NE(obstacle, nullptr);
      Frame();
      std::vector<Collider*> colliders;
      obstacle->GetComponents(colliders);
      ASSERT_FALSE(colliders.empty());
      for (const Collider* c : colliders) EXPECT_FALSE(c->isTrigger());
      std::vector<MeshRenderer*> renderers;
      obstacle->GetComponentsInChildren(renderers);
      EXPECT_GE(renderers.size(), 1u);
      sizes.insert(obstacle->transform().localScale().x);
    }
    EXPECT_GT(sizes.size(), 1u);
  }
}

TEST_F(TemplatesTest, FlockFliesAndSpreadsWhenItsCarriedPickupIsTaken) {
  SceneObject* flockObject =
      Spawn(flock_art::FlockTemplate(6, 12.0f, pickup_art::PickupSphereTemplate(1)),
            {0.0f, 50.0f, 0.0f}, quat(1, 0, 0, 0));
  ASSERT_NE(flockObject, nullptr);
  BoidMaster* master = flockObject->GetComponent<BoidMaster>();
  ASSERT_NE(master, nullptr);
  std::vector<BoidUnit*> birds;
  flockObject->GetComponentsInChildren(birds);
  ASSERT_EQ(birds.size(), 6u);
  std::vector<vec3> start;
  for (BoidUnit* bird : birds) {
    EXPECT_EQ(bird->master.get(), master);
    EXPECT_EQ(bird->sceneObject().layer(), flock_art::FLOCK_LAYER);
    start.push_back(bird->transform().position());
  }
  Frames(60);
  for (size_t i = 0; i < birds.size(); ++i) {
    // Measures the straight line from the start, not the path flown, so a bird circling back to
    // its place would fail.
    EXPECT_GT(glm::distance(birds[i]->transform().position(), start[i]), 5.0f);
  }

  PickupSphere* carried = flockObject->GetComponentInChildren<PickupSphere>();
  ASSERT_NE(carried, nullptr);
  // The world scale is compared, so any scaling by the flock objects above the pickup must cancel
  // out.
  EXPECT_NEAR(carried->transform().lossyScale().x, pickup_art::PICKUP_SCALE, 1e-3f);
  SceneObject& airplane = Create("Airplane");
  airplane.SetTag(std::string(Tags::Player));
  // The trigger is delivered by hand, so the airplane need not fly into the pickup. It is tagged
  // as the player beforehand, and the effect is read on the flock's master.
  DeliverTriggerBegin(carried->sceneObject(), airplane.AddComponent<SphereCollider>());
  EXPECT_FLOAT_EQ(master->neighborDistance, 250.0f);
}

TEST_F(TemplatesTest, SkyDataFitsTheSkyAndFogComponents) {
  EXPECT_EQ(sky_art::FogColorTable().size(), 11u);
  const auto skies = sky_art::AlternativeSkies();
  EXPECT_EQ(skies.size(), 3u);
  for (const auto& sky : skies)
    EXPECT_TRUE(sky->GetTexture("_Tex") && sky->GetTexture("_Tex")->isCube());

  Settings::SetInt(GameModel::LEVEL, 30);
  // The last level is static state that outlives a scene. It is cleared before the component
  // exists and again at the end, so neither an earlier nor a later test is affected.
  FogColor::ResetLastLevel();
  FogColor& fog = Create("Fog").AddComponent<FogColor>();
  sky_art::SetUpFogColor(fog);
  Frame();
  // Level 30 must select index 3, the fourth of the 11 colours.
  EXPECT_EQ(fog.currentColor, sky_art::FogColorTable()[3]);
  FogColor::ResetLastLevel();
}

}  // namespace
