#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

// The game's UI look, as small builders over the engine's canvas UI. Every screen of the game
// (menus, the privacy screen, the flight overlay, the map) is put together from these, so that
// they share one style: sky blues, white cards with soft rounded corners and a drop shadow, a
// warm orange accent for the main action, dark navy text. Sizes are canvas units of the
// 1280 x 720 reference; buttons and texts are large enough to read and press on a phone.
//
// Every builder makes its objects under `parent` (a canvas or an element below one), names the
// top object as the caller says and returns the parts a scene wires up.
namespace ui_kit {

using engine::Color;
using engine::vec2;

namespace colors {
inline constexpr Color kSkyTop{0.36f, 0.62f, 0.90f, 1};
inline constexpr Color kSkyBottom{0.74f, 0.88f, 0.98f, 1};
inline constexpr Color kCard{1.0f, 1.0f, 1.0f, 0.96f};
inline constexpr Color kInk{0.11f, 0.17f, 0.30f, 1};      // text on cards
inline constexpr Color kInkSoft{0.30f, 0.38f, 0.52f, 1};  // secondary text on cards
inline constexpr Color kLight{1.0f, 1.0f, 1.0f, 1};       // text on coloured faces
inline constexpr Color kAccent{0.98f, 0.56f, 0.16f, 1};   // the main action
inline constexpr Color kSky{0.20f, 0.52f, 0.86f, 1};      // ordinary buttons
inline constexpr Color kQuiet{0.88f, 0.93f, 0.98f, 1};    // back, close, minor choices
inline constexpr Color kDanger{0.86f, 0.28f, 0.24f, 1};   // leaving, withdrawing
inline constexpr Color kTrack{0.74f, 0.81f, 0.90f, 1};    // toggle boxes, slider tracks
inline constexpr Color kShadow{0.04f, 0.10f, 0.22f, 0.30f};
inline constexpr Color kBackdrop{0.03f, 0.07f, 0.16f, 0.55f};
}  // namespace colors

inline constexpr vec2 kReferenceResolution{1280.0f, 720.0f};
inline constexpr float kCornerRadius = 18.0f;
inline constexpr float kTitleSize = 44.0f;
inline constexpr float kHeadingSize = 30.0f;
inline constexpr float kBodySize = 22.0f;
inline constexpr float kButtonTextSize = 26.0f;
inline constexpr vec2 kButtonSize{260.0f, 64.0f};

// Where an element sits in its parent: the arguments of RectTransform::Place.
struct Placement {
  vec2 anchorMin{0.5f, 0.5f};
  vec2 anchorMax{0.5f, 0.5f};
  vec2 position{0.0f, 0.0f};
  vec2 size{100.0f, 100.0f};
  vec2 pivot{0.5f, 0.5f};
};
// Fixed size at one anchor point of the parent (pivot at the same fractions, so {0, 1} places
// the element's top-left corner `position` from the parent's top-left corner, y up).
Placement At(vec2 anchor, vec2 position, vec2 size);
// Centred on the parent's centre, moved by `position`.
Placement Centered(vec2 position, vec2 size);
// Stretched over the whole parent, `inset` in from every side.
Placement Fill(float inset = 0.0f);

// The screen canvas: scales from the reference resolution, blending width and height so that a
// wide phone screen keeps the layout readable. Later sort orders draw on top.
engine::Canvas& MakeCanvas(engine::Scene& scene, const std::string& name, int sortOrder = 0);

// A bare element (a RectTransform) to group or place others.
engine::RectTransform& MakeElement(engine::Scene& scene, const std::string& name,
                                   engine::Transform& parent, const Placement& placement);

// A flat colour or picture over an element.
engine::Image& AddImage(engine::RectTransform& rect, const Color& color,
                        std::shared_ptr<engine::Texture> sprite = nullptr);

// A full-screen dimmer that takes every press, so that what lies behind a dialog can't be used.
engine::Image& MakeBackdrop(engine::Scene& scene, const std::string& name,
                            engine::Transform& parent, const Color& color = colors::kBackdrop);

// A full-screen vertical gradient (top to bottom), drawn behind everything else on its canvas.
engine::Image& MakeGradient(engine::Scene& scene, const std::string& name,
                            engine::Transform& parent, const Color& top, const Color& bottom);

// A card: the element `name` holding a soft shadow ("Shadow"), the rounded face ("Face") and the
// element for its content ("Content", inset by `padding`). Cards keep their size on every
// screen, so their corners stay round.
struct Panel {
  engine::RectTransform& rect;
  engine::Image& face;
  engine::RectTransform& content;
};
Panel MakePanel(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                const Placement& placement, const Color& color = colors::kCard,
                float padding = 24.0f);

// Texts: a bold title, a heading and body text (wrapped), over `placement`.
engine::Text& MakeTitle(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                        const std::string& text, const Placement& placement,
                        const Color& color = colors::kInk,
                        engine::Text::Anchor alignment = engine::Text::Anchor::MiddleCenter);
engine::Text& MakeHeading(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                          const std::string& text, const Placement& placement,
                          const Color& color = colors::kInk,
                          engine::Text::Anchor alignment = engine::Text::Anchor::MiddleLeft);
engine::Text& MakeBody(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                       const std::string& text, const Placement& placement,
                       const Color& color = colors::kInkSoft,
                       engine::Text::Anchor alignment = engine::Text::Anchor::UpperLeft);

// Buttons. The object `name` carries the Button (and the ButtonSound when a click is wanted);
// below it the shadow, the rounded face (the tinted target graphic, which takes the presses) and
// the label. Primary is the warm accent, Secondary sky blue, Quiet pale with dark text, Danger
// red.
enum class ButtonKind { Primary, Secondary, Quiet, Danger };
struct ButtonParts {
  engine::Button& button;
  engine::Image& face;
  engine::Text& label;
};
ButtonParts MakeButton(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                       const std::string& label, const Placement& placement,
                       ButtonKind kind = ButtonKind::Secondary, bool clickSound = true);

// The click a button or toggle plays through the scene's shared effects source (the object
// "SoundFX"; see MakeSoundFxSource). Adds a ButtonSound on the control's object, bound to its
// click (a toggle clicks when switched on).
void AddClickSound(engine::Button& button);
void AddClickSound(engine::Toggle& toggle);
// Lets the phone's back key and Escape (the virtual button "Cancel"), and the pad's B, press a
// button that steps back: closing a screen or a dialog.
void AddBackKey(engine::Button& button);
// The shared effects source the clicks play on: an object named "SoundFX" with an AudioSource.
engine::SceneObject& MakeSoundFxSource(engine::Scene& scene);
// The kit's click: a short soft tick.
engine::AudioClipPtr ClickClip();

// A toggle: a row `name` with a rounded box, its check mark shown while on, and a label to the
// right of the box. The whole row takes the presses.
struct ToggleParts {
  engine::Toggle& toggle;
  engine::Image& box;
  engine::Image& check;
  engine::Text& label;
};
ToggleParts MakeToggle(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                       const std::string& label, const Placement& placement, bool isOn,
                       const Color& labelColor = colors::kInk, bool clickSound = true);

// A horizontal slider: a rounded track, the accent fill up to the value and a round handle.
// The range and value are set by the caller (SetRange, SetValueWithoutNotify).
struct SliderParts {
  engine::Slider& slider;
  engine::Image& track;
  engine::Image& fill;
  engine::Image& handle;
};
SliderParts MakeSlider(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                       const Placement& placement);

// The generated pictures behind the look, cached by size: a white rounded rectangle of
// `width` x `height` canvas units (drawn at twice that for sharp edges on big screens), a soft
// shadow of the same shape with `blur` units of fall-off, and a white disc.
std::shared_ptr<engine::Texture> RoundedRectTexture(float width, float height, float radius);
std::shared_ptr<engine::Texture> ShadowTexture(float width, float height, float radius, float blur);
std::shared_ptr<engine::Texture> DiscTexture();

}  // namespace ui_kit
