#include "airplane/flight_bindings.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/input/virtual_input.h"
#include "engine/services/settings_store.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::InputSource;
using engine::KeyCode;

namespace {

struct ActionText {
  const char* name;
  const char* label;
};
constexpr ActionText kActions[FlightBindings::ACTION_COUNT] = {
    {"PitchUp", "Nose up"},        {"PitchDown", "Nose down"},
    {"BankLeft", "Bank left"},     {"BankRight", "Bank right"},
    {"RudderLeft", "Rudder left"}, {"RudderRight", "Rudder right"},
    {"Brakes", "Air brakes"},      {"Pause", "Pause"},
};

void Store(const FlightBindings::Table& table) {
  engine::Settings::SetString(FlightBindings::KEY, FlightBindings::Format(table));
}

// Empties every slot that repeats a source bound earlier in the table.
bool DropRepeats(FlightBindings::Table& table) {
  bool dropped = false;
  for (int a = 0; a < FlightBindings::ACTION_COUNT; ++a) {
    for (int s = 0; s < FlightBindings::SLOTS; ++s) {
      InputSource& source = table[a][s];
      if (source.none()) continue;
      for (int b = 0; b <= a && !source.none(); ++b) {
        for (int t = 0; t < FlightBindings::SLOTS; ++t) {
          if (b == a && t >= s) break;
          if (table[b][t] == source) {
            source = {};
            dropped = true;
            break;
          }
        }
      }
    }
  }
  return dropped;
}

}  // namespace

const FlightBindings::Table& FlightBindings::Defaults() {
  static const Table table = [] {
    Table t;
    t[PitchUp] = {InputSource::Key(KeyCode::Up), InputSource::Key(KeyCode::W),
                  InputSource::Axis(GamepadAxis::LeftY, -1)};
    t[PitchDown] = {InputSource::Key(KeyCode::Down), InputSource::Key(KeyCode::S),
                    InputSource::Axis(GamepadAxis::LeftY, 1)};
    t[BankLeft] = {InputSource::Key(KeyCode::Left), InputSource::Key(KeyCode::A),
                   InputSource::Axis(GamepadAxis::LeftX, -1)};
    t[BankRight] = {InputSource::Key(KeyCode::Right), InputSource::Key(KeyCode::D),
                    InputSource::Axis(GamepadAxis::LeftX, 1)};
    t[RudderLeft] = {InputSource::Key(KeyCode::Q), InputSource{},
                     InputSource::Axis(GamepadAxis::RightX, -1)};
    t[RudderRight] = {InputSource::Key(KeyCode::E), InputSource{},
                      InputSource::Axis(GamepadAxis::RightX, 1)};
    t[Brakes] = {InputSource::Key(KeyCode::Space), InputSource::Key(KeyCode::LeftShift),
                 InputSource::Button(GamepadButton::B)};
    t[Pause] = {InputSource::Key(KeyCode::Escape), InputSource::Key(KeyCode::P),
                InputSource::Button(GamepadButton::Start)};
    return t;
  }();
  return table;
}

const char* FlightBindings::Label(int action) {
  return action >= 0 && action < ACTION_COUNT ? kActions[action].label : "";
}

const char* FlightBindings::Name(int action) {
  return action >= 0 && action < ACTION_COUNT ? kActions[action].name : "";
}

std::string FlightBindings::KeyName(int action, const char* fallback) {
  if (action < 0 || action >= ACTION_COUNT) return fallback;
  const Table table = Load();
  for (const engine::InputSource& source : table[static_cast<size_t>(action)]) {
    if (source.kind == engine::InputSource::Kind::Key) return source.DisplayName();
  }
  return fallback;
}

std::string FlightBindings::Format(const Table& table) {
  std::string text;
  for (int a = 0; a < ACTION_COUNT; ++a) {
    if (a > 0) text += ';';
    text += kActions[a].name;
    text += '=';
    for (int s = 0; s < SLOTS; ++s) {
      if (s > 0) text += ' ';
      text += table[a][s].Token();
    }
  }
  return text;
}

FlightBindings::Table FlightBindings::Parse(const std::string& text) {
  Table table = Defaults();
  if (text.empty()) return table;
  if (text.size() > MAX_TEXT) {
    engine::Log::Warning(
        "Key bindings: the stored text is too long; the default controls are used");
    return table;
  }
  bool faulty = false;
  std::stringstream entries(text);
  std::string entry;
  while (std::getline(entries, entry, ';')) {
    const size_t equals = entry.find('=');
    int action = -1;
    for (int a = 0; a < ACTION_COUNT && equals != std::string::npos; ++a) {
      if (entry.compare(0, equals, kActions[a].name) == 0 &&
          std::string_view(kActions[a].name).size() == equals) {
        action = a;
      }
    }
    if (action < 0) {
      faulty = true;
      continue;
    }
    std::stringstream tokens(entry.substr(equals + 1));
    std::string token;
    std::array<InputSource, SLOTS> slots = Defaults()[action];
    int slot = 0;
    bool ok = true;
    while (tokens >> token) {
      bool valid = false;
      const InputSource source = InputSource::Parse(token, valid);
      if (!valid || slot >= SLOTS) {
        ok = false;
        break;
      }
      slots[slot++] = source;
    }
    if (!ok || slot != SLOTS) {
      faulty = true;  // the action keeps its defaults
      continue;
    }
    table[action] = slots;
  }
  if (DropRepeats(table)) faulty = true;
  if (faulty) {
    engine::Log::Warning(
        "Key bindings: parts of the stored controls are not valid; "
        "those use their defaults");
  }
  return table;
}

FlightBindings::Table FlightBindings::Load() {
  return Parse(engine::Settings::GetString(KEY));
}

int FlightBindings::Assign(int action, int slot, InputSource source) {
  if (action < 0 || action >= ACTION_COUNT || slot < 0 || slot >= SLOTS) return -1;
  Table table = Load();
  int swapped = -1;
  if (!source.none()) {
    for (int a = 0; a < ACTION_COUNT && swapped < 0; ++a) {
      for (int s = 0; s < SLOTS; ++s) {
        if ((a != action || s != slot) && table[a][s] == source) {
          table[a][s] = table[action][slot];
          swapped = a;
          break;
        }
      }
    }
  }
  table[action][slot] = source;
  Store(table);
  Apply(table);
  ++_revision;
  return swapped;
}

void FlightBindings::ResetToDefaults() {
  Store(Defaults());
  Apply(Defaults());
  ++_revision;
}

void FlightBindings::Apply() {
  Apply(Load());
}

void FlightBindings::Apply(const Table& table) {
  using engine::VirtualInput;
  VirtualInput::ClearBindings();
  for (int s = 0; s < SLOTS; ++s) {
    VirtualInput::BindSources("Pitch", table[PitchUp][s], table[PitchDown][s]);
    VirtualInput::BindSources("Roll", table[BankLeft][s], table[BankRight][s]);
    VirtualInput::BindSources("Yaw", table[RudderLeft][s], table[RudderRight][s]);
    VirtualInput::BindSource("Brakes", table[Brakes][s]);
    VirtualInput::BindSource("Pause", table[Pause][s]);
  }
  VirtualInput::BindMouseY("Mouse Y");
  VirtualInput::BindMenuKeys();
}
