#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class Camera;
class DrawList;

// Base of everything that puts triangles on screen. A renderer draws while it is enabled and its
// object active; `sortingOrder` orders transparent things drawn by the same camera (higher
// later, on top), before distance does.
class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;
  int sortingOrder = 0;

  // The first material (what most objects have), shared with every other user of it.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // Renderer side: adds this frame's draws for `camera`.
  virtual void CollectDraws(DrawList& list, const Camera& camera) = 0;
};

}  // namespace engine
