/*
 * Keeps no state of its own: start-up, the per-frame upkeep and shutdown all go through the one
 * back end registered with Audio, so hasDevice answers for whatever is installed there at the
 * time.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(Options options) {
  if (!options.openDevice) return;
  if (auto backend = OpenAlBackend::Open(options.deviceName)) {
    Log::Info("Sound: OpenAL Soft on \"" + backend->deviceName() + "\"");
    Audio::SetBackend(std::move(backend));
  }
}

AudioSystem::~AudioSystem() {
  Audio::SetBackend(nullptr);
}

bool AudioSystem::hasDevice() const {
  return Audio::backend().hasDevice();
}

void AudioSystem::Render() {
  Audio::backend().Update();
}

}  // namespace engine
