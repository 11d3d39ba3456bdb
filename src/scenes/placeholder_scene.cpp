/*
 * Registers a scene with one director object, which waits on a sequence and then loads the scene
 * named in `next`.
 */
#include "scenes/placeholder_scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

class PlaceholderDirector : public engine::Component {
 public:
  std::string next;

 protected:
  void OnFirstActivated() override {
    engine::Log::Info("Scene \"" + engine::ActiveSceneName() + "\" started (placeholder)");
    StartSequence(MoveOn());
  }

 private:
  engine::Sequence MoveOn() {
    co_await engine::WaitSeconds(2.0);
    engine::LoadScene(next);
  }
};

}  // namespace

void RegisterPlaceholderScene(engine::Engine& engine, const std::string& name,
                              const std::string& next) {
  // `next` is captured by value because the builder can run long after the caller's string is
  // gone.
  engine.RegisterScene(name, [next](engine::Scene& scene) {
    auto& director = scene.CreateObject("Director").AddComponent<PlaceholderDirector>();
    director.next = next;
  });
}
