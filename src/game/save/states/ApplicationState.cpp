#include "game/save/states/ApplicationState.h"

namespace pitfold {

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
