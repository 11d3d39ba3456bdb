#include "engine/input/input_source.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/input/input.h"

namespace engine {

namespace {

// Stick travel inside this reads 0 (as the virtual input's dead zone).
constexpr float kDeadZone = 0.15f;

constexpr int kPadButtons = static_cast<int>(GamepadButton::Count);
constexpr int kPadAxes = static_cast<int>(GamepadAxis::Count);

bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

float InputSource::Amount() const {
  switch (kind) {
    case Kind::Key:
      return Input::GetKey(static_cast<KeyCode>(code)) ? 1.0f : 0.0f;
    case Kind::PadButton:
      return Input::GetGamepadButton(static_cast<GamepadButton>(code)) ? 1.0f : 0.0f;
    case Kind::PadAxis: {
      const float travel =
          Input::GetGamepadAxis(static_cast<GamepadAxis>(code)) * static_cast<float>(sign);
      if (travel <= kDeadZone) return 0.0f;
      return std::min((travel - kDeadZone) / (1.0f - kDeadZone), 1.0f);
    }
    case Kind::None:
      break;
  }
  return 0.0f;
}

bool InputSource::Held() const {
  return kind == Kind::PadAxis ? Amount() >= 0.5f : Amount() > 0.0f;
}

std::string InputSource::DisplayName() const {
  switch (kind) {
    case Kind::Key: {
      const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
      return name != nullptr && *name != '\0' ? name : "Key " + std::to_string(code);
    }
    case Kind::PadButton: {
      // The face buttons by the labels the connected pad carries.
      if (code >= 0 && code <= static_cast<int>(GamepadButton::Start)) {
        static const char* const kFace[3][7] = {
            {"Pad A", "Pad B", "Pad X", "Pad Y", "Pad Back", "Pad Guide", "Pad Start"},
            {"Cross", "Circle", "Square", "Triangle", "Share", "PS button", "Options"},
            {"Pad A", "Pad B", "Pad X", "Pad Y", "Pad −", "Pad Home", "Pad +"}};
        return kFace[static_cast<int>(Input::gamepadLayout())][code];
      }
      static const char* const kOthers[] = {"Left stick",     "Right stick", "Left shoulder",
                                            "Right shoulder", "D-pad up",    "D-pad down",
                                            "D-pad left",     "D-pad right"};
      const int other = code - static_cast<int>(GamepadButton::LeftStick);
      return other >= 0 && other < 8 ? kOthers[other] : "Pad button";
    }
    case Kind::PadAxis: {
      const bool positive = sign > 0;
      switch (static_cast<GamepadAxis>(code)) {
        case GamepadAxis::LeftX:
          return positive ? "Left stick right" : "Left stick left";
        case GamepadAxis::LeftY:
          return positive ? "Left stick down" : "Left stick up";
        case GamepadAxis::RightX:
          return positive ? "Right stick right" : "Right stick left";
        case GamepadAxis::RightY:
          return positive ? "Right stick down" : "Right stick up";
        case GamepadAxis::LeftTrigger:
          return "Left trigger";
        case GamepadAxis::RightTrigger:
          return "Right trigger";
        case GamepadAxis::Count:
          break;
      }
      return "Pad axis";
    }
    case Kind::None:
      break;
  }
  return "\u2014";  // an empty slot
}

std::string InputSource::Token() const {
  switch (kind) {
    case Kind::Key:
      return "k" + std::to_string(code);
    case Kind::PadButton:
      return "b" + std::to_string(code);
    case Kind::PadAxis:
      return "a" + std::to_string(code) + (sign < 0 ? "-" : "+");
    case Kind::None:
      break;
  }
  return "-";
}

InputSource InputSource::Parse(const std::string& token, bool& ok) {
  ok = true;
  if (token == "-") return {};
  ok = false;
  if (token.size() < 2) return {};
  const std::string_view rest = std::string_view(token).substr(1);
  int value = 0;
  switch (token[0]) {
    case 'k':
      // Keys are SDL key codes: characters, or a scancode with bit 30 set.
      if (!ParseInt(rest, value) || value <= 0) return {};
      if (value >= 0x110000 && (value & ~0x400003ff) != 0) return {};
      ok = true;
      return Key(static_cast<KeyCode>(value));
    case 'b':
      if (!ParseInt(rest, value) || value < 0 || value >= kPadButtons) return {};
      ok = true;
      return Button(static_cast<GamepadButton>(value));
    case 'a': {
      const char direction = rest.back();
      if ((direction != '+' && direction != '-') ||
          !ParseInt(rest.substr(0, rest.size() - 1), value) || value < 0 || value >= kPadAxes) {
        return {};
      }
      ok = true;
      return Axis(static_cast<GamepadAxis>(value), direction == '-' ? -1 : 1);
    }
    default:
      return {};
  }
}

}  // namespace engine
