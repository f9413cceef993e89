/*
 * Binds the settings file's keys to the members of GameSettings and looks entries up in its reward
 * and chest catalogues. Three fields are described through function pointers, which must be filled
 * before the settings are read. The lookups scan their list in order and take the first match, so
 * of two entries with the same key the later one is never found.
 */
#include "game/config/GameSettings.h"

#include "engine/ui/Sprite.h"
#include "game/config/Rewards.h"

namespace pitfold {
namespace {

// The result points into `list` itself, so it holds only until that vector is changed or
// destroyed.
template <class T, class Predicate>
const T* FindIf(const std::vector<T>& list, Predicate matches) {
    const auto found = std::ranges::find_if(list, matches);
    return found == list.end() ? nullptr : &*found;
}

// Called from the middle of `Describe`, so that a field described elsewhere keeps its place among
// the others.
void DescribeFieldAbove(GameSettings& settings, Fields& fields, GameSettings::DescribeField describe) {
    if (describe) describe(settings, fields);
}

} // namespace

void GameSettings::RewardInfos::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Type", Type);
    fields("Icon", Icon);
    fields("IconSDF", IconSDF);
    fields("ContainerStyle", ContainerStyle);
}

void GameSettings::GameRewardInfos::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Icon", Icon);
}

void GameSettings::ChestInfo::Describe(Fields& fields) {
    fields("Type", Type);
    fields("IconOpen", IconOpen);
    fields("IconClose", IconClose);
}

// Defaulted here because copying or destroying a vector of RewardSettings needs the complete type,
// which the header only names.
GameSettings::ExtraTimeSetting::ExtraTimeSetting() = default;
GameSettings::ExtraTimeSetting::ExtraTimeSetting(const ExtraTimeSetting& other) = default;
GameSettings::ExtraTimeSetting::ExtraTimeSetting(ExtraTimeSetting&& other) noexcept = default;
GameSettings::ExtraTimeSetting& GameSettings::ExtraTimeSetting::operator=(const ExtraTimeSetting& other) = default;
GameSettings::ExtraTimeSetting& GameSettings::ExtraTimeSetting::operator=(ExtraTimeSetting&& other) noexcept = default;
GameSettings::ExtraTimeSetting::~ExtraTimeSetting() = default;

void GameSettings::ExtraTimeSetting::Describe(Fields& fields) {
    fields("Price", Price);
    fields("Time", Time);
    fields("AdditionalTime", AdditionalTime);
    fields("Rewards", Rewards);
}

// The quoted keys are what the settings file uses. Renaming a member is free, but changing a key
// cuts it off from the files already written with it.
void GameSettings::Describe(Fields& fields) {
    fields("maxLives", maxLives);
    fields("SecondsPerLiveRegen", SecondsPerLiveRegen);
    fields("TutorialLevelCount", TutorialLevelCount);
    fields("MaxLevelHomeSkip", MaxLevelHomeSkip);
    fields("StarThresholds", StarThresholds);
    fields("BonusNewPlayerGiftCount", BonusNewPlayerGiftCount);
    fields("BonusPerPurchase", BonusPerPurchase);
    fields("MaxWinStreak", MaxWinStreak);
    fields("BonusDwarfismScale", BonusDwarfismScale);
    fields("MalusGigantismDistanceScale", MalusGigantismDistanceScale);
    fields("MalusGigantismScale", MalusGigantismScale);
    fields("MalusGigantismDuration", MalusGigantismDuration);
    fields("MalusAntiChronoTimeInGame", MalusAntiChronoTimeInGame);
    fields("ExtraTimeSettings", ExtraTimeSettings);
    fields("GameRewardInfosData", GameRewardInfosData);
    fields("RewardInfosData", RewardInfosData);
    fields("ChestInfosData", ChestInfosData);
    fields("MaxTeamSize", MaxTeamSize);
    fields("TeamLifeRequestCooldownInSeconds", TeamLifeRequestCooldownInSeconds);
    DescribeFieldAbove(*this, fields, DescribeShowcaseLevels);
    fields("UnlockStartGamePopup", UnlockStartGamePopup);
    fields("UnlockWeeklyItemLevel", UnlockWeeklyItemLevel);
    fields("UnlockInGameLightningSpecialLevel", UnlockInGameLightningSpecialLevel);
    fields("UnlockInGameChronoSpecialLevel", UnlockInGameChronoSpecialLevel);
    fields("UnlockCrownLevel", UnlockCrownLevel);
    fields("UnlockInGameCoinsLevel", UnlockInGameCoinsLevel);
    fields("MandatoryProfileOnboarding", MandatoryProfileOnboarding);
    DescribeFieldAbove(*this, fields, DescribeBalloonParameters);
    DescribeFieldAbove(*this, fields, DescribeIceCubeParameters);
    fields("FacebookGroupLikeAppearanceLevel", FacebookGroupLikeAppearanceLevel);
    fields("FacebookGroupLinkWeb", FacebookGroupLinkWeb);
    fields("FacebookGroupLinkIOS", FacebookGroupLinkIOS);
    fields("CoinRewardFacebookGroup", CoinRewardFacebookGroup);
    fields("FacebookPageLinkWeb", FacebookPageLinkWeb);
    fields("FacebookPageLinkIOS", FacebookPageLinkIOS);
    fields("CoinRewardFacebookPage", CoinRewardFacebookPage);
    fields("InstagramPageLinkWeb", InstagramPageLinkWeb);
    fields("InstagramPageLinkIOS", InstagramPageLinkIOS);
    fields("CoinRewardInstagramPage", CoinRewardInstagramPage);
}

// Works depth first and keeps the order: A, a container of B and a container of C, then D gives A,
// B, C, D. Containers themselves never appear in the result, and an empty one adds nothing.
std::vector<RewardSettings> GameSettings::UnpackRewards(const std::vector<RewardSettings>& rewards) {
    std::vector<RewardSettings> unpacked;
    for (const RewardSettings& reward : rewards) {
        // The inner call returns a fresh list, so its rewards can be moved out, while those of the
        // caller's list are copied.
        if (reward.Type == RewardType::RewardContainer)
            std::ranges::move(UnpackRewards(reward.ContainedRewards), std::back_inserter(unpacked));
        else
            unpacked.push_back(reward);
    }
    return unpacked;
}

int GameSettings::MaxLives() const {
    // With `maxLives` at 5 and an `ExtraLives` that returns 3 this gives 8; with the pointer
    // unfilled it gives 5.
    return maxLives + (ExtraLives ? ExtraLives() : 0);
}

// The id must match exactly, case included.
const GameSettings::RewardInfos* GameSettings::GetRewardWithId(std::string_view id) const {
    return FindIf(RewardInfosData, [id](const RewardInfos& info) { return info.Id == id; });
}

// For RewardContainer this gives the first container of whatever style; use `GetRewardSprite` or
// `GetContainerSprite` where the style matters.
const GameSettings::RewardInfos* GameSettings::GetRewardWithType(RewardType type) const {
    return FindIf(RewardInfosData, [type](const RewardInfos& info) { return info.Type == type; });
}

AssetRef<Sprite> GameSettings::GetRewardSprite(RewardType type, std::optional<ContainerStyle> style) const {
    // The style is compared for containers alone and ignored for other types. An empty optional
    // equals no style, so a container asked for without one matches no entry.
    const RewardInfos* found = FindIf(RewardInfosData, [&](const RewardInfos& info) {
        return info.Type == type && (type != RewardType::RewardContainer || info.ContainerStyle == style);
    });
    return found ? found->Icon : nullptr;
}

AssetRef<Sprite> GameSettings::GetContainerSprite(ContainerStyle style) const {
    return GetRewardSprite(RewardType::RewardContainer, style);
}

// One lookup serves both sprites, so they come from the same entry; an unlisted chest type gives
// two empty references.
std::pair<AssetRef<Sprite>, AssetRef<Sprite>> GameSettings::GetChestSprite(ChestType chestType) const {
    const ChestInfo* chest =
        FindIf(ChestInfosData, [chestType](const ChestInfo& info) { return info.Type == chestType; });
    if (!chest) return {};
    return {chest->IconOpen, chest->IconClose};
}

} // namespace pitfold
