/*
 * Pins down when the engine calls a component back and what it does with components that are
 * disabled, deactivated or destroyed. Recorders write their callbacks into one journal owned by
 * the fixture, so the tests can compare exact order; counters just tally frames and physics steps.
 * Creation and enabling happen as soon as a component is added to an active object, the first
 * activation waits for the next frame, and destruction waits for the end of a frame. Tests
 * therefore clear the journal between phases and run a frame before checking what is deferred.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "support/engine_fixture.h"

namespace {

using engine::Component;

// Writes every callback it receives into a shared journal, prefixed with its label.
class Recorder : public Component {
 public:
  // Not owned. While it is null, Note drops the entry instead of failing.
  std::vector<std::string>* journal = nullptr;
  std::string label;
  bool wantsFrames = true;

 protected:
  void Note(const std::string& what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnFirstActivated() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnPhysicsStep() override { Note("step"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
};

// Overrides both the frame and the physics callback, so it takes part in both passes.
class Counter : public Component {
 public:
  int frames = 0;
  int steps = 0;
  std::vector<std::string>* journal = nullptr;

 protected:
  void OnFrame() override { ++frames; }
  void OnPhysicsStep() override { ++steps; }
};

class LifecycleTest : public test::EngineTest {
 protected:
  Recorder& AddRecorder(engine::SceneObject& object, const std::string& label) {
    // Creation callbacks wait until this scope closes on return. The journal and label are set by
    // then, so "created" and "enabled" are not lost, and both are already recorded when the caller
    // gets the reference.
    engine::Scene::ConstructionScope scope(engine.scene());
    auto& r = object.AddComponent<Recorder>();
    r.journal = &journal;
    r.label = label;
    return r;
  }
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
  auto& object = Create("a");
  AddRecorder(object, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled"}));
  journal.clear();

  // 1/60 s of game time is less than the 0.02 s fixed step: no physics step in the first frame.
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:first", "a:frame"}));
  journal.clear();
  // Two frames add up to 0.033 s, enough for one 0.02 s step, and that step runs before the frame
  // callback.
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:step", "a:frame"}));
  journal.clear();

  engine::Destroy(object);
  EXPECT_TRUE(journal.empty()) << "destroy waits for the end of the frame";
  Frame();
  // The object may still get callbacks in its last frame, so only the last two entries are
  // checked: disabled, then destroyed.
  EXPECT_EQ(journal.back(), "a:destroyed");
  EXPECT_EQ(journal[journal.size() - 2], "a:disabled");
}

TEST_F(LifecycleTest,
       InactiveObjectIsCreatedWhenFirstActivatedAndParentDeactivationDisablesChildren) {
  auto& parent = Create("parent");
  auto& child = Create("child", &parent.transform());
  parent.SetActive(false);
  // The child itself is active, but its parent is not, so even the creation callback is held back.
  AddRecorder(child, "c");
  EXPECT_TRUE(journal.empty());
  Frames(3);
  EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive parent";

  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:created", "c:enabled"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal.front(), "c:first");
  journal.clear();

  parent.SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:disabled"}));
  // Deactivating the parent leaves the child's own flag alone, which is how the child comes back
  // when the parent does.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  journal.clear();
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:enabled"}))
      << "created and first activated once only";
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallbacksAndStartsWhenEnabled) {
  auto& object = Create("a");
  auto& r = AddRecorder(object, "a");
  r.SetEnabled(false);
  // Drops the entries from creation and from the disabling itself, so the frames below must add
  // nothing.
  journal.clear();
  Frames(5);
  EXPECT_TRUE(journal.empty());
  r.SetEnabled(true);
  Frame();
  EXPECT_EQ(journal[0], "a:enabled");
  EXPECT_EQ(journal[1], "a:first");
}

TEST_F(LifecycleTest, BuilderSetsFieldsBeforeCreationCallbacks) {
  std::string seen;
  class Reader : public Component {
   public:
    std::string value = "default";
    std::string* out = nullptr;
    // Writes through the pointer without a null check, so it relies on the builder having set it
    // before this runs.
    void OnCreated() override { *out = value; }
  };
  {
    engine::Scene::ConstructionScope scope(engine.scene());
    auto& reader = Create("r").AddComponent<Reader>();
    reader.out = &seen;
    reader.value = "from builder";
    // Still inside the scope: the component exists, but its creation callback has not run.
    EXPECT_EQ(seen, "");
  }
  EXPECT_EQ(seen, "from builder");
}

TEST_F(LifecycleTest, ComponentCreatedDuringFrameWaitsForItsFirstActivation) {
  class Spawner : public Component {
   public:
    Counter* spawned = nullptr;
    void OnFrame() override {
      // The null check makes this spawn once, during the first frame pass, so the second frame
      // shows what happens to that one component.
      if (!spawned) spawned = &sceneObject().AddComponent<Counter>();
    }
  };
  auto& spawner = Create("s").AddComponent<Spawner>();
  Frame();
  ASSERT_NE(spawner.spawned, nullptr);
  // A component added in the middle of a pass does not join that pass; its first frame is the next
  // one.
  EXPECT_EQ(spawner.spawned->frames, 0);
  Frame();
  EXPECT_EQ(spawner.spawned->frames, 1);
}

// What one component does to others during the frame pass holds at once for the rest of it.
TEST_F(LifecycleTest, ChangesMadeDuringTheFramePassApplyToTheRestOfIt) {
  class Meddler : public Component {
   public:
    Component* toDisable = nullptr;
    engine::SceneObject* toDeactivate = nullptr;
    Component* toReenable = nullptr;
    void OnFrame() override {
      if (toDisable) toDisable->SetEnabled(false);
      if (toDeactivate) toDeactivate->SetActive(false);
      if (toReenable) toReenable->SetEnabled(true);
    }
  };
  // The meddler is created first because the checks below need its turn to come before that of the
  // components it changes.
  auto& meddler = Create("m").AddComponent<Meddler>();
  auto& disabled = Create("d").AddComponent<Counter>();
  auto& onInactive = Create("i").AddComponent<Counter>();
  auto& flickered = Create("f").AddComponent<Counter>();
  auto& bystander = Create("b").AddComponent<Counter>();
  Frame();
  ASSERT_EQ(disabled.frames, 1);

  meddler.toDisable = &disabled;
  meddler.toDeactivate = &onInactive.sceneObject();
  Frame();
  EXPECT_EQ(disabled.frames, 1) << "disabled before its turn";
  EXPECT_EQ(onInactive.frames, 1) << "its object deactivated before its turn";
  // Its second frame shows that the pass went on to the end despite the changes made in the middle
  // of it.
  EXPECT_EQ(bystander.frames, 2);

  // Off and on again before its turn: it rejoins the pass from the next frame.
  meddler.toDisable = &flickered;
  meddler.toDeactivate = nullptr;
  // OnFrame disables before it re-enables, so with both pointers on one component it goes off and
  // on within a single call.
  meddler.toReenable = &flickered;
  Frame();
  // Two frames counted before this one and none in it, although the component is enabled again by
  // the time its turn would come.
  EXPECT_EQ(flickered.frames, 2);
  meddler.toDisable = meddler.toReenable = nullptr;
  Frame();
  EXPECT_EQ(flickered.frames, 3);
  EXPECT_EQ(bystander.frames, 4);
}

// Components that only step with physics leave the frame pass, and the other way round.
TEST_F(LifecycleTest, ComponentsLeaveThePassesTheyDoNotTakePartIn) {
  class Stepper : public Component {
   public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
  };
  class Framer : public Component {
   public:
    int frames = 0;
    void OnFrame() override { ++frames; }
  };
  auto& object = Create("a");
  auto& stepper = object.AddComponent<Stepper>();
  auto& framer = object.AddComponent<Framer>();
  object.AddComponent<Counter>();
  Frames(2);
  // The stepper overrides no frame callback, so it is gone from the list; the counter stays
  // because it overrides both.
  EXPECT_EQ(engine.scene().frameListSize(), 2u) << "the framer and the counter";
  Frames(60);
  // 62 frames are 1.033 s, which holds 51 whole steps of 0.02 s; the tolerance of 1 allows for
  // rounding in the accumulated time.
  EXPECT_NEAR(stepper.steps, 51, 1);
  EXPECT_EQ(framer.frames, 62);
  // Disabled and enabled again, each goes back to its own pass only.
  stepper.SetEnabled(false);
  stepper.SetEnabled(true);
  framer.SetEnabled(false);
  framer.SetEnabled(true);
  Frames(60);
  EXPECT_EQ(engine.scene().frameListSize(), 2u);
  // 122 frames are 2.033 s, or 101 whole steps: toggling neither lost the stepper's place nor
  // entered it twice.
  EXPECT_NEAR(stepper.steps, 101, 1);
  EXPECT_EQ(framer.frames, 122);
}

// Components of every size come from the engine's pools (or the heap beyond them) aligned as
// their type needs, and a freed slot serves the next component of its size.
TEST_F(LifecycleTest, ComponentsOfAnySizeAndAlignmentAreUsable) {
  class Small : public Component {
   public:
    char value = 's';
  };
  class Large : public Component {
   public:
    char bytes[3000] = {};
  };
  // 64 bytes is more than ordinary heap allocation promises on common platforms, so the allocator
  // has to honour the type's own alignment.
  class alignas(64) Aligned : public Component {
   public:
    float lane[16] = {};
  };
  // Each round frees its components at the end, so later rounds can run on reused slots, where a
  // stale value or a wrong size would show.
  for (int round = 0; round < 3; ++round) {
    auto& object = Create("sizes");
    std::vector<Small*> smalls;
    for (int i = 0; i < 200; ++i) smalls.push_back(&object.AddComponent<Small>());
    auto& large = object.AddComponent<Large>();
    auto& aligned = object.AddComponent<Aligned>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&aligned) % 64, 0u);
    // Writes the last byte here and the last lane below, so a slot that is too small would spill
    // into its neighbours before the small ones are checked.
    large.bytes[2999] = 'l';
    aligned.lane[15] = 1.0f;
    for (Small* small : smalls) EXPECT_EQ(small->value, 's');
    EXPECT_EQ(object.GetComponent<Large>(), &large);
    engine::Destroy(object);
    Frame();
  }
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto& counter = Create("c").AddComponent<Counter>();
  Frames(60);  // 1 s of game time at 0.02 s a step
  EXPECT_NEAR(counter.steps, 50, 1);
  const int before = counter.steps;
  engine::Time::SetTimeScale(0.0f);
  Frames(60);
  // No game time passes at scale 0, so no steps run, while the frame callbacks go on: 60 + 60 =
  // 120.
  EXPECT_EQ(counter.steps, before);
  EXPECT_EQ(counter.frames, 120);
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetFixedStep(0.01f);
  Frames(60);
  // One second at 0.01 s a step gives 100 steps, so the new step length takes effect while the
  // engine runs.
  EXPECT_NEAR(counter.steps - before, 100, 1);
}

TEST_F(LifecycleTest, RefTestsFalseOnceTargetIsDestroyedAtEndOfFrame) {
  auto& parent = Create("p");
  auto& child = Create("c", &parent.transform());
  auto& counter = child.AddComponent<Counter>();
  engine::Ref<engine::SceneObject> childRef(child);
  engine::Ref<Counter> counterRef(counter);
  engine::Ref<engine::Transform> transformRef(child.transform());
  // Only the parent is destroyed; the child, its component and its transform must go with it, and
  // each kind of reference must notice.
  engine::Destroy(parent);
  EXPECT_TRUE(childRef) << "still there until the end of the frame";
  Frame();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(counterRef);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(counterRef.get(), nullptr);
  EXPECT_EQ(engine::FindObject("c"), nullptr);
}

TEST_F(LifecycleTest, LookupsFindActiveObjectsAndComponents) {
  auto& root = Create("root");
  auto& mid = Create("mid", &root.transform());
  auto& leaf = Create("leaf", &mid.transform());
  auto& counter = leaf.AddComponent<Counter>();
  EXPECT_EQ(engine::FindObject("leaf"), &leaf);
  EXPECT_EQ(engine::FindFirst<Counter>(), &counter);
  EXPECT_EQ(root.GetComponentInChildren<Counter>(), &counter);
  EXPECT_EQ(leaf.GetComponentInParent<Counter>(), &counter);
  // The path starts below the transform it is called on, so the root's own name is not part of it.
  EXPECT_EQ(root.transform().Find("mid/leaf"), &leaf.transform());
  // The leaf stays active itself; an inactive ancestor is enough to hide it from these lookups.
  mid.SetActive(false);
  EXPECT_EQ(engine::FindObject("leaf"), nullptr);
  EXPECT_EQ(engine::FindFirst<Counter>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Counter>(), nullptr);
  // Passing true makes the search include inactive objects.
  EXPECT_EQ(root.GetComponentInChildren<Counter>(true), &counter);
}

// Lookups on one object are remembered per type: a remembered answer (a miss too) must follow
// components that come, and go at the end of the frame.
TEST_F(LifecycleTest, ComponentLookupsFollowComponentsComingAndGoing) {
  class Base : public Component {};
  class Derived : public Base {};
  auto& object = Create("a");
  // Asking before anything is added makes these misses the remembered answers that the additions
  // below must replace.
  EXPECT_EQ(object.GetComponent<Base>(), nullptr);
  EXPECT_EQ(object.GetComponent<Counter>(), nullptr);

  auto& derived = object.AddComponent<Derived>();
  auto& counter = object.AddComponent<Counter>();
  // Added after the derived one, so it is the second match for Base and takes over when the first
  // is gone.
  auto& base = object.AddComponent<Base>();
  EXPECT_EQ(object.GetComponent<Base>(), &derived) << "the first one that is a Base";
  EXPECT_EQ(object.GetComponent<Derived>(), &derived);
  EXPECT_EQ(object.GetComponent<Counter>(), &counter);
  EXPECT_EQ(counter.GetComponent<Base>(), &derived);

  engine::Destroy(derived);
  EXPECT_EQ(object.GetComponent<Base>(), &derived) << "until the end of the frame";
  Frame();
  EXPECT_EQ(object.GetComponent<Base>(), &base);
  EXPECT_EQ(object.GetComponent<Derived>(), nullptr);
  EXPECT_EQ(object.GetComponent<Counter>(), &counter);
}

}  // namespace

namespace {

// Global, so it outlives any component that subscribes and can be left holding a handler to a
// destroyed one.
engine::Event<> g_lapsedEvent;

class LapsedListener : public engine::Component {
 public:
  void Handle() {}

 protected:
  // There is no matching Remove, so the subscription is still in place when the component is
  // destroyed.
  void OnEnabled() override { g_lapsedEvent.Add<&LapsedListener::Handle>(this); }
  // Forgets to remove its handler when disabled.
};

TEST_F(LifecycleTest, DestroyedComponentStillSubscribedIsReportedAndItsHandlerDropped) {
#ifdef NDEBUG
  // This part is built only with NDEBUG, where the leftover handler is logged and dropped;
  // otherwise an assertion would end the run.
  auto& object = Create("Forgetful");
  object.AddComponent<LapsedListener>();
  ASSERT_TRUE(g_lapsedEvent.HasSubscribers());
  engine::LogCapture log;
  engine::Destroy(object);
  Frame();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_FALSE(g_lapsedEvent.HasSubscribers()) << "no raise may call into freed memory";
  // With the handler dropped, this raise has nobody to call.
  g_lapsedEvent.Raise();
#else
  GTEST_SKIP() << "debug builds stop at the assertion instead";
#endif
}

}  // namespace
