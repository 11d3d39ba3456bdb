/*
 * Plays pickups through from contact to aftermath in a small scene built anew for each test. A
 * contact leads to the collect event, a picture in the notification window, a sound, a bloom flash
 * and a shrink that ends with the visual children removed; the tests run frames and read the state
 * at chosen moments. Frames last 1/60 s, so 60 of them make a second. The growth switch, the fuel
 * level and the collect event are shared through their classes, so tests set or reset what they
 * depend on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/components/bloom_effect.h"
#include "engine/physics/physics_test_fixture.h"
#include "game_state/game_model.h"
#include "game_state/tags.h"
#include "population/boid_master.h"
#include "population/notification_ui.h"
#include "population/pickup_item.h"
#include "population/pickup_sphere.h"

namespace {

using namespace engine;

std::shared_ptr<Texture> Picture(uint8_t shade) {
  const uint8_t rgba[4] = {shade, shade, shade, 255};
  return Texture::FromRGBA(1, 1, rgba);
}

// Hears the collect event and writes down the kinds.
class CollectListener : public Component {
 public:
  std::vector<int> kinds;
  void HandlePickupCollected(int kind) { kinds.push_back(kind); }

 protected:
  void OnEnabled() override {
    // OnCollectEvent is reached through the class and not through a pickup, so it can outlast this
    // listener; the Remove in OnDisabled names the same method and object to undo exactly this
    // entry.
    PickupSphere::OnCollectEvent.Add<&CollectListener::HandlePickupCollected>(this);
  }
  void OnDisabled() override {
    PickupSphere::OnCollectEvent.Remove<&CollectListener::HandlePickupCollected>(this);
  }
};

// A flight screen's worth of pickup machinery: the camera's bloom, the notification window, the
// airplane (tagged "Player") and a bird (untagged) to fly through pickups.
class PickupTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    PickupSphere::growingEnabled = false;
    bloom = &Create("Camera").AddComponent<BloomEffect>();
    bloom->intensity = 0.1f;

    SceneObject& canvas = Create("Canvas");
    ui = &canvas.AddComponent<NotificationUI>();
    window = &Create("Window", &canvas.transform());
    group = &window->AddComponent<CanvasGroup>();
    image = &Create("Picture", &window->transform()).AddComponent<Image>();
    ui->window = window;
    ui->image = image;
    ui->canvasGroup = group;
    ui->label = &Create("Message", &window->transform()).AddComponent<Text>();
    // The pickup kind is the index into this list, so kinds 0 to 2 have a picture and 3 is the
    // first without one.
    ui->sprites = {Picture(10), Picture(20), Picture(30)};
    ui->imageLowFuel = Picture(40);

    airplane = &Create("Airplane");
    airplane->SetTag(std::string(Tags::Player));
    airplaneCollider = &airplane->AddComponent<SphereCollider>();
    bird = &Create("Bird");
    birdCollider = &bird->AddComponent<SphereCollider>();
  }
  void TearDown() override {
    PickupSphere::growingEnabled = false;
    test::PhysicsTest::TearDown();
  }

  // The pickup template's shape: a trigger with a sound, a sphere and two rings.
  template <class P>
  P& Pickup(Transform* parent = nullptr) {
    SceneObject& root = Create("Pickup", parent);
    root.AddComponent<SphereCollider>().SetTrigger(true);
    // Each call moves sound on to the newest pickup; a test that builds two reaches the second
    // one's source through it, not the first's.
    sound = &root.AddComponent<AudioSource>();
    sound->clip = std::make_shared<AudioClip>("ding", std::vector<int16_t>(16000, 1000), 8000);
    P& pickup = root.AddComponent<P>();
    pickup.sphere = &Create("Sphere", &root.transform());
    pickup.ring1 = &Create("Ring1", &root.transform());
    pickup.ring2 = &Create("Ring2", &root.transform());
    return pickup;
  }

  // Hands the pickup a trigger contact directly, with no physics step, so a test decides the exact
  // frame of the contact. Repeated calls stand for repeated contacts.
  void Touch(PickupBase& pickup, Collider& other) {
    DeliverTriggerBegin(pickup.sceneObject(), other);
  }

  BloomEffect* bloom = nullptr;
  NotificationUI* ui = nullptr;
  SceneObject* window = nullptr;
  CanvasGroup* group = nullptr;
  Image* image = nullptr;
  SceneObject* airplane = nullptr;
  Collider* airplaneCollider = nullptr;
  SceneObject* bird = nullptr;
  Collider* birdCollider = nullptr;
  AudioSource* sound = nullptr;
};

TEST_F(PickupTest, CollectedSphereNotifiesRaisesItsKindAndShrinksAway) {
  CollectListener& listener = Create("Tracker").AddComponent<CollectListener>();
  PickupSphere& pickup = Pickup<PickupSphere>();
  pickup.PickupIndex = 2;
  Frame();
  EXPECT_EQ(NotificationUI::Instance.get(), ui);
  EXPECT_FALSE(ui->IsUIActive());

  Touch(pickup, *airplaneCollider);
  EXPECT_EQ(listener.kinds, std::vector<int>{2});
  EXPECT_TRUE(ui->IsUIActive());
  EXPECT_EQ(image->sprite, ui->sprites[2]);
  // The countdown starts at 2 and loses 1 per second, while the window's alpha is capped at 1:
  // full for the first second, then fading over the next.
  EXPECT_FLOAT_EQ(ui->alphaV(), 2.0f);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FLOAT_EQ(sound->volume(), 0.2f);
  EXPECT_FLOAT_EQ(bloom->intensity, 0.5f);

  Frames(30);
  EXPECT_LT(pickup.transform().localScale().x, 0.1f);
  EXPECT_LT(bloom->intensity, 0.15f);
  EXPECT_TRUE(pickup.sphere);

  Frames(31);  // a second after the contact the visual children are gone, the object stays
  EXPECT_FALSE(pickup.sphere);
  EXPECT_FALSE(pickup.ring1);
  EXPECT_FALSE(pickup.ring2);
  // The AudioSource sits on the pickup's own object, so that object has to outlive the visuals:
  // about 1 s of a clip of 16000 / 8000 = 2 s has played.
  EXPECT_TRUE(pickup.isDestroyed());
  EXPECT_FLOAT_EQ(bloom->intensity, 0.1f);
  EXPECT_TRUE(sound->isPlaying());  // the two-second clip is still finishing

  // Spent: no second collection, from the airplane or anything else.
  Touch(pickup, *airplaneCollider);
  Touch(pickup, *birdCollider);
  EXPECT_EQ(listener.kinds, std::vector<int>{2});
}

TEST_F(PickupTest, OnlyThePlayerCollects) {
  CollectListener& listener = Create("Tracker").AddComponent<CollectListener>();
  PickupSphere& pickup = Pickup<PickupSphere>();
  Frame();
  Touch(pickup, *birdCollider);
  Frames(90);
  EXPECT_TRUE(listener.kinds.empty());
  EXPECT_FALSE(pickup.activated());
  EXPECT_FALSE(ui->IsUIActive());
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_TRUE(pickup.sphere);

  Touch(pickup, *airplaneCollider);
  Touch(pickup, *airplaneCollider);  // a second contact of the same pass changes nothing
  EXPECT_EQ(listener.kinds, std::vector<int>{0});
}

TEST_F(PickupTest, SphereWithNobodyListeningAndNothingAroundStillGoes) {
  // Destroyed before the pickup exists, then a frame passes so that Instance no longer refers to
  // the window. The pickup's own sound can be removed only after Pickup has made it.
  Destroy(*bloom);
  Destroy(ui->sceneObject());
  Frame();
  PickupSphere& pickup = Pickup<PickupSphere>();
  Destroy(*sound);
  Frame();
  EXPECT_FALSE(NotificationUI::Instance);
  Touch(pickup, *airplaneCollider);
  Frames(61);
  EXPECT_TRUE(pickup.isDestroyed());
  EXPECT_FALSE(pickup.sphere);
}

TEST_F(PickupTest, ItemsShowTheFuelPictureAndOnlyFuelFillsTheTank) {
  for (const PickupItemTypes type : {PickupItemTypes::Fuel, PickupItemTypes::None}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Reset to a part-filled tank for each type: Fuel must raise it to 1.0, None must leave 0.3.
    GameModel::Fuel = 0.3f;
    PickupItem& item = Pickup<PickupItem>();
    item.ItemType = type;
    sound->SetVolume(0.7f);
    // Cleared so the second pass can't succeed on the picture left by the first.
    image->sprite = nullptr;
    Frame();
    Touch(item, *airplaneCollider);
    EXPECT_FLOAT_EQ(GameModel::Fuel, type == PickupItemTypes::Fuel ? 1.0f : 0.3f);
    EXPECT_EQ(image->sprite, ui->imageLowFuel);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FLOAT_EQ(sound->volume(), 0.7f);  // an item plays at its source's own volume
  }
}

TEST_F(PickupTest, SecondNotificationReplacesThePictureAndRestartsTheFade) {
  PickupSphere& first = Pickup<PickupSphere>();
  PickupSphere& second = Pickup<PickupSphere>();
  second.PickupIndex = 1;
  Frame();
  Touch(first, *airplaneCollider);
  Frames(30);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  Touch(second, *airplaneCollider);
  EXPECT_EQ(image->sprite, ui->sprites[1]);
  // Without a restart the countdown would stand at 2.0 - 1.5 = 0.5 after these frames; restarted,
  // it is 2.0 - 1.0 = 1.0.
  Frames(60);  // a second after the second pickup: still fully shown
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  Frames(30);
  // 90 frames after the second contact: 2.0 - 1.5 = 0.5. The tolerance of 0.02 leaves room for one
  // frame, 1/60 = 0.017.
  EXPECT_NEAR(group->alpha(), 0.5f, 0.02f);
  Frames(40);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_TRUE(ui->IsUIActive());  // faded, but the window stays shown until OK
}

TEST_F(PickupTest, GrowthStopsJustPastTheMaximum) {
  PickupSphere& pickup = Pickup<PickupSphere>();
  pickup.transform().SetLocalScale(vec3(39.999f));
  Frames(10);
  EXPECT_FLOAT_EQ(pickup.transform().localScale().x, 39.999f);  // growing not switched on yet

  PickupSphere::growingEnabled = true;
  Frame();
  const float grown = pickup.transform().localScale().x;
  // One frame adds 0.1 / 60 = 0.0017, giving about 40.0007. The next ten frames add nothing, so
  // the limit is tested before growing and the overshoot is kept, not clamped.
  EXPECT_NEAR(grown, 39.999f + 0.1f / 60.0f, 1e-4f);
  Frames(10);
  EXPECT_FLOAT_EQ(pickup.transform().localScale().x, grown);

  // Item pickups have their own switch, which nothing turns on.
  PickupItem& item = Pickup<PickupItem>();
  Frames(10);
  EXPECT_FLOAT_EQ(item.transform().localScale().x, 1.0f);
}

TEST_F(PickupTest, RingsSpinAboutTheirOwnAxes) {
  PickupSphere& pickup = Pickup<PickupSphere>();
  Frames(30);  // half a second at 150 degrees per second
  const quat ring1 = pickup.ring1->transform().localRotation();
  const quat ring2 = pickup.ring2->transform().localRotation();
  EXPECT_NEAR(glm::angle(ring1) * kRadToDeg, 75.0f, 0.01f);
  // An axis and its opposite describe the same line, so abs accepts a spin in either direction:
  // ring1 about x, ring2 about y.
  EXPECT_NEAR(std::abs(glm::axis(ring1).x), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::angle(ring2) * kRadToDeg, 75.0f, 0.01f);
  EXPECT_NEAR(std::abs(glm::axis(ring2).y), 1.0f, 1e-4f);
}

TEST_F(PickupTest, ShrinkWinsOverGrowth) {
  PickupSphere::growingEnabled = true;
  PickupSphere& pickup = Pickup<PickupSphere>();
  pickup.transform().SetLocalScale(vec3(20.0f));
  Frame();
  Touch(pickup, *airplaneCollider);
  Frames(59);
  EXPECT_LT(pickup.transform().localScale().x, 20.0f * 0.01f);  // under 1 % of where it was
}

TEST_F(PickupTest, CollectedPickupSpreadsTheFlockAboveIt) {
  SceneObject& flockObject = Create("Flock");
  BoidMaster& flock = flockObject.AddComponent<BoidMaster>();
  SceneObject& member = Create("Member", &flockObject.transform());
  PickupSphere& pickup = Pickup<PickupSphere>(&member.transform());
  PickupSphere& loose = Pickup<PickupSphere>();
  Frame();
  // The loose pickup has no flock among its parents and goes first, while the distance is still
  // 10. The other one finds the BoidMaster two levels up, past Member, and widens it to 250.
  Touch(loose, *airplaneCollider);
  EXPECT_FLOAT_EQ(flock.neighborDistance, 10.0f);
  Touch(pickup, *airplaneCollider);
  EXPECT_FLOAT_EQ(flock.neighborDistance, 250.0f);
}

TEST_F(PickupTest, AirplaneFlyingThroughTheTriggerCollects) {
  CollectListener& listener = Create("Tracker").AddComponent<CollectListener>();
  PickupSphere& pickup = Pickup<PickupSphere>();
  pickup.transform().SetPosition({0.0f, 10.0f, 0.0f});
  // Without gravity the airplane holds its height of 10; at 20 units per second it covers the 5
  // units to the pickup's centre in 0.25 s. Here the contact comes from the physics steps and not
  // from Touch.
  world.SetGravity(vec3(0.0f));
  Rigidbody& body = airplane->AddComponent<Rigidbody>();
  airplane->transform().SetPosition({0.0f, 10.0f, -5.0f});
  body.SetVelocity({0.0f, 0.0f, 20.0f});
  Steps(30);
  EXPECT_EQ(listener.kinds, std::vector<int>{0});
}

TEST_F(PickupTest, ModalMessageFreezesTimeUntilOk) {
  Frame();
  ui->ShowNotification("Fly safe");
  EXPECT_EQ(ui->label->text, "Fly safe");
  EXPECT_TRUE(ui->IsUIActive());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  // Unlike a collect notice, which lets time run and fades, this message sets the time scale to 0,
  // so the ten frames must not change the countdown.
  const float alpha = ui->alphaV();
  Frames(10);
  EXPECT_FLOAT_EQ(ui->alphaV(), alpha);  // the fade countdown stands still too

  ui->OnButtonOk();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(ui->IsUIActive());
  EXPECT_FLOAT_EQ(NotificationUI::LastNotificationTime, Time::timeSinceSceneLoad());
}

TEST_F(PickupTest, KindWithoutAPictureIsReportedNotRead) {
  LogCapture log;
  Frame();
  ui->ShowNotificationCollected(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NotificationUI: no picture for pickup kind 3"));
  EXPECT_FALSE(ui->IsUIActive());
}

}  // namespace
