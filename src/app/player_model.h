#pragma once

#include <deque>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/key_code.h"

// A model of a new player at the keyboard, to measure whether a flight can be won by someone who
// has just opened the game. Unlike the self-playing pilot it knows nothing the screen does not
// show: a needed pickup when it is in view and near enough to make out through the haze (where
// it is on the screen, not where it is in the world), the edge pointer's place on the screen, the
// counter (which kinds are still needed), the height over the ground, and the buttons on screen.
// It acts on what it saw a reaction time ago and only by holding the arrow keys, re-deciding a few
// times a second, and lets a key go for a moment after holding it for a while, as a person
// pulsing the keys does.
//
// It lives on an object that survives scene loads; it logs when a level is complete.
class PlayerModel : public engine::Component {
 public:
  static constexpr float REACTION_SECONDS = 0.25f;
  static constexpr float DECISION_SECONDS = 0.12f;
  // A pickup farther than this is lost in the haze.
  static constexpr float SIGHT_DISTANCE = 420.0f;

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  // What is on the screen at one moment.
  struct Sight {
    float time = 0.0f;
    bool flying = false;
    bool pickupSeen = false;
    engine::vec2 pickup{0.0f};  // screen offset from where the nose points, in half-screens
    bool pointerShown = false;
    engine::vec2 pointer{0.0f};  // the edge pointer's place from the centre, in half-screens
    float altitude = 0.0f;
  };

  Sight Look() const;
  void Decide(const Sight& sight);
  void Hold(engine::KeyCode key, bool held);
  void PressButtons();

  std::deque<Sight> _seen;
  float _nextDecision = 0.0f;
  float _nextPress = 0.0f;
  int _rollKey = 0;   // -1 Left, +1 Right
  int _pitchKey = 0;  // -1 Up (climb), +1 Down
  float _rollSince = 0.0f;
  float _pitchSince = 0.0f;
  int _lastTurn = 1;
  bool _keys[4] = {};  // Left, Right, Up, Down as held
};
