/*
 * Checks an audio source by its reported state, not by listening to it: the tests give a source a
 * silent clip, run frames, and read back whether it plays, where it is in the clip and how many
 * voices sound. Frame counts stand for time, 60 to the second, so the checks on a clip's end sit a
 * frame or so either side of it. The listener volume is shared between tests, and the fixture
 * restores it after each one.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioListener;
using engine::AudioSource;

// A silent clip of `seconds` at 1 kHz: the source's state follows its length, not its content.
AudioClipPtr Clip(float seconds) {
  return std::make_shared<AudioClip>(
      "test", std::vector<int16_t>(static_cast<size_t>(seconds * 1000)), 1000);
}

class AudioSourceTest : public test::EngineTest {
 protected:
  void TearDown() override {
    // The listener volume is static, so a value set by one test would otherwise carry over into
    // the next.
    AudioListener::SetVolume(1.0f);
    EngineTest::TearDown();
  }
  AudioSource& Source(float clipSeconds, bool loop = false) {
    auto& source = Create("Speaker").AddComponent<AudioSource>();
    source.clip = Clip(clipSeconds);
    source.loop = loop;
    return source;
  }
};

// How a source is used: play a clip, and it plays for the clip's length of real time.
TEST_F(AudioSourceTest, PlayRunsForTheClipLengthOfRealTime) {
  AudioSource& source = Source(1.0f);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  engine::Time::SetTimeScale(0.0f);  // sound runs on real time: a frozen game still hears it
  Frames(54);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.9f, 1e-3f);
  // 54 + 7 = 61 frames make about 1.017 s, one frame past the end of the 1 s clip.
  Frames(7);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndResumeContinuesFromIt) {
  AudioSource& source = Source(1.0f);
  source.Play();
  Frames(30);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  Frames(120);  // paused time does not count
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
  source.Resume();
  EXPECT_TRUE(source.isPlaying());
  // 30 frames before the pause and 29 after it make 59, one short of the clip's 60; the next two
  // pass its end.
  Frames(29);
  EXPECT_TRUE(source.isPlaying());
  Frames(2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesHowFastTheClipRunsFromWhereItIs) {
  AudioSource& source = Source(1.0f);
  source.Play();
  Frames(15);  // a quarter of the clip at pitch 1
  source.SetPitch(2.0f);
  EXPECT_NEAR(source.time(), 0.25f, 1e-3f) << "the place is kept";
  // 15 frames are 0.25 s, which at pitch 2 cover 0.5 s of the clip: 0.25 + 0.5 = 0.75.
  Frames(15);
  EXPECT_NEAR(source.time(), 0.75f, 1e-3f);
  source.Pause();
  source.SetPitch(0.5f);
  Frames(60);
  source.Resume();
  EXPECT_NEAR(source.time(), 0.75f, 1e-3f) << "paused, it stays put whatever the pitch";
  Frames(29);
  EXPECT_TRUE(source.isPlaying()) << "the last quarter lasts half a second at pitch 0.5";
  Frames(2);
  EXPECT_FALSE(source.isPlaying());
  // The pitch is capped at 4, so the 1 s clip takes 15 frames; 14 and 16 frames bracket its end.
  source.SetPitch(100.0f);
  EXPECT_FLOAT_EQ(source.pitch(), 4.0f);
  source.Play();
  Frames(14);
  EXPECT_TRUE(source.isPlaying());
  Frames(2);
  EXPECT_FALSE(source.isPlaying()) << "the next clip plays at the pitch set: a quarter second";
}

TEST_F(AudioSourceTest, StopEndsEverythingAndResumeDoesNotRestartIt) {
  // Looping, the main clip cannot run out by itself, so silence here can come only from Stop.
  AudioSource& source = Source(10.0f, /*loop=*/true);
  source.Play();
  source.PlayOnce(Clip(2.0f));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.isPaused());
  source.Resume();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnceOverlapsWhatPlaysWithoutRestartingIt) {
  AudioSource& source = Source(1.0f, /*loop=*/true);
  source.Play();
  Frames(30);
  source.PlayOnce(Clip(0.25f));
  source.PlayOnce(Clip(0.25f));
  // One voice for the looping clip and one for each one-shot: a second PlayOnce does not replace
  // the first.
  EXPECT_EQ(source.playingVoiceCount(), 3);
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);  // the main clip was not restarted
  // These 0.5 s outlast both 0.25 s one-shots and bring the loop to exactly 1 s, where its time
  // wraps to 0.
  Frames(30);
  EXPECT_EQ(source.playingVoiceCount(), 1);  // the one-shots ran out, the loop goes on
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.0f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayOnceOnAStoppedSourceSoundsUntilItEnds) {
  AudioSource& source = Source(1.0f);
  // No main clip is started: a one-shot alone makes the source count as playing, and Pause and
  // Resume act on it too.
  source.PlayOnce(Clip(0.5f), 0.5f);
  EXPECT_TRUE(source.isPlaying());
  source.Pause();
  EXPECT_TRUE(source.isPaused());
  source.Resume();
  Frames(31);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeZeroSilencesWithoutStopping) {
  AudioSource& source = Source(1.0f, /*loop=*/true);
  source.SetVolume(0.7f);
  source.Play();
  AudioListener::SetVolume(0.0f);
  // Two seconds, twice the clip's length, so the loop has to go round while muted.
  Frames(120);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.volume(), 0.7f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  AudioListener::SetVolume(3.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, VolumeIsClamped) {
  AudioSource& source = Source(1.0f);
  source.SetVolume(-1.0f);
  EXPECT_EQ(source.volume(), 0.0f);
  source.SetVolume(2.0f);
  EXPECT_EQ(source.volume(), 1.0f);
}

TEST_F(AudioSourceTest, NoClipOrInactiveObjectPlaysNothing) {
  AudioSource& empty = Create("Empty").AddComponent<AudioSource>();
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());

  AudioSource& source = Source(5.0f);
  source.Play();
  source.sceneObject().SetActive(false);  // deactivating stops it
  EXPECT_FALSE(source.isPlaying());
  // Capturing starts after the deactivation, so the one line counted below comes from the refused
  // Play.
  engine::LogCapture log;
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(log.lines().size(), 1u);
  source.sceneObject().SetActive(true);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnCreateStartsWithTheObject) {
  engine::SceneObject* object = nullptr;
  {
    // The scope holds back the creation callbacks until it closes. Without it they would run
    // inside AddComponent, before the clip and playOnCreate are set.
    engine::Scene::ConstructionScope scope(engine.scene());
    object = &Create("Music");
    auto& source = object->AddComponent<AudioSource>();
    source.clip = Clip(3.0f);
    source.playOnCreate = true;
  }
  EXPECT_TRUE(object->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
