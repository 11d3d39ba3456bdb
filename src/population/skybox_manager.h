#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

// Picks the level's sky when first activated: the main sky material, or with even odds one of
// the alternatives at random.
class SkyboxManager : public engine::Component {
 public:
  std::shared_ptr<engine::Material> skyboxMainMaterial;
  std::vector<std::shared_ptr<engine::Material>> skyboxes;  // at least one

 protected:
  void OnFirstActivated() override;
};
