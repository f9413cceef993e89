#pragma once

/// Watches, frame by frame, for a home that a player cannot leave: once the last screen over it has closed, the home
/// page is to offer Play, ready to press, within a given time.
namespace pitfold::Watchdog {

/// From now on; 0 stops watching.
void Watch(double seconds);
/// After each frame. Throws once home has gone without Play for longer than the time given.
void Check();

} // namespace pitfold::Watchdog
