#pragma once

#include "game/config/tunables/TunableRecords.h"
#include "game/config/tunables/FeatureId.h"
#include "game/meta/template/MetaFeatureStatus.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

/// The tunables of one feature, read once from the remote values when its model is built. A feature with values of
/// its own derives from it, and reads them in `Init` after the base has.
class MetaFeatureConfig {
public:
    virtual ~MetaFeatureConfig() = default;

    /// Throws when the feature has no window to run in, so that a broken schedule leaves it off.
    virtual void Init(pitfold::FeatureId featureId);

    pitfold::FeatureId FeatureId = pitfold::FeatureId::TeamGardening;
    bool IsEnabled = false;
    /// Shows `Locked` where another feature would hide, and never holds its next cycle back for the end of this one.
    bool IsPermanent = false;
    /// Minutes after a failure; 0 or less for none.
    int Cooldown = 0;
    /// Minutes: the player can join only while at least this much of the window is left.
    int OnboardingDeadline = 0;
    MetaFeatureBadgePosition BadgePosition;
    MetaFeatureOnboardingMode OnboardingMode = MetaFeatureOnboardingMode::Manual;
    /// On the first cycle a hand points at the badge instead of a popup opening.
    bool OnboardingTutorial = false;
    bool AutoClaim = false;
    /// Levels after the last result after which rewards are claimed without the player.
    int AutoClaimLevelGap = 0;
    /// Indexed by the ISO week: 1 where the feature runs.
    std::vector<int> WeekAppearance;
    bool RequiresOnlineConnection = false;
    /// Only a derived configuration sets it.
    bool RequiresOnlineConnectionForEndFlow = false;
    EventSchedule StartDateAndDuration;
    MetaFeatureConfigOneShotMode OneShotMode = MetaFeatureConfigOneShotMode::None;
    /// In one-shot mode, the levels after the result during which the end stays in view.
    int AutoHideBadgeLevelGap = 0;
    /// Of the level shown to the player, which is the index plus one.
    int MinLevel = 0;
    bool ShowBadgeWhenCannotOnboard = false;
    /// 0 for none.
    int FeatureGroupId = 0;

protected:
    /// Where the badge stands at home while the remote document of the badges' places has no row for the feature;
    /// without one it stands first, and each reading logs an error.
    virtual std::optional<MetaFeatureBadgePosition> DefaultBadgePosition() const { return std::nullopt; }
};

} // namespace pitfold
