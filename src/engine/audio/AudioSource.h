#pragma once

#include "engine/anim/Tween.h"
#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace pitfold {

/// Plays one clip at a time, and stops when it is disabled. With no sound device it keeps time in silence, so
/// `IsPlaying` is the same everywhere. In content: "clip", "volume", "pitch", "loop", "mute" and "playOnEnable".
class AudioSource : public Component {
public:
    void Describe(Fields& fields) override;

    /// From the beginning. Does nothing without a clip, or unless the source is active and enabled.
    void Play();
    /// Plays another clip than `Clip`, at `Volume` times `volumeScale`; it loops if `Loop` is set.
    void PlayOneShot(AssetRef<AudioClip> clip, float volumeScale = 1);
    void Stop();
    /// False once the sound has been interrupted since it started.
    bool IsPlaying() const;
    /// A tween of `Volume`, whose target is this source.
    Tween FadeTo(float volume, float seconds);

    AssetRef<AudioClip> Clip;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    bool Mute = false;
    bool PlayOnEnable = false;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void LateUpdate() override;
    Task<> StartVoice(std::shared_ptr<AudioClip> clip, uint64_t voice);
    float HeardVolume() const;

    /// 0 while nothing plays.
    uint64_t _voice = 0;
    /// `Audio::Interruptions()` when the voice started: a later interruption has silenced it.
    uint64_t _interruptions = 0;
    float _volumeScale = 1;
    float _length = 0;
    float _position = 0;
};

} // namespace pitfold
