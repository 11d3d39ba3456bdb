#include "map/map_intro_ui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/app_shell.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "map/map_registry.h"

namespace {

void HideAtRandom(const engine::Ref<engine::SceneObject>& object) {
  const bool hide = engine::Random::Value() > 0.5f;
  if (hide && object) object->SetActive(false);
}

}  // namespace

void MapIntroUI::OnFirstActivated() {
  Instance = this;
  MapRegistry::Init();
  MapVisuals* map = mapVisuals.get();
  if (map == nullptr || map->pointCount() == 0) {
    engine::Log::Error("MapIntroUI: the map view or its points are missing");
    return;
  }

  AdvanceJourney(*map);
  const int destination = GameModel::DestinationPoint();
  const size_t name = static_cast<size_t>(destination);
  GameModel::SetLocationName(name < MapRegistry::DestinationNames.size()
                                 ? MapRegistry::DestinationNames[name]
                                 : std::string());
  const std::string story = MapRegistry::GetStoryText(destination);

  map->Init();
  map->SetBikePositionVisuals();
  map->StartActionMoveToCurrent();

  const std::string date =
      ComposeDateText(GameModel::Level(), engine::ApplicationShell::Current().Today().year);
  const bool dateOnTop = engine::Random::Value() > 0.5f;
  if (textTop) textTop->text = dateOnTop ? date : story;
  if (textDown) textDown->text = dateOnTop ? story : date;
  GameModel::DateText = date;
  GameModel::StoryText = story;

  HideAtRandom(panelTop);
  HideAtRandom(panelDown);
  HideAtRandom(camera);

  ScheduleCall(&MapIntroUI::LateEnableBGPoints, 0.1f);
}

void MapIntroUI::AdvanceJourney(MapVisuals& map) {
  const int points = map.pointCount();
  int current = GameModel::CurrentPoint();
  const int destination = GameModel::DestinationPoint();
  // Stored points that this map does not have (a damaged store, a map with fewer points) would
  // index past the names and points: the journey starts afresh from a new start point instead.
  const bool currentValid = current >= 0 && current < points;
  const bool destinationValid = destination >= 0 && destination < points;
  if (current != -1 && (!currentValid || !destinationValid)) {
    engine::Log::Warning("MapIntroUI: stored points " + std::to_string(current) + " and " +
                         std::to_string(destination) + " are not both on this map of " +
                         std::to_string(points) + " points; the journey starts afresh");
    current = -1;
  }

  // The three values of a leg change together: a kill between them would make the next run take
  // the new destination for a reached one and skip a leg.
  engine::Settings::Batch leg;
  if (current == -1) {
    GameModel::SetCurrentPoint(map.GetNewStartPoint());
    GameModel::SetDestinationPoint(map.GetNewDestinationPoint());
    GameModel::SetLastDestinationLevel(GameModel::Level());
  } else if (GameModel::Level() != GameModel::LastDestinationLevel()) {
    GameModel::SetCurrentPoint(destination);
    GameModel::SetDestinationPoint(map.GetNewDestinationPoint());
    GameModel::SetLastDestinationLevel(GameModel::Level());
  }
}

std::string MapIntroUI::ComposeDateText(int level, int currentYear) {
  const int days = 4 * std::max(level, 0);  // a damaged store could hold a negative level
  const int years = days / 365;
  const int year = years + currentYear + 9000;
  const int month = std::clamp((days - 365 * years) / 30, 1, 12);
  engine::Log::Info("monthsInt = " + std::to_string(month));
  const std::string monthName = engine::ApplicationShell::Current().MonthName(month);
  const int day = (days - 30 * (days / 30)) + 1;
  return monthName + " " + std::to_string(day) + ", " + std::to_string(year);
}

void MapIntroUI::LateEnableBGPoints() {
  if (MapVisuals* map = mapVisuals.get()) {
    map->EnablePointBG(GameModel::CurrentPoint());
    map->EnablePointBG(GameModel::DestinationPoint());
  }
}
