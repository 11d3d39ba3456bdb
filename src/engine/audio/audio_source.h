#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// A sound emitter on a scene object. With no sound device (headless, tests) it keeps exactly the
// same state, and nothing is heard.
//
// The source keeps its own account of what plays, on the engine's real clock (sound is not slowed
// by the time scale; the game pauses music itself): a clip that does not loop stops being played
// `clip->length()` seconds of real time after it started, paused time not counted. The back end
// (Audio::backend()) only renders the voices; it is never asked what state a source is in.
//
// Rules, in the order a designer meets them:
//  - Play() with no clip does nothing. Play() on a disabled component or an inactive object does
//    nothing and logs a warning; deactivating the object or disabling the source stops it.
//  - `loop` is read when a clip starts; changing it affects the next Play().
//  - PlayOnce() starts an extra voice beside whatever plays; it does not restart the main clip.
//    Stop, Pause and Resume act on every voice of the source; SetVolume too.
//  - isPlaying(): some voice of the source is sounding (the main clip or a one-shot).
//    isPaused(): something was paused and nothing sounds. Resume() continues paused voices where
//    they were; it never starts a stopped source.
// Which of the player's volume settings a source follows (AudioMixer).
enum class AudioGroup { Effects, Music };

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  // Set before the source plays (a change reaches the next voice and the next SetVolume).
  AudioGroup group = AudioGroup::Effects;
  bool loop = false;
  bool playOnCreate = false;  // start playing `clip` when first created active

  // The source's own volume; what is heard is this times its group's volume (AudioMixer) times
  // the listener volume.
  float volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to [0, 1]

  // How fast (and so how high) the main clip plays: 1 as recorded, 2 an octave up. Changes a
  // playing clip at once and lasts for the clips played after; one-shots always play at 1.
  float pitch() const { return _pitch; }
  void SetPitch(float pitch);  // clamped to [0.25, 4]

  void Play();  // (re)starts `clip` from the beginning
  void PlayOnce(const AudioClipPtr& clip, float volumeScale = 1.0f);  // overlaps what plays
  void Stop();
  void Pause();
  void Resume();
  bool isPlaying() const;
  bool isPaused() const;

  // Voices of this source that are sounding now (the main clip counts as one while it plays).
  int playingVoiceCount() const;
  // Seconds into the main clip (0 when stopped); it wraps around for a looping clip.
  float time() const;

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct Voice {
    AudioClipPtr clip;
    AudioBackend::VoiceId id = 0;
    uint32_t generation = 0;  // back end the id belongs to
    double startedAt = 0.0;   // real time at which the clip's beginning played, had it always
                              // played at its current pitch (pauses and pitch changes shift it)
    double pausedAt = -1.0;   // seconds into the clip while paused; -1 while not paused
    float volumeScale = 1.0f;
    float pitch = 1.0f;  // clip seconds per real second
    bool loop = false;
    bool active = false;  // started and not stopped (it may still have run out)
  };

  static double Now();
  static bool Sounding(const Voice& voice, double now);
  static bool Paused(const Voice& voice, double now);
  bool CanPlay(const char* what) const;
  Voice StartVoice(const AudioClipPtr& clip, float volumeScale, bool loop) const;
  static void StopVoice(Voice& voice);
  void PruneOneShots();

  friend class AudioMixer;
  float Gain(const Voice& voice) const;

  float _volume = 1.0f;
  float _pitch = 1.0f;
  Voice _main;
  std::vector<Voice> _oneShots;
};

// The player's music and effects volumes: each scales every source of its group, at once for
// what already plays. Both start at 1; the listener volume (the sound switch) comes on top.
class AudioMixer {
 public:
  static float volume(AudioGroup group);
  static void SetVolume(AudioGroup group, float volume);  // clamped to [0, 1]
};

// The listener: the master volume of everything heard.
class AudioListener {
 public:
  static float volume();
  static void SetVolume(float volume);  // clamped to [0, 1]
};

}  // namespace engine
