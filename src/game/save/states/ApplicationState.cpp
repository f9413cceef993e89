/*
 * Lists the launch and settings fields for the save, and lets the haptics ask for the player's
 * switch without knowing of this state.
 */
#include "game/save/states/ApplicationState.h"

#include "game/save/PfdSaveGame.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

/// The haptics read the player's switch from here, where it is kept.
const struct VibrationSetting {
    VibrationSetting() {
        // Runs while the program's statics are set up, so it only hands over a function. The state
        // is looked up anew at each call, which follows a change of save or switch; with no state
        // the answer is true, the same as the field's default.
        VibrationsManager::ReadSettingFrom([] {
            const auto state = PfdSaveGame::TryGet<ApplicationState>();
            return !state || state->IsVibrationsEnabled;
        });
    }
} vibrationSetting;

} // namespace

void ApplicationState::Describe(Fields& fields) {
    fields("IsFirstLaunch", IsFirstLaunch);
    fields("LastLaunchTime", LastLaunchTime);
    fields("LaunchTime", LaunchTime);
    fields("IsVibrationsEnabled", IsVibrationsEnabled);
    fields("IsMusicEnabled", IsMusicEnabled);
    fields("IsSoundsEnabled", IsSoundsEnabled);
    fields("IsTargetedAdsEnabled", IsTargetedAdsEnabled);
    fields("HasOpenedSettings", HasOpenedSettings);
    fields("HasOpenedSettingsAfterSocialButtonUpdate", HasOpenedSettingsAfterSocialButtonUpdate);
    fields("HasLikedFacebook", HasLikedFacebook);
    fields("HasLikedFacebookMainPage", HasLikedFacebookMainPage);
    fields("HasLikedInstagramPage", HasLikedInstagramPage);
}

} // namespace pitfold
