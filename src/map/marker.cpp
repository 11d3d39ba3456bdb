#include "map/marker.h"

#include "engine/core/scene_object.h"

void Marker::Init(const std::string& text) {
  if (_bgSquare) _bgSquare->sceneObject().SetActive(false);
  if (_text) {
    _text->text = text;
    _text->sortingOrder = 2;
  }
}

void Marker::EnableSquare() {
  if (_bgSquare) _bgSquare->sceneObject().SetActive(true);
}

void Marker::SetSquareGreen() {
  if (_bgSquare) _bgSquare->color = {0.0f, 1.0f, 0.0f, 1.0f};
}
