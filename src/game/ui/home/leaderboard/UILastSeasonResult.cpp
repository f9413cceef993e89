/*
 * Decides whether a finished week has a result to show, and pays it out when the player collects.
 * Refresh fills the panel; either button then passes through BeginCollecting, which lets one click
 * in, and ends in ReinitEvent, which hides the panel, clears the week and asks for the next board.
 * Collecting grants the rewards before that and opens the chest afterwards, so the chest only
 * displays what is already granted. While the panel is enabled on its own page it holds the
 * footer.
 */
#include "game/ui/home/leaderboard/UILastSeasonResult.h"

#include "core/async/Wait.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/config/ChestType.h"
#include "game/config/IApp.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/progression/RewardUtils.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/home/leaderboard/WeeklyBoard.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

ChestType GiftFor(int rank) {
    return rank == 1 ? ChestType::GIFT_TIER_4 : rank == 2 ? ChestType::GIFT_TIER_3 : ChestType::GIFT_TIER_2;
}

// Ranks count from 1 and index a list that RankPlayer must have sorted. A rank of 0, or of 3 with
// two participants, scores 0.
int ScoreAt(const SocialEventData& event, int rank) {
    return rank >= 1 && rank <= std::ssize(event.PlayersData) ? event.PlayersData[size_t(rank - 1)]->Score : 0;
}

} // namespace

REGISTER_TYPE(UILastSeasonResult);
REGISTER_HANDLER(UILastSeasonResult, ONCLICK_CollectSesonReward);
REGISTER_HANDLER(UILastSeasonResult, ONCLICK_HideLastSeasonResult);

void UILastSeasonResult::Describe(Fields& fields) {
    fields("_lastSeasonRank", _lastSeasonRank);
    fields("_lastSeasonRewardImage", _lastSeasonRewardImage);
    fields("_lastSeasonWithRewardContainer", _lastSeasonWithRewardContainer);
    fields("_lastSeasonWithoutRewardContainer", _lastSeasonWithoutRewardContainer);
}

std::vector<RewardSettings> UILastSeasonResult::SummarizeRewards(const std::vector<RewardSettings>& rewards) {
    using enum RewardType;
    constexpr std::array Summed{Coin, UnlimitedLives, UnlimitedBonusLightning, UnlimitedBonusChrono};
    const std::vector<RewardSettings> unpacked = GameSettings::UnpackRewards(rewards);
    const std::vector<RewardSettings> totals = RewardUtils::CombineRewards(unpacked);

    std::vector<RewardSettings> summary = unpacked;
    // The single entries of the summed types go, or they would stand beside their totals. Coins
    // 50, a bonus, coins 30 come out as the bonus, then coins 80.
    std::erase_if(summary, [&](const RewardSettings& reward) { return std::ranges::count(Summed, reward.Type) > 0; });
    for (const RewardType type : Summed) {
        const auto total = std::ranges::find(totals, type, &RewardSettings::Type);
        if (total != totals.end() && total->Quantity > 0) summary.push_back(*total);
    }
    return summary;
}

void UILastSeasonResult::Refresh(const std::vector<AssetRef<Sprite>>& rewardIcons) {
    const auto event = WeeklyBoard::Event();
    const bool hasResult = event && !event->PlayersData.empty() && IConnectivityManager::IsOnline() &&
                           DateTime::FromBinary(event->EndDate) < PlayfabManager::GetSecuredDateTime();
    SetActive(hasResult);
    if (!hasResult) return;

    const int foundRank = WeeklyBoard::RankPlayer(*event);
    // An absent player is placed just behind the participants: with 20 of them, RankPlayer's 0
    // becomes 21.
    const int rank = foundRank > 0 ? foundRank : int(event->PlayersData.size()) + 1;
    const bool hasReward = !WeeklyBoard::RewardsForRank(rank).Empty();
    _lastSeasonRank->SetText(LocalizedStringsDatabase::LastRank.Format(rank));
    _lastSeasonWithRewardContainer->SetActive(hasReward);
    _lastSeasonWithoutRewardContainer->SetActive(!hasReward);

    const std::vector<size_t> brackets = WeeklyBoard::BracketsOf(rank);
    const bool hasOwnIcon = !brackets.empty() && brackets.front() < rewardIcons.size();
    // Overlapping brackets give the first one's icon, and a rank without a usable bracket gets
    // icon 0. `at` throws on an empty list, so at least one icon is needed, even when the reward
    // container is hidden.
    _lastSeasonRewardImage->SetSprite(rewardIcons.at(hasOwnIcon ? brackets.front() : 0));
}

void UILastSeasonResult::OnEnable() {
    StartRoutine(HoldFooterWhileInSight());
}

void UILastSeasonResult::OnDisable() {
    _footerLock.Release();
}

Routine UILastSeasonResult::HoldFooterWhileInSight() {
    // The page fills in before the footer has turned to it. A board that loads after the player has gone on to another
    // page shows the panel out of sight, where it must not hold the footer; the page hides it and asks again when it is
    // turned to.
    co_await NextFrame();
    const Ref<UIManager> ui = UIManager::Instance();
    // The panel may have been disabled during the wait, after OnDisable released the lock; taking
    // it then would leave it held.
    if (IsActiveAndEnabled() && ui && ui->Footer && ui->Footer->SelectedPage() == MenuPage::Leaderboards)
        _footerLock.Take("Last Season Result");
}

bool UILastSeasonResult::BeginCollecting() {
    // The first click reads false and leaves true, so a second click, on either button, stops here
    // until ReinitEvent's callback resets the flag.
    if (std::exchange(_collectingRewards, true)) return false;
    HomeFeedback::Play(&SoundParameters::SFX_Menu_LeaderboardEnd);
    return true;
}

void UILastSeasonResult::ONCLICK_CollectSesonReward() {
    const auto event = WeeklyBoard::Event();
    // BeginCollecting comes last, since a return for a missing event after it would leave the flag
    // set with nothing to reset it.
    if (!event || event->PlayersData.empty() || !BeginCollecting()) return;

    // This also sorts the players, which ScoreAt needs below.
    const int rank = WeeklyBoard::RankPlayer(*event);
    const std::vector<RewardSettings> rewards = WeeklyBoard::RewardsForRank(rank);
    for (const RewardSettings& reward : rewards)
        IGameResourcesManager::Instance->GrantRewards(reward, "reward_pool");
    Analytics::DesignEvent("Ranking", {fmt::to_string(HomeFeedback::NextLevel()), fmt::to_string(rank),
                                       fmt::to_string(ScoreAt(*event, rank)), fmt::to_string(ScoreAt(*event, 3))});
    // In the same frame as the grant, so that no save can hold the reward together with the week that pays it.
    ReinitEvent();
    GoHomeAndGiveRewards(rank, rewards);
}

void UILastSeasonResult::ONCLICK_HideLastSeasonResult() {
    if (BeginCollecting()) ReinitEvent();
}

// Both parameters are taken by value because the caller's locals are gone when the task resumes
// after the wait.
Task<> UILastSeasonResult::GoHomeAndGiveRewards(int rank, std::vector<RewardSettings> rewards) {
    UIManager::Instance()->Footer->MoveToDefaultHome();
    co_await WaitSeconds(0.5);

    UIChestReward::Rewards contents;
    for (const RewardSettings& reward : SummarizeRewards(rewards))
        contents.push_back({reward.Type, IApp::Settings().GetRewardSprite(reward.Type), reward.Quantity});
    if (!contents.empty()) UIManager::Instance()->ChestRewards->Show(GiftFor(rank), std::move(contents));
}

void UILastSeasonResult::ReinitEvent() {
    SetActive(false);
    WeeklyBoard::Clear(this, [this] {
        _collectingRewards = false;
        PlayfabManager::Instance()->LeaderboardModule->InitializePooledLeaderboard(
            this, [this](const std::string& board) { WeekRestarted.Raise(board); });
    });
}

} // namespace pitfold
