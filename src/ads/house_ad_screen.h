#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/services/ad_presenter.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class Scene;
}

// The screen the offline ad services show their ads on, so that the ad flow can be seen without
// any network: a full-screen panel over everything, naming the network and counting down.
//
// While it is enabled it is the installed AdPresenter. An interstitial closes by itself after
// `interstitialSeconds` and can be closed from `closableAfterSeconds` on; a rewarded video plays
// for `rewardedSeconds` and counts as watched only when it ran to the end (closing it earlier
// skips it). The game stands still while an ad is on screen; the previous time scale comes back
// when it closes. All of its timing is real time.
//
// An ad never takes a tap meant for what is under it: asked for while a finger or the mouse
// button is down, it waits (up to `holdWaitSeconds`) until the press is over, so the button being
// pressed gets its click and the ad comes up between taps. Over its first `tapGuardSeconds` on
// screen even its own close control ignores taps (a second tap of a double tap, or a tap aimed
// at the button that was there), and the full-screen panel keeps every tap from what is below.
//
// An ad still on screen when the screen is disabled or destroyed (a scene load) counts as closed
// early, so that every request gets its answer.
class HouseAdScreen : public engine::Component, public engine::AdPresenter {
 public:
  float interstitialSeconds = 5.0f;
  float closableAfterSeconds = 1.5f;
  float rewardedSeconds = 10.0f;
  float holdWaitSeconds = 1.0f;
  float tapGuardSeconds = 0.5f;
  bool freezeGame = true;

  // The panel shown while an ad is on screen (hidden otherwise), its texts and the close button,
  // whose click the screen binds to Close itself.
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::Button> closeButton;

  void Present(const Request& request, OnDoneAction onDone) override;
  // From the request on, also while it waits for a press to end.
  bool presenting() const override { return _presenting || _waiting; }
  // The panel is up (not waiting for a press to end).
  bool shown() const { return _presenting; }
  // The close button: ends the ad now (an early close of a rewarded video is a skip).
  void Close();

  // Builds the screen on its own canvas, drawn above every other, and returns it. The object
  // survives scene loads, so one screen serves the whole run.
  static HouseAdScreen& Build(engine::Scene& scene);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Show();
  void Finish(Outcome outcome);
  void ShowCountdown();
  static bool PointerHeld();

  bool _presenting = false;
  bool _waiting = false;
  bool _frozen = false;
  float _askedAt = 0.0f;
  Request _request;
  OnDoneAction _onDone;
  float _shownAt = 0.0f;
  float _savedTimeScale = 1.0f;
  int _closeListener = 0;
};
