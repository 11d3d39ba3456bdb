#pragma once

#include "engine/core/component.h"

// Keeps its object's whole hierarchy alive across scene loads from its first activation on.
class DontDestroyOnLoad : public engine::Component {
 protected:
  void OnFirstActivated() override;
};
