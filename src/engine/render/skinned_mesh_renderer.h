#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// The renderer of characters and props whose mesh is swapped as a whole (a pose or variant per
// mesh). It holds its mesh itself; there are no bones.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  void CollectDraws(DrawList& list, const Camera& camera) override;

 protected:
  void AddLook(LookHash& look) const override;

 public:
};

}  // namespace engine
