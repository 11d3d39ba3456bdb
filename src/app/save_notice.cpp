#include "app/save_notice.h"

#include <utility>

#include "engine/services/settings_store.h"
#include "scenes/ui_kit.h"

namespace {
constexpr float kHeight = 34.0f;   // canvas units
constexpr float kEndRoom = 20.0f;  // between the words and each end
}  // namespace

SaveNotice& SaveNotice::Build(engine::Scene& scene, engine::SettingsStore& store,
                              std::function<std::string()> text) {
  engine::Scene::ConstructionScope scope(scene);
  // Above the scenes' own canvases, below the full-screen ad.
  engine::Canvas& canvas = ui_kit::MakeCanvas(scene, "SaveNotice", 900);
  engine::SceneObject& root = canvas.sceneObject();
  auto& notice = root.AddComponent<SaveNotice>();
  notice._store = &store;
  notice._text = std::move(text);
  auto& stripRect = ui_kit::MakeElement(scene, "Strip", root.transform(),
                                        ui_kit::At({0.5f, 0.0f}, {0.0f, 8.0f}, {600.0f, kHeight}));
  ui_kit::AddImage(stripRect, {0.04f, 0.10f, 0.22f, 0.78f},
                   ui_kit::RoundedRectTexture(600.0f, kHeight, kHeight * 0.5f));
  notice.strip = stripRect.sceneObject();
  notice.label = ui_kit::MakeBody(scene, "Label", stripRect.transform(), "", ui_kit::Fill(4.0f),
                                  ui_kit::colors::kLight, engine::Text::Anchor::MiddleCenter);
  notice.label->fontSize = 18.0f;
  notice.label->wrap = false;
  root.SetSurvivesLoads();
  notice.Refresh();
  return notice;
}

void SaveNotice::OnEnabled() {
  if (_store != nullptr) _store->SetSavingListener([this] { Refresh(); });
}

void SaveNotice::OnDisabled() {
  if (_store != nullptr) _store->SetSavingListener(nullptr);
}

void SaveNotice::Refresh() {
  const std::string text = _text ? _text() : std::string();
  if (label) label->text = text;
  if (!strip) return;
  strip->SetActive(!text.empty());
  // The strip fits its words, with room at the rounded ends.
  auto* rect = strip->GetComponent<engine::RectTransform>();
  if (rect != nullptr && label && !text.empty()) {
    rect->SetSizeDelta({label->PreferredSize().x + 2.0f * kEndRoom, kHeight});
  }
}

bool SaveNotice::shown() const {
  return strip && strip->activeSelf();
}

std::string SaveNotice::shownText() const {
  return shown() && label ? label->text : std::string();
}
