#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

// Gives `meshFilter` one of `meshes` at random when first activated. The mesh is shared with
// every other object given it.
class SetRandomMesh : public engine::Component {
 public:
  engine::Ref<engine::MeshFilter> meshFilter;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;

 protected:
  void OnFirstActivated() override;
};
