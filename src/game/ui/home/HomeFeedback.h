#pragma once

#include <functional>
#include <string>

#include "core/object/Ref.h"
#include "core/time/DateTime.h"
#include "game/config/SoundParameters.h"

/// Small things that all the home screens do alike.
namespace pitfold::HomeFeedback {

/// A light haptic pulse and a sound.
void Play(AudioData SoundParameters::* sound);
void PlaySound(AudioData SoundParameters::* sound);
void Pulse();

/// Calls back now, and then on the backend's one-second clock until `StopTicking` or the owner's end.
void TickEverySecond(Owner owner, std::function<void(DateTime)> callback);
void StopTicking(Owner owner);

/// The number of the level about to be played.
int NextLevel();
/// Records that something has been shown, unless that is recorded already.
void AddFlag(const std::string& flag);

} // namespace pitfold::HomeFeedback
