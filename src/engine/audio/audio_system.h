#pragma once

#include "engine/core/system.h"

namespace engine {

// The platform service behind the sound: opens OpenAL Soft when it is created (the null back end
// stays when no device opens, or when told not to try) and, once a frame, lets the back end
// reclaim finished voices. Destroying it puts the null back end back.
class AudioSystem : public EngineSystem {
 public:
  struct Options {
    bool openDevice = true;            // false: headless runs and tests, nothing heard
    const char* deviceName = nullptr;  // nullptr: OpenAL Soft's default device
  };

  AudioSystem();
  explicit AudioSystem(Options options);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool hasDevice() const;
  void Render() override;
};

}  // namespace engine
