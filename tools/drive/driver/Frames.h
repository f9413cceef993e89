#pragma once

#include <functional>

/// Runs the game in virtual time.
namespace pitfold::Frames {

inline constexpr double Seconds = 1.0 / 60;

void Run(int count = 1);
void RunFor(double seconds);
/// False if the time ran out first.
bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

} // namespace pitfold::Frames
