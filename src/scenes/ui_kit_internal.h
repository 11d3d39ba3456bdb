#pragma once

// What the UI kit's sources share among themselves: ui_kit.cpp (layout, panels and texts),
// ui_kit_controls.cpp (buttons, toggles, sliders and their sounds) and ui_kit_textures.cpp (the
// generated pictures). Nothing outside src/scenes/ui_kit*.cpp includes this.

#include <memory>
#include <string>

#include "scenes/ui_kit.h"

// The engine types the kit's sources build with, by their short names.
namespace ui_kit {
using engine::Button;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Slider;
using engine::Text;
using engine::Texture;
using engine::Toggle;
using engine::Transform;
}  // namespace ui_kit

namespace ui_kit::detail {

// The check box's mark: the accent square with rounded corners and a white tick, in one picture
// (the toggle shows and hides a single graphic).
std::shared_ptr<engine::Texture> CheckTexture(float size);

std::shared_ptr<engine::Texture> GradientTexture(const Color& top, const Color& bottom);

engine::Text& AddText(engine::RectTransform& rect, const std::string& text, float size,
                      const Color& color, engine::Text::Anchor alignment, bool bold, bool wrap);

engine::Image& AddShadow(engine::Scene& scene, engine::Transform& parent, vec2 size, float radius);

}  // namespace ui_kit::detail
