#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/revision.h"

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
  // Drawn over the camera's finished picture, after its screen effects, at the frame's full
  // resolution: text and its plates that must stay sharp when the 3D picture is drawn smaller
  // (the map's town labels on a phone). Such a renderer is neither faded by the screen effects
  // nor hidden behind the scene: it lies over it, ordered like transparent things.
  bool drawnOverPicture = false;

  // The first material (what most objects have), shared with every other user of it.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // Renderer side: adds this frame's draws for `camera`.
  virtual void CollectDraws(DrawList& list, const Camera& camera) = 0;
  // Renderer side: a number that changes whenever what this renderer draws does, its place
  // apart (that is compared on its own): whether it is enabled, its layer and order, its
  // materials (their revisions and their textures' contents) and what its kind adds (AddLook).
  uint64_t LookRevision() const;

 protected:
  // What a kind of renderer adds to its look: its mesh and its revision, its sprite, text or
  // trail, and game time where the picture changes with it in place (a trail fading).
  virtual void AddLook(LookHash& /*look*/) const {}
};

// A material's share of a look: which it is, its revision, its queue and its textures' contents.
void AddMaterialLook(LookHash& look, const Material* material);

}  // namespace engine
