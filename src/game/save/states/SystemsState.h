#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// The player's answers about notifications and rating the game.
class SystemsState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "Systems"; }
    void Describe(Fields& fields) override;

    bool NotificationsUserPreference = false;
    bool IsNotificationsUserPreferenceSetOnce = false;
    bool HasPlayerRated = false;
    bool HasPlayerGivenFeedback = false;
    int RateUsPopupShownTimesCount = 0;
    /// In days played; -1 until the player first puts it off.
    int FirstTimeRateLaterSelectedDay = -1;
};

} // namespace pitfold
