#pragma once

#include "core/object/Pool.h"
#include "engine/scene/Component.h"
#include "game/config/ISoundManager.h"

namespace pitfold {

/// The component behind `ISoundManager`: it holds the sources that play the music and the effects.
class SoundManager : public Component, public ISoundManager {
public:
    static Ref<SoundManager> Instance() { return _instance; }

    void Describe(Fields& fields) override;

private:
    friend class ISoundManager;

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
