#pragma once

#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "support/engine_fixture.h"

namespace test {

// An engine with the input system, fed by injected events (no SDL).
class InputTest : public EngineTest {
 protected:
  InputTest() : input(engine.AddSystem(std::make_unique<engine::InputSystem>())) {}
  void TearDown() override {
    EngineTest::TearDown();
    engine::VirtualInput::Reset();
  }

  engine::InputSystem& input;
};

}  // namespace test
