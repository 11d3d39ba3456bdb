/*
 * Checks when waiting coroutines and delayed calls of a component resume within a frame, and when
 * they are dropped. Frame callbacks, rendering, sequences and calls all append to one journal in
 * the Runner, so the order of its lines is the order of events. Within a frame the callbacks come
 * first, then the waits and calls that have fallen due, and after rendering the end-of-frame
 * waits. Expected frame numbers follow from the default step of 1/60 s, so 0.25 s is 15 frames.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Sequence;
using engine::Time;

// Counts the passes of its sequences; each test picks the waits.
class Runner : public engine::Component {
 public:
  std::vector<std::string> journal;

  Sequence GameWait(double seconds) {
    journal.push_back("start");
    co_await engine::WaitSeconds(seconds);
    journal.push_back("after " + std::to_string(Time::frameCount()));
  }
  Sequence RealWait(double seconds) {
    co_await engine::WaitRealSeconds(seconds);
    journal.push_back("real");
  }
  Sequence EndOfFrameTwice() {
    co_await engine::WaitEndOfFrame();
    journal.push_back("eof " + std::to_string(Time::frameCount()));
    co_await engine::WaitEndOfFrame();
    journal.push_back("eof " + std::to_string(Time::frameCount()));
  }
  // Has no end of its own, so it runs until its owner, its object or StopAllSequences stops it. It
  // writes through its component after each wait and so must not outlive it.
  Sequence Forever() {
    for (;;) {
      co_await engine::WaitNextFrame();
      journal.push_back("tick");
    }
  }
  void Scheduled() { journal.push_back("call at " + std::to_string(Time::frameCount())); }
  // A negative time skips that wait. The text is taken by value because a coroutine keeps its
  // parameters across waits, whereas a reference to the caller's temporary string would dangle
  // after the first one.
  Sequence Note(std::string what, double gameSeconds, double realSeconds) {
    if (gameSeconds >= 0) co_await engine::WaitSeconds(gameSeconds);
    if (realSeconds >= 0) co_await engine::WaitRealSeconds(realSeconds);
    journal.push_back(what);
  }
  // The labels of these three calls repeat the delays the last test gives them, so change both
  // together.
  void CallA() { journal.push_back("call 0.25"); }
  void CallB() { journal.push_back("call 0.125"); }
  void CallC() { journal.push_back("call 0.125 again"); }
  void ScheduleAgain() {
    journal.push_back("again");
    ScheduleCall(&Runner::Scheduled, 0.0f);
  }

 protected:
  // Leaves a mark in every frame it is called, against which the tests place the other entries.
  void OnFrame() override { journal.push_back("frame " + std::to_string(Time::frameCount())); }
};

// A system that notes where rendering falls in the frame.
class RenderProbe : public engine::EngineSystem {
 public:
  Runner* runner = nullptr;
  void Render() override {
    if (runner) runner->journal.push_back("render");
  }
};

class SequenceTest : public test::EngineTest {
 protected:
  // The base fixture is constructed before this member, so its engine is ready when Create runs.
  Runner& runner = Create("r").AddComponent<Runner>();
};

TEST_F(SequenceTest, FirstPassRunsAtOnceAndGameWaitsResumeAfterFrameCallbacks) {
  runner.StartSequence(runner.GameWait(0.5));
  EXPECT_EQ(runner.journal, (std::vector<std::string>{"start"}));
  // 29 frames are about 0.483 s, just short of the wait.
  Frames(29);
  EXPECT_EQ(runner.journal.back(), "frame 29");
  Frame();  // frame 30: 0.5 s of game time
  EXPECT_EQ(runner.journal.back(), "after 30");
  EXPECT_EQ(runner.journal[runner.journal.size() - 2], "frame 30");
}

TEST_F(SequenceTest, GameTimeWaitsStandStillAtTimeScaleZeroButRealTimeWaitsDoNot) {
  runner.StartSequence(runner.GameWait(0.1));
  runner.StartSequence(runner.RealWait(0.1));
  Time::SetTimeScale(0.0f);
  // Ten times the six frames that 0.1 s takes at scale 1, so a game-time wait that still ran would
  // have ended by now.
  Frames(60);
  EXPECT_EQ(std::count(runner.journal.begin(), runner.journal.end(), "real"), 1);
  // rfind from position 0 matches only at the start of the line, so npos means the line does not
  // begin with "after".
  for (const auto& line : runner.journal) EXPECT_EQ(line.rfind("after", 0), std::string::npos);
  Time::SetTimeScale(1.0f);
  Frames(6);
  EXPECT_EQ(runner.journal.back(), "after 66") << "0.1 s of game time after the scale came back";
}

TEST_F(SequenceTest, ZeroSecondWaitResumesOnALaterFrame) {
  // Uses up frame 1 and drops its entry, so the sequence starts between frames and the next one is
  // frame 2.
  Frame();
  runner.journal.clear();
  runner.StartSequence(runner.GameWait(0.0));
  EXPECT_EQ(runner.journal, (std::vector<std::string>{"start"}));
  Frame();
  EXPECT_EQ(runner.journal, (std::vector<std::string>{"start", "frame 2", "after 2"}));
}

TEST_F(SequenceTest, EndOfFrameWaitsResumeAfterRenderingOncePerFrame) {
  auto probe = std::make_unique<RenderProbe>();
  // Set before the move below, which leaves probe empty.
  probe->runner = &runner;
  engine.AddSystem(std::move(probe));
  runner.StartSequence(runner.EndOfFrameTwice());
  Frames(2);
  // The second wait begins during the end-of-frame pass of frame 1 and must hold until frame 2;
  // resuming in the same pass would give "eof 1" twice.
  EXPECT_EQ(runner.journal,
            (std::vector<std::string>{"frame 1", "render", "eof 1", "frame 2", "render", "eof 2"}));
}

TEST_F(SequenceTest, SequencesEndWithTheirOwnerOrItsObject) {
  runner.StartSequence(runner.Forever());
  Frames(2);
  EXPECT_EQ(std::count(runner.journal.begin(), runner.journal.end(), "tick"), 2);

  runner.sceneObject().SetActive(false);
  // Reactivating must not revive the sequence, so the count stays at 2 over the next three frames.
  runner.sceneObject().SetActive(true);
  Frames(3);
  EXPECT_EQ(std::count(runner.journal.begin(), runner.journal.end(), "tick"), 2)
      << "deactivating the object stops its sequences for good";

  // A fresh sequence adds two ticks to the earlier two, hence 4 below.
  runner.StartSequence(runner.Forever());
  runner.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(std::count(runner.journal.begin(), runner.journal.end(), "tick"), 4)
      << "a disabled component's sequences go on";

  runner.StopAllSequences();
  Frames(2);
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);

  auto& other = Create("o").AddComponent<Runner>();
  other.StartSequence(other.Forever());
  engine::Destroy(other.sceneObject());
  Frame();
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, ScheduledCallsRunAfterTheirGameTimeDelayAndDieWithTheirOwner) {
  runner.ScheduleCall(&Runner::Scheduled, 0.25f);
  Frames(14);
  EXPECT_EQ(std::count(runner.journal.begin(), runner.journal.end(), "call at 15"), 0);
  Frame();
  EXPECT_EQ(runner.journal.back(), "call at 15");

  // A call scheduled by a call waits for the next frame rather than running in the same pass.
  runner.ScheduleCall(&Runner::ScheduleAgain, 0.0f);
  // Frame 16 runs the outer call, which schedules the inner one with no delay; that one comes in
  // frame 17.
  Frame();
  EXPECT_EQ(runner.journal.back(), "again");
  Frame();
  EXPECT_EQ(runner.journal.back(), "call at 17");

  Time::SetTimeScale(0.0f);
  runner.ScheduleCall(&Runner::Scheduled, 0.1f);
  // Frames 18 to 47 pass without the call, which would be due after six frames at scale 1.
  Frames(30);
  EXPECT_EQ(runner.journal.back(), "frame 47") << "game-time delay stands still at scale 0";
  Time::SetTimeScale(1.0f);

  auto& doomed = Create("d").AddComponent<Runner>();
  // 0.05 s is three frames, so the ten frames below go well past the moment it would have run.
  doomed.ScheduleCall(&Runner::Scheduled, 0.05f);
  engine::Destroy(doomed.sceneObject());
  Frames(10);  // would crash or write into freed memory if the call outlived its owner
}

// One long frame in which several calls and waits fall due: they run in the order in which they
// fell due, on either clock, and those due at the same moment in the order they were scheduled.
TEST_F(SequenceTest, WhatFallsDueInOneFrameRunsInTheOrderItFellDue) {
  Frame();
  runner.journal.clear();
  // Scheduled out of due order, longest first, so that running them in the order they were added
  // would fail.
  runner.ScheduleCall(&Runner::CallA, 0.25f);
  runner.StartSequence(runner.Note("wait 0.1875", 0.1875, -1));
  runner.ScheduleCall(&Runner::CallB, 0.125f);
  runner.StartSequence(runner.Note("real wait 0.0625", -1, 0.0625));
  runner.ScheduleCall(&Runner::CallC, 0.125f);
  runner.StartSequence(runner.Note("wait 0.125", 0.125, -1));
  // One step of 0.3 s passes every delay above. The three entries due at 0.125 s keep their
  // scheduling order, with calls and waits mixed: CallB, CallC, then the wait.
  Frame(0.3);
  // Delays that floats and doubles hold exactly, so that equal ones really are equal.
  const std::vector<std::string> expected{"frame 2",          "real wait 0.0625", "call 0.125",
                                          "call 0.125 again", "wait 0.125",       "wait 0.1875",
                                          "call 0.25"};
  EXPECT_EQ(runner.journal, expected);
}

}  // namespace
