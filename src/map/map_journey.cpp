/*
 * Brings the stored list of flown towns up to date with the present visit, then sets up the map's
 * lines, plane, camera and labels from it. The work happens once, in OnFirstActivated: parse and
 * check the stored route, extend it, write it back with the new destination, and only then draw.
 * The static route functions touch neither the store nor the scene.
 */
#include "map/map_journey.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "map/marker.h"
#include "ui/fader.h"

using namespace engine;

namespace {

// A new game has no previous town: the first glide comes in from this far south.
constexpr float kNewGameApproach = 5.0f;
// The width of a letter of the labels' font, in ems (about), and the widest a name may be set.
constexpr float kLetterWidth = 0.62f;
constexpr float kLabelMaxTextWidth = 3.6f;

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so an accented letter
// stored in two bytes counts as one letter of width.
size_t CodePoints(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::vector<int> MapJourney::UpdatedRoute(std::vector<int> route, int expectedNext, int current,
                                          int level) {
  if (current < 0) return route;
  // Tested first so that a new game drops the old route even if it starts in that route's last
  // town.
  if (level == 0 || route.empty()) return {current};
  // Must come before the test against expectedNext: on a second visit during the same leg the
  // pilot is still at the last stop, not at the destination. With route 3,7 and 5 expected,
  // current 7 changes nothing, 5 gives 3,7,5 and 9 gives just 9.
  if (route.back() == current) return route;
  if (current != expectedNext) return {current};
  route.push_back(current);
  if (route.size() > static_cast<size_t>(MAX_ROUTE_STOPS)) {
    route.erase(route.begin(), route.end() - MAX_ROUTE_STOPS);
  }
  return route;
}

std::vector<int> MapJourney::ParseRoute(const std::string& text, bool& ok) {
  std::vector<int> route;
  ok = true;
  if (text.empty()) return route;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at < end) {
    int value = 0;
    // from_chars accepts no leading space and reports overflow as an error, so "4,12" is read
    // while "4, 12", "4,,12" and "-1" are refused.
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || value < 0 || (next != end && *next != ',')) {
      ok = false;
      return {};
    }
    route.push_back(value);
    at = next == end ? end : next + 1;
    // After "4," the loop would end here as if the text were complete, so this case needs its own
    // test.
    if (next != end && at == end) {  // a trailing comma
      ok = false;
      return {};
    }
  }
  return route;
}

std::string MapJourney::FormatRoute(const std::vector<int>& route) {
  std::string text;
  for (size_t i = 0; i < route.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(route[i]);
  }
  return text;
}

void MapJourney::OnFirstActivated() {
  MapVisuals* map = mapVisuals.get();
  if (map == nullptr) {
    Log::Error("MapJourney: the map view is missing");
    return;
  }
  const int current = GameModel::CurrentPoint();
  const int destination = GameModel::DestinationPoint();
  const int points = map->pointCount();
  // Also checks that the reference is set, because position below dereferences it unchecked.
  const auto isPoint = [&](int index) {
    return index >= 0 && index < points && map->points[static_cast<size_t>(index)];
  };
  const auto position = [&](int index) {
    return map->points[static_cast<size_t>(index)]->position();
  };

  bool readable = true;
  std::vector<int> stored = ParseRoute(Settings::GetString(ROUTE_KEY), readable);
  // One bad index discards the whole list; removing it alone would join two towns that were not
  // neighbours on the route.
  if (!readable || !std::all_of(stored.begin(), stored.end(), isPoint)) {
    Log::Warning("MapJourney: the stored route is unreadable; it starts afresh");
    stored.clear();
  } else if (stored.size() > static_cast<size_t>(MAX_ROUTE_STOPS)) {
    Log::Warning("MapJourney: the stored route has " + std::to_string(stored.size()) +
                 " stops; only the last " + std::to_string(MAX_ROUTE_STOPS) + " are kept");
    stored.erase(stored.begin(), stored.end() - MAX_ROUTE_STOPS);
  }
  // A current point the map lacks (no journey yet) adds nothing.
  _route = UpdatedRoute(std::move(stored), Settings::GetInt(ROUTE_NEXT_KEY, -1),
                        isPoint(current) ? current : -1, GameModel::Level());
  // Without a valid current point the store is left as it is.
  if (isPoint(current)) {
    Settings::Batch together;  // the route and the leg it expects next
    Settings::SetString(ROUTE_KEY, FormatRoute(_route));
    Settings::SetInt(ROUTE_NEXT_KEY, destination);
  }

  if (MeshFilter* flown = flownRoute.get(); flown != nullptr && flownRouteMesh) {
    std::vector<vec3> stops;
    // Every stop has passed isPoint, either in the stored list or as the current point.
    for (int stop : _route) stops.push_back(position(stop));
    flown->mesh = flownRouteMesh(stops);
  }
  if (isPoint(current) && isPoint(destination)) {
    const vec3 from = position(current), to = position(destination);
    if (MeshFilter* leg = nextLeg.get(); leg != nullptr && nextLegMesh)
      leg->mesh = nextLegMesh(from, to);
    if (Transform* mark = pilotMark.get()) {
      const vec3 heading{to.x - from.x, 0.0f, to.z - from.z};
      // Two points at the same place give no direction to look in, so the mark then keeps its
      // rotation.
      if (glm::length(heading) > 1e-4f) mark->SetRotation(LookRotation(heading));
    }
  }
  // The camera sets off from the previous town, so that its first glide is the pilot's arrival.
  if (Transform* pivot = cameraPivot.get(); pivot != nullptr && isPoint(current)) {
    // With a valid current point UpdatedRoute returns a route ending in it, so the last but one
    // stop is the previous town.
    const bool hasPrevious = _route.size() >= 2 && isPoint(_route[_route.size() - 2]);
    pivot->SetPosition(hasPrevious ? position(_route[_route.size() - 2])
                                   : position(current) - vec3(0, 0, kNewGameApproach));
  }
  FitLabels();
  Fader::FadeAlpha(*this, screen.get(), true, SCREEN_FADE_SPEED);
  if (AudioSource* music = mapMusic.get();
      music != nullptr && sceneObject().scene().FindObject("Music") == nullptr) {
    music->Play();
  }
}

// Relies on the caller having checked mapVisuals, and on the label texts being set already.
void MapJourney::FitLabels() {
  for (const Ref<Marker>& marker : mapVisuals->Markers) {
    if (!marker || !marker->label) continue;
    TextMesh& text = *marker->label;
    // Long names are set smaller, so that neighbouring labels do not run into each other.
    const float letters = static_cast<float>(std::max<size_t>(CodePoints(text.text), 1));
    // Names of up to 17 letters keep the full 0.34; 20 letters get 3.6 / (0.62 * 20), about 0.29.
    // Counting at least one letter avoids dividing by zero for an empty label.
    text.characterSize =
        std::min(LABEL_CHARACTER_SIZE, kLabelMaxTextWidth / (kLetterWidth * letters));
    // The plate follows the text's estimated width plus a margin: 10 letters at 0.34 give 2.11 +
    // 0.36 = 2.47. The square behind is 0.2 larger both ways, so it shows around the plate.
    const float width = kLetterWidth * text.characterSize * letters + 0.36f;
    if (Transform* plate = text.transform().Find("Plate")) {
      if (auto* sprite = plate->sceneObject().GetComponent<SpriteRenderer>())
        sprite->size = {width, 0.5f};
    }
    if (marker->bgSquare) marker->bgSquare->size = {width + 0.2f, 0.7f};
  }
}
