#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/canvas_group.h"
#include "map/map_visuals.h"

// Draws the journey on the map: the towns the pilot has flown through, kept in the settings
// store because the game's own progress holds only the present leg, and the leg about to be
// flown. It also fades in the screen's texts, starts the map's tune, turns the pilot's plane
// towards the destination, fits the label plates to the town names, and sets the camera off from
// the previous town so that the first glide shows the pilot arriving.
//
// It must be created after the map intro: its start reads the points the intro has just chosen
// and the labels of the intro's Init. It makes no random draws, so the map's draws stay as the
// map view and the intro make them.
class MapJourney : public engine::Component {
 public:
  // The flown towns, oldest first, as comma-separated point indices, and the destination shown on
  // the last visit: arriving there is what extends the route.
  static constexpr const char* ROUTE_KEY = "MAP_ROUTE";
  static constexpr const char* ROUTE_NEXT_KEY = "MAP_ROUTE_NEXT";
  // Older stops drop off the front of the route.
  static constexpr int MAX_ROUTE_STOPS = 40;

  engine::Ref<MapVisuals> mapVisuals;
  engine::Ref<engine::Transform> cameraPivot;
  engine::Ref<engine::Transform> pilotMark;
  engine::Ref<engine::MeshFilter> flownRoute;
  engine::Ref<engine::MeshFilter> nextLeg;
  // The map's own tune; it stays silent when the game's music object ("Music") has come along
  // from the scene before.
  engine::Ref<engine::AudioSource> mapMusic;
  // The texts and their cards, faded in (alpha per second of real time) when the map starts.
  engine::Ref<engine::CanvasGroup> screen;
  static constexpr float SCREEN_FADE_SPEED = 2.0f;
  // The route's art, from the scene: the line through the flown stops, and the leg from the
  // pilot's point to the destination. Either may be unset, and that line is not drawn.
  std::function<std::shared_ptr<engine::Mesh>(const std::vector<engine::vec3>& stops)>
      flownRouteMesh;
  std::function<std::shared_ptr<engine::Mesh>(const engine::vec3& from, const engine::vec3& to)>
      nextLegMesh;
  // The labels' largest character size; longer names are set smaller so that they keep apart.
  static constexpr float LABEL_CHARACTER_SIZE = 0.34f;

  // The route after a visit at `level` completed levels that finds the pilot at `current`, when
  // the last visit showed `expectedNext` as the destination: the pilot's arrival there adds a
  // stop; a new game, or a current point the route cannot lead to, starts the route afresh.
  static std::vector<int> UpdatedRoute(std::vector<int> route, int expectedNext, int current,
                                       int level);
  // Comma-separated point indices; anything else leaves `ok` false and gives an empty route.
  static std::vector<int> ParseRoute(const std::string& text, bool& ok);
  static std::string FormatRoute(const std::vector<int>& route);

  const std::vector<int>& route() const { return _route; }

 protected:
  void OnFirstActivated() override;

 private:
  void FitLabels();
  std::vector<int> _route;
};
