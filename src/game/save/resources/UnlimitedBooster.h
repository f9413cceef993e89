#pragma once

#include "game/config/RewardType.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

/// Where the saved states keep the unlimited use of one booster.
struct UnlimitedBooster {
    /// What analytics counts an unlimited booster as.
    static constexpr int AnalyticsAmount = 10000;

    static const UnlimitedBooster Chrono;
    static const UnlimitedBooster Lightning;

    /// Null for a booster that is never unlimited.
    static const UnlimitedBooster* Find(std::string_view bonusId) {
        return bonusId == "Chrono" ? &Chrono : bonusId == "Lightning" ? &Lightning : nullptr;
    }

    RewardType Booster;
    DateTime PlayerState::* Timer;
    GameRecordType TimerRecord;
    int AnalyticsState::* AnalyticsCount;
    GameRecordType AnalyticsCountRecord;
};

inline constexpr UnlimitedBooster UnlimitedBooster::Chrono{
    RewardType::Bonus_Chrono, &PlayerState::UnlimitedBonusChronoTimer, GameRecordType::UpdateUnlimitedBonusChronoTimer,
    &AnalyticsState::UnlimitedBonusChronoAnalyticsCount, GameRecordType::UpdateUnlimitedBonusChronoAnalyticsCount};

inline constexpr UnlimitedBooster UnlimitedBooster::Lightning{
    RewardType::Bonus_Lightning, &PlayerState::UnlimitedBonusLightningTimer,
    GameRecordType::UpdateUnlimitedBonusLightningTimer, &AnalyticsState::UnlimitedBonusLightningAnalyticsCount,
    GameRecordType::UpdateUnlimitedBonusLightningAnalyticsCount};

} // namespace pitfold
