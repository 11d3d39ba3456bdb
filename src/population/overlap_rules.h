#pragma once

#include <string>

#include "engine/core/scene_object.h"

// The test the road-item cleaners share: `other` carries `tagName`, or it is a "Wall" ahead of
// `self` along x while both wall switches are on.
inline bool IsRoadItemOrForwardWall(const engine::SceneObject& self,
                                    const engine::SceneObject& other, const std::string& tagName,
                                    bool destroyForwardRoadItems, bool destroysWalls) {
  if (other.CompareTag(tagName)) return true;
  return other.CompareTag("Wall") &&
         other.transform().position().x > self.transform().position().x &&
         destroyForwardRoadItems && destroysWalls;
}
