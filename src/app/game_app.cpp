#include "app/game_app.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/settings_store.h"
#include "scenes/scene_catalog.h"

namespace {

// Headless runs without --frames stop after one minute of game time.
constexpr int kDefaultHeadlessFrames = 60 * 60;

int RunHeadless(engine::Engine& engine, const CommandLine& options) {
  const int frames = options.frames.value_or(kDefaultHeadlessFrames);
  int ran = 0;
  while (ran < frames && !engine.quitRequested()) {
    engine.Frame(1.0 / 60.0);
    ++ran;
  }
  engine::Log::Info("Headless run ended after " + std::to_string(ran) + " frames in scene \"" +
                    engine.activeSceneName() + "\"");
  return 0;
}

}  // namespace

int RunGame(const CommandLine& options) {
  namespace fs = std::filesystem;
  const fs::path dataDir = options.dataDir.empty() ? engine::DefaultDataFolder() : fs::path(options.dataDir);
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  const fs::path logFile = options.logFile.empty() ? dataDir / "game.log" : fs::path(options.logFile);
  if (!engine::Log::SetFile(logFile)) {
    engine::Log::Warning("Cannot write the log file \"" + logFile.string() + "\"");
  }

  if (options.seed) {
    engine::Random::Seed(*options.seed);
  } else {
    engine::Random::SeedFromSystem();
  }

  engine::SettingsStore store(dataDir / "settings.db");
  engine::SettingsStore::SetCurrent(&store);

  int exitCode = 0;
  {
    engine::Engine engine;
    RegisterScenes(engine);
    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (!engine.LoadSceneNow(first)) {
      engine::SettingsStore::SetCurrent(nullptr);
      return 2;
    }
    if (!options.headless) {
      engine::Log::Warning("This build has no window yet; running headless");
    }
    exitCode = RunHeadless(engine, options);
  }
  engine::SettingsStore::SetCurrent(nullptr);
  engine::Log::SetFile({});
  return exitCode;
}
