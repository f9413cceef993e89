#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Home's own animations after a level, such as the coins flying to their counter or the treasure hunt filling a
/// step and paying it, run as sequences. While one runs the rest of home waits, but Play stays pressable: a press on it
/// hurries what runs to its end on the game's clock, so that all it pays is settled before the level begins.
class HomeSequence {
public:
    HomeSequence();
    ~HomeSequence();
    HomeSequence(const HomeSequence&) = delete;
    HomeSequence& operator=(const HomeSequence&) = delete;

    static bool IsAnyRunning();
    /// Runs the game's clock fast until no sequence runs, then at its own pace again; a sequence that begins meanwhile
    /// is hurried as well.
    static Task<> HurryToEnd();
    static bool IsHurrying();
};

} // namespace pitfold
