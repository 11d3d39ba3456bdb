#pragma once

#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "flight_events/level_fail_screen.h"

// The failure screen. When the tank runs dry (either fuel controller's empty event) it lets the
// game run on for a grace second, then blooms the picture, slows time to a standstill over about
// 1.5 s of real time and fades the failure menu in over it. A granted revive hides the menu, lets
// time run again and fades the bloom back. Every failure allows the next interstitial.
class LevelFailController : public LevelFailScreen {
 public:
  // Grace time before the failure fade, in game time.
  static constexpr float GRACE_SECONDS = 1.0f;
  // The physics step the failure leaves behind (the game's normal one).
  static constexpr float NORMAL_FIXED_STEP = 0.02f;

  // Show the failure menu; when false a failure reloads the level at once.
  bool showLevelFailMenu = true;
  // The failure menu: its object is shown and hidden, its alpha fades it.
  engine::Ref<engine::CanvasGroup> levelFailMenu;

  // Ignored while a failure is already on (until a revive is granted).
  virtual void HandleLevelFailed();
  // Shows the menu at once, opaque, without stopping time.
  void ShowLevelFailed() override;
  // Ends the failure fade if it is running and puts the physics step back to the normal one; the
  // time scale is the caller's. A revive and a restart call it: left running, the fade would
  // write its own time scale and step over theirs.
  void StopFailureFade();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstActivated() override;

 private:
  void HandleReviveGranted();
  void SetMenuShown(bool shown);
  engine::Sequence FadeOutCoroutine();
  engine::Sequence TweenIn();

  float _defaultBloomIntensity = 0.0f;
  float _defaultBloomThreshold = 0.0f;
  engine::SequenceId _failSequence = 0;
  bool _failSequenceRunning = false;
  bool _failed = false;
};
