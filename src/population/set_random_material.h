#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

// Gives every renderer of `meshRenderers` one of `materialsToSet` as its shared material: a
// random one when first activated (while `setRandomOnStart`), or the one chosen by SetMaterial.
class SetRandomMaterial : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Renderer>> meshRenderers;
  std::vector<std::shared_ptr<engine::Material>> materialsToSet;
  int Index = 0;  // the material in use
  bool setRandomOnStart = true;

  // Makes `materialsToSet[index]` the renderers' material.
  void SetMaterial(int index);

 protected:
  void OnFirstActivated() override;

 private:
  void Apply();
};
