/*
 * Checks how the map intro chooses, keeps and advances the journey, writes the date and story
 * texts, and marks the two points on the map. The fixture builds a whole scene and frames let its
 * components start; results are then read from GameModel, the texts and the map's markers. Journey
 * state lives outside the scene, in GameModel, so it outlasts each Visit and one visit can be
 * compared with the next.
 */
#include "map/map_intro_ui.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "map/map_registry.h"
#include "map/start_screen.h"
#include "map_fixture.h"

namespace {

using engine::vec3;

class MapIntroTest : public test::MapTest {
 protected:
  // A map scene: points along a line 4 units apart (each has a neighbour within 6), the map
  // view and the intro with its two texts and three objects.
  MapIntroUI& BuildScene(int points = 10) {
    std::vector<vec3> positions;
    for (int i = 0; i < points; ++i) positions.push_back({4.0f * static_cast<float>(i), 0, 0});
    map = &BuildMap(positions);
    engine::Scene::ConstructionScope scope(engine.scene());
    intro = &Create("MapIntro").AddComponent<MapIntroUI>();
    intro->mapVisuals = *map;
    intro->textTop = Create("Top").AddComponent<engine::Text>();
    intro->textDown = Create("Down").AddComponent<engine::Text>();
    intro->panelTop = Create("PanelTop");
    intro->panelDown = Create("PanelDown");
    intro->camera = Create("Camera");
    return *intro;
  }
  // One visit of the map scene: a fresh scene, its start, and a few frames.
  void Visit() {
    // Leaves map and intro dangling until BuildScene points them at the new objects; the journey
    // in GameModel stays.
    engine.scene().DestroyAll();
    BuildScene();
    // Eight frames match the 1 + 7 of the first test, by which time the delayed squares are shown.
    Frames(8);
  }

  MapVisuals* map = nullptr;
  MapIntroUI* intro = nullptr;
};

TEST_F(MapIntroTest, TheFirstVisitOfANewGameChoosesAStartAndADestination) {
  BuildScene();
  Frame();
  const int current = GameModel::CurrentPoint();
  const int destination = GameModel::DestinationPoint();
  EXPECT_GE(current, 0);
  EXPECT_LT(current, 10);
  EXPECT_GE(destination, 0);
  EXPECT_NE(destination, current);  // every point has a neighbour 4 units away
  EXPECT_EQ(GameModel::LastDestinationLevel(), 0);
  EXPECT_EQ(GameModel::LocationName(),
            MapRegistry::DestinationNames[static_cast<size_t>(destination)]);
  EXPECT_EQ(GameModel::DateText, "January 1, 11025");
  // One text holds the date, the other the story, which names the destination.
  const std::string top = intro->textTop->text;
  const std::string down = intro->textDown->text;
  // Between two bools, != is an exclusive or: exactly one text shows the date. Which one is left
  // open, so the story is taken from the other.
  EXPECT_TRUE((top == GameModel::DateText) != (down == GameModel::DateText));
  const std::string& story = top == GameModel::DateText ? down : top;
  EXPECT_EQ(story, GameModel::StoryText);
  EXPECT_NE(story.find(GameModel::LocationName()), std::string::npos);
  EXPECT_EQ(map->mapPositionVisuals->transform().position(),
            map->points[static_cast<size_t>(current)]->position());
  EXPECT_TRUE(map->movingToCurrent());

  // The squares of the two points appear a tenth of a second after the start.
  auto square = [&](int i) {
    return map->Markers[static_cast<size_t>(i)]->bgSquare->sceneObject().activeSelf();
  };
  EXPECT_FALSE(square(current));
  Frames(7);
  EXPECT_TRUE(square(current));
  EXPECT_TRUE(square(destination));
  int shown = 0;
  for (int i = 0; i < 10; ++i) shown += square(i) ? 1 : 0;
  EXPECT_EQ(shown, 2);
}

TEST_F(MapIntroTest, TheJourneyMovesOnePointPerCompletedLevel) {
  Visit();
  const int firstCurrent = GameModel::CurrentPoint();
  const int firstDestination = GameModel::DestinationPoint();

  GameModel::SetLocationName("somewhere else");
  Visit();  // same level: the same journey again, the name stored again
  EXPECT_EQ(GameModel::CurrentPoint(), firstCurrent);
  EXPECT_EQ(GameModel::DestinationPoint(), firstDestination);
  EXPECT_EQ(GameModel::LastDestinationLevel(), 0);
  EXPECT_EQ(GameModel::LocationName(),
            MapRegistry::DestinationNames[static_cast<size_t>(firstDestination)]);

  // The stored destination belongs to level 0, so level 1 means one step forward: the old
  // destination becomes the current point and a new one is chosen.
  GameModel::SetLevel(1);
  Visit();
  EXPECT_EQ(GameModel::CurrentPoint(), firstDestination);
  EXPECT_NE(GameModel::DestinationPoint(), firstDestination);
  EXPECT_EQ(GameModel::LastDestinationLevel(), 1);
  EXPECT_EQ(GameModel::DateText, "January 5, 11025");
}

TEST_F(MapIntroTest, StoredPointsThisMapDoesNotHaveStartTheJourneyAfresh) {
  GameModel::SetCurrentPoint(500);
  GameModel::SetDestinationPoint(-7);
  // Level 3 after a last destination level of 2 would be an ordinary step forward, making -7 the
  // current point, so the check of the stored points has to win over it.
  GameModel::SetLevel(3);
  GameModel::SetLastDestinationLevel(2);
  engine::LogCapture log;
  Visit();
  EXPECT_GE(GameModel::CurrentPoint(), 0);
  EXPECT_LT(GameModel::CurrentPoint(), 10);
  EXPECT_GE(GameModel::DestinationPoint(), 0);
  EXPECT_LT(GameModel::DestinationPoint(), 10);
  EXPECT_EQ(GameModel::LastDestinationLevel(), 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "MapIntroUI: stored points 500 and -7 are not both on this map of 10 "
                           "points; the journey starts afresh"));
}

TEST_F(MapIntroTest, TheDateCountsFourDaysPerLevelFromTheYearNineThousandOn) {
  struct Case {
    int level;
    const char* date;
  };
  // The dates fit 4 days per level and 30-day months. Level 8 is 32 days, 2 past a full month: the
  // 3rd. Level 30 is 120 days, four full months: April 1. Level 92 is 368 days, past a 365-day
  // year, yet the day still follows from 368 % 30 = 8, giving the 9th. A negative level reads as
  // level 0.
  const Case cases[] = {
      {0, "January 1, 11025"},    {1, "January 5, 11025"},   {8, "January 3, 11025"},
      {30, "April 1, 11025"},     {91, "December 5, 11025"}, {92, "January 9, 11026"},
      {100, "January 11, 11026"}, {-5, "January 1, 11025"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapIntroUI::ComposeDateText(c.level, 2025), c.date) << c.level;
  }
  engine::LogCapture log;
  MapIntroUI::ComposeDateText(30, 2025);
  EXPECT_TRUE(log.Contains("monthsInt = 4"));

  shell.monthNames = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                      "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  // Month names come from the shell: level 60 is 240 days, 8 full months, so the eighth name; the
  // year is 2031 + 9000.
  EXPECT_EQ(MapIntroUI::ComposeDateText(60, 2031), "août 1, 11031");
  shell.monthNames.clear();

  for (int level = 0; level < 3000; ++level) {
    const std::string date = MapIntroUI::ComposeDateText(level, 2025);
    const size_t space = date.find(' ');
    const int day = std::stoi(date.substr(space + 1));
    // 4 * level % 30 is even and at most 28, so adding 1 gives an odd day no later than the 29th.
    EXPECT_GE(day, 1) << level;
    EXPECT_LE(day, 29) << level;
    EXPECT_EQ(day % 2, 1) << level;
  }
}

TEST_F(MapIntroTest, TheStartScreenShowsLevelDestinationAndDate) {
  GameModel::SetLocationName("Dalry");
  GameModel::DateText = "January 1, 11025";
  engine::Text* text = nullptr;
  {
    engine::Scene::ConstructionScope scope(engine.scene());
    auto& screen = Create("StartScreen").AddComponent<StartScreen>();
    text = &Create("Label").AddComponent<engine::Text>();
    screen.locationNameText = *text;
  }
  Frame();
  // No level is stored in this test; the count starts at 0, while the screen shows it from 1.
  EXPECT_EQ(text->text, "Level 1: Dalry, January 1, 11025");
}

}  // namespace
