#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/app_shell.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"

namespace engine {

class Engine;

// The outside world as start-up installs it, in one object:
//  - the configuration: the shipped data/config.json, then config.json in `dataFolder`;
//  - the application shell: the desktop's (browser, network, clock, locale) or, for headless
//    runs and tests, a RecordingShell that opens nothing;
//  - the offline analytics, ad networks and rewarded videos, added to `engine` as a system.
//
//   engine::GameServices services(engine, dataDir, /*desktop=*/!options.headless);
//
// Create it after the engine and before the first scene loads; destroying it uninstalls the
// configuration and the shell (the offline services go with the engine).
class GameServices {
 public:
  GameServices(Engine& engine, const std::filesystem::path& dataFolder, bool desktop);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  Configuration configuration;
  std::unique_ptr<ApplicationShell> shell;
  OfflineServices& offline;
};

}  // namespace engine
