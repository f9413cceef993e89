/*
 * Forwards the backend's requests to functions that the game flow and the screens put into one
 * shared set of hooks. Each call looks its hook up anew, so one filled later works from then on.
 * Without a hook, actions do nothing, questions give null or false, and tasks finish at once, so a
 * caller that awaits them simply goes on.
 */
#include "game/backend/RunningGame.h"

#include "core/Log.h"

namespace pitfold {

RunningGame::Hooks& RunningGame::Filled() {
    static Hooks hooks;
    return hooks;
}

void RunningGame::HardReload() {
    if (Filled().hardReload) Filled().hardReload();
}

void RunningGame::OnSecond(DateTime now) {
    if (Filled().onSecond) Log::Guarded([&] { Filled().onSecond(now); });
}

Task<> RunningGame::StartLoading() {
    if (Filled().startLoading) co_await Filled().startLoading();
}

void RunningGame::ShowLoadingProgress(float value) {
    if (Filled().showLoadingProgress) Filled().showLoadingProgress(value);
}

Task<> RunningGame::ShowRewards(HeldRewardList rewards, std::string title) {
    if (Filled().showRewards) co_await Filled().showRewards(std::move(rewards), std::move(title));
}

// The exception among the actions: `pay` grants the rewards, so it must run even when no hook is
// there to wrap it.
void RunningGame::PayAsShown(const std::function<void()>& pay) {
    if (Filled().payAsShown)
        Filled().payAsShown(pay);
    else
        pay();
}

ITeamPage* RunningGame::TeamPage() {
    return Filled().teamPage ? Filled().teamPage() : nullptr;
}

ITeamLivesBank* RunningGame::TeamLivesBank() {
    return Filled().teamLivesBank ? Filled().teamLivesBank() : nullptr;
}

void RunningGame::ClearChatBadge() {
    if (Filled().clearChatBadge) Filled().clearChatBadge();
}

void RunningGame::ShowLives(int lives) {
    if (Filled().showLives) Filled().showLives(lives);
}

ILeaderboardPage* RunningGame::LeaderboardPage() {
    return Filled().leaderboardPage ? Filled().leaderboardPage() : nullptr;
}

void RunningGame::ShowLeaderboardBadge(int count) {
    if (Filled().showLeaderboardBadge) Filled().showLeaderboardBadge(count);
}

void RunningGame::ShowError(const std::string& text) {
    if (Filled().showError) Filled().showError(text);
}

bool RunningGame::SeasonPassOffered() {
    return Filled().seasonPassOffered && Filled().seasonPassOffered();
}

} // namespace pitfold
