#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace test {

// The smallest running game: an Engine on the manual clock with a seeded generator. Tests build
// their objects in it and step frames explicitly.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  EngineTest() { engine::Random::Seed(1234); }
  // Objects go before the fixture's own members, which their callbacks may still touch.
  void TearDown() override { engine.scene().DestroyAll(); }

  void Frames(int count, double realDelta = kFrame) { engine.RunFrames(count, realDelta); }
  void Frame(double realDelta = kFrame) { engine.Frame(realDelta); }
  engine::SceneObject& Create(const std::string& name, engine::Transform* parent = nullptr) {
    return engine.scene().CreateObject(name, parent);
  }

  engine::Engine engine;
};

}  // namespace test
