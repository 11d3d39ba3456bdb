#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"

// Gives a skinned-mesh renderer one of `meshes`: a random one when first activated (while
// `setRandomOnStart`), or the one chosen by SetSkinnedMesh.
class SetRandomSkinnedMesh : public engine::Component {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> meshFilter;  // a renderer, despite the name
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  int Index = 0;  // the mesh in use
  bool setRandomOnStart = true;

  // Makes `meshes[index]` the renderer's mesh.
  void SetSkinnedMesh(int index);

 protected:
  void OnFirstActivated() override;

 private:
  void Apply();
};
