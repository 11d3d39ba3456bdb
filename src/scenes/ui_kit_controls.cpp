// The UI kit's controls: buttons, toggles and sliders, and the click they make.
#include "airplane/key_button.h"
#include "audio/button_sound.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "scenes/ui_kit.h"
#include "scenes/ui_kit_internal.h"

namespace ui_kit {

namespace {

// Face and text colour are chosen as a pair, so that a label stays readable on its button.
struct KindColors {
  Color face;
  Color text;
};

KindColors ColorsOf(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::Primary:
      return {colors::kAccent, colors::kLight};
    case ButtonKind::Quiet:
      return {colors::kQuiet, colors::kInk};
    case ButtonKind::Danger:
      return {colors::kDanger, colors::kLight};
    case ButtonKind::Secondary:
      // Secondary leaves the switch for the shared return below, which also covers a value outside
      // the enum, so there is a result on every path.
      break;
  }
  return {colors::kSky, colors::kLight};
}

}  // namespace

using namespace detail;

// Needs a placement of fixed size, since the shadow and the face are drawn for `placement.size`.
// The Button sits on the outer object while the face below it is what shows the states.
ButtonParts MakeButton(Scene& scene, const std::string& name, Transform& parent,
                       const std::string& label, const Placement& placement, ButtonKind kind,
                       bool clickSound) {
  RectTransform& rect = MakeElement(scene, name, parent, placement);
  const vec2 size = placement.size;
  // Half the height is the most a corner can take. A 64 high button gets the usual 18, one only 30
  // high gets 15 and so has fully round ends.
  const float radius = std::min(kCornerRadius, size.y * 0.5f);
  AddShadow(scene, rect.transform(), size, radius);
  const KindColors look = ColorsOf(kind);
  auto& faceRect = MakeElement(scene, "Face", rect.transform(), Fill());
  Image& face = AddImage(faceRect, look.face, RoundedRectTexture(size.x, size.y, radius));
  auto& labelRect = MakeElement(scene, "Label", rect.transform(), Fill(8.0f));
  Text& text = AddText(labelRect, label, kButtonTextSize, look.text, Text::Anchor::MiddleCenter,
                       true, false);

  auto& button = rect.sceneObject().AddComponent<Button>();
  button.targetGraphic = &face;
  // These are tints over the face, near white, so one set serves all four kinds.
  button.highlightedColor = {0.93f, 0.95f, 1.0f, 1};
  button.pressedColor = {0.80f, 0.82f, 0.86f, 1};
  button.disabledColor = {0.85f, 0.85f, 0.85f, 0.6f};
  if (clickSound) AddClickSound(button);
  return {button, face, text};
}

// MakeButton calls this unless told not to. Calling it again for the same button adds a second
// ButtonSound and a second listener.
void AddClickSound(Button& button) {
  auto& sound = button.sceneObject().AddComponent<ButtonSound>();
  sound.sound = ClickClip();
  // PlaySound is overloaded; the cast picks the version without arguments here and the one taking
  // a bool for toggles.
  button.onClick.AddListener(&sound, static_cast<void (ButtonSound::*)()>(&ButtonSound::PlaySound));
}

void AddClickSound(Toggle& toggle) {
  auto& sound = toggle.sceneObject().AddComponent<ButtonSound>();
  sound.sound = ClickClip();
  // Clicks when switched on only: a choice in a group then clicks once, not once for the
  // toggle going off and again for the one going on.
  toggle.onValueChanged.AddListener(
      &sound, static_cast<void (ButtonSound::*)(bool)>(&ButtonSound::PlaySound));
}

void AddBackKey(Button& button) {
  // The key and the pad are separate routes to the same button, so both lines are needed.
  button.sceneObject().AddComponent<KeyButton>().axis = {"Cancel"};
  button.isBackControl = true;  // and the pad's B
}

engine::SceneObject& MakeSoundFxSource(Scene& scene) {
  // The name comes from ButtonSound itself, so the object made here and the one the clicks look
  // for can't drift apart.
  engine::SceneObject& object = scene.CreateObject(ButtonSound::SOUND_FX_OBJECT);
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetVolume(0.8f);
  return object;
}

engine::AudioClipPtr ClickClip() {
  // Built on the first call and shared by every control after that, so a screen full of buttons
  // costs one synthesis.
  static const engine::AudioClipPtr clip = [] {
    engine::SynthTrack track(0.09f, 5);
    // A falling tone and a short burst of noise start together and make up the tick.
    track.AddSweep(0.0f, 0.04f, 1800.0f, 900.0f, engine::Waveform::Triangle, 0.35f,
                   {0.001f, 0.025f, 0.1f, 0.03f});
    track.AddNoiseBurst(0.0f, 0.015f, 0.12f, {0.001f, 0.01f, 0.0f, 0.0f}, 0.5f);
    return track.Build("UiClick");
  }();
  return clip;
}

ToggleParts MakeToggle(Scene& scene, const std::string& name, Transform& parent,
                       const std::string& label, const Placement& placement, bool isOn,
                       const Color& labelColor, bool clickSound) {
  RectTransform& rect = MakeElement(scene, name, parent, placement);
  // The row itself takes the presses: a transparent image over its whole rectangle.
  AddImage(rect, {1, 1, 1, 0});
  // A row of fixed height fits its box to it; a row stretched over its parent takes the usual box.
  const bool fixedHeight = placement.anchorMin.y == placement.anchorMax.y;
  // A 48 high row gets a box of 44 and a 36 high row one of 32. Below 20 the box stays at 16.
  const float boxSize = fixedHeight ? std::clamp(placement.size.y - 4.0f, 16.0f, 44.0f) : 40.0f;
  auto& boxRect = MakeElement(scene, "Box", rect.transform(),
                              At({0.0f, 0.5f}, {0.0f, 0.0f}, {boxSize, boxSize}));
  Image& box = AddImage(boxRect, colors::kTrack, RoundedRectTexture(boxSize, boxSize, 10.0f));
  box.raycastTarget = false;
  auto& checkRect = MakeElement(scene, "Checkmark", boxRect.transform(), Fill(3.0f));
  // Fill(3) takes 3 from each side, so the picture is made 6 smaller than the box: 38 for a box of
  // 44.
  Image& check = AddImage(checkRect, {1, 1, 1, 1}, CheckTexture(boxSize - 6.0f));
  check.raycastTarget = false;
  // The label fills the row from 16 past the box to the right edge. With a box of 44 in a row 240
  // wide it is 60 narrower, so 180, and its centre moves 30 to the right, which makes it span 60
  // to 240.
  auto& labelRect = MakeElement(
      scene, "Label", rect.transform(),
      {{0, 0}, {1, 1}, {(boxSize + 16.0f) * 0.5f, 0}, {-(boxSize + 16.0f), 0}, {0.5f, 0.5f}});
  Text& text =
      AddText(labelRect, label, kBodySize, labelColor, Text::Anchor::MiddleLeft, false, false);

  auto& toggle = rect.sceneObject().AddComponent<Toggle>();
  toggle.targetGraphic = &box;  // the box shows hover and press
  toggle.graphic = &check;
  // The starting state is set silently and before the click is attached, so building a screen
  // makes no sound.
  toggle.SetIsOnWithoutNotify(isOn);
  if (clickSound) AddClickSound(toggle);
  return {toggle, box, check, text};
}

SliderParts MakeSlider(Scene& scene, const std::string& name, Transform& parent,
                       const Placement& placement) {
  RectTransform& rect = MakeElement(scene, name, parent, placement);
  const vec2 size = placement.size;
  // The whole rectangle takes presses, not only the thin track.
  AddImage(rect, {1, 1, 1, 0});
  const float trackHeight = 12.0f;
  const float handleSize = std::min(36.0f, size.y);
  auto& trackRect = MakeElement(scene, "Track", rect.transform(),
                                {{0, 0.5f}, {1, 0.5f}, {0, 0}, {-handleSize, trackHeight}});
  Image& track = AddImage(trackRect, colors::kTrack,
                          RoundedRectTexture(size.x - handleSize, trackHeight, trackHeight * 0.5f));
  track.raycastTarget = false;
  auto& fillRect = MakeElement(scene, "Fill", trackRect.transform(),
                               {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  // The fill's picture is as long as the track, so that it is sliced: a rounded bar of any length
  // (a picture no longer than its height would be stretched into a pointed lens).
  Image& fill = AddImage(fillRect, colors::kAccent,
                         RoundedRectTexture(size.x - handleSize, trackHeight, trackHeight * 0.5f));
  fill.raycastTarget = false;
  auto& handleArea = MakeElement(scene, "HandleArea", rect.transform(),
                                 {{0, 0}, {1, 1}, {0, 0}, {-handleSize, 0}});
  auto& handleRect = MakeElement(scene, "Handle", handleArea.transform(),
                                 {{0, 0.5f}, {0, 0.5f}, {0, 0}, {handleSize, handleSize}});
  AddShadow(scene, handleRect.transform(), {handleSize, handleSize}, handleSize * 0.5f);
  auto& knobRect = MakeElement(scene, "Knob", handleRect.transform(), Fill());
  Image& handle = AddImage(knobRect, {1, 1, 1, 1}, DiscTexture());
  handle.raycastTarget = false;

  auto& slider = rect.sceneObject().AddComponent<Slider>();
  slider.targetGraphic = &handle;
  slider.fillRect = &fillRect;
  slider.handleRect = &handleRect;
  return {slider, track, fill, handle};
}

}  // namespace ui_kit
