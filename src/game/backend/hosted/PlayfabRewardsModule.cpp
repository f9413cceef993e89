#include "game/backend/hosted/PlayfabRewardsModule.h"

#include "core/data/CountLimits.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/Rewards.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "platform/hosted/HostedModels.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

using Rewards = std::vector<PlayerPendingReward>;

constexpr const char* Source = "PlayfabRewards";

/// The gifts that the backend has handed over and this device has not paid yet. They are kept in the file that holds
/// what they pay into, so that one write both pays a gift and strikes it off.
std::vector<Json>& Ungranted() {
    return PfdSaveGame::Get<PlayerState>().UngrantedServerRewards;
}

std::vector<std::string>& Granted() {
    return PfdSaveGame::Get<PlayerState>().GrantedServerRewards;
}

bool HasUngranted() {
    return PfdSaveGame::TryGet<PlayerState>() && !Ungranted().empty();
}

bool IsGranted(const std::string& id) {
    return !id.empty() && std::ranges::find(Granted(), id) != Granted().end();
}

bool IsWaiting(const std::string& id) {
    return !id.empty() &&
           std::ranges::any_of(Ungranted(), [&id](const Json& stored) { return stored["Id"].StringOr() == id; });
}

/// True once the player's state as it stands now is on the disk. It goes with every other state that waits to be
/// saved, since another claim may have paid into it and recorded itself elsewhere.
Task<bool> SavePlayer() {
    PfdSaveGame::SetDirty<PlayerState>();
    const std::uint64_t change = PfdSaveGame::Instance->LastChange(typeid(PlayerState));
    co_await PfdSaveGame::Instance->SaveDirtyStatesNowAsync(Source);
    co_return PfdSaveGame::Instance->HasWritten(typeid(PlayerState), change);
}

std::optional<Rewards> TryRead(const std::string& text) {
    try {
        return FromJson<Rewards>(Json::Parse(text));
    } catch (const JsonError& error) {
        Log::Error("Failed deserializing pending rewards: {}", error.what());
        return std::nullopt;
    }
}

struct Handed {
    /// Paid here and handed out again: the backend has not heard that they were paid.
    std::vector<std::string> Paid;
    /// Paid here and no longer handed out here: struck off, taken back, or held for another of the player's devices,
    /// which may have them from this state and must not pay them again.
    std::vector<std::string> Settled;
};

/// Puts what the backend hands out that is neither paid nor waiting with those that wait. Gives the ids of those that
/// were paid already; nothing for an answer that cannot be read.
///
/// `asked` are the ids of the gifts that waited here when the claim went out. The backend hands out every gift it still
/// owes this device until it is told that it was paid, so one of those that its answer leaves out is not this device's
/// to pay: another of the player's devices paid it or holds it, or the operator took it back. It is struck off unpaid,
/// as one that comes back claimed is; should another device's hold lapse unpaid, the backend hands it out here anew.
/// (A gift kept after the claim went out may be newer than the answer, and waits for the next claim.)
std::optional<Handed> KeepHandedOut(const std::string& answer, const std::set<std::string>& asked) {
    Log::Info("Player rewards claimed on server - " + answer);
    const std::optional<Rewards> rewards = TryRead(answer);
    if (!rewards) return std::nullopt;
    // Nothing to hand out is an answer of normal play too: the player's other device may hold the gifts listed.
    if (rewards->empty()) Log::Info("Player rewards result empty.");
    const auto handsOut = [&rewards](const std::string& id) {
        return std::ranges::any_of(*rewards,
                                   [&id](const PlayerPendingReward& reward) { return !reward.Claimed && reward.Id == id; });
    };
    // What the backend no longer hands out here is struck off, or held for another device; it hears that it was paid
    // before the id goes, so that the other device, which may hold this state, does not pay it again.
    Handed handed;
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    for (const std::string& id : Granted())
        // One paid here that has not gone up keeps its id until it has: the progress that goes up next holds it with
        // its goods, and one that lacks both is progress of another device, on which it is paid again.
        if (!handsOut(id) && !player.IsGiftPaidHereUnsent(id)) handed.Settled.push_back(id);
    std::erase_if(Ungranted(), [&](const Json& stored) {
        const std::string id = stored["Id"].StringOr();
        return asked.contains(id) && !handsOut(id);
    });
    for (const PlayerPendingReward& reward : *rewards) {
        // Older services hand a gift out claimed already, with no id, and that one is this device's to pay. One with an
        // id is one that this device kept, struck off above.
        if (reward.Claimed && !reward.Id.empty()) continue;
        if (IsGranted(reward.Id))
            handed.Paid.push_back(reward.Id);
        else if (!IsWaiting(reward.Id))
            Ungranted().push_back(ToJson(reward));
    }
    PfdSaveGame::SetDirty<PlayerState>();
    return handed;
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

/// In the same change as its goods and its id: paid on this progress, it is to go up whatever went up before.
void KeepPaidHere(const std::string& id, const Json& gift) {
    std::vector<GiftPaidHere>& here = PfdSaveGame::Get<PlayerState>().GiftsPaidHere;
    if (const auto kept = std::ranges::find(here, id, &GiftPaidHere::Id); kept != here.end()) {
        kept->Sent = false;
        return;
    }
    here.push_back({.Id = id, .Gift = gift, .Sent = false});
    if (here.size() > PlayerState::MaxGiftsPaidHere)
        here.erase(here.begin(), here.end() - std::ptrdiff_t(PlayerState::MaxGiftsPaidHere));
}

/// At each start of the game scene, before the player plays on.
class GiftsBoot final : public IBootedFeature {
public:
    GiftsBoot() { PlayfabRewardsModule::PayWhatTheProgressLacks(); }
    void Dispose() override {}
};

const FeatureRegistrar Registered({.Name = "OperatorGifts", .Boot = [] { return std::make_shared<GiftsBoot>(); }});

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
    fields("Id", Id);
    fields("Claimed", Claimed);
    fields("Items", Items);
    fields("Text", Text);
}

void PlayfabRewardsModule::PreloadData(const PlayerDataMap& playerData) {
    _heldUnasked = false;
    if (!playerData.contains(PENDING_REWARD_KEY)) return;
    if (std::optional<Rewards> rewards = TryRead(playerData.at(PENDING_REWARD_KEY))) {
        _rewards = std::move(*rewards);
        std::erase_if(_rewards, [](const PlayerPendingReward& reward) { return reward.Claimed; });
    }
}

bool PlayfabRewardsModule::HasReward() const {
    return !_rewards.empty() || (HasUngranted() && !_heldUnasked);
}

void PlayfabRewardsModule::ClaimRewards(Action onComplete) {
    Log::Info("Player rewards claim initiated.");
    _rewards.clear();
    // The gifts kept here go by the backend's word too: another of the player's devices may have paid one since. The
    // backend is told of the oldest it takes; its answer speaks for all of them.
    std::set<std::string> asked;
    Json held = Json::Array();
    if (HasUngranted())
        for (const Json& stored : Ungranted())
            if (std::string id = stored["Id"].StringOr(); !id.empty() && asked.insert(id).second &&
                                                         held.Size() < CountLimits::MaxIdsPerRequest)
                held.Add(std::move(id));
    const bool holding = HasUngranted();
    const auto onClaimed = [this, onComplete, holding, asked](const ExecuteFunctionResult& result) {
        std::optional<Handed> handed;
        Log::Guarded([&] { handed = KeepHandedOut(result.FunctionResult.ToText(), asked); });
        if (!handed && holding) {
            // An answer that says nothing of the gifts kept here is no word that they are still owed.
            _heldUnasked = true;
            if (onComplete) onComplete();
            return;
        }
        Handed found = handed.value_or(Handed());
        KeepAndGrant(std::move(found.Paid), std::move(found.Settled), onComplete);
    };
    // The backend hands the gifts out again until it hears that they were paid, so that a start killed before they
    // reached the disk loses none; to this device alone for a while, so that another of the player's devices does not
    // pay again what this one paid before it could say so.
    Json arguments =
        Json::Object({{"untilAcknowledged", true}, {"device", ApplicationInfo::DeviceUniqueIdentifier()}});
    if (held.Size() > 0) arguments.Set("held", std::move(held));
    IPlayfabManager::CallServer(
        this, "ClaimPendingRewards", std::move(arguments), onClaimed,
        [this, onComplete, holding](const BackendRequestFailureDetails& failure) {
            failure.Log("PlayfabRewardsModule", "claim player rewards (Reward claiming failed.)");
            // What is kept here waits for the next login, when the backend can say whether it is still owed.
            if (holding) _heldUnasked = true;
            if (onComplete) onComplete();
        });
}

Task<> PlayfabRewardsModule::KeepAndGrant(std::vector<std::string> paid, std::vector<std::string> settled,
                                          Action onComplete) {
    try {
        if (co_await SavePlayer()) Acknowledge(std::move(paid));
        Acknowledge(std::move(settled), [](const std::vector<std::string>& heard) {
            if (!PfdSaveGame::TryGet<PlayerState>()) return;
            std::erase_if(Granted(), [&heard](const std::string& id) { return std::ranges::count(heard, id) > 0; });
            PfdSaveGame::SetDirty<PlayerState>();
        });
    } catch (const std::exception&) {
        Log::Exception(std::current_exception(), Source);
    }
    co_await GrantClaimedRewards(std::move(onComplete));
}

void PlayfabRewardsModule::Acknowledge(std::vector<std::string> ids,
                                       std::function<void(const std::vector<std::string>&)> onHeard) {
    // In turns of as many as the backend takes at once: a longer list would be refused whole.
    for (size_t first = 0; first < ids.size(); first += CountLimits::MaxIdsPerRequest) {
        const size_t last = std::min(ids.size(), first + CountLimits::MaxIdsPerRequest);
        std::vector<std::string> turn(ids.begin() + std::ptrdiff_t(first), ids.begin() + std::ptrdiff_t(last));
        Json list = Json::Array();
        for (const std::string& id : turn)
            list.Add(id);
        IPlayfabManager::CallServer(
            this, "AcknowledgePendingRewards", Json::Object({{"ids", std::move(list)}}),
            [onHeard, turn = std::move(turn)](const ExecuteFunctionResult&) {
                if (onHeard) Log::Guarded([&] { onHeard(turn); });
            },
            [](const BackendRequestFailureDetails& failure) {
                // The backend hands them out again, and the next claim acknowledges them.
                failure.Log("PlayfabRewardsModule", "acknowledge player rewards");
            });
    }
}

Task<> PlayfabRewardsModule::GrantClaimedRewards(Action onComplete) {
    try {
        while (HasUngranted()) {
            const Json stored = Ungranted().front();
            PlayerPendingReward reward;
            Log::Guarded([&] { ReadJson(stored, reward); });
            // A gift that a download of this state brought back as paid is only struck off.
            const bool paid = IsGranted(reward.Id);
            const std::vector<RewardSettings> contents = paid ? std::vector<RewardSettings>() : ChestContents(reward);
            if (!contents.empty()) co_await ShowChest(contents, reward.Text);

            if (!HasUngranted() || Ungranted().front() != stored) break;
            Ungranted().erase(Ungranted().begin());
            // The same write strikes it off, pays it and records it as paid. Its chest has flown the goods home, and
            // the counters show them at once.
            if (!paid) {
                RunningGame::PayAsShown([&] {
                    for (const RewardSettings& item : contents)
                        Log::Guarded([&] { Grant(item); }, Source);
                });
                if (!reward.Id.empty()) {
                    Granted().push_back(reward.Id);
                    KeepPaidHere(reward.Id, stored);
                }
            }
            if (co_await SavePlayer() && !reward.Id.empty()) Acknowledge({reward.Id});
        }
    } catch (const std::exception&) {
        // A reload that takes the chest away leaves the rest for the next visit home.
        Log::Exception(std::current_exception(), Source);
    }
    if (onComplete) onComplete();
}

Task<> PlayfabRewardsModule::PayWhatTheProgressLacks() {
    const std::shared_ptr<PlayerState> held = PfdSaveGame::TryGet<PlayerState>();
    if (!held) co_return;
    std::vector<GiftPaidHere> owed;
    // One that went up is on the services' progress, or was on it: a copy that holds its goods without its id, such
    // as one whose id went once the services heard of it, has had it already.
    for (const GiftPaidHere& gift : held->GiftsPaidHere)
        if (!gift.Sent && !IsGranted(gift.Id)) owed.push_back(gift);
    if (owed.empty()) co_return;
    for (const GiftPaidHere& gift : owed) {
        Log::Info("[PlayfabRewards] Paying the gift {} again: the progress kept holds neither it nor its goods.", gift.Id);
        PlayerPendingReward reward;
        Log::Guarded([&] { ReadJson(gift.Gift, reward); });
        // No chest shows them again: the counters show them at once.
        RunningGame::PayAsShown([&] {
            for (const RewardSettings& item : ChestContents(reward))
                Log::Guarded([&] { Grant(item); }, Source);
        });
        Granted().push_back(gift.Id);
        KeepPaidHere(gift.Id, gift.Gift);
    }
    // What this device keeps of them is in the same write: should it fail, the next start pays them again.
    if (!co_await SavePlayer()) Log::Error("[PlayfabRewards] The gifts paid again could not be saved.");
}

} // namespace pitfold
