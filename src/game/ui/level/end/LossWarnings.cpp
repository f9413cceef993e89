/*
 * Fills in the loss warnings and decides when they may open and where they rank. One shows why the
 * level was lost and what extra time would bring, one depends on a super hole being present, and
 * one shows the win streak that is at stake. The shared play-on base allows extra time from the
 * moment a warning has opened until it begins to close. Content is set before the base class's
 * OnOpening runs.
 */
#include "game/ui/level/end/LossWarnings.h"

#include "engine/ui/text/TextLabel.h"
#include "game/config/HeldRewardList.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/levelplay/superhole/SuperBlackHoleAnalytics.h"

namespace pitfold {

REGISTER_TYPE(UIDeadLossWarningPopUp);
REGISTER_TYPE(UISBHLossWarningPopUp);
REGISTER_TYPE(UITivvyBagLossWarningPopup);

void UIPlayOnLossWarningBase::OnOpened() {
    UILossWarningBase::OnOpened();
    ISoundManager::PlayMusic(ISoundManager::Sounds().Music_Game_Lost_P1);
    // Set once the warning has opened, not while it is opening; OnClosing withdraws it as soon as
    // closing begins.
    IGameManager::Instance()->CanExtraTime = true;
}

void UIPlayOnLossWarningBase::OnClosing() {
    UILossWarningBase::OnClosing();
    IGameManager::Instance()->CanExtraTime = false;
}

void UIDeadLossWarningPopUp::ExtraBonus::Describe(Fields& fields) {
    fields("plusObject", plusObject);
    fields("bonusObject", bonusObject);
}

// The plus sign and its icon switch together, so a reward that is not offered leaves no stray plus
// behind.
void UIDeadLossWarningPopUp::ExtraBonus::SetShown(bool shown) const {
    plusObject->SetActive(shown);
    bonusObject->SetActive(shown);
}

void UIDeadLossWarningPopUp::Describe(Fields& fields) {
    UILossWarningBase::Describe(fields);
    fields("_timeUpGo", _timeUpGo);
    fields("_boomGo", _boomGo);
    fields("_timeText", _timeText);
    fields("_bonusContainer", _bonusContainer);
    fields("_extraBonusLightning", _extraBonusLightning);
    fields("_extraBonusCompass", _extraBonusCompass);
    fields("_extraBonusMagnet", _extraBonusMagnet);
}

void UIDeadLossWarningPopUp::OnOpening() {
    _timeUpGo->SetActive(IsOutOfTime());
    _boomGo->SetActive(!IsOutOfTime());
    // The offer is read only when time has run out; after a boom the bonus area is left as it was.
    if (IsOutOfTime()) FillBonusArea();
    UILossWarningBase::OnOpening();
}

void UIDeadLossWarningPopUp::FillBonusArea() {
    constexpr float CrowdedScale = 0.9f;
    GameSettings::ExtraTimeSetting offer = IGameManager::Instance()->GetExtraTimeSetting();
    const std::vector<RewardAmount> rewards = RewardAmountsOf(offer.Rewards);
    auto includes = [&](RewardType type) { return std::ranges::count(rewards, type, &RewardAmount::Type) > 0; };
    // Both parts of the time are added: 20 and 10 show as "+30s".
    _timeText->SetText(fmt::format("+{}s", offer.Time + offer.AdditionalTime));
    // The container shrinks by the number of rewards in the offer, even those that have no icon
    // here: one keeps full size, two or more give 0.9.
    _bonusContainer->SetLocalScale(rewards.size() > 1 ? CrowdedScale : 1);
    _extraBonusLightning.SetShown(includes(RewardType::Bonus_Lightning));
    _extraBonusCompass.SetShown(includes(RewardType::Bonus_Compass));
    _extraBonusMagnet.SetShown(includes(RewardType::Bonus_Magnet));
}

bool UISBHLossWarningPopUp::CanOpen() const {
    // Without a super hole this warning does not open.
    return bool(SBHProxy::SBH());
}
void UISBHLossWarningPopUp::OnPlayerBuyExtraTime() {
    SuperBlackHoleAnalytics::Instance().RegisterRevive();
}

int TivvysBagEndOfLevelScreenViewModel::WinStreak() const {
    return IGameManager::Instance()->PreviousWinStreak();
}

void UITivvyBagLossWarningPopup::Describe(Fields& fields) {
    UILossWarningBase::Describe(fields);
    fields("_winstreaks", _winstreaks);
}

int UITivvyBagLossWarningPopup::GetOrderIndex() const {
    // Listed from the highest tier down, because the first active one wins: with tiers 2 and 1
    // both active, the rank is 70.
    constexpr std::pair<int, int> RankOfTier[] = {{3, 30}, {2, 70}, {1, 110}};
    for (auto [tier, rank] : RankOfTier)
        if (ViewModel && ViewModel->IsTivvysBagTierActive(tier)) return rank;
    // Also the answer while no view model is bound, so the rank can be asked for before binding.
    return -1;
}

void UITivvyBagLossWarningPopup::OnOpening() {
    // The view model must be bound by now. Streaks beyond the last picture use the last one: with
    // three pictures, a streak of 5 gives tier 3 and shows index 2. A streak of 0 matches none, so
    // all are hidden.
    int tier = std::min(ViewModel->WinStreak(), int(_winstreaks.size()));
    for (int i = 0; i < int(_winstreaks.size()); ++i)
        _winstreaks[i]->SetActive(i + 1 == tier);
    UILossWarningBase::OnOpening();
}

} // namespace pitfold
