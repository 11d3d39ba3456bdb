#pragma once

#include "engine/core/ref.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws its object's MeshFilter mesh with its materials (one material for the whole mesh: the
// shapes are single-material; further materials draw the mesh again, e.g. an outline).
class MeshRenderer : public Renderer {
 public:
  void CollectDraws(DrawList& list, const Camera& camera) override;

 protected:
  void AddLook(LookHash& look) const override;

 private:
  Ref<MeshFilter> _filter;
};

}  // namespace engine
