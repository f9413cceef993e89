#pragma once

#include "game/util/SingletonMB.h"

namespace pitfold {

class IStopwatch;

/// The effects that `BonusManager` can time.
namespace BonusIds {
inline constexpr const char* Magnet = "Magnet";
inline constexpr const char* TimeFreeze = "TimeFreeze";
inline constexpr const char* Enlarge = "Enlarge";
inline constexpr const char* Compass = "Compass";
inline constexpr const char* Invincibility = "Invincibility";
} // namespace BonusIds

struct BonusTimer {
    std::string BonusId;
    float Duration = 0;
    Action OnComplete;
    std::shared_ptr<IStopwatch> Stopwatch;

    float ElapsedSeconds() const;
};

/// Runs the timed effects, with one timer for each, which stands still while the player cannot play.
class BonusManager final : public SingletonMB<BonusManager> {
public:
    /// Where the effect is running already, the longer time holds and both completions are kept.
    /// `onComplete` is `owner`'s, and is dropped once the owner has ended.
    void ActivateBonus(Owner owner, const std::string& bonusId, float duration, Action onComplete = {});
    /// Switches the effect off, and leaves its timer alone.
    void DeactivateBonus(const std::string& bonusId);
    /// From 0 to 1; 0 without a timer.
    float GetBonusProgress(const std::string& bonusId) const;

private:
    void Update() override;
    void StartAllTimers();
    void StopAllTimers();
    void CheckTimers();

    std::vector<BonusTimer> timers;
};

} // namespace pitfold
