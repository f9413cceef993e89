#pragma once

#include <functional>

/// Runs the game in virtual time.
namespace pitfold::Frames {

inline constexpr double Seconds = 1.0 / 60;

void Run(int count = 1);
void RunFor(double seconds);
/// What `Draw` ran.
struct Drawn {
    /// The frames drawn, rather than kept as the screen showed them already.
    int Frames = 0;
    /// Those after which the window would have waited as long as a minimised one does, the game and its picture
    /// standing still (`FramePace`); here every frame takes 1/60 s all the same.
    int Rested = 0;
};
/// Runs frames, each drawn as the window would draw it.
Drawn Draw(int count);
/// False if the time ran out first.
bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

} // namespace pitfold::Frames
