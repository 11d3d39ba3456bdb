#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/physics_test_fixture.h"

namespace {

using namespace engine;
using test::ContactRecorder;

class ContactsTest : public test::PhysicsTest {};

// A body dropped onto the ground without bounce: the impulse of the landing step is what stops
// it, mass times speed, whatever the contact distance Bullet first found it at.
TEST_F(ContactsTest, CollisionBeginCarriesTheImpulseOfTheLandingStep) {
  struct Case {
    float mass;
    float speed;
  };
  for (const Case c : {Case{1.0f, 10.0f}, Case{2.0f, 4.0f}, Case{0.5f, 20.0f}}) {
    SCOPED_TRACE(testing::Message() << "mass " << c.mass << " speed " << c.speed);
    SceneObject& ground = Ground();
    Rigidbody& box = BoxBody("Box", {0.0f, 0.6f + c.speed * 0.02f, 0.0f}, c.mass);
    box.SetUseGravity(false);
    box.SetVelocity({0.0f, -c.speed, 0.0f});
    auto& onBox = box.sceneObject().AddComponent<ContactRecorder>();
    auto& onGround = ground.AddComponent<ContactRecorder>();
    Steps(5);
    ASSERT_EQ(onBox.Count("begin", "Ground"), 1);
    EXPECT_NEAR(onBox.FirstImpulse("begin"), c.mass * c.speed, 0.1f * c.mass * c.speed);
    ASSERT_EQ(onGround.Count("begin", "Box"), 1);
    EXPECT_FLOAT_EQ(onGround.FirstImpulse("begin"), onBox.FirstImpulse("begin"));
    Destroy(ground);
    Destroy(box.sceneObject());
    Frame(0.0);
  }
}

// Contacts beyond what Bullet keeps pooled (a few hundred) still collide and are reported.
TEST_F(ContactsTest, MoreContactsThanThePoolsHoldStillCollide) {
  Ground("Ground", 0.0f, {80.0f, 1.0f, 80.0f});
  std::vector<Rigidbody*> boxes;
  std::vector<ContactRecorder*> recorders;
  for (int i = 0; i < 600; ++i) {
    Rigidbody& box = BoxBody("Box", {-36.0f + 3.0f * static_cast<float>(i % 25), 0.6f,
                                     -36.0f + 3.0f * static_cast<float>(i / 25)});
    boxes.push_back(&box);
    recorders.push_back(&box.sceneObject().AddComponent<ContactRecorder>());
  }
  Steps(30);
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorders[i]->Count("begin", "Ground"), 1);
    EXPECT_NEAR(boxes[i]->sceneObject().transform().position().y, 0.5f, 0.05f) << "resting";
  }
}

TEST_F(ContactsTest, CollisionEndsWhenTheBodiesPart) {
  Ground();
  Rigidbody& box = BoxBody("Box", {0.0f, 0.5f, 0.0f});
  auto& recorder = box.sceneObject().AddComponent<ContactRecorder>();
  Steps(20);
  ASSERT_EQ(recorder.Count("begin"), 1);
  box.SetVelocity({0.0f, 5.0f, 0.0f});
  Steps(10);
  EXPECT_EQ(recorder.Count("end", "Ground"), 1);
  EXPECT_EQ(recorder.Count("begin"), 1);
}

// A trigger reports enter once, stay on every later step, and exit; it pushes nothing.
TEST_F(ContactsTest, TriggerBeginStayEnd) {
  SceneObject& zone = Create("Zone");
  auto& box = zone.AddComponent<BoxCollider>();
  box.SetSize({4.0f, 4.0f, 4.0f});
  box.SetTrigger(true);
  auto& onZone = zone.AddComponent<ContactRecorder>();
  Rigidbody& body = BoxBody("Body", {-5.0f, 0.0f, 0.0f});
  body.SetUseGravity(false);
  body.SetVelocity({5.0f, 0.0f, 0.0f});
  auto& onBody = body.sceneObject().AddComponent<ContactRecorder>();

  Steps(150);  // 15 units: in at about x = -2.5, out at about x = 2.5
  EXPECT_EQ(onZone.Count("trigger begin", "Body"), 1);
  EXPECT_EQ(onZone.Count("trigger end", "Body"), 1);
  EXPECT_EQ(onBody.Count("trigger begin", "Zone"), 1);
  EXPECT_EQ(onBody.Count("trigger end", "Zone"), 1);
  // About 1 s inside at 50 steps a second, stays on every step but the first.
  EXPECT_NEAR(onBody.Count("trigger stay", "Zone"), 50, 3);
  EXPECT_EQ(onBody.Count("trigger stay"), onZone.Count("trigger stay"));
  EXPECT_NEAR(body.velocity().x, 5.0f, 1e-4f);
  EXPECT_EQ(onBody.Count("begin"), 0);
}

TEST_F(ContactsTest, StaticShapesDoNotTouchEachOther) {
  SceneObject& zone = Create("Zone");
  zone.AddComponent<BoxCollider>().SetTrigger(true);
  auto& recorder = zone.AddComponent<ContactRecorder>();
  Ground("Wall", 0.5f, {1.0f, 1.0f, 1.0f});
  Steps(5);
  EXPECT_TRUE(recorder.entries.empty());
}

// Colliders on child objects make one compound body. Each collider's object hears its own
// contacts; the body's object hears one begin and one end per other collider.
TEST_F(ContactsTest, CompoundBodyWithCollidersOnChildObjects) {
  Ground();
  SceneObject& cart = Create("Cart");
  cart.transform().SetPosition({0.0f, 3.0f, 0.0f});
  Rigidbody& body = cart.AddComponent<Rigidbody>();
  auto& onCart = cart.AddComponent<ContactRecorder>();
  ContactRecorder* onWheels[2];
  for (int i = 0; i < 2; ++i) {
    SceneObject& wheel = Create(i == 0 ? "Left" : "Right", &cart.transform());
    wheel.transform().SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
    wheel.AddComponent<SphereCollider>().SetRadius(0.5f);
    onWheels[i] = &wheel.AddComponent<ContactRecorder>();
  }

  Steps(100);
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(cart.transform().Find("Left")->position().x, -1.0f, 0.05f);
  EXPECT_EQ(onWheels[0]->Count("begin", "Ground"), 1);
  EXPECT_EQ(onWheels[1]->Count("begin", "Ground"), 1);
  EXPECT_EQ(onCart.Count("begin", "Ground"), 1);

  body.SetVelocity({0.0f, 6.0f, 0.0f});
  Steps(10);
  EXPECT_EQ(onWheels[0]->Count("end", "Ground"), 1);
  EXPECT_EQ(onWheels[1]->Count("end", "Ground"), 1);
  EXPECT_EQ(onCart.Count("end", "Ground"), 1);
}

// A trigger on a child of a body moves with the body and meets static colliders.
TEST_F(ContactsTest, TriggerCarriedByABody) {
  Ground("Post", 0.0f, {1.0f, 4.0f, 1.0f});
  Rigidbody& body = BoxBody("Body", {-5.0f, 5.0f, 0.0f});
  body.SetUseGravity(false);
  SceneObject& sensor = Create("Sensor", &body.transform());
  sensor.transform().SetLocalPosition({0.0f, -6.0f, 0.0f});  // at y = -1, level with the post
  auto& sphere = sensor.AddComponent<SphereCollider>();
  sphere.SetTrigger(true);
  auto& onSensor = sensor.AddComponent<ContactRecorder>();
  auto& onBody = body.sceneObject().AddComponent<ContactRecorder>();
  body.SetVelocity({5.0f, 0.0f, 0.0f});
  Steps(100);
  EXPECT_EQ(onSensor.Count("trigger begin", "Post"), 1);
  EXPECT_EQ(onSensor.Count("trigger end", "Post"), 1);
  EXPECT_EQ(onBody.Count("trigger begin", "Post"), 1);
  EXPECT_EQ(onBody.Count("begin"), 0);  // the body itself passed above the post
  EXPECT_NEAR(body.velocity().x, 5.0f, 1e-4f);
}

// Leaving the world ends the contacts at once, while both sides still exist.
TEST_F(ContactsTest, DisabledAndDestroyedCollidersEndTheirContacts) {
  SceneObject& ground = Ground();
  SceneObject& zone = Create("Zone");
  zone.transform().SetPosition({0.0f, 0.5f, 0.0f});
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetTrigger(true);
  trigger.SetSize({3.0f, 3.0f, 3.0f});
  Rigidbody& box = BoxBody("Box", {0.0f, 0.5f, 0.0f});
  auto& recorder = box.sceneObject().AddComponent<ContactRecorder>();
  Steps(5);
  ASSERT_EQ(recorder.Count("begin", "Ground"), 1);
  ASSERT_EQ(recorder.Count("trigger begin", "Zone"), 1);

  zone.SetActive(false);
  EXPECT_EQ(recorder.Count("trigger end", "Zone"), 1);

  Destroy(ground);
  EXPECT_EQ(recorder.Count("end"), 0);  // destruction waits for the end of the frame
  Frame(0.0);
  EXPECT_EQ(recorder.Count("end", "Ground"), 1);

  Steps(50);
  EXPECT_LT(box.transform().position().y, -3.0f);  // nothing holds it up any more
  EXPECT_EQ(recorder.Count("trigger end"), 1);
  EXPECT_EQ(recorder.Count("end"), 1);

  zone.SetActive(true);  // back in the world: the box has fallen out of it long ago
  Steps(2);
  EXPECT_EQ(recorder.Count("trigger begin"), 1);
}

// A handler that takes its own collider out of the world while contacts are being delivered
// (a pickup switching itself off when touched) gets no stale callbacks.
class DisableOnTouch : public Component {
 public:
  int begins = 0;
  int ends = 0;

 protected:
  void OnTriggerBegin(Collider&) override {
    ++begins;
    sceneObject().SetActive(false);
  }
  void OnTriggerEnd(Collider&) override { ++ends; }
};

TEST_F(ContactsTest, HandlerDisablingItsObjectDuringDelivery) {
  SceneObject& pickup = Create("Pickup");
  pickup.AddComponent<SphereCollider>().SetTrigger(true);
  auto& handler = pickup.AddComponent<DisableOnTouch>();
  Rigidbody& plane = BoxBody("Plane", {0.0f, 0.0f, 0.0f});
  plane.SetUseGravity(false);
  auto& recorder = plane.sceneObject().AddComponent<ContactRecorder>();
  Steps(3);
  EXPECT_EQ(handler.begins, 1);
  EXPECT_EQ(handler.ends, 0);  // its object is inactive: it hears nothing more
  EXPECT_EQ(recorder.Count("trigger begin", "Pickup"), 1);
  EXPECT_EQ(recorder.Count("trigger end", "Pickup"), 1);
  EXPECT_EQ(recorder.Count("trigger stay"), 0);
}

}  // namespace
