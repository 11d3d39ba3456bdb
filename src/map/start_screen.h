#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// The flight level's start screen line: "Level <n>: <destination>, <date>", written once when it
// starts, from the journey the map scene stored.
class StartScreen : public engine::Component {
 public:
  engine::Ref<engine::Text> locationNameText;

 protected:
  void OnFirstActivated() override;
};
