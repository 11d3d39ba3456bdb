#include "ui/menu_flyby.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class MenuFlybyTest : public test::EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    Time::SetTimeScale(1.0f);
  }
};

// The plane keeps to its loop round the centre, moves with game time and stands still while the
// game is frozen.
TEST_F(MenuFlybyTest, FliesRoundItsLoopInGameTime) {
  SceneObject& plane = Create("Plane");
  auto& flyby = plane.AddComponent<MenuFlyby>();
  flyby.centre = {10.0f, 30.0f, -5.0f};
  flyby.radii = {40.0f, 16.0f};
  Frame();
  for (int i = 0; i < 20; ++i) {
    Frames(30);
    const vec3 offset = plane.transform().position() - flyby.centre;
    // On the ellipse across and along the view, climbing and sinking by at most 3 units.
    const float onLoop = std::pow(offset.x / 40.0f, 2.0f) + std::pow(offset.z / 16.0f, 2.0f);
    EXPECT_NEAR(onLoop, 1.0f, 1e-3f) << "after " << i << " half seconds";
    EXPECT_LE(std::abs(offset.y), 3.0f + 1e-3f);
  }
  const vec3 before = plane.transform().position();
  Frames(10);
  EXPECT_GT(glm::length(plane.transform().position() - before), 0.1f);

  Time::SetTimeScale(0.0f);
  const vec3 frozen = plane.transform().position();
  Frames(60);
  EXPECT_EQ(plane.transform().position(), frozen);
}

}  // namespace
