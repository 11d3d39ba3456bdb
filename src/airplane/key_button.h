#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/key_code.h"
#include "engine/ui/button.h"

// Lets keys and named virtual buttons click the on-screen button on the same object: in a frame
// in which any of them went down, the button is clicked once. A button that is not interactable
// (itself or through a canvas group) ignores them.
class KeyButton : public engine::Component {
 public:
  std::vector<std::string> axis;  // virtual button names
  std::vector<engine::KeyCode> keys;

  engine::Button* button() const { return _button.get(); }

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  bool AnyWentDown() const;

  engine::Ref<engine::Button> _button;
};
