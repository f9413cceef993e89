#pragma once

#include "core/object/Ref.h"

namespace pitfold {

class Timer;

/// Ticks every running `Timer`. The first timer creates the component that does it, and that survives scene loads.
namespace TimerUpdater {

void RegisterTimer(Ref<Timer> timer);
void UnregisterTimer(Ref<Timer> timer);

} // namespace TimerUpdater
} // namespace pitfold
