#include "ui/display_settings.h"

#include <algorithm>

#include "engine/platform/window.h"
#include "engine/services/settings_store.h"

bool DisplaySettings::Available() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
  return false;
#else
  return true;
#endif
}

bool DisplaySettings::Fullscreen() {
  const engine::SettingsStore* store = engine::SettingsStore::Current();
  // Without a store the game counts as windowed.
  return store != nullptr && Fullscreen(*store);
}

DisplaySettings::Size DisplaySettings::WindowSize() {
  const engine::SettingsStore* store = engine::SettingsStore::Current();
  return store != nullptr ? WindowSize(*store) : DEFAULT_SIZE;
}

bool DisplaySettings::Fullscreen(const engine::SettingsStore& store) {
  return store.GetInt(FULLSCREEN, 0) != 0;
}

DisplaySettings::Size DisplaySettings::WindowSize(const engine::SettingsStore& store) {
  // Each side is clamped by itself, so the proportions may change: a stored 8000 x 300 reads as
  // 7680 x 360.
  return {
      std::clamp(store.GetInt(WINDOW_WIDTH, DEFAULT_SIZE.width), MIN_SIZE.width, MAX_SIZE.width),
      std::clamp(store.GetInt(WINDOW_HEIGHT, DEFAULT_SIZE.height), MIN_SIZE.height,
                 MAX_SIZE.height)};
}

void DisplaySettings::SetFullscreen(bool fullscreen) {
  engine::Settings::SetInt(FULLSCREEN, fullscreen ? 1 : 0);
  if (engine::Window* window = engine::Window::Current()) window->SetFullscreen(fullscreen);
}

void DisplaySettings::SetWindowSize(Size size) {
  // Clamped before storing, so that the store and the window get the same numbers.
  size.width = std::clamp(size.width, MIN_SIZE.width, MAX_SIZE.width);
  size.height = std::clamp(size.height, MIN_SIZE.height, MAX_SIZE.height);
  engine::Settings::SetInt(WINDOW_WIDTH, size.width);
  engine::Settings::SetInt(WINDOW_HEIGHT, size.height);
  if (engine::Window* window = engine::Window::Current()) window->SetSize(size.width, size.height);
}

bool DisplaySettings::FullscreenOnTap() {
  return engine::Settings::GetInt(FULLSCREEN_ON_TAP, 1) != 0;
}

void DisplaySettings::SetFullscreenOnTap(bool on) {
  engine::Settings::SetInt(FULLSCREEN_ON_TAP, on ? 1 : 0);
}
