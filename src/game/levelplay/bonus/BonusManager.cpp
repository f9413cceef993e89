/*
 * Switches timed effects on and off by id and keeps a list of timers that decides when they end.
 * `ActivateBonus` turns an effect on and files its timer; `Update` then lets the stopwatches run
 * or halts them, depending on whether the player is in control, and `CheckTimers` ends those that
 * are over. `ActivateBonus` removes an id's old timer before it adds a new one, so an id has at
 * most one in the list.
 */
#include "game/levelplay/bonus/BonusManager.h"

#include "game/config/IGameManager.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"
#include "sdk/foundation/Stopwatch.h"

namespace pitfold {

REGISTER_TYPE(BonusManager);

namespace {

/// False, with a warning, for an id that names no effect.
bool SwitchEffect(const std::string& bonusId, bool on) {
    if (bonusId == BonusIds::Magnet) {
        LevelScene::Player()->EnableMagnet(on);
    } else if (bonusId == BonusIds::TimeFreeze) {
        LevelScene::FreezeTime(on);
    } else if (bonusId == BonusIds::Enlarge) {
        LevelScene::Player()->EnableEnlarge(on);
    } else if (bonusId == BonusIds::Compass) {
        on ? LevelManager::Instance()->EnableCompass() : LevelManager::Instance()->DisableCompass();
    } else if (bonusId == BonusIds::Invincibility) {
        LevelScene::Player()->ActivateInvulnerable(on);
    } else {
        Log::Warning("Bonus with id {} not recognized.", bonusId);
        return false;
    }
    return true;
}

Action Both(Action first, Action second) {
    // With one side empty the other is returned as it is, and with both empty the result is empty
    // too, which `CheckTimers` tests for before calling.
    if (!first || !second) return first ? first : second;
    return [first, second] {
        first();
        second();
    };
}

} // namespace

float BonusTimer::ElapsedSeconds() const {
    return float(Stopwatch->Elapsed().TotalSeconds());
}

void BonusManager::ActivateBonus(Owner owner, const std::string& bonusId, float duration, Action onComplete) {
    // An unknown id gets no timer, and its `onComplete` is never run.
    if (!SwitchEffect(bonusId, true)) return;
    onComplete = Owned(owner, std::move(onComplete));

    if (const auto running = std::ranges::find(timers, bonusId, &BonusTimer::BonusId); running != timers.end()) {
        // A booster stays locked until its completion runs, so neither may be lost.
        onComplete = running->OnComplete = Both(running->OnComplete, std::move(onComplete));
        // The merged completion is already stored in the running timer, so returning here loses
        // nothing. With 10 s set and 4 s elapsed, 6 s remain: a request for 5 s keeps the old
        // timer, while one for 8 s replaces it with a fresh timer of 8 s.
        if (running->Duration - running->ElapsedSeconds() > duration) return;
        timers.erase(running);
    }
    timers.push_back({bonusId, duration, std::move(onComplete), ForegroundOnlyStopwatchSource::StartNew()});
}

void BonusManager::DeactivateBonus(const std::string& bonusId) {
    SwitchEffect(bonusId, false);
}

float BonusManager::GetBonusProgress(const std::string& bonusId) const {
    const auto timer = std::ranges::find(timers, bonusId, &BonusTimer::BonusId);
    // 3 s elapsed out of 12 s gives 0.25; the clamp holds the result at 1 if the time has run over
    // before the next check.
    return timer == timers.end() ? 0 : Math::Clamp01(timer->ElapsedSeconds() / timer->Duration);
}

void BonusManager::Update() {
    IGameManager* const game = timers.empty() ? nullptr : IGameManager::Instance();
    if (!game || !game->HasGameStarted) return;
    if (game->HasGameEnded) {
        // The list is emptied before the effects are switched off. Completions are not called on
        // this path.
        for (const BonusTimer& timer : std::exchange(timers, {}))
            DeactivateBonus(timer.BonusId);
        return;
    }

    if (LevelScene::IsPlayerInControl())
        StartAllTimers();
    else
        StopAllTimers();
    CheckTimers();
}

void BonusManager::StartAllTimers() {
    for (const BonusTimer& timer : timers)
        timer.Stopwatch->Start();
}

void BonusManager::StopAllTimers() {
    for (const BonusTimer& timer : timers)
        timer.Stopwatch->Stop();
}

void BonusManager::CheckTimers() {
    // Out of the list first, since a completion may start a timer.
    const auto over = std::ranges::stable_partition(
        timers, [](const auto& timer) { return timer.ElapsedSeconds() < timer.Duration; });
    // The partition moves the ended timers to the back in their old order. They are copied before
    // the erase destroys them, and a timer whose elapsed time equals its duration counts as ended.
    const std::vector<BonusTimer> ended(over.begin(), over.end());
    timers.erase(over.begin(), over.end());
    for (const BonusTimer& timer : ended) {
        // The effect goes off before the completion runs, so a completion that activates the same
        // bonus again leaves it on.
        DeactivateBonus(timer.BonusId);
        if (timer.OnComplete) timer.OnComplete();
    }
}

} // namespace pitfold
