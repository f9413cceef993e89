/*
 * Keeps the state that boosters share: activation sets it and charges for a use that is not free,
 * deactivation clears it, and `Cooldown` counts `Percent` down for kinds that time themselves.
 */
#include "game/levelplay/bonus/ActivableGameBonus.h"

#include "game/levelplay/balance/DynamicDifficultyService.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/telemetry/IAnalyticsManager.h"
#include "game/telemetry/handlers/BoosterAnalyticsHandler.h"

namespace pitfold {

void ActivableGameBonus::Describe(Fields& fields) {
    GameBonus::Describe(fields);
    fields("Duration", Duration);
}

void ActivableGameBonus::OnActivateBonus(bool isFree) {
    IsActivated = true;
    Percent = 1;
    if (isFree) return;
    ConsumeBonus();
    if (const auto analytics = IAnalyticsManager::GetHandler<BoosterAnalyticsHandler>())
        analytics->AddAnalyticsBoosterUsed(Id);
    DynamicDifficultyService::Instance().BoosterUsed();
}

void ActivableGameBonus::OnDeactivateBonus() {
    Percent = 0;
    IsActivated = false;
}

// Frames in which the player has no control do not count. With a `Duration` of 30, 12 played
// seconds leave 18 / 30 = 0.6. A duration of zero skips the loop, and with it the division. The
// last frame can push `Percent` slightly below zero, until deactivation resets it.
Routine ActivableGameBonus::Cooldown() {
    for (auto left = float(Duration); left > 0;) {
        co_await NextFrame();
        if (LevelScene::IsPlayerInControl()) {
            left -= Time::Delta();
            Percent = left / float(Duration);
        }
        if (LevelScene::HasEnded()) break;
    }
}

} // namespace pitfold
