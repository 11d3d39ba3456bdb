/*
 * Plays clips by pairing pooled OpenAL sources with one cached buffer per clip. StartVoice
 * reclaims ended voices through Update, finds or uploads the buffer, takes a source and hands out
 * an id; the other voice calls look that id up and do nothing once it is gone. Release returns
 * sources to the pool. A voice shares ownership of its clip, so the clip cannot expire, and its
 * buffer cannot be dropped, while a source still plays it.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Both handles are acquired before the object exists, so the failure paths undo by hand what was
// opened, and the destructor can count on having a device and a context.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const char* deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (device == nullptr) {
    Log::Warning("No sound device could be opened; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    Log::Warning("The sound device has no usable context; the game runs silent");
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
  backend->_device = device;
  backend->_context = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  backend->_deviceName = name != nullptr ? name : "";
  alDistanceModel(AL_NONE);
  return backend;
}

OpenAlBackend::~OpenAlBackend() {
  // Teardown order matters: OpenAL will not delete a buffer that is attached to a source, and
  // sources and buffers can only be deleted while their context is current.
  for (auto& [id, voice] : _voices) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    _freeSources.push_back(voice.source);
  }
  _voices.clear();
  if (!_freeSources.empty())
    alDeleteSources(static_cast<ALsizei>(_freeSources.size()), _freeSources.data());
  for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(_context));
  alcCloseDevice(static_cast<ALCdevice*>(_device));
}

unsigned OpenAlBackend::BufferFor(const AudioClipPtr& clip) {
  auto found = _buffers.find(clip.get());
  if (found != _buffers.end()) {
    // An expired entry locks to null, which cannot equal the non-null clip StartVoice passes in,
    // so a reused address fails this test.
    if (found->second.clip.lock() == clip) return found->second.buffer;
    // A new clip at the address of one that is gone: its buffer is stale.
    alDeleteBuffers(1, &found->second.buffer);
    _buffers.erase(found);
  }
  ALuint buffer = 0;
  // OpenAL keeps an error until it is read; clearing it here makes the check below speak for these
  // calls only.
  alGetError();
  alGenBuffers(1, &buffer);
  const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const auto& samples = clip->samples();
  alBufferData(buffer, format, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Sound clip \"" + clip->name() + "\" could not be loaded into the sound device");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  _buffers[clip.get()] = Buffer{clip, buffer};
  return buffer;
}

AudioBackend::VoiceId OpenAlBackend::StartVoice(const AudioClipPtr& clip, float gain, bool loop) {
  if (!clip || clip->samples().empty()) return 0;
  // Voices that ended since the last frame are freed first, so they do not count against the
  // limit.
  Update();
  if (_voices.size() >= kMaxVoices) return 0;
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) return 0;
  ALuint source = 0;
  if (!_freeSources.empty()) {
    source = _freeSources.back();
    _freeSources.pop_back();
  } else {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Relative to the listener at offset zero. Pooled sources keep this setting, so only new ones
    // need it.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, std::max(gain, 0.0f));
  alSourcef(source, AL_PITCH, 1.0f);  // a reused source keeps the last voice's pitch otherwise
  alSourcePlay(source);
  // Ids count up from 1, which leaves 0 to mean that nothing was started.
  const VoiceId id = _next++;
  _voices[id] = Voice{source, clip};
  return id;
}

void OpenAlBackend::Release(VoiceId id) {
  auto it = _voices.find(id);
  if (it == _voices.end()) return;
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  _freeSources.push_back(it->second.source);
  _voices.erase(it);
}

void OpenAlBackend::StopVoice(VoiceId id) {
  Release(id);
}

void OpenAlBackend::PauseVoice(VoiceId id) {
  if (auto it = _voices.find(id); it != _voices.end()) alSourcePause(it->second.source);
}

void OpenAlBackend::ResumeVoice(VoiceId id) {
  auto it = _voices.find(id);
  if (it == _voices.end()) return;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  // Only a paused source is resumed, because playing one that is already running would restart it
  // from the beginning.
  if (state == AL_PAUSED) alSourcePlay(it->second.source);
}

void OpenAlBackend::SetVoiceGain(VoiceId id, float gain) {
  if (auto it = _voices.find(id); it != _voices.end())
    alSourcef(it->second.source, AL_GAIN, std::max(gain, 0.0f));
}

void OpenAlBackend::SetVoicePitch(VoiceId id, float pitch) {
  if (auto it = _voices.find(id); it != _voices.end())
    alSourcef(it->second.source, AL_PITCH, std::max(pitch, 0.01f));
}

void OpenAlBackend::SetListenerGain(float gain) {
  alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

void OpenAlBackend::Update() {
  // Ids are collected first because Release erases from the map being walked. Paused voices are
  // not AL_STOPPED, so they keep their place and their source.
  std::vector<VoiceId> finished;
  for (const auto& [id, voice] : _voices) {
    ALint state = 0;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) finished.push_back(id);
  }
  for (VoiceId id : finished) Release(id);
  // Buffers of clips nobody holds any more.
  for (auto it = _buffers.begin(); it != _buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = _buffers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
