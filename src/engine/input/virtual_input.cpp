#include "engine/input/virtual_input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input_easing.h"

namespace engine {

namespace {

struct AxisBinding {
  enum class Kind { Keys, PadAxis, MouseY };
  std::string name;
  Kind kind = Kind::Keys;
  // Keys: the two ends. Keys and pad buttons are eased in and out; a pad axis direction among
  // them reads as the stick's travel that way.
  InputSource negative;
  InputSource positive;
  GamepadAxis padAxis = GamepadAxis::LeftX;
  float scale = 1.0f;  // pad and mouse
  float value = 0.0f;
  // Keys: how far the axis has come towards `direction` (-1 or +1), see virtual_input_easing.h.
  float progress = 0.0f;
  float direction = 0.0f;
};

struct ButtonBinding {
  std::string name;
  InputSource source;
  // A pad axis direction as a button: held past half its travel, updated by UpdateBindings.
  bool held = false;
  bool down = false;
  bool up = false;
};

// The std::less<> comparator lets the maps be searched with a string_view, without building a
// std::string for each lookup.
struct Layer {
  std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>> axes;
  std::map<std::string, std::shared_ptr<VirtualButton>, std::less<>> buttons;
  std::vector<AxisBinding> axisBindings;
  std::vector<ButtonBinding> buttonBindings;
  std::map<std::string, float, std::less<>> bound;  // summed axis bindings, per name
};

// Built on the first call, so code that runs during static initialization can already register or
// bind.
Layer& L() {
  static Layer layer;
  return layer;
}

// Stick travel inside this reads 0; the rest is stretched back to 0..1.
constexpr float kDeadZone = 0.15f;

float DeadZone(float v) {
  const float magnitude = std::abs(v);
  if (magnitude <= kDeadZone) return 0.0f;
  return std::copysign(std::min((magnitude - kDeadZone) / (1.0f - kDeadZone), 1.0f), v);
}

bool Held(const ButtonBinding& b) {
  return b.source.kind == InputSource::Kind::PadAxis ? b.held : b.source.Held();
}
bool Down(const ButtonBinding& b) {
  switch (b.source.kind) {
    case InputSource::Kind::Key:
      return Input::GetKeyDown(static_cast<KeyCode>(b.source.code));
    case InputSource::Kind::PadButton:
      return Input::GetGamepadButtonDown(static_cast<GamepadButton>(b.source.code));
    case InputSource::Kind::PadAxis:
      return b.down;
    case InputSource::Kind::None:
      break;
  }
  return false;
}
bool Up(const ButtonBinding& b) {
  switch (b.source.kind) {
    case InputSource::Kind::Key:
      return Input::GetKeyUp(static_cast<KeyCode>(b.source.code));
    case InputSource::Kind::PadAxis:
      return b.up;
    default:
      return false;
  }
}

// A binding end that is digital (a key, a pad button) counts towards the eased part of a keys
// binding; a pad axis direction is read as it stands.
float Digital(const InputSource& s) {
  return s.kind == InputSource::Kind::PadAxis ? 0.0f : s.Amount();
}
float Analog(const InputSource& s) {
  return s.kind == InputSource::Kind::PadAxis ? input_easing::PadResponse(s.Amount()) : 0.0f;
}

// Bindings of one name are alternatives: the first that passes `test` decides, and a name without
// bindings gives false.
template <class Test>
bool AnyBinding(std::string_view name, Test test) {
  for (const ButtonBinding& b : L().buttonBindings) {
    if (b.name == name && test(b)) return true;
  }
  return false;
}

}  // namespace

// Only the change from released to held stamps the frame, so repeated calls during a hold don't
// make GetButtonDown true again.
void VirtualButton::Pressed() {
  if (_held) return;
  _held = true;
  _downFrame = Input::frame() + 1;
}

void VirtualButton::Released() {
  if (!_held) return;
  _held = false;
  _upFrame = Input::frame() + 1;
}

// Nothing has to clear the stamp: it stops matching as soon as Input::frame() moves on. A press in
// frame 7 stores 8, which equals frame() + 1 in frame 7 alone.
bool VirtualButton::GetButtonDown() const {
  return _downFrame == Input::frame() + 1;
}
bool VirtualButton::GetButtonUp() const {
  return _upFrame == Input::frame() + 1;
}

bool VirtualInput::RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& axis) {
  if (!axis) return false;
  if (L().axes.count(axis->name()) != 0) {
    Log::Error("A virtual axis named \"" + axis->name() + "\" is already registered.");
    return false;
  }
  L().axes.emplace(axis->name(), axis);
  return true;
}

bool VirtualInput::RegisterVirtualButton(const std::shared_ptr<VirtualButton>& button) {
  if (!button) return false;
  if (L().buttons.count(button->name()) != 0) {
    Log::Error("A virtual button named \"" + button->name() + "\" is already registered.");
    return false;
  }
  L().buttons.emplace(button->name(), button);
  return true;
}

void VirtualInput::UnRegisterVirtualAxis(std::string_view name) {
  if (auto it = L().axes.find(name); it != L().axes.end()) L().axes.erase(it);
}

void VirtualInput::UnRegisterVirtualButton(std::string_view name) {
  if (auto it = L().buttons.find(name); it != L().buttons.end()) L().buttons.erase(it);
}

bool VirtualInput::AxisExists(std::string_view name) {
  return L().axes.find(name) != L().axes.end();
}
bool VirtualInput::ButtonExists(std::string_view name) {
  return L().buttons.find(name) != L().buttons.end();
}

// The caller shares ownership, so the axis it holds stays valid after being unregistered, though
// reads by name no longer reach it.
std::shared_ptr<VirtualAxis> VirtualInput::VirtualAxisReference(std::string_view name) {
  auto it = L().axes.find(name);
  return it == L().axes.end() ? nullptr : it->second;
}

// The total isn't limited: a registered value of 0.8 and a bound sum of 1 read as 1.8.
float VirtualInput::GetAxis(std::string_view name) {
  float value = 0.0f;
  if (auto it = L().axes.find(name); it != L().axes.end()) value += it->second->GetValue();
  if (auto it = L().bound.find(name); it != L().bound.end()) value += it->second;
  return value;
}

bool VirtualInput::GetButton(std::string_view name) {
  if (auto it = L().buttons.find(name); it != L().buttons.end() && it->second->GetButton())
    return true;
  return AnyBinding(name, Held);
}

bool VirtualInput::GetButtonDown(std::string_view name) {
  if (auto it = L().buttons.find(name); it != L().buttons.end() && it->second->GetButtonDown())
    return true;
  return AnyBinding(name, Down);
}

bool VirtualInput::GetButtonUp(std::string_view name) {
  if (auto it = L().buttons.find(name); it != L().buttons.end() && it->second->GetButtonUp())
    return true;
  return AnyBinding(name, Up);
}

void VirtualInput::SetAxis(std::string_view name, float value) {
  auto it = L().axes.find(name);
  if (it == L().axes.end()) {
    Log::Warning("No virtual axis named \"" + std::string(name) + "\" is registered.");
    return;
  }
  it->second->Update(value);
}

void VirtualInput::SetButtonDown(std::string_view name) {
  auto it = L().buttons.find(name);
  if (it == L().buttons.end()) {
    Log::Warning("No virtual button named \"" + std::string(name) + "\" is registered.");
    return;
  }
  it->second->Pressed();
}

void VirtualInput::SetButtonUp(std::string_view name) {
  auto it = L().buttons.find(name);
  if (it == L().buttons.end()) {
    Log::Warning("No virtual button named \"" + std::string(name) + "\" is registered.");
    return;
  }
  it->second->Released();
}

void VirtualInput::BindKeys(std::string_view axis, KeyCode negative, KeyCode positive) {
  BindSources(axis, InputSource::Key(negative), InputSource::Key(positive));
}

void VirtualInput::BindSources(std::string_view axis, InputSource negative, InputSource positive) {
  if (negative.none() && positive.none()) return;
  AxisBinding b;
  b.name = axis;
  b.kind = AxisBinding::Kind::Keys;
  b.negative = negative;
  b.positive = positive;
  L().axisBindings.push_back(b);
}

void VirtualInput::BindGamepadAxis(std::string_view axis, GamepadAxis padAxis, float scale) {
  AxisBinding b;
  b.name = axis;
  b.kind = AxisBinding::Kind::PadAxis;
  b.padAxis = padAxis;
  b.scale = scale;
  L().axisBindings.push_back(b);
}

void VirtualInput::BindMouseY(std::string_view axis, float scale) {
  AxisBinding b;
  b.name = axis;
  b.kind = AxisBinding::Kind::MouseY;
  b.scale = scale;
  L().axisBindings.push_back(b);
}

void VirtualInput::BindKey(std::string_view button, KeyCode key) {
  BindSource(button, InputSource::Key(key));
}

void VirtualInput::BindGamepadButton(std::string_view button, GamepadButton padButton) {
  BindSource(button, InputSource::Button(padButton));
}

void VirtualInput::BindSource(std::string_view button, InputSource source) {
  if (source.none()) return;
  ButtonBinding b;
  b.name = button;
  b.source = source;
  L().buttonBindings.push_back(b);
}

void VirtualInput::ClearBindings() {
  L().axisBindings.clear();
  L().buttonBindings.clear();
  L().bound.clear();
}

void VirtualInput::UseDesktopBindings() {
  ClearBindings();
  BindKeys("Roll", KeyCode::Left, KeyCode::Right);
  BindKeys("Roll", KeyCode::A, KeyCode::D);
  BindGamepadAxis("Roll", GamepadAxis::LeftX);
  BindKeys("Pitch", KeyCode::Up, KeyCode::Down);
  BindKeys("Pitch", KeyCode::W, KeyCode::S);
  BindGamepadAxis("Pitch", GamepadAxis::LeftY);
  BindKeys("Yaw", KeyCode::Q, KeyCode::E);
  BindGamepadAxis("Yaw", GamepadAxis::RightX);
  BindMouseY("Mouse Y");
  BindKey("Brakes", KeyCode::Space);
  BindKey("Brakes", KeyCode::LeftShift);
  BindGamepadButton("Brakes", GamepadButton::B);
  BindGamepadButton("Brakes", GamepadButton::LeftShoulder);
  BindKey("Pause", KeyCode::Escape);
  BindKey("Pause", KeyCode::P);
  BindGamepadButton("Pause", GamepadButton::Start);
  BindMenuKeys();
}

void VirtualInput::BindMenuKeys() {
  BindKey("Cancel", KeyCode::Escape);
  BindKey("Cancel", KeyCode::Back);
  BindGamepadButton("Cancel", GamepadButton::Back);
  BindGamepadButton("Cancel", GamepadButton::Start);
}

void VirtualInput::UpdateBindings(float realDelta) {
  Layer& layer = L();
  layer.bound.clear();
  for (AxisBinding& b : layer.axisBindings) {
    switch (b.kind) {
      case AxisBinding::Kind::Keys: {
        const float target = Digital(b.positive) - Digital(b.negative);
        if (target != 0.0f && target != b.direction) {
          b.progress = 0.0f;  // reversing starts from the centre
          b.direction = target;
        }
        b.progress = input_easing::StepKeyProgress(b.progress, target != 0.0f, realDelta);
        b.value = b.direction * input_easing::KeyAxisValue(b.progress) + Analog(b.positive) -
                  Analog(b.negative);
        break;
      }
      case AxisBinding::Kind::PadAxis:
        b.value = input_easing::PadResponse(DeadZone(Input::GetGamepadAxis(b.padAxis))) * b.scale;
        break;
      case AxisBinding::Kind::MouseY:
        b.value = Input::mouseDelta().y * b.scale;
        break;
    }
    layer.bound[b.name] += b.value;
  }
  for (auto& [name, value] : layer.bound) value = std::clamp(value, -1.0f, 1.0f);
  for (ButtonBinding& b : layer.buttonBindings) {
    if (b.source.kind != InputSource::Kind::PadAxis) continue;
    const bool held = b.source.Held();
    b.down = held && !b.held;
    b.up = !held && b.held;
    b.held = held;
  }
}

void VirtualInput::Reset() {
  L().axes.clear();
  L().buttons.clear();
  ClearBindings();
}

}  // namespace engine
