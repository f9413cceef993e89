#pragma once

#include "core/data/Json.h"

/// Plays as somebody would who only wants to get on.
namespace pitfold::Autopilot {

/// Taps through whatever shows until a level is being played, passing by the events that it is offered. Throws when it
/// gets nowhere.
void StartLevel();
/// Steers until the level ends or the time is up, tapping away whatever interrupts it, events' invitations included.
void PlayLevel(double maxSeconds);
/// How `Steer` holds the hole's direction: as a game pad's stick, or with the arrow keys.
enum class Steering { Pad, Keys };
/// Steers as `PlayLevel` does, but touches nothing else: it stops when the level ends, the time is up, or something
/// interrupts the level.
void Steer(Steering steering, double maxSeconds);
/// Plays on until that many more levels are won, and stops at home or at the next level's start. It joins every event
/// that it is offered on the way.
/// Gives the state at the end of each attempt, and in `taps` each press between levels, with the screens and buttons
/// that showed. Throws when it gets nowhere.
Json Advance(int levels, Json* taps = nullptr);

} // namespace pitfold::Autopilot
