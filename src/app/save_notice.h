#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"

namespace engine {
class SettingsStore;
}

// A small dark strip at the bottom of the screen, over every scene, that says when this run's
// progress is not being saved (another copy of the game holds the save, the file cannot be used,
// saving has stopped for a while) and is gone while it is.
//
// It asks `text` at start and again each time the store's saving stops or comes back; the store
// must outlive the notice's object (it does: the store lives for the whole run).
class SaveNotice : public engine::Component {
 public:
  static SaveNotice& Build(engine::Scene& scene, engine::SettingsStore& store,
                           std::function<std::string()> text);

  // Shows what `text` says now, or hides the strip when it says nothing.
  void Refresh();
  bool shown() const;
  std::string shownText() const;

  engine::Ref<engine::SceneObject> strip;
  engine::Ref<engine::Text> label;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::SettingsStore* _store = nullptr;
  std::function<std::string()> _text;
};
