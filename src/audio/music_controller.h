#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

// The flight scene's two music tracks on their own sources: the menu track plays from the start
// and fades out when Play is pressed; the gameplay track starts shortly after take-off, fades out
// when a revive is offered and starts again when it is granted. The pause controller pauses and
// resumes both. Lives on the object named "Music", which the level start sequence spawns when it
// is missing. The fades run on real time, so they go on while time stands still.
class MusicController : public engine::Component {
 public:
  // Name of the music object the level start looks for.
  static constexpr const char* OBJECT_NAME = "Music";

  engine::Ref<engine::AudioSource> menu;
  engine::Ref<engine::AudioSource> gameplay;
  // Start the menu track at creation.
  bool playOnStart = true;
  // Follow the play and take-off events (fade the menu track on play, start the gameplay track on
  // take-off). Revive fades and restarts happen either way.
  bool changeMusicOnTakeOff = true;
  // 1: the menu track reaches zero volume 10 s after Play; 2: after 5 s.
  float menuMusicFadeOutSpeed = 1.0f;

  // Pauses the menu then the gameplay track where they play.
  virtual void Pause();
  // Resumes paused tracks where they were; never starts a stopped one.
  virtual void UnPause();

  void OnPlayClicked();
  // Starts the gameplay track 0.5 s later (game time).
  void StartGameplay();
  // Plays the gameplay track unless it is already playing.
  void StartGameplayCore();
  void HandleReviveRequest();
  // Cuts off every running fade and starts the gameplay track again.
  void HandleRevive();

  float initMenuVolume() const { return _initMenuVolume; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Sequence FadeOutMenu();
  engine::Sequence FadeOutGameplay();

  float _initMenuVolume = 1.0f;
  bool _subscribedToFlight = false;  // the play and take-off handlers were added
};
