/*
 * Compares the configured input mode with the fixed running mode when enabled, and applies the
 * result to the listed objects, the direct children and the listed components.
 */
#include "airplane/mobile_input_dependent_content.h"

#include "engine/core/transform.h"

void MobileInputDependentContent::OnEnabled() {
  // The default inputMode is StandaloneInput, so a component left unconfigured hides its content.
  const bool show = inputMode == RUNNING_MODE;
  for (const engine::Ref<engine::SceneObject>& object : content) {
    if (engine::SceneObject* item = object.get()) item->SetActive(show);
  }
  if (childrenOfThisObject) {
    // A copy: switching a child may run code that changes the hierarchy.
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) child->sceneObject().SetActive(show);
  }
  for (const engine::Ref<engine::Component>& behaviour : behaviours) {
    if (engine::Component* component = behaviour.get()) component->SetEnabled(show);
  }
}
