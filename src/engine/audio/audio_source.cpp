/*
 * Works out from timestamps what each source is playing, and tells the back end what to render. A
 * running voice is (now - startedAt) * pitch seconds into its clip, a paused one stays at
 * `pausedAt`, so no per-frame update is needed. Play and PlayOnce build voices through StartVoice,
 * and later calls on a voice reach the back end only if its id is still current. Sources are
 * listed from creation to destruction so that the mixer can reach them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

float g_listenerVolume = 1.0f;
float g_groupVolumes[2] = {1.0f, 1.0f};
// The sources that exist, so that a group volume reaches what already plays.
std::vector<AudioSource*>& Sources() {
  static std::vector<AudioSource*> sources;
  return sources;
}

// NaN is tested first because std::clamp would pass it through.
float Clamped(float volume) {
  return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// Id 0 means the back end gave no voice, and an id from a replaced back end could name another
// sound on the new one. The source's own timing carries on in both cases.
bool Current(AudioBackend::VoiceId id, uint32_t generation) {
  return id != 0 && generation == Audio::backendGeneration();
}

}  // namespace

float AudioListener::volume() {
  return g_listenerVolume;
}

void AudioListener::SetVolume(float volume) {
  g_listenerVolume = Clamped(volume);
  Audio::backend().SetListenerGain(g_listenerVolume);
}

float AudioMixer::volume(AudioGroup group) {
  return g_groupVolumes[group == AudioGroup::Music ? 1 : 0];
}

void AudioMixer::SetVolume(AudioGroup group, float volume) {
  g_groupVolumes[group == AudioGroup::Music ? 1 : 0] = Clamped(volume);
  for (AudioSource* source : Sources()) {
    // The volume itself stays the same; setting it again recomputes the gain of each active voice
    // with the new group volume.
    if (source->group == group) source->SetVolume(source->_volume);
  }
}

float AudioSource::Gain(const Voice& voice) const {
  return _volume * voice.volumeScale * AudioMixer::volume(group);
}

double AudioSource::Now() {
  return Engine::Exists() ? Engine::Current().time().realTime : 0.0;
}

// At pitch 2 a 3 s clip stops sounding after 1.5 s. `active` stays true after that, so it alone
// does not mean audible.
bool AudioSource::Sounding(const Voice& voice, double now) {
  if (!voice.active || voice.pausedAt >= 0.0) return false;
  return voice.loop ||
         (now - voice.startedAt) * voice.pitch < static_cast<double>(voice.clip->length());
}

bool AudioSource::Paused(const Voice& voice, double) {
  return voice.active && voice.pausedAt >= 0.0;
}

void AudioSource::SetVolume(float volume) {
  _volume = Clamped(volume);
  AudioBackend& backend = Audio::backend();
  auto apply = [&](const Voice& v) {
    if (v.active && Current(v.id, v.generation)) backend.SetVoiceGain(v.id, Gain(v));
  };
  apply(_main);
  for (const Voice& v : _oneShots) apply(v);
}

void AudioSource::SetPitch(float pitch) {
  const float next = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.25f, 4.0f);
  if (next == _pitch) return;
  if (_main.active) {
    // Keep the place in the clip: it goes on from there at the new rate.
    const double now = Now();
    if (_main.pausedAt < 0.0) {
      // Moves the start so that the position is unchanged: started at 10, now 14, pitch 1 to 2
      // gives a start of 12, and (14 - 12) * 2 is still 4 s. A paused voice needs no shift, as
      // `pausedAt` is already in clip seconds.
      _main.startedAt = now - (now - _main.startedAt) * _main.pitch / next;
    }
    _main.pitch = next;
    if (Current(_main.id, _main.generation)) Audio::backend().SetVoicePitch(_main.id, next);
  }
  _pitch = next;
}

bool AudioSource::CanPlay(const char* what) const {
  if (enabled() && sceneObject().activeInHierarchy()) return true;
  Log::Warning(std::string("AudioSource on '") + sceneObject().name() +
               "' is disabled or inactive; " + what + " ignored.");
  return false;
}

// Voices start at pitch 1; Play applies the source's pitch afterwards, PlayOnce does not. Clip and
// scale must be set before Gain(v) is called.
AudioSource::Voice AudioSource::StartVoice(const AudioClipPtr& clip, float volumeScale,
                                           bool loopVoice) const {
  Voice v;
  v.clip = clip;
  v.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  v.loop = loopVoice;
  v.startedAt = Now();
  v.active = true;
  v.generation = Audio::backendGeneration();
  v.id = Audio::backend().StartVoice(clip, Gain(v), loopVoice);
  return v;
}

void AudioSource::StopVoice(Voice& voice) {
  if (voice.active && Current(voice.id, voice.generation)) Audio::backend().StopVoice(voice.id);
  // The reset also lets go of the clip and clears any pause, so Resume finds nothing to continue.
  voice = Voice{};
}

// Drops one-shots that have run out, so the list does not grow with every sound played. Paused
// ones are kept for Resume.
void AudioSource::PruneOneShots() {
  const double now = Now();
  std::erase_if(_oneShots, [&](Voice& v) {
    if (Sounding(v, now) || Paused(v, now)) return false;
    StopVoice(v);
    return true;
  });
}

void AudioSource::Play() {
  if (!clip || !CanPlay("Play")) return;
  StopVoice(_main);
  _main = StartVoice(clip, 1.0f, loop);
  _main.pitch = _pitch;
  if (_pitch != 1.0f && Current(_main.id, _main.generation)) {
    Audio::backend().SetVoicePitch(_main.id, _pitch);
  }
}

void AudioSource::PlayOnce(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot || !CanPlay("PlayOnce")) return;
  PruneOneShots();
  _oneShots.push_back(StartVoice(oneShot, volumeScale, false));
}

void AudioSource::Stop() {
  StopVoice(_main);
  for (Voice& v : _oneShots) StopVoice(v);
  _oneShots.clear();
}

void AudioSource::Pause() {
  const double now = Now();
  PruneOneShots();
  auto pause = [&](Voice& v) {
    // A clip that has run out is not marked paused, so Resume cannot bring it back.
    if (!Sounding(v, now)) return;
    v.pausedAt = (now - v.startedAt) * v.pitch;
    if (Current(v.id, v.generation)) Audio::backend().PauseVoice(v.id);
  };
  pause(_main);
  for (Voice& v : _oneShots) pause(v);
}

void AudioSource::Resume() {
  const double now = Now();
  auto resume = [&](Voice& v) {
    if (!Paused(v, now)) return;
    // Puts the start where the saved position fits: paused 4 s in at pitch 2 and resumed at 20
    // gives 18, and (20 - 18) * 2 is 4 again.
    v.startedAt = now - v.pausedAt / v.pitch;
    v.pausedAt = -1.0;
    if (Current(v.id, v.generation)) Audio::backend().ResumeVoice(v.id);
  };
  resume(_main);
  for (Voice& v : _oneShots) resume(v);
}

int AudioSource::playingVoiceCount() const {
  const double now = Now();
  int count = Sounding(_main, now) ? 1 : 0;
  for (const Voice& v : _oneShots) count += Sounding(v, now) ? 1 : 0;
  return count;
}

bool AudioSource::isPlaying() const {
  return playingVoiceCount() > 0;
}

bool AudioSource::isPaused() const {
  // A one-shot played while the main clip is paused makes this false until it ends.
  if (isPlaying()) return false;
  const double now = Now();
  if (Paused(_main, now)) return true;
  return std::any_of(_oneShots.begin(), _oneShots.end(),
                     [&](const Voice& v) { return Paused(v, now); });
}

float AudioSource::time() const {
  if (!_main.active) return 0.0f;
  const double now = Now();
  const double at = _main.pausedAt >= 0.0 ? _main.pausedAt : (now - _main.startedAt) * _main.pitch;
  const double length = _main.clip->length();
  // An empty clip would make fmod divide by zero and return NaN.
  if (length <= 0.0) return 0.0f;
  if (_main.loop) return static_cast<float>(std::fmod(at, length));
  return static_cast<float>(std::min(at, length));
}

void AudioSource::OnCreated() {
  Sources().push_back(this);
  if (playOnCreate) Play();
}

void AudioSource::OnDisabled() {
  Stop();
}

void AudioSource::OnDestroyed() {
  Stop();
  // The list holds raw pointers, so a source must leave it before it is gone.
  std::erase(Sources(), this);
}

}  // namespace engine
