#pragma once

#include <string>

#include "engine/render/render_fixture.h"
#include "engine/render/renderers.h"

namespace test {

// A rendered scene of boxes: a box of a colour, a closeness test for colours, and how far a
// picture drawn in parts is from the same scene drawn whole.
class SceneTest : public RenderTest {
 protected:
  engine::SceneObject& Box(const std::string& name, const engine::vec3& position,
                           const engine::Color& color, float size = 1.0f) {
    engine::SceneObject& object = Create(name);
    object.transform().SetPosition(position);
    object.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Box(engine::vec3(size));
    auto material = engine::Material::Create("Unlit");
    material->SetColor(color);
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return object;
  }
  static bool Near(const engine::vec3& a, const engine::vec3& b, float tolerance = 0.05f) {
    return glm::length(a - b) < tolerance;
  }
  // Pixels of `picture` that differ from the same scene drawn whole now (without parts the
  // game's clock counts, which has moved, so the whole picture is redrawn).
  int DifferingFromAWholeRedraw(const Picture& picture) {
    renderer->redrawChangedParts = false;
    const Picture whole = Shot();
    renderer->redrawChangedParts = true;
    Frames(1);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const engine::vec3 difference = glm::abs(picture.At(x, y) - whole.At(x, y));
        if (glm::any(glm::greaterThan(difference, engine::vec3(2.5f / 255)))) ++differing;
      }
    }
    return differing;
  }
};

}  // namespace test
