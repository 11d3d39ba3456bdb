#include "engine/services/game_services.h"

#include "engine/core/engine.h"

namespace engine {

GameServices::GameServices(Engine& engine, const std::filesystem::path& dataFolder, bool desktop)
    : configuration(Configuration::LoadForGame(dataFolder)),
      shell(desktop ? std::unique_ptr<ApplicationShell>(std::make_unique<DesktopShell>())
                    : std::make_unique<RecordingShell>()),
      offline(engine.AddSystem(std::make_unique<OfflineServices>())) {
  Configuration::SetCurrent(&configuration);
  ApplicationShell::SetCurrent(shell.get());
}

GameServices::~GameServices() {
  if (&Configuration::Current() == &configuration) Configuration::SetCurrent(nullptr);
  if (&ApplicationShell::Current() == shell.get()) ApplicationShell::SetCurrent(nullptr);
}

}  // namespace engine
