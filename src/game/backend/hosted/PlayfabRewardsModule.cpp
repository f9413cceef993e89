#include "game/backend/hosted/PlayfabRewardsModule.h"

#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/Rewards.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "platform/hosted/HostedModels.h"

namespace pitfold {
namespace {

using Rewards = std::vector<PlayerPendingReward>;

constexpr const char* Source = "PlayfabRewards";

/// The backend has already marked these as claimed. They are kept in the file that holds what they pay into, so that
/// one write both pays a reward and strikes it off.
std::vector<Json>& Ungranted() {
    return PfdSaveGame::Get<PlayerState>().UngrantedServerRewards;
}

bool HasUngranted() {
    return PfdSaveGame::TryGet<PlayerState>() && !Ungranted().empty();
}

Task<> SavePlayer() {
    PfdSaveGame::SetDirty<PlayerState>();
    return PfdSaveGame::Instance->SaveSingleStateAsync<PlayerState>(Source);
}

std::optional<Rewards> TryRead(const std::string& text) {
    try {
        return FromJson<Rewards>(Json::Parse(text));
    } catch (const JsonError& error) {
        Log::Error("Failed deserializing pending rewards: {}", error.what());
        return std::nullopt;
    }
}

void KeepClaimed(const std::string& answer) {
    Log::Info("Player rewards claimed on server - " + answer);
    const std::optional<Rewards> rewards = TryRead(answer);
    if (!rewards) return;
    if (rewards->empty()) return Log::Warning("Player rewards result empty.");
    for (const PlayerPendingReward& reward : *rewards)
        Ungranted().push_back(ToJson(reward));
    SavePlayer();
}

std::vector<RewardSettings> ChestContents(const PlayerPendingReward& reward) {
    std::vector<RewardSettings> contents;
    for (const PlayerPendingRewardItem& item : reward.Items) {
        if (item.Amount <= 0) continue;
        if (const std::optional<RewardType> type = ParseEnum<RewardType>(item.Item))
            contents.push_back({.Type = *type, .Quantity = item.Amount});
        else
            Log::Error("Invalid pending reward type: " + item.Item);
    }
    return contents;
}

void Grant(const RewardSettings& item) {
    Require(IGameResourcesManager::Instance, "the resources manager")->GrantRewards(item, Source);
}

Task<> ShowChest(std::vector<RewardSettings> contents, std::string title) {
    try {
        co_await RunningGame::ShowRewards(std::move(contents), std::move(title));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        // The gift is the player's, with or without its chest.
        Log::Exception(error, Source);
    }
}

} // namespace

void PlayerPendingRewardItem::Describe(Fields& fields) {
    fields("Item", Item);
    fields("Amount", Amount);
}

void PlayerPendingReward::Describe(Fields& fields) {
    fields("Claimed", Claimed);
    fields("Items", Items);
    fields("Text", Text);
}

void PlayfabRewardsModule::PreloadData(const PlayerDataMap& playerData) {
    if (!playerData.contains(PENDING_REWARD_KEY)) return;
    if (std::optional<Rewards> rewards = TryRead(playerData.at(PENDING_REWARD_KEY))) {
        _rewards = std::move(*rewards);
        std::erase_if(_rewards, [](const PlayerPendingReward& reward) { return reward.Claimed; });
    }
}

bool PlayfabRewardsModule::HasReward() const {
    return !_rewards.empty() || HasUngranted();
}

void PlayfabRewardsModule::ClaimRewards(Action onComplete) {
    if (HasUngranted()) {
        GrantClaimedRewards(std::move(onComplete));
        return;
    }
    Log::Info("Player rewards claim initiated.");
    _rewards.clear();
    const auto onClaimed = [this, onComplete](const ExecuteFunctionResult& result) {
        Log::Guarded([&] { KeepClaimed(result.FunctionResult.ToText()); });
        GrantClaimedRewards(onComplete);
    };
    IPlayfabManager::CallServer(
        this, "ClaimPendingRewards", {}, onClaimed, [onComplete](const BackendRequestFailureDetails& failure) {
            failure.Log("PlayfabRewardsModule", "claim player rewards (Reward claiming failed.)");
            if (onComplete) onComplete();
        });
}

Task<> PlayfabRewardsModule::GrantClaimedRewards(Action onComplete) {
    try {
        while (HasUngranted()) {
            const Json stored = Ungranted().front();
            PlayerPendingReward reward;
            Log::Guarded([&] { ReadJson(stored, reward); });
            const std::vector<RewardSettings> contents = ChestContents(reward);
            if (!contents.empty()) co_await ShowChest(contents, reward.Text);

            if (!HasUngranted() || Ungranted().front() != stored) break;
            Ungranted().erase(Ungranted().begin());
            for (const RewardSettings& item : contents)
                Log::Guarded([&] { Grant(item); }, Source);
            co_await SavePlayer();
        }
    } catch (const std::exception&) {
        // A reload that takes the chest away leaves the rest for the next visit home.
        Log::Exception(std::current_exception(), Source);
    }
    if (onComplete) onComplete();
}

} // namespace pitfold
