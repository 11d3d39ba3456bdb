#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <utility>

namespace engine {

// A rate of at least 1 and one or two channels keep both divisions in length() away from zero.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleRate(std::max(sampleRate, 1)),
      _channels(std::clamp(channels, 1, 2)) {}

float AudioClip::length() const {
  // 88200 stereo samples are 44100 frames, one second at 44100 Hz.
  const size_t frames = _samples.size() / static_cast<size_t>(_channels);
  return static_cast<float>(static_cast<double>(frames) / _sampleRate);
}

}  // namespace engine
