#pragma once

namespace engine {

// A platform service that takes part in the frame: input, physics, rendering, UI, sound.
// The Engine calls each registered system at its place in the frame order; a system overrides
// only the phases it works in.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Step 1: read device input for this frame.
  virtual void ReadInput() {}
  // Step 4, once per physics step, after the physics-step callbacks: advance the simulation by
  // `dt` and deliver the step's contacts.
  virtual void StepPhysics(float /*dt*/) {}
  // Step 6, around the drawing: BeforeRender runs for every system before any draws, AfterRender
  // for every system after all have drawn (a physics world shows its bodies' drawn poses for the
  // frame's drawing only).
  virtual void BeforeRender() {}
  // Step 6: draw every camera, then the UI.
  virtual void Render() {}
  virtual void AfterRender() {}
  // After a scene load has destroyed the old objects and built the new ones.
  virtual void SceneLoaded() {}
};

}  // namespace engine
