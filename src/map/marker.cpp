/*
 * Sets a label's text and its square's visibility and colour; the colour can change while the
 * square is hidden.
 */
#include "map/marker.h"

#include "engine/core/scene_object.h"

void Marker::Init(const std::string& text) {
  if (bgSquare) bgSquare->sceneObject().SetActive(false);
  if (label) {
    label->text = text;
    label->sortingOrder = 2;
  }
}

void Marker::EnableSquare() {
  if (bgSquare) bgSquare->sceneObject().SetActive(true);
}

void Marker::SetSquareGreen() {
  if (bgSquare) bgSquare->color = {0.0f, 1.0f, 0.0f, 1.0f};
}
