#pragma once

#include "core/data/Json.h"

/// Plays as somebody would who only wants to get on.
namespace pitfold::Autopilot {

/// Taps through whatever shows until a level is being played. Throws when it gets nowhere.
void StartLevel();
/// Steers until the level ends or the time is up, tapping away whatever interrupts it.
void PlayLevel(double maxSeconds);
/// Plays on until that many more levels are won, and stops at home or at the next level's start.
/// Gives the state at the end of each attempt. Throws when it gets nowhere.
Json Advance(int levels);

} // namespace pitfold::Autopilot
