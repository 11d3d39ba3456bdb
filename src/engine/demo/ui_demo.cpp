/*
 * Lays a control panel over the render demo's valley and connects its widgets to sound and to each
 * other. Small helpers create the elements, images and labels, and two synthesised clips supply
 * the click and the music. UiDemoPanel sits on the canvas, holds references to the widgets it
 * changes, and receives the button, toggle and slider events. The builder fills those references
 * and adds the listeners as it goes, and leaves the slider's starting value to the end, when
 * everything it affects is in place.
 */
#include "engine/demo/ui_demo.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/demo/render_demo.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace {

using namespace engine;

// Keeps the demo's controls doing something visible and audible.
class UiDemoPanel : public Component {
 public:
  // Each reference is checked on use, so a handler skips a target that is missing and still does
  // the rest of its work.
  Ref<Text> playLabel;
  Ref<Image> gaugeFill;
  Ref<CanvasGroup> hint;
  Ref<AudioSource> music;
  Ref<AudioSource> effects;
  AudioClipPtr click;
  int presses = 0;

  // The count goes up even if there is no label or sound to show for it; the third press reads
  // "Play (3)".
  void HandlePlay() {
    ++presses;
    if (Text* label = playLabel.get()) label->text = "Play (" + std::to_string(presses) + ")";
    if (AudioSource* source = effects.get(); source != nullptr && click) source->PlayOnce(click);
  }
  // Switches the listener, not the sources, so the music volume chosen with the slider is kept
  // while the sound is off.
  void HandleSound(bool on) { AudioListener::SetVolume(on ? 1.0f : 0.0f); }
  // The music peaks at 0.6: a slider value of 0.5 fills half the gauge and plays at 0.3. The
  // builder uses the same factor for the starting volume, so change both together.
  void HandleVolume(float value) {
    if (Image* fill = gaugeFill.get()) fill->SetFillAmount(value);
    if (AudioSource* source = music.get()) source->SetVolume(value * 0.6f);
  }

 protected:
  // Real time keeps the hint pulsing while the time scale is 0. Alpha is 1 at 0 s, 0 at 1.5 s and
  // 1 again at 3 s.
  void OnFrame() override {
    // In and out every three seconds of real time, starting opaque.
    if (CanvasGroup* group = hint.get())
      group->SetAlpha(0.5f + 0.5f * std::cos(Time::realTime() * 2.0f * kPi / 3.0f));
  }
};

// A white disc with a soft edge, for round images.
std::shared_ptr<Texture> Disc(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre, hence the half. Alpha is full up to one pixel inside the
      // rim and falls to 0 at it: for size 128, a distance of 63.5 gives 0.5, stored as 127.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      const float a = std::clamp(r - d, 0.0f, 1.0f);
      uint8_t* p = &pixels[static_cast<size_t>(y * size + x) * 4];
      // Transparent pixels are white too, so filtering at the rim does not blend in a dark fringe,
      // and an image's colour can tint the disc.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.0f);
    }
  }
  return Texture::FromRGBA(size, size, pixels.data());
}

// When the anchors coincide, `size` is the element's own size. When they are spread, it is added
// to the span between them: {0, 0} fills the parent, and {-20, -20} leaves 10 units free on each
// side with a centred pivot.
RectTransform& Element(Scene& scene, const std::string& name, Transform& parent, vec2 anchorMin,
                       vec2 anchorMax, vec2 position, vec2 size, vec2 pivot = {0.5f, 0.5f}) {
  auto& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
  rect.Place(anchorMin, anchorMax, position, size, pivot);
  return rect;
}

// An element placed from the panel's top-left corner (x right, y down), in canvas units.
RectTransform& AtTopLeft(Scene& scene, const std::string& name, Transform& parent, vec2 topLeft,
                         vec2 size) {
  // Canvas y runs upwards, so a distance down from the top is negated: {16, 64} becomes an offset
  // of (16, -64). The pivot is the element's own top-left corner, so that corner lands on the
  // point.
  return Element(scene, name, parent, {0, 1}, {0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
}

Image& AddImage(RectTransform& rect, Color color, std::shared_ptr<Texture> sprite = nullptr) {
  auto& image = rect.sceneObject().AddComponent<Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  return image;
}

// The label stretches over its whole parent, so its area is set by sizing the parent. Wrapping is
// off unless the caller turns it on afterwards.
Text& Label(Scene& scene, const std::string& name, Transform& parent, const std::string& text,
            float size, Text::Anchor alignment, Color color = {1, 1, 1, 1}) {
  auto& rect = Element(scene, name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& label = rect.sceneObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.alignment = alignment;
  label.color = color;
  label.wrap = false;
  return label;
}

// A sweep falling by an octave, with a short burst of noise at the same start to sharpen the
// attack.
AudioClipPtr ClickClip() {
  SynthTrack track(0.12f, 3);
  track.AddSweep(0.0f, 0.05f, 1400.0f, 700.0f, Waveform::Square, 0.25f,
                 {0.002f, 0.03f, 0.2f, 0.04f});
  track.AddNoiseBurst(0.0f, 0.02f, 0.2f, {0.001f, 0.015f, 0.0f, 0.0f}, 0.6f);
  return track.Build("UiDemoClick");
}

// Four bars of a calm progression (A, F#m, D, E) with a plucked melody over it, looping.
AudioClipPtr MusicClip() {
  // The length must match both parts for the loop to join up: four bars of 2 s make 8 s, and the
  // melody's 16 beats at 120 per minute also make 8 s.
  SynthTrack track(8.0f, 11);
  const Envelope pad{0.3f, 0.5f, 0.6f, 0.4f};
  const float bar = 2.0f;
  const std::initializer_list<int> chords[] = {
      {57, 61, 64}, {54, 57, 61}, {50, 54, 57}, {52, 56, 59}};
  // Each chord stops 0.4 s before the next bar, as long as the pad's last envelope value. The
  // final one starts at 6 s and ends at 7.6 s, leaving that time for it to die away before the
  // track ends.
  for (int i = 0; i < 4; ++i)
    track.AddChord(i * bar, bar - 0.4f, chords[i], Waveform::Triangle, 0.12f, pad);
  track.AddMelody(0.0f, 120.0f,
                  {{69, 1},
                   {73, 1},
                   {76, 2},
                   {73, 1},
                   {69, 1},
                   {66, 2},
                   {69, 1},
                   {74, 1},
                   {78, 2},
                   {76, 1},
                   {71, 1},
                   {-1, 2}},
                  Waveform::Sine, 0.18f, {0.005f, 0.2f, 0.3f, 0.2f});
  return track.Build("UiDemoMusic");
}

}  // namespace

void BuildUiDemoScene(Scene& scene) {
  // Runs first because it resets the render settings and creates the camera and scenery behind the
  // panel.
  BuildRenderDemoScene(scene);

  SceneObject& canvasObject = scene.CreateObject("DemoCanvas");
  canvasObject.AddComponent<RectTransform>();
  auto& canvas = canvasObject.AddComponent<Canvas>();
  // The sizes and offsets below are in units of this 1280 by 720 layout. A match of 0.5 weighs
  // width and height equally when the screen has another shape.
  canvas.referenceResolution = {1280, 720};
  canvas.matchWidthOrHeight = 0.5f;
  Transform& root = canvasObject.transform();
  // Added before the widgets, so that each can be connected as soon as it exists.
  auto& panelSetup = canvasObject.AddComponent<UiDemoPanel>();

  // Clicks and music have separate sources, so the volume slider changes the music without making
  // the clicks quieter.
  auto& sound = scene.CreateObject("SoundFX");
  panelSetup.effects = &sound.AddComponent<AudioSource>();
  panelSetup.click = ClickClip();
  auto& musicObject = scene.CreateObject("Music");
  auto& music = musicObject.AddComponent<AudioSource>();
  music.clip = MusicClip();
  music.loop = true;
  music.playOnCreate = true;
  music.SetVolume(kUiDemoStartVolume * 0.6f);
  panelSetup.music = &music;

  const auto disc = Disc(128);
  const Color track{0.24f, 0.27f, 0.34f, 1};
  const Color accent{0.96f, 0.58f, 0.12f, 1};

  // Hung from the canvas's top-left corner; the negative y margin moves it down into view.
  auto& panel = Element(scene, "Panel", root, {0, 1}, {0, 1}, {kUiDemoMargin, -kUiDemoMargin},
                        {kUiDemoPanelWidth, kUiDemoPanelHeight}, {0, 1});
  AddImage(panel, {0.07f, 0.09f, 0.15f, 0.88f});
  Transform& p = panel.transform();
  auto& title = AtTopLeft(scene, "Title", p, {16, 8}, {368, 44});
  Label(scene, "TitleText", title.transform(), "Flight deck", 30, Text::Anchor::MiddleLeft).bold =
      true;

  // Play button.
  auto& playRect = AtTopLeft(scene, "PlayButton", p, {16, 64}, {176, 56});
  AddImage(playRect, {0.20f, 0.62f, 0.32f, 1});
  auto& play = playRect.sceneObject().AddComponent<Button>();
  panelSetup.playLabel =
      &Label(scene, "PlayLabel", playRect.transform(), "Play", 26, Text::Anchor::MiddleCenter);
  play.onClick.AddListener(&panelSetup, &UiDemoPanel::HandlePlay);

  // Sound toggle: a box with a check mark, and its label.
  auto& toggleRect = AtTopLeft(scene, "SoundToggle", p, {208, 64}, {176, 56});
  AddImage(toggleRect, track);
  auto& toggle = toggleRect.sceneObject().AddComponent<Toggle>();
  auto& box =
      Element(scene, "Box", toggleRect.transform(), {0, 0.5f}, {0, 0.5f}, {30, 0}, {36, 36});
  // The box and the check mark ignore the pointer, so a press on them reaches the toggle's own
  // background image.
  AddImage(box, {0.92f, 0.93f, 0.96f, 1}).raycastTarget = false;
  auto& check =
      Element(scene, "Checkmark", box.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {22, 22});
  Image& mark = AddImage(check, accent);
  mark.raycastTarget = false;
  toggle.graphic = &mark;
  // In the 176-unit toggle this area is 120 wide and shifted right by 28, so it runs from 56 to
  // 176. The box ends at 48, which leaves a gap of 8.
  auto& toggleText =
      Element(scene, "SoundLabelArea", toggleRect.transform(), {0, 0}, {1, 1}, {28, 0}, {-56, 0});
  Label(scene, "SoundLabel", toggleText.transform(), "Sound", 26, Text::Anchor::MiddleLeft);
  toggle.onValueChanged.AddListener(&panelSetup, &UiDemoPanel::HandleSound);

  // Volume slider: a track, a fill up to the value, a handle at it.
  auto& caption = AtTopLeft(scene, "VolumeCaption", p, {16, 132}, {368, 30});
  Label(scene, "VolumeText", caption.transform(), "Volume", 22, Text::Anchor::MiddleLeft,
        {0.8f, 0.85f, 0.95f, 1});
  auto& sliderRect = AtTopLeft(scene, "VolumeSlider", p, {16, 168}, {368, 32});
  AddImage(sliderRect, track);
  auto& slider = sliderRect.sceneObject().AddComponent<Slider>();
  // Leaves 4 units of the track showing on each side of the fill.
  auto& fillArea =
      Element(scene, "FillArea", sliderRect.transform(), {0, 0}, {1, 1}, {0, 0}, {-8, -8});
  auto& fill = Element(scene, "Fill", fillArea.transform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
  AddImage(fill, accent).raycastTarget = false;
  // Narrower than the track by the handle's width of 24, so the handle's centre moves between 12
  // and 356 of the 368 units and the handle never sticks out at the ends.
  auto& handleArea =
      Element(scene, "HandleArea", sliderRect.transform(), {0, 0}, {1, 1}, {0, 0}, {-24, 0});
  // Anchored over the full height, so the 12 is extra: the handle stands 44 units tall on the
  // 32-unit track.
  auto& handle = Element(scene, "Handle", handleArea.transform(), {0, 0}, {0, 1}, {0, 0}, {24, 12});
  AddImage(handle, {0.97f, 0.97f, 1.0f, 1});
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  slider.onValueChanged.AddListener(&panelSetup, &UiDemoPanel::HandleVolume);

  // The gauge: a dark disc with the accent swept over it as far as the volume.
  const float half = kUiDemoGaugeSize * 0.5f;
  // The constants give the gauge's centre, while AtTopLeft wants a corner, hence the half size
  // taken off.
  auto& gauge =
      AtTopLeft(scene, "Gauge", p, {kUiDemoGaugeCentreX - half, kUiDemoGaugeCentreY - half},
                {kUiDemoGaugeSize, kUiDemoGaugeSize});
  AddImage(gauge, {0.16f, 0.18f, 0.24f, 1}, disc);
  // Fills the gauge exactly and uses the same disc texture, so the sweep covers the dark disc to
  // its rim.
  auto& gaugeFillRect =
      Element(scene, "GaugeFill", gauge.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image& gaugeFill = AddImage(gaugeFillRect, accent, disc);
  gaugeFill.type = Image::Type::Filled;
  gaugeFill.fillMethod = Image::FillMethod::Radial360;
  gaugeFill.fillOrigin = 2;  // from the top, clockwise
  gaugeFill.raycastTarget = false;
  panelSetup.gaugeFill = &gaugeFill;
  // The label gets the middle 60% of the width and 40% of the height, clear of the round edge.
  auto& gaugeText = Element(scene, "GaugeLabelArea", gauge.transform(), {0.2f, 0.3f}, {0.8f, 0.7f},
                            {0, 0}, {0, 0});
  Label(scene, "GaugeLabel", gaugeText.transform(), "FUEL", 24, Text::Anchor::MiddleCenter).bold =
      true;

  // The hint card, faded in and out by its canvas group.
  auto& hintRect = AtTopLeft(scene, "Hint", p, {232, 216}, {152, 200});
  // The group fades the card and its text together, so OnFrame has a single alpha to set.
  auto& hint = hintRect.sceneObject().AddComponent<CanvasGroup>();
  AddImage(hintRect, {0.93f, 0.94f, 0.98f, 1});
  auto& hintText =
      Element(scene, "HintTextArea", hintRect.transform(), {0, 0}, {1, 1}, {0, 0}, {-20, -20});
  Text& hintLabel =
      Label(scene, "HintText", hintText.transform(), "Tap Play, then steer with the arrows", 20,
            Text::Anchor::MiddleCenter, {0.10f, 0.12f, 0.20f, 1});
  // The sentence is too long for one line in the 132 units left inside the card.
  hintLabel.wrap = true;
  panelSetup.hint = &hint;

  // Set only after the listener and the gauge reference exist; any earlier, HandleVolume would
  // have no gauge to fill.
  slider.SetValue(kUiDemoStartVolume);
}

void RegisterUiDemoScene(Engine& engine) {
  engine.RegisterScene(kUiDemoScene, BuildUiDemoScene);
}
