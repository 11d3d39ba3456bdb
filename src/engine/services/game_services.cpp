#include "engine/services/game_services.h"

#include "engine/core/engine.h"
#include "engine/core/system.h"

namespace engine {

namespace {
// Once the current store's saving has stopped (the file held by another program), tries the file
// again between frames; while saving works it costs a flag test a frame.
class SavingRetry final : public EngineSystem {
 public:
  void AfterRender() override {
    if (SettingsStore* store = SettingsStore::Current()) store->RetrySavingIfDue();
  }
};
}  // namespace

GameServices::GameServices(Engine& engine, const std::filesystem::path& dataFolder, bool desktop,
                           SettingsStore* settings)
    : settings(settings),
      configuration(Configuration::LoadForGame(dataFolder)),
      shell(desktop ? std::unique_ptr<ApplicationShell>(std::make_unique<DesktopShell>())
                    : std::make_unique<RecordingShell>()),
      offline(engine.AddSystem(std::make_unique<OfflineServices>())),
      _engine(engine) {
  if (settings != nullptr) SettingsStore::SetCurrent(settings);
  engine.AddSystem(std::make_unique<SavingRetry>());
  Configuration::SetCurrent(&configuration);
  ApplicationShell::SetCurrent(shell.get());
}

GameServices::~GameServices() {
  // The scene goes first, while every service is still installed: the objects' last callbacks
  // (disabled, destroyed) may still read the configuration or write to the store.
  _engine.scene().DestroyAll();
  if (settings != nullptr && SettingsStore::Current() == settings)
    SettingsStore::SetCurrent(nullptr);
  if (&Configuration::Current() == &configuration) Configuration::SetCurrent(nullptr);
  if (&ApplicationShell::Current() == shell.get()) ApplicationShell::SetCurrent(nullptr);
}

}  // namespace engine
