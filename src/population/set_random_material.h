#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

// Gives every renderer of `_meshRenderers` one of `_materialsToSet` as its shared material: a
// random one when first activated (while `_setRandomOnStart`), or the one chosen by SetMaterial.
class SetRandomMaterial : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Renderer>> _meshRenderers;
  std::vector<std::shared_ptr<engine::Material>> _materialsToSet;
  int Index = 0;  // the material in use
  bool _setRandomOnStart = true;

  // Makes `_materialsToSet[index]` the renderers' material.
  void SetMaterial(int index);

 protected:
  void OnFirstActivated() override;

 private:
  void Apply();
};
