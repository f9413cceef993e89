#pragma once

#include <typeinfo>

#include "game/config/tunables/FeatureId.h"
#include "game/config/tunables/TunableRecords.h"

namespace pitfold {

class ABTestParameters;

/// How game code reads the tunables that several folders read: `ABTestManager::Instance->RefillLivesPrice()`. A getter
/// asks the testers' kill switches first, then `LocalParameters` if this is the editor, and then the remote variable.
/// None of them throws. A value that one folder alone reads has its getter in a `...Tunables.cpp` of that folder.
class ABTestManager : public Service {
public:
    static inline std::shared_ptr<ABTestManager> Instance;
    /// Makes a new `Instance`, which follows the remote variables from then on.
    static std::shared_ptr<ABTestManager> Create();

    ABTestManager();
    ~ABTestManager() override;

    static bool IsEditorEnvironment();
    static std::vector<int> GetIntArrayFromUnderscoreSeparatedValues(std::string_view text);

    std::shared_ptr<ABTestParameters> LocalParameters;
    /// The testers' switch of the feature, and for a social feature the editor's switch of them all.
    bool IsSocialOn(LegacyFeatureId feature) const;

    // Level play and boosters
    int BombsUnlockLevel() const;
    bool UseBonusInCoinLevels() const;
    int BoosterLightningXp_Home() const;
    int BoosterLightningXp_WinStreak() const;
    int BoosterChronoTime_Home() const;
    int BoosterChronoTime_WinStreak() const;
    int BoosterEnlargeDuration() const;
    int BoosterMagnetDuration() const;
    int BoosterCompassDuration() const;
    int BoosterTimeFreezeDuration() const;

    // Level content, progression and game flow
    bool EolFailScreenPriorityToggle() const;
    bool PopupManagerEnabled() const;

    // Economy
    int RefillLivesPrice() const;
    int TeamHelpReward() const;

    // Advertising and offers
    bool InterstitialsEnabled() const;
    int InterstitialsLevelAppearance() const;

    // Live events
    int WeeklyLeaderboardLevelAppearance() const;
    int TeamsLevelAppearance() const;

    // The features' groups and badges on the home screen
    /// 0 for a feature in no group.
    int FeatureGroupId(FeatureId feature) const;
    int FeatureGroupId(LegacyFeatureId feature) const;
    /// A badge's place from its row of the remote document; without one, `fallback` where the feature gives it, else
    /// the first place, with a logged error.
    MetaFeatureBadgePosition GetMetaFeatureBadgePosition(FeatureId feature,
                                                         std::optional<MetaFeatureBadgePosition> fallback = {}) const;
    MetaFeatureBadgePosition GetMetaFeatureBadgePosition(const std::string& name,
                                                         std::optional<MetaFeatureBadgePosition> fallback = {}) const;

    /// What a feature's getters keep for as long as this manager lives, such as a parse that stays once the remote
    /// configuration is in: one `T` for each type, made on first use.
    template <class T>
    T& Kept() const {
        std::shared_ptr<void>& slot = KeptSlot(typeid(T));
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    /// Run on each manager as it is made, before anything reads it: a feature's getters start following a remote
    /// record there, as the manager's own do.
    static void WhenMade(void (*start)(const ABTestManager& tunables));

private:
    struct Cache;

    void Initialize();
    static bool IsOn(LegacyFeatureId feature);
    int GroupOf(const std::string& featureName) const;
    std::shared_ptr<void>& KeptSlot(const std::type_info& type) const;

    std::unique_ptr<Cache> _cache;
};

} // namespace pitfold
