#include "scenes/settings_screen.h"

#include <array>
#include <iterator>
#include <string>
#include <utility>

#include "airplane/controls_setting.h"
#include "audio/sound_settings.h"
#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/services/settings_store.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/toggle_group.h"
#include "scenes/ui_kit.h"
#include "ui/back_button.h"
#include "ui/cross_fade_canvas_groups.h"
#include "ui/display_settings.h"
#include "ui/scroll_list.h"

namespace {

using namespace engine;
using namespace ui_kit;
namespace names = settings_ui;

// The card keeps this far from the screen's edges and its content this far from its own.
constexpr float kCardInset = 16.0f;
constexpr float kCardPadding = 20.0f;
constexpr float kTabHeight = 56.0f;
constexpr float kTabWidth = 122.0f;
constexpr float kTabGap = 9.0f;
constexpr float kScrollButtonWidth = 56.0f;
// The page's scroll buttons sit together at its bottom right, far enough apart (and away from
// Back above them) for a finger on a phone's small screen.
constexpr float kScrollButtonPitch = 96.0f;

void AddSoundRows(SettingsRows& rows) {
  AddSliderRow(rows, rows.prefix + names::kMusicSlider, "Music", SoundSettings::MAX_VOLUME,
               SoundSettings::MusicVolume(), &SoundSettings::SetMusicVolume,
               &SoundSettings::PreviewMusicVolume)
      .focusPriority = 1;  // the first focus of a page is its first control
  AddSliderRow(rows, rows.prefix + names::kEffectsSlider, "Effects", SoundSettings::MAX_VOLUME,
               SoundSettings::EffectsVolume(), &SoundSettings::SetEffectsVolume,
               &SoundSettings::PreviewEffectsVolume);
}

void AddWindowRows(SettingsRows& rows) {
  Scene& scene = rows.scene;
  const std::string& prefix = rows.prefix;
  const Window* window = Window::Current();
  const bool fullscreen = window != nullptr ? window->fullscreen() : DisplaySettings::Fullscreen();
  ToggleParts full =
      MakeToggle(scene, prefix + names::kFullscreenToggle, rows.Add(prefix + "FullscreenRow"),
                 "Fullscreen", At({0, 1}, {0, 0}, {480, 48}), fullscreen);
  full.toggle.focusPriority = 1;
  full.toggle.onValueChanged.AddListener([](bool on) { DisplaySettings::SetFullscreen(on); });

  MakeBody(scene, prefix + "WindowSizeLabel", rows.Add(prefix + "WindowSizeLabelRow", 36),
           "Window size", At({0, 1}, {0, 0}, {480, 36}), colors::kInk, Text::Anchor::MiddleLeft)
      .bold = true;
  // Two sizes a row; one group over both rows.
  ToggleGroup* sizes = nullptr;
  // The size in force, not only the stored one: --window may have overridden it for this run.
  DisplaySettings::Size stored = DisplaySettings::WindowSize();
  if (window != nullptr && !window->fullscreen()) {
    const glm::ivec2 now = window->windowSize();
    stored = {now.x, now.y};
  }
  Transform* row = nullptr;
  for (size_t i = 0; i < DisplaySettings::SIZES.size(); ++i) {
    if (i % 2 == 0) row = &rows.Add(prefix + "WindowSizes" + std::to_string(i / 2));
    if (sizes == nullptr) sizes = &row->sceneObject().AddComponent<ToggleGroup>();
    const DisplaySettings::Size size = DisplaySettings::SIZES[i];
    const std::string label = std::to_string(size.width) + "\u00d7" + std::to_string(size.height);
    ToggleParts choice =
        MakeToggle(scene, prefix + names::kWindowSizeToggle + std::to_string(i), *row, label,
                   At({0, 1}, {240.0f * static_cast<float>(i % 2), 0}, {232, 48}), size == stored);
    choice.toggle.SetGroup(sizes);
    choice.toggle.onValueChanged.AddListener([size](bool on) {
      if (on) DisplaySettings::SetWindowSize(size);
    });
  }
}

// How much the renderer spends on a frame: stored by name, applied from the next frame on.
void AddQualityRow(SettingsRows& rows) {
  const RenderSystem* renderer =
      Engine::Exists() ? Engine::Current().GetSystem<RenderSystem>() : nullptr;
  const RenderQuality current = renderer != nullptr
                                    ? renderer->quality
                                    : ParseRenderQuality(Settings::GetString(kRenderQualityKey))
                                          .value_or(RenderQuality::Medium);
  static constexpr std::array<RenderQuality, 3> kQualities{
      RenderQuality::Low, RenderQuality::Medium, RenderQuality::High};
  AddChoiceRow(rows, rows.prefix + names::kQualityToggle, "Picture", {"Fast", "Balanced", "Best"},
               static_cast<int>(current == RenderQuality::Low      ? 0
                                : current == RenderQuality::Medium ? 1
                                                                   : 2),
               [](int i) {
                 const RenderQuality quality = kQualities[static_cast<size_t>(i)];
                 Settings::SetString(kRenderQualityKey, RenderQualityName(quality));
                 if (!Engine::Exists()) return;
                 if (RenderSystem* r = Engine::Current().GetSystem<RenderSystem>()) {
                   r->quality = quality;
                 }
               });
}

// A page: a clipped viewport with a ScrollList, and on its right the two buttons that scroll it
// by most of a view (for a finger or the mouse; the keys' focus scrolls it by itself).
struct Page {
  SceneObject& object;
  SettingsRows rows;
};
Page MakePage(Scene& scene, Transform& parent, const std::string& prefix, int index, float top) {
  const std::string name = prefix + names::kPage + std::to_string(index);
  RectTransform& page =
      MakeElement(scene, name, parent, {{0, 0}, {1, 1}, {0, -top * 0.5f}, {0, -top}, {0.5f, 0.5f}});
  RectTransform& viewport = MakeElement(
      scene, name + "View", page.transform(),
      {{0, 0}, {1, 1}, {-(kScrollButtonWidth + 8) * 0.5f, 0}, {-(kScrollButtonWidth + 8), 0}});
  viewport.sceneObject().AddComponent<RectMask>();
  AddImage(viewport, {1, 1, 1, 0});  // takes the drags between the rows' controls
  RectTransform& content =
      MakeElement(scene, name + "Rows", viewport.transform(),
                  {{0.5f, 1}, {0.5f, 1}, {0, 0}, {SettingsRows::WIDTH, 0}, {0.5f, 1}});
  auto& list = viewport.sceneObject().AddComponent<ScrollList>();
  list.viewport = &viewport;
  list.content = &content;
  const Ref<ScrollList> ref(&list);
  for (const float direction : {1.0f, -1.0f}) {
    const bool up = direction > 0;
    ButtonParts arrow = MakeButton(
        scene, name + (up ? "Up" : "Down"), page.transform(), up ? "\u25b2" : "\u25bc",
        At({1, 0}, {0, up ? kScrollButtonPitch : 0.0f}, {kScrollButtonWidth, kScrollButtonWidth}),
        ButtonKind::Quiet);
    arrow.button.navigable = false;  // the keys' focus scrolls the list itself
    arrow.button.onClick.AddListener([ref, direction] {
      if (ScrollList* l = ref.get()) l->ScrollBy(-direction * (l->viewportHeight() - 60.0f));
    });
    (up ? list.upButton : list.downButton) = &arrow.button.sceneObject();
  }
  Page made{page.sceneObject(), SettingsRows(scene, content.transform(), prefix)};
  made.rows.page = &page;
  made.rows.viewport = &viewport;
  return made;
}

}  // namespace

SettingsRows::SettingsRows(Scene& scene, Transform& parent, std::string prefix, vec2 origin,
                           float width, float gap)
    : scene(scene),
      prefix(std::move(prefix)),
      width(width),
      _parent(parent),
      _origin(origin),
      _gap(gap) {}

Transform& SettingsRows::Add(const std::string& name, float height) {
  RectTransform& row =
      MakeElement(scene, name, _parent, At({0, 1}, _origin + vec2(0, -_cursor), {width, height}));
  _cursor += height + _gap;
  return row.transform();
}

Slider& AddSliderRow(SettingsRows& rows, const std::string& name, const std::string& label, int max,
                     int value, std::function<void(int)> store, std::function<void(int)> preview,
                     float height) {
  Scene& scene = rows.scene;
  const float width = rows.width;
  Transform& c = rows.Add(name + "Row", height);
  MakeBody(scene, name + "Label", c, label, At({0, 1}, {0, 0}, {130, height}), colors::kInk,
           Text::Anchor::MiddleLeft)
      .bold = true;
  SliderParts slider = MakeSlider(scene, name, c, At({0, 1}, {136, 0}, {width - 210, height}));
  slider.slider.SetRange(0, static_cast<float>(max), true);
  slider.slider.SetValueWithoutNotify(static_cast<float>(value));
  Text& number = MakeBody(scene, name + "Value", c, std::to_string(value),
                          At({0, 1}, {width - 64, 0}, {64, height}), colors::kInkSoft,
                          Text::Anchor::MiddleRight);
  auto stores = std::make_shared<std::function<void(int)>>(std::move(store));
  slider.slider.onValueChanged.AddListener([stores, preview = std::move(preview),
                                            ref = Ref<Text>(&number),
                                            dragged = Ref<Slider>(&slider.slider)](float v) {
    const int chosen = static_cast<int>(v);
    const Slider* s = dragged.get();
    if (s != nullptr && s->isPressed()) {
      if (preview) preview(chosen);
    } else {
      (*stores)(chosen);
    }
    if (Text* t = ref.get()) t->text = std::to_string(chosen);
  });
  slider.slider.onRelease.AddListener([stores](float v) { (*stores)(static_cast<int>(v)); });
  return slider.slider;
}

void AddChoiceRow(SettingsRows& rows, const std::string& name, const std::string& label,
                  const std::vector<std::string>& choices, int selected,
                  std::function<void(int)> choose, float labelWidth) {
  Transform& row = rows.Add(name + "Row");
  MakeBody(rows.scene, name + "Label", row, label, At({0, 1}, {0, 0}, {labelWidth, 48}),
           colors::kInk, Text::Anchor::MiddleLeft)
      .bold = true;
  auto& group = row.sceneObject().AddComponent<ToggleGroup>();
  const float each = (rows.width - labelWidth) / static_cast<float>(choices.size());
  auto shared = std::make_shared<std::function<void(int)>>(std::move(choose));
  for (size_t i = 0; i < choices.size(); ++i) {
    const int index = static_cast<int>(i);
    ToggleParts choice =
        MakeToggle(rows.scene, name + std::to_string(i), row, choices[i],
                   At({0, 1}, {labelWidth + each * static_cast<float>(i), 0}, {each - 10.0f, 48}),
                   index == selected);
    choice.toggle.SetGroup(&group);
    choice.toggle.onValueChanged.AddListener([shared, index](bool on) {
      if (on) (*shared)(index);
    });
  }
}

void AddSteeringRows(SettingsRows& rows, RectTransform& panel) {
  Scene& scene = rows.scene;
  const std::string& prefix = rows.prefix;
  const float w = rows.width;
  MakeHeading(scene, prefix + "ControlsHeading", rows.Add(prefix + "ControlsHeadingRow", 40),
              "Controls", At({0, 1}, {0, 0}, {w, 40}));
  auto& schemes = panel.sceneObject().AddComponent<ToggleGroup>();
  struct Scheme {
    const char* name;
    const char* label;
    const char* detail;
  };
  const Scheme schemeRows[] = {
      {names::kClassicToggle, "Classic", "Keyboard flying, with roll."},
      {names::kMouseToggle, "Mouse", "The mouse moves the nose."},
      // The roll choice is kept with the settings but does not change how the plane flies, so
      // Casual says so rather than promise a plane without roll.
      {names::kCasualToggle, "Casual", "Steers as Classic does."},
  };
  Toggle* toggles[3] = {};
  for (int i = 0; i < 3; ++i) {
    Transform& row = rows.Add(prefix + schemeRows[i].name + "Row");
    ToggleParts choice = MakeToggle(scene, prefix + schemeRows[i].name, row, schemeRows[i].label,
                                    At({0, 1}, {0, 0}, {150, 48}), false);
    choice.label.bold = true;
    choice.toggle.SetGroup(&schemes);
    MakeBody(scene, prefix + schemeRows[i].name + "Detail", row, schemeRows[i].detail,
             At({0, 1}, {156, 0}, {w - 156, 48}), colors::kInkSoft, Text::Anchor::MiddleLeft);
    toggles[i] = &choice.toggle;
  }
  toggles[0]->focusPriority = 1;
  ToggleParts inverse =
      MakeToggle(scene, prefix + names::kInversePitchToggle,
                 rows.Add(prefix + names::kInversePitchToggle + "Row"),
                 "Inverse pitch (pull back to climb)", At({0, 1}, {0, 0}, {w, 48}), false);

  auto& setting = panel.sceneObject().AddComponent<ControlsSetting>();
  setting.classicControls = toggles[0];
  setting.mouseControls = toggles[1];
  setting.casualControls = toggles[2];
  setting.inversePitchStandalone = &inverse.toggle;
  // The group turns the old scheme off before the new one on, so each scheme only has to say
  // what it switches: classic the roll, mouse the mouse (and with it the roll), casual no roll.
  Ref<ControlsSetting> ref(&setting);
  toggles[0]->onValueChanged.AddListener([ref](bool on) {
    if (ref) ref->OnRollEnabledChanged(on);
  });
  toggles[1]->onValueChanged.AddListener([ref](bool on) {
    if (ref) ref->OnMouseEnabledChanged(on);
  });
  toggles[2]->onValueChanged.AddListener([ref](bool on) {
    if (ref && on) ref->OnRollEnabledChanged(false);
  });
  inverse.toggle.onValueChanged.AddListener([ref](bool on) {
    if (ref) ref->OnInversePitchChanged(on);
  });
  AddSteeringFeelRows(rows);
}

void BuildSteeringSettings(Scene& scene, Transform& c, RectTransform& panel,
                           const std::string& prefix, vec2 at) {
  SettingsRows rows(scene, c, prefix, at, 480.0f, 8.0f);
  AddSteeringRows(rows, panel);
}

SettingsScreen BuildSettingsScreen(Scene& scene, Transform& root, const std::string& prefix) {
  RectTransform& panel = MakeElement(scene, prefix + names::kPanel, root, Fill());
  auto& group = panel.sceneObject().AddComponent<CanvasGroup>();
  MakeBackdrop(scene, prefix + "SettingsBackdrop", panel.transform());
  // The card stretches over the screen (its picture is sliced), so that the pages show as many
  // rows as fit at every screen and interface size.
  RectTransform& card =
      MakeElement(scene, prefix + "SettingsCard", panel.transform(), Fill(kCardInset));
  // Opaque: over the paused flight the counter, the fuel gauge and the pause button would show
  // through a card that lets the picture through.
  AddImage(card, {colors::kCard.r, colors::kCard.g, colors::kCard.b, 1.0f},
           RoundedRectTexture(96, 96, kCornerRadius))
      .raycastTarget = true;
  RectTransform& content =
      MakeElement(scene, prefix + "SettingsContent", card.transform(), Fill(kCardPadding));
  Transform& c = content.transform();

  const char* tabLabels[names::kPageCount] = {"Sound", "Display", "Controls", "Keys", "Access"};
  std::array<Ref<SceneObject>, names::kPageCount> pages;
  std::array<Ref<Image>, names::kPageCount> tabFaces;
  std::array<Ref<Text>, names::kPageCount> tabTexts;
  auto show = std::make_shared<std::function<void(int)>>();
  for (int i = 0; i < names::kPageCount; ++i) {
    ButtonParts tab = MakeButton(
        scene, prefix + names::kTab + std::to_string(i), c, tabLabels[i],
        At({0, 1}, {(kTabWidth + kTabGap) * static_cast<float>(i), 0}, {kTabWidth, kTabHeight}),
        ButtonKind::Quiet);
    tab.label.fontSize = kBodySize;
    tabFaces[static_cast<size_t>(i)] = &tab.face;
    tabTexts[static_cast<size_t>(i)] = &tab.label;
    tab.button.onClick.AddListener([show, i] { (*show)(i); });
  }

  const float top = kTabHeight + 16.0f;
  for (int i = 0; i < names::kPageCount; ++i) {
    Page page = MakePage(scene, c, prefix, i, top);
    SettingsRows& rows = page.rows;
    switch (i) {
      case names::kSoundPage:
        AddSoundRows(rows);
        break;
      case names::kDisplayPage:
        if (DisplaySettings::Available()) AddWindowRows(rows);
#ifdef __EMSCRIPTEN__
        AddBrowserDisplayRows(rows);
#endif
        AddQualityRow(rows);
        break;
      case names::kControlsPage:
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
        AddTouchSteeringRows(rows, panel);  // a phone's own first
#endif
        AddSteeringRows(rows, panel);
        break;
      case names::kKeysPage:
        AddKeyBindingRows(rows);
        break;
      case names::kAccessPage:
        AddAccessRows(rows);
        break;
      default:
        break;
    }
    pages[static_cast<size_t>(i)] = &page.object;
  }
  *show = [pages, tabFaces, tabTexts](int shown) {
    for (size_t i = 0; i < pages.size(); ++i) {
      const bool on = static_cast<int>(i) == shown;
      if (SceneObject* page = pages[i].get()) page->SetActive(on);
      if (Image* face = tabFaces[i].get()) face->color = on ? colors::kSky : colors::kQuiet;
      if (Text* text = tabTexts[i].get()) text->color = on ? colors::kLight : colors::kInk;
    }
  };
  (*show)(names::kSoundPage);

  ButtonParts back = MakeButton(scene, prefix + names::kBackButton, c, "Back",
                                At({1, 1}, {0, 0}, {kTabWidth, kTabHeight}), ButtonKind::Quiet);
  back.label.fontSize = kBodySize;
  // The back button's swap: this screen fades out and the menu (set by the caller) fades in.
  auto& fade = back.button.sceneObject().AddComponent<CrossFadeCanvasGroups>();
  fade.fromGroup = &group;
  fade.speed = 4.0f;
  AddBackKey(back.button);
  auto& leave = back.button.sceneObject().AddComponent<BackButton>();
  back.button.onClick.AddListener(&leave, &BackButton::Activate);

  group.SetAlpha(0.0f);
  panel.sceneObject().SetActive(false);
  return {group, leave};
}
