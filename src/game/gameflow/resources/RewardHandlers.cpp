/*
 * Changes the saved states for each type of reward, with one handler class per effect. A grant or
 * a use first alters the state, then goes through `Commit` where the player's state changed, and
 * reports to analytics last, because the tracking reads the new total. Timed rewards share
 * `Extend`, and the two that change the count of lives share `ChangeLives`. `HomePending` gathers
 * some of the gains beside the state itself. The handlers hold no data of their own, so what they
 * share is the saved states and `HomePending`.
 */
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IApp.h"
#include "game/config/Rewards.h"
#include "game/gameflow/resources/IReward.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/resources/PlayerTimers.h"
#include "game/save/resources/UnlimitedBooster.h"
#include "game/save/states/GameRecordType.h"
#include "game/ui/home/HomePending.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

using enum RewardType;

PlayerState& Player() {
    return PfdSaveGame::Get<PlayerState>();
}

/// Has a change of the player's state saved and uploaded.
void Commit(GameRecordType change) {
    // The change is recorded and the state marked before the upload is asked for. With no backend
    // or no inventory the upload is skipped, and the record and the mark still stand.
    Player().AddToRecordData(change, ITime::Default->UtcNow());
    PfdSaveGame::SetDirty<PlayerState>();
    if (IPlayfabManager* backend = IPlayfabManager::Instance(); backend && backend->Inventory())
        backend->Inventory()->SendCurrentInventoryChanges();
}

/// A running timer gets longer, as far as the longest that it may run from now; one that has run out starts again
/// from now.
void Extend(DateTime& end, int minutes, GameRecordType change) {
    // One reading of the time serves all the steps below, so the clock can't move between
    // lengthening the timer and holding it to its limit.
    const DateTime now = ITime::Default->UtcNow();
    const PlayerTimers::SeenOn seenOn = PlayerTimers::TheGamesClock();
    PlayerTimers::FollowTheClock(Player(), now, IApp::Settings().SecondsPerLiveRegen, seenOn);
    PlayerTimers::NoteGranted(Player(), now, seenOn);
    // The minutes granted are cut to the longest run before they are added, and the total is held
    // to that limit again two lines on: a short grant on top of a long running timer can pass it
    // too.
    PlayerTimers::Lengthen(Player(), end, std::min(TimeSpan::FromMinutes(minutes), PlayerTimers::LongestRun()), now,
                           seenOn);
    PlayerTimers::KeepWithinLongestRun(Player(), now);
    Commit(change);
}

// The sum is taken in double, so a huge change can't overflow an int before the cap applies. With
// 4 lives, a change of 3 and a maximum of 5, the sum is 7 and 5 is stored. A use passes a negative
// change.
void ChangeLives(int change) {
    Player().SetLives(std::min(Math::TruncateToInt(double(Player().Lives()) + change), IApp::Settings().MaxLives()));
    Commit(GameRecordType::UpdateLives);
}

void ReportTimed(std::string eventName, const RewardSettings& reward) {
    Analytics::DesignEvent(std::move(eventName), {.Key1 = fmt::to_string(reward.Quantity)});
}

// A booster type without a bonus id is one that the game doesn't offer. Its timer still runs when
// granted, but its grant isn't tracked as a source.
bool IsConfigured(const UnlimitedBooster& booster) {
    return !PlayerBonusesHelper::GetBonusIdByType(booster.Booster).empty();
}

// `Timer` is a pointer to a member of the player's state, which lets one function serve each
// booster. `Quantity` is in minutes.
void ExtendBooster(const UnlimitedBooster& booster, const RewardSettings& reward, const ResourceFlow& flow) {
    Extend(Player().*booster.Timer, reward.Quantity, booster.TimerRecord);
    if (IsConfigured(booster)) flow.TrackSource(reward);
}

// Grants nothing itself and tracks nothing for the container: each entry goes back through the
// manager to the handler of its own type, with the same source, reason and event. A container
// within a container unfolds the same way, and an empty one does nothing.
class RewardContainerHandler : public IGrantableReward {
    std::vector<RewardType> Types() const override { return {RewardContainer}; }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        for (const RewardSettings& entry : reward.ContainedRewards)
            Require(IGameResourcesManager::Instance, "the game resources")
                ->GrantRewards(entry, flow.Source, flow.Reason, flow.EventId, flow.TrackAnalytics);
    }
};

// Both interfaces derive virtually from `IReward`, so this object has a single `IReward` base and
// converts to it without ambiguity.
class CoinRewardHandler : public IGrantableReward, public IConsumableReward {
    std::vector<RewardType> Types() const override { return {Coin}; }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        // Coins bought in the middle of a level are there to be spent at once, not flown in at home.
        const bool isPurchase = flow.Source == "IAP" || flow.Source == "iap_offer";
        // Taken before the coins are added, since the difference is what flies in. If the bounds
        // ended at 1000, a grant of 50 on top of 990 would add only 10 to the pending coins.
        const int before = Player().Coins();
        Player().AddCoins(reward.Quantity);
        // Only what was really added flies in: the coins stop at the end of their bounds.
        if (!isPurchase || GameplayProxy::GameState() == GameState::Waiting)
            HomePending::PendingCoins = Math::SaturatingAdd(HomePending::PendingCoins, Player().Coins() - before);
        Commit(GameRecordType::UpdateCoins);
        flow.TrackSource(reward);
    }

    void Consume(const RewardSettings& reward, const ResourceFlow& flow) override {
        Player().AddCoins(-reward.Quantity);
        Commit(GameRecordType::UpdateCoins);
        flow.TrackSink(reward);
    }
};

class UnlimitedLivesRewardHandler : public IGrantableReward {
    std::vector<RewardType> Types() const override { return {UnlimitedLives}; }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        // The pending time is in seconds while the reward is in minutes, so 30 becomes 1800.
        // Multiplying by 60.0 keeps the product in double, out of reach of int overflow.
        HomePending::PendingLivesTimer = Math::TruncateToInt(HomePending::PendingLivesTimer + reward.Quantity * 60.0);
        Extend(Player().UnlimitedLivesTimer, reward.Quantity, GameRecordType::UpdateUnlimitedLivesTimer);
        // By now the timer has been lengthened and saved; only the reports are left out.
        if (!flow.TrackAnalytics) return;
        flow.TrackSource(reward);
        Analytics::DesignEvent("unlimited_live_system",
                               {.Key1 = fmt::to_string(reward.Quantity), .Key2 = fmt::to_string(Player().Lives())});
    }
};

class UnlimitedBonusRewardHandler : public IGrantableReward {
    std::vector<RewardType> Types() const override { return {UnlimitedBonus}; }

    // Each of the two boosters gets the full number of minutes, and each configured one is tracked
    // as a source of its own. The design event is sent once for the pair.
    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        const std::array boosters{UnlimitedBooster::Chrono, UnlimitedBooster::Lightning};
        for (const UnlimitedBooster& booster : boosters)
            ExtendBooster(booster, reward, flow);
        ReportTimed("unlimited_allbonus_system", reward);

        for (const UnlimitedBooster& booster : boosters) {
            if (!IsConfigured(booster)) continue;
            // `Commit` marks only the player's state as changed, so the analytics state that holds
            // this count has to be marked separately.
            PfdSaveGame::Get<AnalyticsState>().*booster.AnalyticsCount += UnlimitedBooster::AnalyticsAmount;
            PfdSaveGame::SetDirty<AnalyticsState>();
            Commit(booster.AnalyticsCountRecord);
        }
    }
};

class UnlimitedBonusChronoRewardHandler : public IGrantableReward {
    std::vector<RewardType> Types() const override { return {UnlimitedBonusChrono}; }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        ExtendBooster(UnlimitedBooster::Chrono, reward, flow);
        ReportTimed("unlimited_chrono_system", reward);
    }
};

class UnlimitedBonusLightningRewardHandler : public IGrantableReward {
    std::vector<RewardType> Types() const override { return {UnlimitedBonusLightning}; }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        ExtendBooster(UnlimitedBooster::Lightning, reward, flow);
        ReportTimed("unlimited_lighting_system", reward);
    }
};

class SpecialItemX2RewardHandler : public IGrantableReward {
    std::vector<RewardType> Types() const override { return {SpecialItem_x2}; }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        Extend(Player().SpecialItemX2Timer, reward.Quantity, GameRecordType::UpdateSpecialItem_x2Timer);
        ReportTimed("special_item_double_system", reward);
        flow.TrackSource(reward);
    }
};

class FreeLifeRewardHandler : public IGrantableReward {
    std::vector<RewardType> Types() const override { return {FreeLife}; }

    // These lives go into the bank and leave the player's count alone. A quantity of 3 appends
    // three "0" entries. The `std::max` matters because a negative number cast to `size_t` would
    // ask for an enormous insert.
    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        std::vector<std::string>& bank = PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp;
        // The bank lists who sent each life, and "0" is the game itself.
        bank.insert(bank.end(), size_t(std::max(reward.Quantity, 0)), "0");
        PfdSaveGame::SetDirty<PlayFabTeamState>();
        flow.TrackSource(reward);
    }
};

class LifeRefillRewardHandler : public IGrantableReward {
    std::vector<RewardType> Types() const override { return {LifeRefill}; }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        HomePending::PendingLives += reward.Quantity;
        ChangeLives(reward.Quantity);
        flow.TrackSource(reward);
    }
};

// The only handler here with several types. They differ just in the bonus id, which is looked up
// from the type at each call.
class BonusRewardHandler : public IGrantableReward, public IConsumableReward {
    std::vector<RewardType> Types() const override {
        return {Bonus_Compass, Bonus_Enlarge, Bonus_Magnet, Bonus_TimeFreeze, Bonus_Chrono, Bonus_Lightning};
    }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        if (ChangeInventory(reward.Type, reward.Quantity)) flow.TrackSource(reward);
    }

    /// Boosters are used one at a time.
    void Consume(const RewardSettings& reward, const ResourceFlow& flow) override {
        if (ChangeInventory(reward.Type, -1)) flow.TrackSink(reward);
    }

    // Returns false when the type has no bonus id. Nothing is changed or saved then, and the
    // callers rely on the result to keep such a grant or use out of analytics.
    static bool ChangeInventory(RewardType type, int change) {
        const std::string id = PlayerBonusesHelper::GetBonusIdByType(type);
        if (id.empty()) return false;
        Player().AddInventoryCount(id, change);
        Commit(GameRecordType::UpdateInventory);
        return true;
    }
};

// Unlike a refill, a plain life leaves `HomePending` untouched.
class LifeRewardHandler : public IGrantableReward, public IConsumableReward {
    std::vector<RewardType> Types() const override { return {Life}; }

    void Grant(const RewardSettings& reward, const ResourceFlow& flow) override {
        ChangeLives(reward.Quantity);
        flow.TrackSource(reward);
    }

    void Consume(const RewardSettings& reward, const ResourceFlow& flow) override {
        ChangeLives(-reward.Quantity);
        flow.TrackSink(reward);
    }
};

} // namespace

// A new handler takes effect only once it is listed here. No two of these claim the same type, so
// their order doesn't matter. What the caller gets is `IReward`; because that base is virtual,
// reaching `Grant` or `Consume` from it takes a `dynamic_cast`.
std::vector<std::shared_ptr<IReward>> CreateRewardHandlers() {
    return {
        std::make_shared<RewardContainerHandler>(),
        std::make_shared<CoinRewardHandler>(),
        std::make_shared<UnlimitedLivesRewardHandler>(),
        std::make_shared<UnlimitedBonusRewardHandler>(),
        std::make_shared<UnlimitedBonusChronoRewardHandler>(),
        std::make_shared<UnlimitedBonusLightningRewardHandler>(),
        std::make_shared<SpecialItemX2RewardHandler>(),
        std::make_shared<FreeLifeRewardHandler>(),
        std::make_shared<LifeRefillRewardHandler>(),
        std::make_shared<BonusRewardHandler>(),
        std::make_shared<LifeRewardHandler>(),
    };
}

} // namespace pitfold
