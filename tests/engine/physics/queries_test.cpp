/*
 * Checks the physics world's spatial queries (ray casts, sphere casts and sphere overlaps) against
 * small scenes whose answers can be worked out by hand. A test builds its colliders through the
 * fixture or the Sphere helper, queries the world, often without stepping it first, and identifies
 * what was found by its object's name. One RaycastHit or result vector is reused through a test,
 * so an expectation refers to the query just before it. The last test steps the simulation to show
 * that a height field also holds up a body.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

class QueriesTest : public test::PhysicsTest {
 protected:
  // The radius is left at the collider's default, and the distances in the tests rely on it being
  // 0.5. No Rigidbody is added, so the sphere is static unless the test adds one.
  SceneObject& Sphere(const std::string& name, vec3 position, int layer = 0, bool trigger = false) {
    SceneObject& object = Create(name);
    object.transform().SetPosition(position);
    object.SetLayer(layer);
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.SetTrigger(trigger);
    return object;
  }

  // Sorted so that the expectations do not depend on the order in which the world reports
  // overlaps.
  std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->sceneObject().name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(QueriesTest, RaycastReportsTheClosestHitAndItsDistance) {
  Ground("Ground", 0.0f);
  // The crate spans y 1 to 2 above the ground, so the ray down from y = 10 could meet both; the
  // nearer top gives 10 - 2 = 8.
  Ground("Crate", 2.0f, {1.0f, 1.0f, 1.0f});  // top at y = 2
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, &hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Crate");
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

  // Distance is in world units, not multiples of the direction: 10 here, where an unnormalised
  // result would be 10 / 3. At x = 5 the ray clears the crate.
  ASSERT_TRUE(world.Raycast({5.0f, 10.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, &hit));  // not unit length
  EXPECT_EQ(hit.collider->sceneObject().name(), "Ground");
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);

  // The ground is 10 units down, so a limit of 9 ends the ray in the air.
  EXPECT_FALSE(world.Raycast({5.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, &hit, 9.0f));
  EXPECT_FALSE(world.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, &hit));
  // Far away, no length given: still found.
  EXPECT_TRUE(Physics::Raycast({0.0f, 5000.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, &hit));
  EXPECT_NEAR(hit.distance, 4998.0f, 0.05f);
}

TEST_F(QueriesTest, SphereCastStopsWhereTheSphereTouchesAndPassesTriggersAndTheCaster) {
  Sphere("Wall", {0.0f, 0.0f, 10.0f});  // radius 0.5: its near side at z = 9.5
  Sphere("Mist", {0.0f, 0.0f, 5.0f}, 0, true);
  SceneObject& self = Sphere("Self", {0.0f, 0.0f, 1.0f});
  auto& body = self.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  RaycastHit hit;
  ASSERT_TRUE(world.SphereCast(vec3(0.0f), 1.0f, kForward, &hit, 20.0f, kAllLayers,
                               TriggerQuery::Ignore, &body));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Wall");
  EXPECT_NEAR(hit.distance, 8.5f, 0.02f) << "the centre stops one radius short of the wall";
  EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);

  // Self spans z 0.5 to 1.5 and the cast sphere starts out reaching z = 1, so a sphere cast does
  // report a collider it already overlaps. That is why a caster has to pass its own body.
  ASSERT_TRUE(world.SphereCast(vec3(0.0f), 1.0f, kForward, &hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Self") << "without the caster passed through";
  EXPECT_FALSE(world.SphereCast(vec3(0.0f), 1.0f, kForward, &hit, 8.0f, kAllLayers,
                                TriggerQuery::Ignore, &body))
      << "short of the wall";
  // A narrow sphere beside the wall goes by; a wide one catches its edge.
  EXPECT_FALSE(world.SphereCast({1.2f, 0.0f, 0.0f}, 0.5f, kForward, &hit, 20.0f, kAllLayers,
                                TriggerQuery::Ignore, &body));
  // The centres pass 1.2 apart sideways. Radii 0.5 + 0.5 = 1.0 leave a gap, while 0.9 + 0.5 = 1.4
  // touch.
  EXPECT_TRUE(world.SphereCast({1.2f, 0.0f, 0.0f}, 0.9f, kForward, &hit, 20.0f, kAllLayers,
                               TriggerQuery::Ignore, &body));
}

TEST_F(QueriesTest, RaycastLayerMaskTriggersAndStartInside) {
  Sphere("Near", {0.0f, 0.0f, 3.0f}, 4);
  Sphere("Trigger", {0.0f, 0.0f, 1.5f}, 0, true);
  Sphere("Far", {0.0f, 0.0f, 6.0f}, 0);
  RaycastHit hit;
  // Trigger is nearer, but ray casts skip triggers unless asked to include them. Near's surface is
  // at 3 - 0.5 = 2.5.
  ASSERT_TRUE(world.Raycast(vec3(0.0f), kForward, &hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Near");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

  // The mask has one bit per layer; clearing bit 4 hides Near.
  ASSERT_TRUE(world.Raycast(vec3(0.0f), kForward, &hit, kUnlimited, ~(1u << 4)));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Far");

  ASSERT_TRUE(
      world.Raycast(vec3(0.0f), kForward, &hit, kUnlimited, kAllLayers, TriggerQuery::Include));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Trigger");

  // Unlike the sphere cast, a ray that starts inside a collider does not report it.
  ASSERT_TRUE(world.Raycast({0.0f, 0.0f, 3.0f}, kForward, &hit));  // from the centre of "Near"
  EXPECT_EQ(hit.collider->sceneObject().name(), "Far");

  Ground("Slab", -20.0f, {10.0f, 10.0f, 10.0f});  // y from -30 to -20
  Ground("Floor", -50.0f);
  ASSERT_TRUE(world.Raycast({0.0f, -25.0f, 0.0f}, -kUp, &hit));  // from inside the slab
  EXPECT_EQ(hit.collider->sceneObject().name(), "Floor");
  EXPECT_NEAR(hit.distance, 25.0f, 1e-3f);
}

TEST_F(QueriesTest, OverlapSphereHonoursLayerMaskAndTriggers) {
  Sphere("A", {0.0f, 0.0f, 0.0f}, 0);
  Sphere("B", {1.2f, 0.0f, 0.0f}, 3);
  Sphere("Zone", {0.0f, 1.2f, 0.0f}, 0, true);
  Sphere("Away", {5.0f, 0.0f, 0.0f}, 0);
  std::vector<Collider*> found;

  // B and Zone are centred 1.2 away, within 1.0 + 0.5. Overlaps include triggers by default, the
  // opposite of ray casts.
  EXPECT_EQ(world.OverlapSphere(vec3(0.0f), 1.0f, found), 3u);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"A", "B", "Zone"}));
  // Each call replaces the contents of the vector, so nothing has to be cleared in between.
  world.OverlapSphere(vec3(0.0f), 1.0f, found, 1u << 3);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"B"}));
  world.OverlapSphere(vec3(0.0f), 1.0f, found, kAllLayers, TriggerQuery::Ignore);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"A", "B"}));
  world.OverlapSphere({5.0f, 2.0f, 0.0f}, 0.4f, found);
  EXPECT_TRUE(found.empty());
}

// Queries in the same frame see what game code just spawned and moved.
TEST_F(QueriesTest, QueriesSeeNewAndMovedObjects) {
  std::vector<Collider*> found;
  SceneObject& crate = Sphere("Crate", {10.0f, 0.0f, 0.0f});
  EXPECT_EQ(world.OverlapSphere({10.0f, 0.0f, 0.0f}, 0.1f, found), 1u);
  Frame(kStep);
  crate.transform().SetPosition({20.0f, 0.0f, 0.0f});
  EXPECT_EQ(world.OverlapSphere({10.0f, 0.0f, 0.0f}, 0.1f, found), 0u);
  EXPECT_EQ(world.OverlapSphere({20.0f, 0.0f, 0.0f}, 0.1f, found), 1u);
  Destroy(crate);
  // Destroy takes effect at the end of a frame; a frame of zero length is enough to remove the
  // crate.
  Frame(0.0);
  EXPECT_EQ(world.OverlapSphere({20.0f, 0.0f, 0.0f}, 0.1f, found), 0u);
}

TEST_F(QueriesTest, CompoundBodyChildrenAreFoundOneByOne) {
  SceneObject& body = Create("Body");
  body.AddComponent<Rigidbody>().SetUseGravity(false);
  for (float x : {-0.6f, 0.6f}) {
    SceneObject& part = Create(x < 0 ? "Left" : "Right", &body.transform());
    part.transform().SetLocalPosition({x, 0.0f, 0.0f});
    part.SetLayer(x < 0 ? 1 : 2);
    part.AddComponent<SphereCollider>().SetRadius(0.5f);
  }
  std::vector<Collider*> found;
  // Each sphere comes within 0.6 - 0.5 = 0.1 of the origin, so a radius of 0.3 reaches both.
  world.OverlapSphere(vec3(0.0f), 0.3f, found);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"Left", "Right"}));
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0.6f, 5.0f, 0.0f}, -kUp, &hit, kUnlimited, 1u << 2));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Right");
  EXPECT_EQ(hit.rigidbody, body.GetComponent<Rigidbody>());
  // The ray still passes through Right, but the mask now admits only Left's layer: layers are
  // tested per child, not for the body as a whole.
  EXPECT_FALSE(world.Raycast({0.6f, 5.0f, 0.0f}, -kUp, &hit, kUnlimited, 1u << 1));
}

TEST_F(QueriesTest, HeightFieldMeshCapsuleAndScale) {
  // A 4 x 4 field, 10 units between samples, raised 1: sample (1, 1) is a hill of 5 at the
  // world origin, sample (2, 2) one of 2 at (10, 10).
  SceneObject& terrain = Create("Terrain");
  terrain.transform().SetPosition({-10.0f, 1.0f, -10.0f});
  terrain.AddComponent<HeightFieldCollider>().SetHeights(
      4, 4, {0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, {10.0f, 10.0f});
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0.0f, 20.0f, 0.0f}, -kUp, &hit));
  EXPECT_NEAR(hit.distance, 20.0f - 6.0f, 1e-3f);
  ASSERT_TRUE(world.Raycast({10.0f, 20.0f, 10.0f}, -kUp, &hit));
  EXPECT_NEAR(hit.distance, 20.0f - 3.0f, 1e-3f);
  // This is 0.5 samples along x and 2.5 along z, in a cell whose four corners are 0, so the
  // surface is at the terrain's own y = 1.
  ASSERT_TRUE(world.Raycast({-5.0f, 20.0f, 15.0f}, -kUp, &hit));  // a flat part
  EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);

  SceneObject& ramp = Create("Ramp");
  ramp.transform().SetPosition({100.0f, 0.0f, 0.0f});
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 2, 1}, {-1, 2, 1}};
  // Both triangles are wound so that their normals face up, towards the ray. The ray comes down on
  // the diagonal they share, where the slope is at y = 1.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  ramp.AddComponent<MeshCollider>().SetMesh(mesh);
  ASSERT_TRUE(world.Raycast({100.0f, 10.0f, 0.0f}, -kUp, &hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Ramp");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

  SceneObject& pole = Create("Pole");
  pole.transform().SetPosition({200.0f, 0.0f, 0.0f});
  auto& capsule = pole.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.5f);
  // The height includes the round caps: the top is at 4 / 2 = 2, not 2.5. Doubling the y scale
  // below moves it to 4, hence the distance of 6.
  capsule.SetHeight(4.0f);
  ASSERT_TRUE(world.Raycast({200.0f, 10.0f, 0.0f}, -kUp, &hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);

  pole.transform().SetLocalScale({1.0f, 2.0f, 1.0f});  // followed at the next step or frame
  Frame(kStep);
  ASSERT_TRUE(world.Raycast({200.0f, 10.0f, 0.0f}, -kUp, &hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST_F(QueriesTest, BodyRestsOnAHeightField) {
  SceneObject& terrain = Create("Terrain");
  terrain.transform().SetPosition({-20.0f, 0.0f, -20.0f});
  // A single cell covers -20 to 20 on both axes, so the box lands in its middle and rests at 3 +
  // 0.5.
  terrain.AddComponent<HeightFieldCollider>().SetHeights(2, 2, {3, 3, 3, 3}, {40.0f, 40.0f});
  Rigidbody& box = BoxBody("Box", {0.0f, 6.0f, 0.0f});
  Steps(150);
  EXPECT_NEAR(box.transform().position().y, 3.5f, 0.03f);
}

}  // namespace
