#pragma once

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// One draw the renderers hand in: a mesh, a material and where to put it.
struct DrawItem {
  Mesh* mesh = nullptr;  // kept alive by its renderer for the frame
  Material* material = nullptr;
  mat4 model{1.0f};
  int queue = 2000;
  int sortingOrder = 0;
  float distance = 0.0f;  // from the camera, for ordering
  bool dynamic = false;   // geometry rebuilt every frame
  // Replaces the material's "_MainTex" for this draw only (a sprite's picture, a font's atlas),
  // so that one material can be shared by renderers showing different textures.
  Texture* mainTexture = nullptr;
};

// The draws of one camera. Static meshes whose bounds lie wholly outside the camera's view are
// left out; dynamic ones (rebuilt every frame, such as trails) are always kept. `viewDistance`
// brings the far side of the view nearer (measured along the view axis) where nothing beyond it
// can show, such as behind a fog that turns everything there into sky.
class DrawList {
 public:
  DrawList(const vec3& cameraPosition, const mat4& viewProjection,
           float viewDistance = std::numeric_limits<float>::infinity());
  // Returns the added draw, or a scratch item not drawn when the mesh is out of view.
  DrawItem& Add(Mesh& mesh, Material& material, const mat4& model, int sortingOrder,
                bool dynamic = false);
  std::vector<DrawItem>& items() { return _items; }
  size_t culled() const { return _culled; }
  // Lower detail in the distance: a static mesh is drawn as its simpler version (Mesh::coarser)
  // where the two differ by less than `pixels` on screen. `pixelsAtUnitDistance` is the size in
  // pixels of one unit seen one unit away; 0 (the default) keeps every mesh as it is.
  void SetDetail(float pixelsAtUnitDistance, float pixels);
  // Beyond `distance` along the view axis the camera's fog leaves so little of the scenery that
  // no simplification shows (a pixel that changes wholly changes by under two steps of 8 bits):
  // a static mesh wholly beyond it is drawn as its simplest version. Infinity (the default)
  // leaves it to SetDetail.
  void SetFogDetailDistance(float distance) { _fogDetailDistance = distance; }

 private:
  struct Sphere {
    vec3 centre;
    float radius;
    float scale;
  };
  static Sphere WorldSphere(const Mesh& mesh, const mat4& model);
  bool Visible(const Sphere& sphere) const;

  vec3 _cameraPosition;
  vec4 _planes[6];
  std::vector<DrawItem> _items;
  DrawItem _scratch;
  size_t _culled = 0;
  float _pixelsAtUnitDistance = 0.0f;
  float _detailPixels = 0.5f;
  float _fogDetailDistance = std::numeric_limits<float>::infinity();
};

}  // namespace engine
