/*
 * Rules out an empty list before drawing, because the drawn index goes straight into the list; an
 * unset mesh filter is passed over.
 */
#include "population/set_random_mesh.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

void SetRandomMesh::OnFirstActivated() {
  if (meshes.empty()) {
    engine::Log::Error("SetRandomMesh on \"" + name() + "\" has no meshes to choose from");
    return;
  }
  const int i = engine::Random::Range(0, static_cast<int>(meshes.size()));
  if (engine::MeshFilter* filter = meshFilter.get()) filter->mesh = meshes[static_cast<size_t>(i)];
}
