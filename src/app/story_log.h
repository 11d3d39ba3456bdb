#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"

// What a person watching a headless or demo run cares about, one short line each on standard
// output: the scene entered, a level started with its goal, every pickup, a level completed, a
// failure, a revive, an ad shown, a pause and its end; and a summary at the end. The game's
// detailed log lines go to game.log (and to standard error only with --verbose).
//
// Lives on an object that survives scene loads; it follows the game's static events and the
// game model, so it needs nothing from the scenes.
class StoryLog : public engine::Component {
 public:
  // Writes a line as "[m:ss] text" (real time since the start) to standard output.
  void Tell(const std::string& text);
  // The closing line: time played and the counts of what happened.
  void PrintSummary();

  // The words for a pickup kind (0 to 2), as the counter's colours show them.
  static const char* KindName(int kind);
  // A level's goal in words: "1 gold, 2 blue".
  static std::string Goal(const std::array<int, 3>& needed);

  int pickups() const { return _pickups; }
  int levelsStarted() const { return _levelsStarted; }
  int levelsCompleted() const { return _levelsCompleted; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void HandlePlay();
  void HandleFuelEmpty();
  void HandleReviveGranted();
  void HandlePause();
  void HandleUnpause();
  void FollowPickups();

  std::string _scene;
  std::array<int, 3> _seen{};
  bool _levelOpen = false;
  bool _adShowing = false;
  int _pickups = 0;
  int _levelsStarted = 0;
  int _levelsCompleted = 0;
  int _failures = 0;
  int _revives = 0;
  int _ads = 0;
};
