#pragma once

#include "engine/input/virtual_input.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"

namespace test {

// A physics world with a settings store of its own, the virtual input cleared and a level that
// asks for one pickup of kind 0 (the first flight's gold ball), none collected yet.
class FirstGoldTest : public PhysicsTest {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetCurrent(&store);
    engine::VirtualInput::Reset();
    GameModel::NeededPickups = {1, 0, 0};
    GameModel::CurrentPickups = {0, 0, 0};
  }
  void TearDown() override {
    PhysicsTest::TearDown();
    engine::VirtualInput::Reset();
    engine::SettingsStore::SetCurrent(nullptr);
  }

  engine::SettingsStore store{":memory:"};
};

}  // namespace test
