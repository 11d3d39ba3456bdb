#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/app_shell.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"
#include "engine/services/settings_store.h"

namespace engine {

class Engine;

// The outside world as start-up installs it, in one object:
//  - the settings store the caller opened (it stays the caller's; may be null);
//  - the configuration: the shipped data/config.json, then config.json in `dataFolder`;
//  - the application shell: the desktop's (browser, network, clock, locale) or, for headless
//    runs and tests, a RecordingShell that opens nothing;
//  - the offline analytics, ad networks and rewarded videos, added to `engine` as a system;
//  - a system that, once the store's saving has stopped, tries the file again between frames.
//
//   engine::GameServices services(engine, dataDir, /*desktop=*/!options.headless, &store);
//
// Create it after the engine and before the first scene loads. Destroying it destroys the scene's
// objects and then uninstalls the store, the configuration and the shell as one set (the offline
// services go with the engine), so that no exit path of start-up has a service of its own to
// clear.
class GameServices {
 public:
  GameServices(Engine& engine, const std::filesystem::path& dataFolder, bool desktop,
               SettingsStore* settings = nullptr);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  SettingsStore* settings;
  Configuration configuration;
  std::unique_ptr<ApplicationShell> shell;
  OfflineServices& offline;

 private:
  Engine& _engine;
};

}  // namespace engine
