#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

// The label of one world-map point: the town's name in 3D text and a square behind it, shown
// for the pilot's point and the destination.
class Marker : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> label;
  engine::Ref<engine::SpriteRenderer> bgSquare;

  // Hides the square and shows `text`, drawn over the map (sorting order 2).
  void Init(const std::string& text);
  void EnableSquare();
  // Marks the destination.
  void SetSquareGreen();
};
