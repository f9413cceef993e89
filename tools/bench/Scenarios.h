#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// The benchmark's runs. Each needs a process of its own with a driver in it, and gives its figures by name.
namespace Scenarios {

/// Makes every scenario short, seconds each, so that a run shows only that each still works.
void SetQuick(bool quick);

/// Wins the first levels, which leaves a returning player in the data folder.
Json Prepare();
/// The time to the first frame and to the home screen, and that of a reload.
Json StartUp(double millisecondsSoFar);
/// A new player's time from the start to the first level being played.
Json FirstStart(double millisecondsSoFar);
/// Skips to where every feature has opened, and wins a few levels there.
Json PrepareHome();
/// For that player, with every event running: the time to home, the median of a few reloads, and home's drawn frame.
Json Home(double millisecondsSoFar);
/// Skips to a long-standing player's level, where home carries every event's badge.
Json PrepareHome151();
/// For that player, with every event running: home's drawn frame, on the clock and in processor time.
Json Home151();
/// For that player, home's drawn frames in processor time, bare and under a popup that moves over it.
Json PopupOverHome151();
/// The processor time of a frame in a level, and of one while that level is paused, over the first.
Json Paused();
/// The processor time of a frame in the heaviest level, and of one while it stands still under its loss popup.
Json Lost();
/// For the player at home with every event, frames judged as the window judges them: the quality at home, in the
/// heaviest level after its first seconds, and in a light level started as if the quality had been given up.
Json Quality();
/// Frames and physics steps as the hole ploughs through ever larger levels, and the draw calls of a crowded view.
Json Plough();
/// The heaviest shipped level played through with the magnet on, or drawn; the drawn figures' names start with
/// `prefix`.
Json Heaviest(bool drawn, const std::string& prefix = "drawn");
/// Level 14 played at 540x960, with shadows and then without: the processor time of a frame and the slowest frames.
Json Level14();
/// Drawn frames with the whole of a field of 1,000 and of 10,000 items in view.
Json Field();
/// 150 levels, each drawn at home and for a moment of play, and how the memory grew from the tenth on.
Json Levels();

} // namespace Scenarios

} // namespace pitfold
