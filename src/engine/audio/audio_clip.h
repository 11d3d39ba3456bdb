#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono or stereo 16-bit samples at a sample rate. Shared by the sources
// that play it; made by the synthesiser (or loaded), never modified after creation.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels = 1);

  const std::string& name() const { return _name; }
  const std::vector<int16_t>& samples() const { return _samples; }
  int sampleRate() const { return _sampleRate; }
  int channels() const { return _channels; }
  float length() const;  // seconds

 private:
  std::string _name;
  std::vector<int16_t> _samples;
  int _sampleRate;
  int _channels;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
