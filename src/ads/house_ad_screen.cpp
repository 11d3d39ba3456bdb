/*
 * Shows an ad panel made of the game's own UI and tells the requester how it ended. Present stores
 * the request and its callback; Show then raises the panel, at once or from OnFrame if a pointer
 * was down. From there OnFrame runs the countdown and ends the ad at full length, while the
 * button, Escape and Back go through Close, which enforces the minimum times. These endings meet
 * in Finish, which lifts the freeze before calling back. Durations are measured in real time,
 * because the ad itself may set the time scale to zero.
 */
#include "ads/house_ad_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::RectTransform;
using engine::Scene;
using engine::SceneObject;

RectTransform& Element(Scene& scene, const char* name, SceneObject& parent, engine::vec2 anchorMin,
                       engine::vec2 anchorMax, engine::vec2 position, engine::vec2 size) {
  auto& rect = scene.CreateObject(name, &parent.transform()).AddComponent<RectTransform>();
  rect.Place(anchorMin, anchorMax, position, size);
  return rect;
}

engine::Text& Label(RectTransform& rect, const std::string& text, float size) {
  auto& label = rect.sceneObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.alignment = engine::Text::Anchor::MiddleCenter;
  return label;
}

}  // namespace

HouseAdScreen& HouseAdScreen::Build(Scene& scene) {
  Scene::ConstructionScope scope(scene);
  SceneObject& root = scene.CreateObject("HouseAdScreen");
  root.AddComponent<RectTransform>();
  root.AddComponent<engine::Canvas>().sortOrder = 1000;
  auto& screen = root.AddComponent<HouseAdScreen>();

  SceneObject& panelObject =
      Element(scene, "HouseAdPanel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}).sceneObject();
  panelObject.AddComponent<engine::Image>().color = {0.06f, 0.08f, 0.14f, 0.96f};
  screen.panel = panelObject;
  screen.titleText =
      Label(Element(scene, "Title", panelObject, {0, 0.55f}, {1, 0.8f}, {0, 0}, {0, 0}), "", 44.0f);
  Label(Element(scene, "Body", panelObject, {0.1f, 0.4f}, {0.9f, 0.55f}, {0, 0}, {0, 0}),
        "Stickman Flight: more towns wait beyond the map.", 26.0f);
  screen.countdownText = Label(
      Element(scene, "Countdown", panelObject, {0, 0.28f}, {1, 0.38f}, {0, 0}, {0, 0}), "", 22.0f);
  auto& closeRect =
      Element(scene, "Close", panelObject, {0.5f, 0.12f}, {0.5f, 0.12f}, {0, 0}, {220, 64});
  closeRect.sceneObject().AddComponent<engine::Image>().color = {0.95f, 0.75f, 0.2f, 1.0f};
  screen.closeButton = closeRect.sceneObject().AddComponent<engine::Button>();
  // Enter, Space and the pad's A or B close it once it may be closed.
  screen.closeButton->focusPriority = 10;
  screen.closeButton->isBackControl = true;
  auto& closeLabel =
      Label(Element(scene, "Label", closeRect.sceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}),
            "Close", 26.0f);
  closeLabel.color = {0.1f, 0.1f, 0.1f, 1.0f};
  panelObject.SetActive(false);
  root.SetSurvivesLoads();
  return screen;
}

void HouseAdScreen::OnCreated() {
  // Build fills in closeButton and panel only after adding the component, so both are tested
  // before use.
  if (closeButton) _closeListener = closeButton->onClick.AddListener(this, &HouseAdScreen::Close);
  if (panel) panel->SetActive(false);
}

void HouseAdScreen::OnEnabled() {
  engine::AdPresenter::SetCurrent(this);
}

void HouseAdScreen::OnDisabled() {
  // An ad cut off by disabling still reports an outcome, and the game does not stay frozen.
  if (presenting()) Finish(Outcome::ClosedEarly);
  // Only its own registration is cleared; a presenter that has taken over since stays current.
  if (engine::AdPresenter::Current() == this) engine::AdPresenter::SetCurrent(nullptr);
}

void HouseAdScreen::Present(const Request& request, OnDoneAction onDone) {
  if (presenting()) {
    // One ad at a time: the one on screen stays, the newcomer is turned away at once.
    engine::Log::Warning("House ad screen busy; the " + request.network + " ad is dropped");
    if (onDone) onDone(Outcome::ClosedEarly);
    return;
  }
  _request = request;
  _onDone = std::move(onDone);
  // A finger or button already down belongs to whatever came before, so the panel waits for its
  // release. OnFrame ends the wait after holdWaitSeconds even if the pointer is still held.
  if (PointerHeld()) {
    _waiting = true;
    _askedAt = engine::Time::realTime();
    return;
  }
  Show();
}

bool HouseAdScreen::PointerHeld() {
  if (engine::Input::GetMouseButton(0)) return true;
  for (const engine::Touch& touch : engine::Input::touches()) {
    // A touch in its last phase is still listed but has already left the screen, so it does not
    // count as held.
    if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) {
      return true;
    }
  }
  return false;
}

void HouseAdScreen::Show() {
  _waiting = false;
  _presenting = true;
  _shownAt = engine::Time::realTime();
  if (freezeGame) {
    // The old scale has to be read before it is zeroed. Finish goes by _frozen and not by
    // freezeGame, so changing the option during an ad cannot leave the freeze in place.
    _savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    _frozen = true;
  }
  if (titleText) {
    titleText->text = _request.kind == Kind::Rewarded ? "Rewarded video" : _request.network + " ad";
  }
  if (panel) panel->SetActive(true);
  ShowCountdown();
}

// Presses within tapGuardSeconds are ignored for both kinds. An interstitial also ignores them
// until closableAfterSeconds and then counts as completed. A rewarded ad may be closed sooner, but
// is completed only once rewardedSeconds have passed.
void HouseAdScreen::Close() {
  if (!_presenting) return;
  const float shown = engine::Time::realTime() - _shownAt;
  if (shown < tapGuardSeconds) return;
  if (_request.kind == Kind::Interstitial) {
    if (shown < closableAfterSeconds) return;
    Finish(Outcome::Completed);
  } else {
    Finish(shown >= rewardedSeconds ? Outcome::Completed : Outcome::ClosedEarly);
  }
}

void HouseAdScreen::OnFrame() {
  if (_waiting && (!PointerHeld() || engine::Time::realTime() - _askedAt >= holdWaitSeconds)) {
    Show();
    return;
  }
  if (!_presenting) return;
  const float shown = engine::Time::realTime() - _shownAt;
  const float length = _request.kind == Kind::Rewarded ? rewardedSeconds : interstitialSeconds;
  if (shown >= length) {
    Finish(Outcome::Completed);
    return;
  }
  // Escape and the phone's back key close it as the close button does.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
      engine::Input::GetKeyDown(engine::KeyCode::Back)) {
    Close();
    // Close may have refused, in which case the ad runs on and the countdown still needs its
    // update.
    if (!_presenting) return;
  }
  ShowCountdown();
}

void HouseAdScreen::ShowCountdown() {
  if (!countdownText) return;
  const float shown = engine::Time::realTime() - _shownAt;
  const float length = _request.kind == Kind::Rewarded ? rewardedSeconds : interstitialSeconds;
  // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when the time is up; max keeps a
  // late frame from showing a negative number.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, length - shown)));
  countdownText->text = _request.kind == Kind::Rewarded
                            ? "Reward in " + std::to_string(left) + " s"
                            : "Closes in " + std::to_string(left) + " s";
}

void HouseAdScreen::Finish(Outcome outcome) {
  _presenting = false;
  _waiting = false;
  if (panel) panel->SetActive(false);
  // Something else may have set the time scale while the ad was up; only our freeze is undone.
  if (_frozen && engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(_savedTimeScale);
  _frozen = false;
  // The callback is moved out and the state reset before the call, so a callback that asks for
  // another ad does not have its new request wiped afterwards. The explicit null is there because
  // a move need not leave the source empty.
  OnDoneAction done = std::move(_onDone);
  _onDone = nullptr;
  if (done) done(outcome);
}
