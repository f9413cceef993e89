#pragma once

#include "game/config/SoundParameters.h"

namespace pitfold {

class AudioSource;

/// Plays all music and effects, for a file that needs nothing more of the component that holds the sources:
/// `ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble)`. `SoundManager` is the one that answers; without
/// one in the scene the game is silent.
class ISoundManager {
public:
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

protected:
    ~ISoundManager() = default;
};

} // namespace pitfold
