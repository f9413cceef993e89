#pragma once

#include <functional>

/// Runs the game in virtual time.
namespace pitfold::Frames {

inline constexpr double Seconds = 1.0 / 60;

void Run(int count = 1);
void RunFor(double seconds);
/// Runs frames, each drawn as the window would draw it; gives how many of them were drawn rather than kept as the
/// screen showed them already.
int Draw(int count);
/// False if the time ran out first.
bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

} // namespace pitfold::Frames
