#include "audio/music_controller.h"

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/take_off_publisher.h"
#include "flight_events/ui_events_publisher.h"

namespace {

// Below this the track is as good as silent and the fade ends.
constexpr float kSilent = 0.01f;
// Fade rates, per second of real time: the menu track over 10 s at speed 1, the gameplay track
// over 2 s.
constexpr float kMenuFadeRate = 0.1f;
constexpr float kGameplayFadeRate = 0.5f;
constexpr float kGameplayStartDelay = 0.5f;

}  // namespace

void MusicController::OnCreated() {
  engine::AudioSource* menuSource = menu.get();
  if (menuSource == nullptr || !enabled()) return;
  _initMenuVolume = menuSource->volume();
  if (playOnStart) menuSource->Play();
}

void MusicController::OnEnabled() {
  _subscribedToFlight = changeMusicOnTakeOff;
  if (_subscribedToFlight) {
    UIEventsPublisher::OnPlayEvent.Add<&MusicController::OnPlayClicked>(this);
    TakeOffPublisher::OnTakeOffEvent.Add<&MusicController::StartGameplay>(this);
  }
  RevivePermissionProvider::OnReviveRequested.Add<&MusicController::HandleReviveRequest>(this);
  RevivePermissionProvider::OnReviveGranted.Add<&MusicController::HandleRevive>(this);
}

void MusicController::OnDisabled() {
  if (_subscribedToFlight) {
    UIEventsPublisher::OnPlayEvent.Remove<&MusicController::OnPlayClicked>(this);
    TakeOffPublisher::OnTakeOffEvent.Remove<&MusicController::StartGameplay>(this);
    _subscribedToFlight = false;
  }
  RevivePermissionProvider::OnReviveRequested.Remove<&MusicController::HandleReviveRequest>(this);
  RevivePermissionProvider::OnReviveGranted.Remove<&MusicController::HandleRevive>(this);
}

void MusicController::OnPlayClicked() {
  StartSequence(FadeOutMenu());
}

engine::Sequence MusicController::FadeOutMenu() {
  if (!menu) co_return;
  const float start = engine::Time::realTime();
  for (;;) {
    const float elapsed = engine::Time::realTime() - start;
    const float progress =
        engine::SmoothStep(1.0f, 0.0f, elapsed * kMenuFadeRate * menuMusicFadeOutSpeed);
    if (engine::AudioSource* source = menu.get()) source->SetVolume(progress * _initMenuVolume);
    co_await engine::WaitEndOfFrame();
    if (progress <= kSilent) break;
  }
  // Stopped at its starting volume, so that a later play starts at full volume.
  if (engine::AudioSource* source = menu.get()) {
    source->Stop();
    source->SetVolume(_initMenuVolume);
  }
}

void MusicController::StartGameplay() {
  ScheduleCall(&MusicController::StartGameplayCore, kGameplayStartDelay);
}

void MusicController::StartGameplayCore() {
  engine::AudioSource* source = gameplay.get();
  if (source != nullptr && !source->isPlaying()) source->Play();
}

void MusicController::HandleReviveRequest() {
  if (gameplay) StartSequence(FadeOutGameplay());
}

engine::Sequence MusicController::FadeOutGameplay() {
  if (!gameplay) co_return;
  const float startVolume = gameplay->volume();
  const float start = engine::Time::realTime();
  for (;;) {
    const float elapsed = engine::Time::realTime() - start;
    const float progress = engine::SmoothStep(1.0f, 0.0f, elapsed * kGameplayFadeRate);
    if (engine::AudioSource* source = gameplay.get()) source->SetVolume(progress * startVolume);
    co_await engine::WaitEndOfFrame();
    if (progress <= kSilent) break;
  }
  // Left paused, not stopped, at the volume it had: the revive starts it again.
  if (engine::AudioSource* source = gameplay.get()) {
    source->Pause();
    source->SetVolume(startVolume);
  }
}

void MusicController::HandleRevive() {
  if (!gameplay) return;
  // A fade cut off here leaves the volume where it had got to.
  StopAllSequences();
  StartGameplayCore();
}

void MusicController::Pause() {
  for (engine::AudioSource* source : {menu.get(), gameplay.get()}) {
    if (source != nullptr && source->isPlaying()) source->Pause();
  }
}

void MusicController::UnPause() {
  for (engine::AudioSource* source : {menu.get(), gameplay.get()}) {
    if (source != nullptr && !source->isPlaying()) source->Resume();
  }
}
