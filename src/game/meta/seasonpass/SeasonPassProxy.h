#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"
#include "core/time/DateTime.h"

namespace pitfold {

class ISeasonPassController;
class SeasonPassBadgeViewModel;
struct RewardSettings;
enum class RewardType;

/// What the season pass reads of the rest of the game, and how the game reaches the season pass of this boot.
class SeasonPassProxy {
public:
    /// The store product of the premium pass, after the store's prefix.
    static constexpr const char* PremiumProductSuffix = "season_pass";

    /// The remote switch.
    static bool IsFeatureEnabled();
    /// Switched on, and the player far enough into the game.
    static bool IsAvailable();
    /// The controller of this boot, if there is one.
    static std::shared_ptr<ISeasonPassController> Controller();
    static bool IsInitialized();
    /// The premium path of this boot's season is active.
    static bool HasSeasonPass();
    /// Extra lives on top of the usual maximum while the premium path is active.
    static int LivesBonus();

    static std::string ScheduleJson();
    static std::string RuleJson();
    /// The server-anchored UTC time.
    static DateTime GetSecuredDateTime();
    static bool IsSpecialItemX2BonusActive();
    static void GiveRewards(const RewardSettings& reward, const std::string& source);
    static void GiveRewards(RewardType type, int quantity, const std::string& source);
    /// Binds the home badge to the season's view model.
    static void InitializeViews(std::shared_ptr<SeasonPassBadgeViewModel> badgeViewModel);
    /// Buys the premium pass through the store; true once it is paid for and delivered.
    static Task<bool> PerformPurchase();
    /// The home screen's pointer at the badge, for the first season's walk-through.
    static void ShowSeasonPassOnboarding(Action onComplete);
    static void HideSeasonPassOnboarding(Action onComplete);
    /// Whether the lesson that points at the badge shows: it goes when hidden, or unanswered with its scene.
    static bool IsPointingAtBadge();

    /// Set by the feature for the boot that it made.
    static void SetController(std::shared_ptr<ISeasonPassController> controller);

private:
    static inline std::weak_ptr<ISeasonPassController> _controller;
};

} // namespace pitfold
