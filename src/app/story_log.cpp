#include "app/story_log.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/services/ad_presenter.h"
#include "flight_events/pause_publisher.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/ui_events_publisher.h"
#include "fuel/fuel_controller.h"
#include "game_state/game_model.h"

using namespace engine;

namespace {
std::string Clock(double seconds) {
  // Fractions are dropped and minutes never roll into hours: 75.9 gives "1:15" and 3661 gives
  // "61:01".
  const int whole = static_cast<int>(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}
}  // namespace

const char* StoryLog::KindName(int kind) {
  static const char* const kNames[3] = {"gold", "blue", "violet"};
  // Out-of-range kinds are clamped, so -1 reads as gold and 7 as violet.
  return kNames[kind < 0 ? 0 : (kind > 2 ? 2 : kind)];
}

std::string StoryLog::Goal(const std::array<int, 3>& needed) {
  std::string goal;
  for (int kind = 0; kind < 3; ++kind) {
    const int n = needed[static_cast<size_t>(kind)];
    // Kinds with no quota are left out, so {1, 0, 2} gives "1 gold, 2 violet".
    if (n <= 0) continue;
    if (!goal.empty()) goal += ", ";
    goal += std::to_string(n) + " " + KindName(kind);
  }
  return goal.empty() ? "nothing" : goal;
}

void StoryLog::Tell(const std::string& text) {
  std::printf("[%s] %s\n", Clock(Time::realTime()).c_str(), text.c_str());
  // Flushing makes the line appear at once even when output goes to a pipe or file.
  std::fflush(stdout);
}

void StoryLog::PrintSummary() {
  Tell("Summary: " + Clock(Time::realTime()) + " played, " + std::to_string(_levelsStarted) +
       " level(s) started, " + std::to_string(_levelsCompleted) + " completed, " +
       std::to_string(_pickups) + " pickup(s), " + std::to_string(_failures) + " failure(s), " +
       std::to_string(_revives) + " revive(s), " + std::to_string(_ads) + " ad(s); " +
       std::to_string(GameModel::Level()) + " level(s) completed in all");
}

void StoryLog::OnEnabled() {
  UIEventsPublisher::OnPlayEvent.Add<&StoryLog::HandlePlay>(this);
  FuelController::OnFuelEmptyEvent.Add<&StoryLog::HandleFuelEmpty>(this);
  RevivePermissionProvider::OnReviveGranted.Add<&StoryLog::HandleReviveGranted>(this);
  PausePublisher::OnPauseEvent.Add<&StoryLog::HandlePause>(this);
  PausePublisher::OnUnPauseEvent.Add<&StoryLog::HandleUnpause>(this);
}

void StoryLog::OnDisabled() {
  UIEventsPublisher::OnPlayEvent.Remove<&StoryLog::HandlePlay>(this);
  FuelController::OnFuelEmptyEvent.Remove<&StoryLog::HandleFuelEmpty>(this);
  RevivePermissionProvider::OnReviveGranted.Remove<&StoryLog::HandleReviveGranted>(this);
  PausePublisher::OnPauseEvent.Remove<&StoryLog::HandlePause>(this);
  PausePublisher::OnUnPauseEvent.Remove<&StoryLog::HandleUnpause>(this);
}

void StoryLog::HandlePlay() {
  ++_levelsStarted;
  _levelOpen = true;
  // Starting from the current counts keeps pickups already held from being told again.
  _seen = GameModel::CurrentPickups;
  Tell("Level " + std::to_string(GameModel::Level() + 1) + " started: collect " +
       Goal(GameModel::NeededPickups));
}

void StoryLog::HandleFuelEmpty() {
  ++_failures;
  Tell("Out of fuel: the level stops");
}

void StoryLog::HandleReviveGranted() {
  ++_revives;
  Tell("Revived: the tank is refilled and the flight goes on");
}

void StoryLog::HandlePause() {
  Tell("Flight paused");
}

void StoryLog::HandleUnpause() {
  Tell("Flight resumed");
}

// The counts are the game model's: whichever listener of a collection runs first, the model has
// the new count by the next frame.
void StoryLog::FollowPickups() {
  if (!_levelOpen) return;
  bool met = true;
  for (size_t kind = 0; kind < 3; ++kind) {
    const int now = GameModel::CurrentPickups[kind];
    const int needed = GameModel::NeededPickups[kind];
    // Catches up one line per pickup: with 1 seen, 3 now and 3 needed it prints 2/3 and 3/3. A
    // count that falls prints nothing.
    for (; _seen[kind] < now; ++_seen[kind]) {
      ++_pickups;
      Tell(std::string("Pickup: ") + KindName(static_cast<int>(kind)) + " " +
           std::to_string(_seen[kind] + 1) + "/" + std::to_string(needed));
    }
    met = met && now >= needed;
  }
  if (met) {
    // Closing the level here keeps its completion from being counted again every frame.
    _levelOpen = false;
    ++_levelsCompleted;
    Tell("Level " + std::to_string(GameModel::Level() + 1) + " complete");
  }
}

void StoryLog::OnFrame() {
  const std::string scene = Engine::Current().activeSceneName();
  if (scene != _scene) {
    _scene = scene;
    _levelOpen = false;
    Tell("Scene \"" + scene + "\"");
  }
  FollowPickups();
  const AdPresenter* ads = AdPresenter::Current();
  const bool showing = ads != nullptr && ads->presenting();
  // Only the change from hidden to showing counts, so an ad lasting many frames is one ad.
  if (showing && !_adShowing) {
    ++_ads;
    Tell("Ad shown");
  }
  _adShowing = showing;
}
