/*
 * Holds the one installed back end and a count of its replacements. Sources compare that count
 * with the one saved in each voice before using its id.
 */
#include "engine/audio/audio_backend.h"

#include <utility>

#include "engine/audio/audio_source.h"

namespace engine {

AudioBackend::VoiceId NullAudioBackend::StartVoice(const AudioClipPtr& clip, float, bool) {
  if (!clip) return 0;
  return _next++;
}

namespace {

struct AudioState {
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  uint32_t generation = 0;
};

AudioState& State() {
  static AudioState state;
  return state;
}

}  // namespace

AudioBackend& Audio::backend() {
  return *State().backend;
}

std::unique_ptr<AudioBackend> Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  AudioState& state = State();
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  // After the swap the parameter holds the previous back end, which is returned to the caller. The
  // new one has not heard the listener volume yet, so it is sent below.
  std::swap(state.backend, backend);
  ++state.generation;
  state.backend->SetListenerGain(AudioListener::volume());
  return backend;
}

uint32_t Audio::backendGeneration() {
  return State().generation;
}

}  // namespace engine
