/*
 * Gives the home screens their shared sound, haptic, clock and flag helpers, as free functions
 * that keep no state of their own and work on the sound, vibration, backend and save services.
 */
#include "game/ui/home/HomeFeedback.h"

#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/ISoundManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/VibrationsManager.h"

namespace pitfold::HomeFeedback {

void Play(AudioData SoundParameters::* sound) {
    Pulse();
    PlaySound(sound);
}

void PlaySound(AudioData SoundParameters::* sound) {
    ISoundManager::PlaySFX(ISoundManager::Sounds().*sound);
}

void Pulse() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

void TickEverySecond(Owner owner, std::function<void(DateTime)> callback) {
    // Without a backend there is no clock to register with, so the callback runs once, with the
    // current time, and is not repeated.
    if (IPlayfabManager* backend = IPlayfabManager::Instance())
        backend->RegisterTimerCallback(owner, std::move(callback));
    else
        callback(IPlayfabManager::GetSecuredDateTime());
}

void StopTicking(Owner owner) {
    if (IPlayfabManager* backend = IPlayfabManager::Instance()) backend->UnregisterTimerCallback(owner);
}

int NextLevel() {
    // The save holds the last level completed: at a saved 9, this gives 10.
    return PfdSaveGame::Get<PlayerState>().Level() + 1;
}

void AddFlag(const std::string& flag) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // Leaving early keeps each flag in the list once, and marks the save dirty only when something
    // changed.
    if (player.HasFlag(flag)) return;
    player.Flags.push_back(flag);
    PfdSaveGame::SetDirty<PlayerState>();
}

} // namespace pitfold::HomeFeedback
