#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Marks the desktop and the mobile variant of a piece of UI for the scene builder. It has no
// behaviour of its own: which variant shows is decided by MobileInputDependentContent.
class PlatformDependentActivator : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> standalone;
  engine::Ref<engine::SceneObject> mobile;
};
