#pragma once

#include "engine/assets/AssetRef.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

class MechanicParameters_Balloon;
class MechanicParameters_IceCube;
class ShowcaseLevelsConfig;
class Sprite;
enum class FallingItemSetType;

/// The tuning that ships with the game (config/GameSettings), reached through `App::Settings()`.
class GameSettings : public Asset {
public:
    using RewardType = pitfold::RewardType;
    using ContainerStyle = pitfold::ContainerStyle;
    using RewardSettings = pitfold::RewardSettings;
    using FallingItemSetType = pitfold::FallingItemSetType;

    struct RewardInfos {
        /// For a booster, its id in the inventory.
        std::string Id;
        RewardType Type{};
        AssetRef<Sprite> Icon;
        AssetRef<Sprite> IconSDF;
        pitfold::ContainerStyle ContainerStyle{};

        void Describe(Fields& fields);
    };

    struct GameRewardInfos {
        RewardType Type{};
        AssetRef<Sprite> Icon;

        void Describe(Fields& fields);
    };

    struct ChestInfo {
        ChestType Type{};
        AssetRef<Sprite> IconOpen;
        AssetRef<Sprite> IconClose;

        void Describe(Fields& fields);
    };

    /// One of the successive offers made when a level's time runs out. Its members are defined beside the reward
    /// record, so that copying the settings needs only the record's name.
    struct ExtraTimeSetting {
        ExtraTimeSetting();
        ExtraTimeSetting(const ExtraTimeSetting& other);
        ExtraTimeSetting(ExtraTimeSetting&& other) noexcept;
        ExtraTimeSetting& operator=(const ExtraTimeSetting& other);
        ExtraTimeSetting& operator=(ExtraTimeSetting&& other) noexcept;
        ~ExtraTimeSetting();

        int Price = 300;
        int Time = 60;
        int AdditionalTime = 0;
        std::vector<RewardSettings> Rewards;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// Every chest replaced by what it holds, all the way down.
    static std::vector<RewardSettings> UnpackRewards(const std::vector<RewardSettings>& rewards);

    /// `maxLives` and what `ExtraLives` adds to it.
    int MaxLives() const;
    /// The lives that the rest of the game adds to the maximum (a premium pass's); filled by the feature framework.
    static inline int (*ExtraLives)() = nullptr;

    /// Null, or an empty reference, when the catalogue has no such entry.
    const RewardInfos* GetRewardWithId(std::string_view id) const;
    const RewardInfos* GetRewardWithType(RewardType type) const;
    /// The style matters for containers only, which have no icon without one.
    AssetRef<Sprite> GetRewardSprite(RewardType type, std::optional<ContainerStyle> style = {}) const;
    AssetRef<Sprite> GetContainerSprite(ContainerStyle style) const;
    /// Open, then closed.
    std::pair<AssetRef<Sprite>, AssetRef<Sprite>> GetChestSprite(ChestType chestType) const;

    int maxLives = 5;
    int SecondsPerLiveRegen = 1800;

    int TutorialLevelCount = 6;
    /// Below this level, levels follow one another without the home screen.
    int MaxLevelHomeSkip = 3;
    /// The fraction of the level's time that must be left for one, two and three stars.
    std::vector<float> StarThresholds;

    int BonusNewPlayerGiftCount = 3;
    int BonusPerPurchase = 3;
    int MaxWinStreak = 3;

    float BonusDwarfismScale = 2;
    float MalusGigantismDistanceScale = 2;
    float MalusGigantismScale = 2;
    float MalusGigantismDuration = 10;
    int MalusAntiChronoTimeInGame = 10;

    std::vector<ExtraTimeSetting> ExtraTimeSettings;
    std::vector<GameRewardInfos> GameRewardInfosData;
    std::vector<RewardInfos> RewardInfosData;
    std::vector<ChestInfo> ChestInfosData;

    int MaxTeamSize = 50;
    int TeamLifeRequestCooldownInSeconds = 14400;

    /// `ShowcaseLevelsConfig::GetSpecialLevelData` gives its level of a name.
    AssetRef<pitfold::ShowcaseLevelsConfig> ShowcaseLevelsConfig;

    int UnlockStartGamePopup = 7;
    int UnlockWeeklyItemLevel = 11;
    int UnlockInGameLightningSpecialLevel = 17;
    int UnlockInGameChronoSpecialLevel = 18;
    int UnlockCrownLevel = 19;
    int UnlockInGameCoinsLevel = 15;
    int MandatoryProfileOnboarding = 18;

    AssetRef<pitfold::MechanicParameters_Balloon> MechanicParameters_Balloon;
    AssetRef<pitfold::MechanicParameters_IceCube> MechanicParameters_IceCube;

    /// The fields above whose types are assets of a folder above the configuration are described by that folder,
    /// each through one of these, so that reading the settings takes none of its headers. One left unfilled leaves its
    /// field out, and the settings' file that names it is refused.
    using DescribeField = void (*)(GameSettings& settings, Fields& fields);
    static inline DescribeField DescribeShowcaseLevels = nullptr;
    static inline DescribeField DescribeBalloonParameters = nullptr;
    static inline DescribeField DescribeIceCubeParameters = nullptr;

    int FacebookGroupLikeAppearanceLevel = 20;
    std::string FacebookGroupLinkWeb;
    std::string FacebookGroupLinkIOS;
    int CoinRewardFacebookGroup = 100;
    std::string FacebookPageLinkWeb;
    std::string FacebookPageLinkIOS;
    int CoinRewardFacebookPage = 100;
    std::string InstagramPageLinkWeb;
    std::string InstagramPageLinkIOS;
    int CoinRewardInstagramPage = 100;
};

} // namespace pitfold
