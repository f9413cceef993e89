#pragma once

#include "core/object/Pool.h"
#include "engine/scene/Component.h"
#include "game/config/SoundParameters.h"

namespace pitfold {

class AudioSource;

/// Plays all music and effects: `SoundManager::PlaySFX(SoundManager::Sounds().SFX_Menu_Bubble)`.
/// Without a manager in the scene the game is silent.
class SoundManager : public Component {
public:
    static Ref<SoundManager> Instance() { return _instance; }
    static const SoundParameters& Sounds();

    /// Empty when nothing was played. Keep the source of a looping effect, and stop it.
    static Ref<AudioSource> PlaySFX(const AudioData& clip, bool loop = false);
    /// Cross-fades if a tune is playing.
    static void PlayMusic(const AudioData& clip, bool loop = false);
    static void EnableMusic(bool state);
    static void EnableSounds(bool state);
    /// Music and effects as the player has set them, once something else has had the sound (an ad): the background
    /// tune plays again if music is on, and what is off stays off.
    static void ReapplyAudioSettings(bool musicEnabled, bool soundsEnabled);

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    Ref<AudioSource> CreateSource(std::string name);
    Ref<AudioSource> StartEffect(const AudioData& clip, bool loop);
    Routine ReleaseWhenSilent(Ref<AudioSource> source);
    void StartTune(const AudioData& clip, bool loop);
    void ApplyMusic(bool state);

    static inline Ref<SoundManager> _instance;

    AssetRef<SoundParameters> _soundParameters;
    bool _musicEnabled = true;
    bool _soundsEnabled = true;
    /// The one that plays or fades in, and the one that fades out.
    Ref<AudioSource> _musicSourceMain;
    Ref<AudioSource> _musicSourceSecondary;
    Pool<Ref<AudioSource>> _sfxSourcePool;
    std::unordered_map<std::string, double> _previousSFXTime;
};

} // namespace pitfold
