#include "map/map_journey.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MapJourneyRoute, UpdatesAndStoredForms) {
  struct Case {
    std::vector<int> route;
    int expectedNext, current, level;
    std::vector<int> result;
  } cases[] = {
      {{}, -1, 7, 0, {7}},           // a new game begins the route
      {{3, 7}, 9, 9, 2, {3, 7, 9}},  // arrived at the destination shown last time
      {{3, 7}, 9, 7, 2, {3, 7}},     // shown again at the same level
      {{3, 7}, 9, 12, 2, {12}},      // a point the route cannot lead to starts afresh
      {{3, 7}, 9, 9, 0, {9}},        // progress reset to a new game
      {{3}, 4, -1, 1, {3}},          // no point chosen: nothing to add
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapJourney::UpdatedRoute(c.route, c.expectedNext, c.current, c.level), c.result)
        << "current " << c.current;
  }
  std::vector<int> long_route(MapJourney::MAX_ROUTE_STOPS);
  for (int i = 0; i < MapJourney::MAX_ROUTE_STOPS; ++i) long_route[static_cast<size_t>(i)] = i;
  const auto longer = MapJourney::UpdatedRoute(long_route, 99, 99, 5);
  EXPECT_EQ(longer.size(), static_cast<size_t>(MapJourney::MAX_ROUTE_STOPS));
  EXPECT_EQ(longer.front(), 1);
  EXPECT_EQ(longer.back(), 99);

  bool ok = false;
  EXPECT_EQ(MapJourney::ParseRoute("4,17,0", ok), (std::vector<int>{4, 17, 0}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(MapJourney::FormatRoute({4, 17, 0}), "4,17,0");
  for (const char* bad : {"4,,5", "4,", "x", "-3", "4;5", "1,2x"}) {
    EXPECT_TRUE(MapJourney::ParseRoute(bad, ok).empty()) << bad;
    EXPECT_FALSE(ok) << bad;
  }
}

}  // namespace
