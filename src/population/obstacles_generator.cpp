/*
 * Turns a change of level into a delayed respawn. Init records the level as soon as it schedules
 * the work, so a repeated request during the delay adds nothing. CreateNewObstacles then clears
 * the children and fills the cube again.
 */
#include "population/obstacles_generator.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game_state/game_model.h"

void ObstaclesGenerator::OnFirstActivated() {
  Init();
}

void ObstaclesGenerator::Init() {
  const int level = GameModel::Level();
  if (level == _currentLevel) return;
  ScheduleCall(&ObstaclesGenerator::CreateNewObstacles, delayTime);
  _currentLevel = level;
}

void ObstaclesGenerator::CreateNewObstacles() {
  // The children list is copied: destroying only marks them, but stay safe against re-parenting.
  const std::vector<engine::Transform*> previous = transform().children();
  for (engine::Transform* child : previous) engine::Destroy(child->sceneObject());

  if (obstaclesPrefabs.empty()) {
    // The old obstacles are already marked for destruction here; a Count of 0 makes an empty list
    // legitimate.
    if (Count > 0)
      engine::Log::Error("ObstaclesGenerator on \"" + name() + "\" has no obstacle templates");
    return;
  }
  const int templates = static_cast<int>(obstaclesPrefabs.size());
  for (int i = 0; i < Count; ++i) {
    // Relies on Range leaving out its upper bound: three templates give 0, 1 or 2.
    const int index = engine::Random::Range(0, templates);
    const int x = engine::Random::Range(-Radius, Radius);
    const int y = engine::Random::Range(-Radius, Radius);
    const int z = engine::Random::Range(-Radius, Radius);
    engine::SceneObject* obstacle =
        engine::Spawn(obstaclesPrefabs[static_cast<size_t>(index)],
                      engine::vec3(float(x), float(y), float(z)), engine::quat(1, 0, 0, 0));
    // Parenting keeps the world position and lets the next generation find this obstacle among the
    // children.
    if (obstacle != nullptr) obstacle->transform().SetParent(&transform(), true);
  }
}
