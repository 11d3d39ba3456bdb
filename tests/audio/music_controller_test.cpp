/*
 * Raises the game's events by hand, runs counted frames and reads the result from the audio
 * sources. Music() builds the controller with its two sources and leaves them in the fixture's
 * menu and gameplay pointers, which the tests then inspect. At least one frame runs before an
 * event is raised, so the components have started by then. Fades are timed with SecondsUntil,
 * which adds up frames instead of reading a clock.
 */
#include "audio/music_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/game_music.h"
#include "engine/core/time.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/take_off_publisher.h"
#include "flight_events/ui_events_publisher.h"
#include "game_state/game_model.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// A silent looping track: the sources' state follows the clip's length, not its content.
AudioClipPtr Track() {
  // 60,000 zero samples at 1000 per second make one minute.
  return std::make_shared<AudioClip>("track", std::vector<int16_t>(60 * 1000), 1000);
}

class MusicControllerTest : public test::EngineTest {
 protected:
  // The "Music" object with its two sources, as the level start spawns it.
  MusicController& Music(bool changeMusicOnTakeOff = true, float fadeSpeed = 1.0f) {
    // The scope stays open until the return, so the links and settings below are assigned while
    // the object is still under construction.
    Scene::ConstructionScope scope(engine.scene());
    SceneObject& object = Create(MusicController::OBJECT_NAME);
    menu = &Create("Menu", &object.transform()).AddComponent<AudioSource>();
    gameplay = &Create("Gameplay", &object.transform()).AddComponent<AudioSource>();
    for (AudioSource* source : {menu, gameplay}) {
      source->clip = Track();
      source->loop = true;
    }
    // Two different volumes, both below 1, so a restored volume can't be mistaken for the other
    // track's or for full volume.
    menu->SetVolume(0.8f);
    gameplay->SetVolume(0.6f);
    MusicController& music = object.AddComponent<MusicController>();
    music.menu = menu;
    music.gameplay = gameplay;
    music.changeMusicOnTakeOff = changeMusicOnTakeOff;
    music.menuMusicFadeOutSpeed = fadeSpeed;
    return music;
  }

  // Runs frames until `done` or `limit` seconds of real time; returns the seconds it took.
  template <class Done>
  double SecondsUntil(Done done, double limit = 20.0) {
    // Counts a fixed step per frame whatever the time scale is. If the condition never holds, the
    // result is about `limit`, which then fails the caller's comparison.
    double elapsed = 0.0;
    while (!done() && elapsed < limit) {
      Frame();
      elapsed += kFrame;
    }
    return elapsed;
  }

  AudioSource* menu = nullptr;
  AudioSource* gameplay = nullptr;
};

TEST_F(MusicControllerTest, MenuTrackFadesOutAfterPlayAndIsRestored) {
  struct Case {
    float speed;
    double halfwaySeconds;  // smooth-step at its middle: half the volume
    double endSeconds;
  };
  // Half the volume at 5 s means a 10 s curve, yet the track stops at 9.4 s: smooth-step at 0.94
  // leaves only about 1% of the volume. Double speed halves both times.
  for (const Case& c : {Case{1.0f, 5.0, 9.4}, Case{2.0f, 2.5, 4.7}}) {
    SCOPED_TRACE(c.speed);
    // Without this the second case would add its object beside the first one's.
    engine.scene().DestroyAll();
    Music(true, c.speed);
    Frame();
    ASSERT_TRUE(menu->isPlaying());
    EXPECT_FALSE(gameplay->isPlaying());

    Time::SetTimeScale(0.0f);  // the fade runs on real time
    UIEventsPublisher::OnPlayEvent.Raise();
    const double half = SecondsUntil([&] { return menu->volume() <= 0.4f; });
    EXPECT_NEAR(half, c.halfwaySeconds, 0.05);
    // The second wait starts where the first ended, so the two are added.
    const double end = half + SecondsUntil([&] { return !menu->isPlaying(); });
    EXPECT_NEAR(end, c.endSeconds, 0.1);
    // The volume is back at its old value once the track has stopped, ready for the next play.
    EXPECT_FLOAT_EQ(menu->volume(), 0.8f);
    Time::SetTimeScale(1.0f);
  }
}

TEST_F(MusicControllerTest, GameplayTrackStartsHalfASecondAfterTakeOff) {
  Music();
  Frame();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  // 27 frames are 0.45 s, just short of the delay; the 5 after them make 0.53 s, just past it.
  Frames(27);
  EXPECT_FALSE(gameplay->isPlaying());
  Frames(5);
  EXPECT_TRUE(gameplay->isPlaying());
  // A second take-off leaves the playing track alone.
  Frames(60);
  const float place = gameplay->time();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  // 40 frames outlast the delay again. A restarted track would stand at about 0.17 s by now, far
  // below the noted place of at least one second.
  Frames(40);
  EXPECT_GT(gameplay->time(), place);
}

TEST_F(MusicControllerTest, ReviveRequestFadesGameplayAndTheGrantRestartsIt) {
  Music();
  Frame();
  gameplay->Play();
  Time::SetTimeScale(0.0f);  // the failure screen has stopped time
  RevivePermissionProvider::OnReviveRequested.Raise();
  const double end = SecondsUntil([&] { return !gameplay->isPlaying(); });
  EXPECT_NEAR(end, 1.9, 0.1);
  // The fade ends in a pause with the volume restored, so the next start is heard at full
  // strength.
  EXPECT_TRUE(gameplay->isPaused());
  EXPECT_FLOAT_EQ(gameplay->volume(), 0.6f);

  // No frame runs after the grant: the restart happens inside the event, even with time stopped.
  RevivePermissionProvider::OnReviveGranted.Raise();
  EXPECT_TRUE(gameplay->isPlaying());
  EXPECT_NEAR(gameplay->time(), 0.0f, 1e-3f);  // started again, not resumed
}

TEST_F(MusicControllerTest, GrantDuringTheFadeKeepsThePartlyFadedVolume) {
  Music();
  Frame();
  gameplay->Play();
  RevivePermissionProvider::OnReviveRequested.Raise();
  Frames(60);  // one second: about a half of the volume left
  const float faded = gameplay->volume();
  ASSERT_LT(faded, 0.5f);
  RevivePermissionProvider::OnReviveGranted.Raise();
  // Two seconds reach past the 1.9 s at which the fade would have paused the track, so a fade that
  // went on after the grant would show here.
  Frames(120);
  EXPECT_TRUE(gameplay->isPlaying());
  EXPECT_FLOAT_EQ(gameplay->volume(), faded);
}

TEST_F(MusicControllerTest, PauseAndUnPauseOnlyTouchWhatPlayed) {
  MusicController& music = Music();
  Frame();
  // Only the menu track is playing at this point, started by the controller in the first frame.
  music.Pause();
  EXPECT_TRUE(menu->isPaused());
  EXPECT_FALSE(gameplay->isPaused());
  music.UnPause();
  EXPECT_TRUE(menu->isPlaying());
  EXPECT_FALSE(gameplay->isPlaying());  // never started: not started by a resume
}

TEST_F(MusicControllerTest, WithoutChangeOnTakeOffOnlyRevivesAreFollowed) {
  Music(false);
  Frame();
  UIEventsPublisher::OnPlayEvent.Raise();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  // Twelve seconds cover both the 9.4 s menu fade and the half-second take-off delay, so neither
  // event had any effect.
  Frames(60 * 12);
  EXPECT_TRUE(menu->isPlaying());
  EXPECT_FLOAT_EQ(menu->volume(), 0.8f);
  EXPECT_FALSE(gameplay->isPlaying());
  RevivePermissionProvider::OnReviveGranted.Raise();
  EXPECT_TRUE(gameplay->isPlaying());
}

TEST_F(MusicControllerTest, PlayOnStartOffLeavesTheMenuSilent) {
  {
    // Built by hand because Music() has no parameter for playOnStart, which must be set before the
    // first frame.
    Scene::ConstructionScope scope(engine.scene());
    SceneObject& object = Create("Music");
    menu = &object.AddComponent<AudioSource>();
    menu->clip = Track();
    MusicController& music = object.AddComponent<MusicController>();
    music.menu = menu;
    music.playOnStart = false;
  }
  Frame();
  EXPECT_FALSE(menu->isPlaying());
}

TEST_F(MusicControllerTest, GameMusicEasesTowardsItsTargetInGameTime) {
  AudioSource& source = Create("Track").AddComponent<AudioSource>();
  source.SetVolume(0.0f);
  GameMusic& music = source.sceneObject().AddComponent<GameMusic>();
  music.audio = &source;
  // One second of game time lifts the volume from 0 to 0.5; the same number of frames with time
  // stopped must then change nothing.
  Frames(60);
  EXPECT_NEAR(source.volume(), 0.5f, 0.01f);
  Time::SetTimeScale(0.0f);
  Frames(60);
  EXPECT_NEAR(source.volume(), 0.5f, 0.01f);
  Time::SetTimeScale(1.0f);
  GameModel::OnPlayerWin.Raise();
  // The comparison below is nearly exact, so the easing has to land on its target within two
  // seconds, not just approach it.
  Frames(120);
  EXPECT_FLOAT_EQ(source.volume(), GameMusic::WIN_VOLUME);
  GameModel::OnStart.Raise();
  Frames(120);
  EXPECT_FLOAT_EQ(source.volume(), music.maxTargetVolume);
}

}  // namespace
