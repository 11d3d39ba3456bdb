/*
 * Hands overlaps between a cleaner object and a tagged collider straight to the cleaner's
 * components, then checks which of the two is left or where the cleaner has moved. Most tests go
 * through Survives, which delivers one overlap and lets a frame end so that a requested
 * destruction takes effect. The last test delivers nothing by hand and leaves it to the physics
 * steps to find the overlap.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_test_fixture.h"
#include "population/destroy_on_collision.h"
#include "population/destroy_overlapping.h"
#include "population/destroy_overlapping_fence.h"
#include "population/destroy_overlapping_forward.h"
#include "population/destroy_overlapping_forward_w_exclusion.h"
#include "population/move_overlapping.h"

namespace {

using namespace engine;

class OverlapCleanersTest : public test::PhysicsTest {
 protected:
  // A cleaner's object at `position`.
  SceneObject& Cleaner(vec3 position = vec3(0.0f)) {
    SceneObject& cleaner = Create("Cleaner");
    cleaner.transform().SetPosition(position);
    return cleaner;
  }
  // Something tagged `tag` at `position`, and its collider.
  Collider& Thing(const std::string& tag, vec3 position) {
    SceneObject& thing = Create(tag);
    thing.SetTag(tag);
    thing.transform().SetPosition(position);
    return thing.AddComponent<BoxCollider>();
  }
  // Delivers the overlap to the cleaner, a frame's end passes, and says whether `thing` is left.
  bool Survives(SceneObject& cleaner, Collider& thing) {
    // A Ref turns false once its object is destroyed, where the plain reference would dangle.
    // After a false result the caller must not touch `thing` again.
    Ref<SceneObject> kept = &thing.sceneObject();
    DeliverTriggerBegin(cleaner, thing);
    Frame();
    return static_cast<bool>(kept);
  }
};

TEST_F(OverlapCleanersTest, RoadItemsAlwaysAndWallsAheadGo) {
  struct Case {
    const char* tag;
    float x;
    bool forwardItems, walls;
    bool destroyed;
  };
  // A RoadItem goes on either side and with both flags off. A Wall goes only when x is above 0 and
  // both flags are set: 5 passes, 0 and -5 do not, and clearing either flag spares it. Tags match
  // by exact case, so "roaditem" stays, and a Fence is left alone.
  const Case cases[] = {
      {"RoadItem", -5.0f, true, true, true}, {"RoadItem", 5.0f, false, false, true},
      {"Wall", 5.0f, true, true, true},      {"Wall", -5.0f, true, true, false},
      {"Wall", 0.0f, true, true, false},     {"Wall", 5.0f, true, false, false},
      {"Wall", 5.0f, false, true, false},    {"roaditem", 0.0f, true, true, false},
      {"Fence", 5.0f, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " at x " << c.x << " items " << c.forwardItems
                                    << " walls " << c.walls);
    {
      SceneObject& cleaner = Cleaner();
      auto& destroyer = cleaner.AddComponent<DestroyOverlapping>();
      destroyer.destroyForwardRoadItems = c.forwardItems;
      destroyer.destroysWalls = c.walls;
      EXPECT_EQ(!Survives(cleaner, Thing(c.tag, {c.x, 0.0f, 0.0f})), c.destroyed);
    }
    {
      // The same test decides whether DestroyOnCollision removes itself instead.
      SceneObject& cleaner = Cleaner();
      auto& destroyed = cleaner.AddComponent<DestroyOnCollision>();
      destroyed.destroyForwardRoadItems = c.forwardItems;
      destroyed.destroysWalls = c.walls;
      // Taken before the delivery, since the cleaner itself may be gone when Survives returns. The
      // other object has to survive in every case.
      Ref<SceneObject> self = &cleaner;
      Collider& thing = Thing(c.tag, {c.x, 0.0f, 0.0f});
      EXPECT_TRUE(Survives(cleaner, thing));
      EXPECT_EQ(!self, c.destroyed);
    }
  }
}

TEST_F(OverlapCleanersTest, ConfigurableTagAndFences) {
  SceneObject& cleaner = Cleaner();
  cleaner.AddComponent<DestroyOverlapping>().tagName = "Tree";
  EXPECT_FALSE(Survives(cleaner, Thing("Tree", vec3(0.0f))));
  // The configured tag replaces the usual one instead of adding to it, so a RoadItem now stays.
  EXPECT_TRUE(Survives(cleaner, Thing("RoadItem", vec3(0.0f))));

  SceneObject& fences = Cleaner();
  fences.AddComponent<DestroyOverlappingFence>();
  // Behind on the x axis, where a Wall would be spared: fences go whatever their side.
  EXPECT_FALSE(Survives(fences, Thing("Fence", {-9.0f, 0.0f, 0.0f})));
  EXPECT_TRUE(Survives(fences, Thing("Wall", {9.0f, 0.0f, 0.0f})));
}

TEST_F(OverlapCleanersTest, ForwardCleanersTakeOnlyCloseItemsAhead) {
  struct Case {
    vec3 at;
    bool useMinDist;
    bool destroyed;
  };
  // Offsets are from the cleaner at (3, 3, 3), so the item at -0.5 has world z 2.5, still
  // positive, yet counts as behind. With useMinDist an item 0.5 ahead goes and one 1.0 ahead
  // stays; without it even 9.0 goes. Level with the cleaner is not ahead.
  const Case cases[] = {
      {{0.0f, 0.0f, 0.5f}, true, true},   {{0.0f, 0.0f, 1.0f}, true, false},
      {{0.0f, 0.0f, 9.0f}, false, true},  {{0.0f, 0.0f, -0.5f}, true, false},
      {{0.0f, 0.0f, 0.0f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.at.z << " useMinDist " << c.useMinDist);
    SceneObject& cleaner = Cleaner({3.0f, 3.0f, 3.0f});
    cleaner.AddComponent<DestroyOverlappingForward>().useMinDist = c.useMinDist;
    EXPECT_EQ(!Survives(cleaner, Thing("RoadItem", vec3(3.0f) + c.at)), c.destroyed);
  }
}

TEST_F(OverlapCleanersTest, ExcludedObjectsSurviveTheForwardCleaner) {
  SceneObject& cleaner = Cleaner();
  auto& destroyer = cleaner.AddComponent<DestroyOverlappingForwardWExclusion>();
  Collider& kept = Thing("RoadItem", {0.0f, 0.0f, 0.5f});
  destroyer.exclusions = {&kept.sceneObject()};
  EXPECT_TRUE(Survives(cleaner, kept));
  // Same place and tag as the excluded object, so only the exclusion list can have saved that one.
  // The next item is not listed and survives by being 1.5 away.
  EXPECT_FALSE(Survives(cleaner, Thing("RoadItem", {0.0f, 0.0f, 0.5f})));
  EXPECT_TRUE(Survives(cleaner, Thing("RoadItem", {0.0f, 0.0f, 1.5f})));
}

TEST_F(OverlapCleanersTest, MoverStepsAsideUpOrDownTheXAxisByItsHeight) {
  // The two heights sit on either side of the switch: 299 steps +300 along the mover's own x, 300
  // steps -300. With that axis turned to world -z, the mover ends at (0, 499, -300) and (0, 500,
  // 300).
  for (const float y : {299.0f, 300.0f}) {
    SCOPED_TRACE(y);
    SceneObject& mover = Cleaner({0.0f, y, 0.0f});
    mover.transform().SetRotation(glm::angleAxis(90.0f * kDegToRad, kUp));  // its x is world -z
    mover.AddComponent<MoveOverlapping>();
    Collider& item = Thing("RoadItem", vec3(0.0f));
    DeliverTriggerBegin(mover, item);
    const float along = y < 300.0f ? 300.0f : -300.0f;
    // No frame is run before this check, so the move has to happen within the delivery itself.
    EXPECT_NEAR(glm::distance(mover.transform().position(), vec3(0.0f, y + 200.0f, -along)), 0.0f,
                1e-3f);
    // Another tag must not move it: a second step would raise y by 200 more.
    DeliverTriggerStay(mover, Thing("Bird", vec3(0.0f)));
    EXPECT_NEAR(mover.transform().position().y, y + 200.0f, 1e-3f);
  }
}

TEST_F(OverlapCleanersTest, TriggerOnAKinematicBodyCleansOverlappingScenery) {
  Collider& house = Thing("RoadItem", {0.5f, 0.0f, 0.0f});
  // Watches the house across the steps, because `house` refers to a collider that is destroyed
  // along with its object.
  Ref<SceneObject> kept = &house.sceneObject();
  SceneObject& lot = Cleaner();
  lot.AddComponent<Rigidbody>().SetKinematic(true);
  lot.AddComponent<BoxCollider>().SetTrigger(true);
  lot.AddComponent<DestroyOverlapping>();
  Steps(2);
  EXPECT_FALSE(kept);
}

}  // namespace
