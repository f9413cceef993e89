/*
 * Keeps the last two launch times and the player's switches as plain fields, with defaults that
 * suit a first launch.
 */
#pragma once

#include "core/time/DateTime.h"
#include "game/save/IGameState.h"

namespace pitfold {

/// Launches, and the switches of the settings popup.
class ApplicationState : public IGameState {
public:
    // Compares calendar days, not time passed: 23:59 and then 00:01 counts as a change, 00:01 and
    // then 23:59 on one day does not. A launch dated before the last one gives false.
    bool HasLaunchDayChangedSinceLastLaunch() const { return LaunchTime.Date() > LastLaunchTime.Date(); }

    std::string_view ServerStateKey() const override { return "PersistentSettings"; }
    void Describe(Fields& fields) override;

    bool IsFirstLaunch = true;
    DateTime LastLaunchTime;
    DateTime LaunchTime;
    bool IsVibrationsEnabled = true;
    bool IsMusicEnabled = true;
    bool IsSoundsEnabled = true;
    bool IsTargetedAdsEnabled = true;
    bool HasOpenedSettings = false;
    bool HasOpenedSettingsAfterSocialButtonUpdate = false;
    bool HasLikedFacebook = false;
    bool HasLikedFacebookMainPage = false;
    bool HasLikedInstagramPage = false;
};

} // namespace pitfold
