#include "game/backend/hosted/PlayerDataRecords.h"

#include "core/data/ValueBounds.h"
#include "core/text/Text.h"
#include "engine/scene/FrameLoop.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/hosted/PlayerDataKeys.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/states/PlayFabChatState.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/IApp.h"
#include "game/registry/FeatureRegistration.h"
#include "game/registry/IFeatureManager.h"
#include "game/save/ISnapshotGameState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/resources/PlayerTimers.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "platform/hosted/HostedModels.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold::PlayerDataRecords {
namespace {

using namespace PlayerDataKeys;
using enum GameRecordType;

constexpr size_t MaxKeysPerCall = 10;
constexpr const char* Module = "InventoryModule";

struct PlayerPersistentSettings {
    bool HasLikedFBGroup = false;

    void Describe(Fields& fields) { fields("HasLikedFBGroup", HasLikedFBGroup); }
};

/// The features' loaded states that have numbers of their own in the player data.
std::vector<std::pair<const FeatureRegistration::SavedState*, std::shared_ptr<IGameState>>> StatesWithNumbers() {
    std::vector<std::pair<const FeatureRegistration::SavedState*, std::shared_ptr<IGameState>>> states;
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        for (const FeatureRegistration::SavedState& saved : feature.States)
            if (const auto state = PfdSaveGame::Instance && !saved.PlayerDataNumbers.empty()
                                       ? PfdSaveGame::Instance->Get(saved.Type)
                                       : nullptr)
                states.emplace_back(&saved, state);
    return states;
}

/// A key that is simply one member of a state. A date travels in its binary form.
struct PlainKey {
    const char* key;
    GameRecordType kind;
    std::variant<int*, bool*, DateTime*, std::string*> member;
    /// The state that holds the member, whose bounds it keeps to.
    IGameState* holder;
};

std::vector<PlainKey> PlainKeys() {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    AnalyticsState& analytics = PfdSaveGame::Get<AnalyticsState>();
    PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    AccountState& account = PfdSaveGame::Get<AccountState>();
    PlayFabChatState& chat = PfdSaveGame::Get<PlayFabChatState>();
    std::vector<PlainKey> keys = {
        {USER_DATA_STARS, UpdateStars, &player.Stars, &player},
        {USER_DATA_WIN_STREAK, UpdateWinStreak, &player.WinStreak, &player},
        {USER_DATA_FIRST_TRY_WIN_COUNT, UpdateScore, &account.FirstTryWinCount, &account},
        {USER_DATA_TOTAL_CLAIMED_LIVES, UpdatePendingTeamHelp, &team.TotalClaimedLives, &team},
        {USER_DATA_TIMER_UNLIMITED_LIVES, UpdateUnlimitedLivesTimer, &player.UnlimitedLivesTimer, &player},
        {USER_DATA_TIMER_UNLIMITED_BONUS_CHRONO, UpdateUnlimitedBonusChronoTimer, &player.UnlimitedBonusChronoTimer,
         &player},
        {USER_DATA_TIMER_UNLIMITED_BONUS_LIGHTNING, UpdateUnlimitedBonusLightningTimer,
         &player.UnlimitedBonusLightningTimer, &player},
        {USER_DATA_TIMER_SPECIAL_ITEM_X2, UpdateSpecialItem_x2Timer, &player.SpecialItemX2Timer, &player},
        {USER_DATA_TIMER_UNLIMITED_BONUS_CHRONO_ANALYTICS_COUNT, UpdateUnlimitedBonusChronoAnalyticsCount,
         &analytics.UnlimitedBonusChronoAnalyticsCount, &analytics},
        {USER_DATA_TIMER_UNLIMITED_BONUS_LIGHTNING_ANALYTICS_COUNT, UpdateUnlimitedBonusLightningAnalyticsCount,
         &analytics.UnlimitedBonusLightningAnalyticsCount, &analytics},
        {USER_DATA_CHATENABLED, UpdateChatEnabled, &chat.IsChatEnabled, &chat},
        {USER_DATA_PENDING_WEEKLY_SCORE, UpdatePendingWeeklyScore, &team.PendingWeeklyScore, &team},
        {PlayfabCacheModule::ActiveDeviceIdKey, UpdateActiveDeviceId, &player.ActiveDeviceId, &player},
    };
    for (const auto& [saved, state] : StatesWithNumbers())
        for (const FeatureRegistration::PlayerDataNumber& number : saved->PlayerDataNumbers)
            keys.push_back({number.Key.c_str(), number.Record, &number.Of(*state), state.get()});
    return keys;
}

template <class Value>
std::string ToWire(const Value& value) {
    if constexpr (std::same_as<Value, DateTime>)
        return Text::ToString(value.ToBinary());
    else
        return Text::ToString(value);
}

/// Throws, leaving `value` alone, for text that is not of its type.
template <class Value>
void FromWire(const std::string& text, Value& value) {
    if constexpr (std::same_as<Value, DateTime>)
        value = DateTime::FromBinary(*Require(Text::ParseInt64(text), "a binary date"));
    else if constexpr (std::same_as<Value, int>)
        value = *Require(Text::ParseInt(text), "a whole number");
    else if constexpr (std::same_as<Value, bool>)
        value = *Require(Text::ParseBool(text), "True or False");
    else
        value = text;
}

/// The first member of `state` beyond the bounds that it keeps to wherever it is read; empty when there is none.
std::string FirstOutOfBounds(const IGameState& state) {
    return ValueBounds::FirstOutOfBounds(state.BoundsName(), PfdSaveGame::CreateSerializer()->Snapshot(state, true));
}

/// As `FromWire`, and throws, leaving `value` alone, for a number that would put its state beyond its bounds.
template <class Value>
void FromWireWithinBounds(const std::string& text, Value& value, const IGameState& holder) {
    if constexpr (std::same_as<Value, int>) {
        const std::string before = FirstOutOfBounds(holder);
        const Value kept = value;
        FromWire(text, value);
        if (const std::string member = FirstOutOfBounds(holder); !member.empty() && member != before) {
            value = kept;
            throw std::runtime_error(member + " would be beyond what play reaches");
        }
    } else {
        FromWire(text, value);
    }
}

/// The features' states that go up with this kind: each in its own form, as its snapshot, or else whole.
void AddFeatureKeys(GameRecordType kind, PlayerDataMap& data) {
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        for (const FeatureRegistration::SavedState& saved : feature.States) {
            if (saved.Record != kind || saved.PlayerDataKey.empty() || !PfdSaveGame::Instance) continue;
            const std::shared_ptr<IGameState> state = PfdSaveGame::Instance->Get(saved.Type);
            if (!state) continue;
            if (saved.PlayerDataForm) {
                data[saved.PlayerDataKey] = saved.PlayerDataForm(*state);
            } else if (auto* snapshot = dynamic_cast<ISnapshotGameState*>(state.get())) {
                if (const std::optional<Json> form = snapshot->CreateServerSnapshot())
                    data[saved.PlayerDataKey] = form->Dump();
            } else {
                data[saved.PlayerDataKey] = PfdSaveGame::CreateSerializer()->Snapshot(*state, true).Dump();
            }
        }
}

PlayerDataMap KeysOf(GameRecordType kind) {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    PlayerDataMap data;
    switch (kind) {
    case UpdateLives:
        data[USER_DATA_LIVES] = ToWire(player.Lives());
        data[USER_DATA_LIVES_TIMER] = player.LivesTimer.ToString();
        break;
    case UpdateCoins: data[USER_DATA_COINS] = ToWire(player.Coins()); break;
    case UpdateInventory: data[USER_DATA_BONUS_INVENTORY] = ToJson(player.BonusInventory).Dump(); break;
    case UpdateScore:
        data[USER_DATA_PROGRESSION] = ToJson(player.ProgressionData()).Dump();
        data[USER_DATA_DYNAMIC_DIFFICULTY] = ToJson(player.DynamicDifficultyData).Dump();
        break;
    case UpdateFirstDefeatLevelsList: data[USER_DATA_FIRST_DEFEAT_LEVEL_LIST] = "[]"; break;
    case PersistentSettings:
        data[USER_DATA_PERSISTENT_SETTINGS] =
            ToJson(PlayerPersistentSettings{PfdSaveGame::Get<ApplicationState>().HasLikedFacebook}).Dump();
        break;
    case UpdateGameVersion: data[USER_DATA_GAME_VERSION] = ApplicationInfo::ApplicationVersion(); break;
    case UpdateMetaFeatureState:
        if (IFeatureManager* features = IFeatureManager::Current()) features->PrepareBackendData(data);
        break;
    default: break;
    }
    for (const PlainKey& plain : PlainKeys())
        if (plain.kind == kind) data[plain.key] = std::visit([](auto* value) { return ToWire(*value); }, plain.member);
    AddFeatureKeys(kind, data);
    return data;
}

void SendProfile() {
    const AccountState& account = PfdSaveGame::Get<AccountState>();
    const Json profile = Json::Object({
        {"AvatarPictureId", account.AvatarPictureId()},
        {"AvatarFrameId", account.AvatarFrameId()},
        {"Country", account.Country},
        {"HasSeasonPass", account.HasSeasonPass},
    });
    PlayfabManager::CallServer(
        "UpdatePlayerProfile", Json::Object({{"profile", profile.Dump()}}),
        [](const ExecuteFunctionResult& result) {
            Log::Info("<color=#00FF00>[Inventory Module] Player profile updated</color> " + ToJson(result).Dump());
        },
        [](const BackendRequestFailureDetails& failure) { failure.Log(Module, "update player profile"); });
}

void SendScore() {
    Json args = Json::Object({{"score", PfdSaveGame::Get<PlayerState>().Level()}});
    if (const IFeatureManager* features = IFeatureManager::Current()) features->AddBackendScores(args);
    PlayfabManager::CallServer("UpdateScore", std::move(args), {}, [](const BackendRequestFailureDetails& failure) {
        failure.Log(Module, "Update score");
        Record(UpdateScore);
    });
}

void CallFunctionOf(GameRecordType kind) {
    if (kind == UpdateDisplayName)
        PlayfabManager::CallServer("UpdateDisplayName",
                                   Json::Object({{"newName", PfdSaveGame::Get<AccountState>().DisplayName()}}), {}, {});
    else if (kind == UpdateCustomData)
        SendProfile();
    else if (kind == UpdateScore)
        SendScore();
}

/// The marks of a batch of the player data that carries the coins. The coins read for it hold the goods of every
/// purchase and gift paid here so far: once the services have taken them, each of those went up, and another device's
/// progress made from them holds it without its id. They are marked sent before the batch goes, as the state
/// exchange marks what it uploads, and put back only if the services refuse the batch.
class CoinsMarks {
public:
    CoinsMarks() : _player(PfdSaveGame::TryGet<PlayerState>()) {
        if (!_player) return;
        for (const OrderDeliveredHere& order : _player->OrdersDeliveredHere) {
            _orders.push_back(order.OrderId);
            if (order.Sent != true) _unsentOrders.emplace_back(order.OrderId, order.Sent);
        }
        for (const GiftPaidHere& gift : _player->GiftsPaidHere) {
            _gifts.push_back(gift.Id);
            if (!gift.Sent) _unsentGifts.push_back(gift.Id);
        }
    }

    /// Whether it marked any.
    bool Mark() const {
        // Another player's save may have been opened meanwhile.
        if (!_player || PfdSaveGame::TryGet<PlayerState>() != _player) return false;
        const bool orders = _player->MarkOrdersSent(Among(_orders));
        const bool marked = _player->MarkGiftsSent(Among(_gifts)) || orders;
        if (marked) PfdSaveGame::SetDirty<PlayerState>();
        _marked = _marked || marked;
        return marked;
    }

    /// Those that this batch marked, as they were before it. Whether it put any back.
    bool PutBack() const {
        if (!_marked || !_player || PfdSaveGame::TryGet<PlayerState>() != _player) return false;
        bool putBack = false;
        for (OrderDeliveredHere& order : _player->OrdersDeliveredHere)
            if (const auto was = std::ranges::find(_unsentOrders, order.OrderId, &UnsentOrder::first);
                order.Sent == true && was != _unsentOrders.end()) {
                order.Sent = was->second;
                putBack = true;
            }
        for (GiftPaidHere& gift : _player->GiftsPaidHere)
            if (gift.Sent && Among(_unsentGifts)(gift.Id)) gift.Sent = false, putBack = true;
        if (putBack) PfdSaveGame::SetDirty<PlayerState>();
        return putBack;
    }

private:
    static std::function<bool(const std::string&)> Among(const std::vector<std::string>& ids) {
        return [&ids](const std::string& id) { return std::ranges::find(ids, id) != ids.end(); };
    }

    using UnsentOrder = std::pair<std::string, std::optional<bool>>;

    std::shared_ptr<PlayerState> _player;
    std::vector<std::string> _orders, _gifts, _unsentGifts;
    std::vector<UnsentOrder> _unsentOrders;
    mutable bool _marked = false;
};

/// What it changed of the player's state goes on disk at once: a game killed before its next write would otherwise
/// start again with marks that the services' answer did not leave. A game that is closing waits for it.
void WriteNow(const char* why) {
    if (!PfdSaveGame::Instance) return;
    Task<> write = PfdSaveGame::Instance->SaveDirtyStatesNowAsync(why);
    if (FrameLoop::IsQuitting()) FrameLoop::HoldQuit(std::move(write));
}

void SendBatches(std::vector<PlayerDataMap> batches, std::vector<std::vector<GameRecordType>> kinds,
                 const std::shared_ptr<const CoinsMarks>& marks) {
    for (size_t i = 0; i < batches.size(); ++i) {
        const bool withCoins = marks && batches[i].contains(USER_DATA_COINS);
        const FunctionFailureCallback failed =
            [kinds = kinds[i], marks = withCoins ? marks : nullptr](const BackendRequestFailureDetails& failure) {
                std::ranges::for_each(kinds, Record);
                // Refused, or never sent: for want of a login, or as the game closes.
                if (marks && (failure.Refused || failure.NeverSent()) && marks->PutBack())
                    WriteNow("what did not go up");
            };
        PlayfabManager::Instance()->UpdateUserData(batches[i],
                                                   withCoins ? Action([marks] {
                                                       // Marked already, unless a refused batch before this one put
                                                       // them back.
                                                       if (marks->Mark()) WriteNow("what went up");
                                                   })
                                                             : Action(),
                                                   failed);
    }
}

/// The batches are sent once the marks that the coins' batch makes are on disk.
/// The manager is still there then: the close drops what waits on a write before it destroys the scenes.
Task<> SendBatchesOnceMarked(std::vector<PlayerDataMap> batches, std::vector<std::vector<GameRecordType>> kinds,
                             std::shared_ptr<const CoinsMarks> marks) {
    if (PfdSaveGame::Instance) co_await PfdSaveGame::Instance->SaveDirtyStatesNowAsync("what goes up");
    SendBatches(std::move(batches), std::move(kinds), marks);
}

void SendUserDataUpdates(PlayerDataMap updates, const std::map<std::string, GameRecordType>& kindOfKey) {
    if (updates.empty()) return;
    updates[USER_DATA_SEGMENTATION_STATE] = "{}";

    std::vector<PlayerDataMap> batches;
    std::vector<std::vector<GameRecordType>> kinds;
    for (auto next = updates.begin(); next != updates.end();) {
        PlayerDataMap& batch = batches.emplace_back();
        std::vector<GameRecordType>& kindsOfBatch = kinds.emplace_back();
        for (; next != updates.end() && batch.size() < MaxKeysPerCall; ++next) {
            batch[next->first] = next->second;
            if (kindOfKey.contains(next->first)) kindsOfBatch.push_back(kindOfKey.at(next->first));
        }
    }
    if (!updates.contains(USER_DATA_COINS)) return SendBatches(std::move(batches), std::move(kinds), nullptr);
    const auto marks = std::make_shared<const CoinsMarks>();
    // A call made while the game closes is not sent at all: what it carries is not marked.
    if (PlayfabManager::IsQuitting || !marks->Mark()) return SendBatches(std::move(batches), std::move(kinds), marks);
    SendBatchesOnceMarked(std::move(batches), std::move(kinds), marks);
}

/// Whether `value`, read from the player data into the member `member` of the player's state, lies within the bounds
/// that the state keeps to wherever else it is read: in a save or in a download of the other road.
bool WithinBounds(const char* member, const Json& value) {
    const std::string state = PfdSaveGame::Get<PlayerState>().BoundsName();
    return ValueBounds::FirstOutOfBounds(state, Json::Object({{member, value}})).empty();
}

void RestoreCount(const PlayerDataMap& data, const char* key, const char* what, void (PlayerState::*set)(int)) {
    if (!data.contains(key)) return;
    const std::optional<int> count = Text::ParseInt(data.at(key));
    if (!count)
        Log::Error("Failed to parse {} from player data - {}", what, data.at(key));
    else if (!WithinBounds(key, *count))
        Log::Error("Refused {} from player data beyond what play reaches - {}", what, data.at(key));
    else
        (PfdSaveGame::Get<PlayerState>().*set)(*count);
}

void RestoreProgression(const std::string& text) {
    try {
        PfdSaveGame::Get<PlayerState>().SetProgressionData(
            FromJson<std::vector<PackBasedProgressionData>>(Json::Parse(text)));
    } catch (const JsonError& error) {
        Log::Error("Error while re-creating user data: {} {}", TypeName(typeid(error)), error.what());
        PfdSaveGame::Get<PlayerState>().RecreateProgressionData("PlayfabCacheModule.LoadUserData");
    }
}

void RestoreKey(const std::string& key, const std::string& text) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    if (key == USER_DATA_LEVEL) {
        int level = 0;
        FromWire(text, level);
        player.SetLevel(std::max(level, 0));
    } else if (key == USER_DATA_DYNAMIC_DIFFICULTY) {
        player.SetDynamicDifficultyData(FromJson<DynamicDifficultyPlayerData>(Json::Parse(text)));
    } else if (key == USER_DATA_PERSISTENT_SETTINGS) {
        PfdSaveGame::Get<ApplicationState>().HasLikedFacebook =
            FromJson<PlayerPersistentSettings>(Json::Parse(text)).HasLikedFBGroup;
    } else if (key == USER_DATA_SEGMENTATION_STATE) {
        PfdSaveGame::Overwrite<SegmentationState>(text);
    }
    for (const PlainKey& plain : PlainKeys())
        if (key == plain.key)
            std::visit([&](auto* value) { FromWireWithinBounds(text, *value, *plain.holder); }, plain.member);
}

template <class... States>
void SetDirty() {
    (PfdSaveGame::SetDirty<States>(), ...);
}

} // namespace

bool IsReplacedByStateSync() {
    return !StateSyncService::Instance || StateSyncService::Instance->IsNewStateSyncEnabled();
}

void Record(GameRecordType kind) {
    PfdSaveGame::Get<PlayerState>().AddToRecordData(kind, PlayfabManager::GetSecuredDateTime());
    SetDirty<PlayerState>();
}

void Send(const std::vector<GameRecordType>& kinds) {
    PlayerDataMap updates;
    std::map<std::string, GameRecordType> kindOfKey;
    for (GameRecordType kind : kinds) {
        CallFunctionOf(kind);
        for (auto& [key, text] : KeysOf(kind)) {
            updates[key] = std::move(text);
            kindOfKey[key] = kind;
        }
    }
    SendUserDataUpdates(std::move(updates), kindOfKey);
    SetDirty<PlayFabState, PlayerState>();
}

void RestoreInventory(const PlayerDataMap& data) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    RestoreCount(data, USER_DATA_COINS, "coins", &PlayerState::SetCoins);
    RestoreCount(data, USER_DATA_LIVES, "lives", &PlayerState::SetLives);
    if (data.contains(USER_DATA_LIVES_TIMER)) {
        player.LivesTimer = DateTime::TryParseUtc(data.at(USER_DATA_LIVES_TIMER)).value_or(player.LivesTimer);
        // Another device or a tampered copy may have sent any moment: the wait is never longer than one life's.
        PlayerTimers::BoundTheNextLife(player, PlayfabManager::GetSecuredDateTime(), IApp::Settings().SecondsPerLiveRegen);
    }

    Log::Guarded([&] {
        const Json stored =
            data.contains(USER_DATA_BONUS_INVENTORY) ? Json::Parse(data.at(USER_DATA_BONUS_INVENTORY)) : Json();
        // A null stored where the inventory belongs is a broken copy, not an empty inventory.
        if (data.contains(USER_DATA_BONUS_INVENTORY) && !stored.IsObject())
            throw JsonError("The stored inventory is no record: " + data.at(USER_DATA_BONUS_INVENTORY));
        if (!WithinBounds(USER_DATA_BONUS_INVENTORY, stored))
            throw JsonError("The stored inventory counts beyond what play reaches: " +
                            data.at(USER_DATA_BONUS_INVENTORY));
        const auto inventory = FromJson<OrderedMap<std::string, int>>(stored);
        player.BonusInventory.clear();
        for (const auto& [id, count] : inventory)
            player.AddInventoryCount(id, count);
    });
    SetDirty<PlayerState>();
}

void RestoreProgress(const PlayerDataMap& data) {
    for (const auto& [key, text] : data) {
        try {
            RestoreKey(key, text);
        } catch (const std::exception& error) {
            Log::Error("Error loading user data: {} : {} : {}", key, text, error.what());
        }
    }
    // Last, since an unreadable list is rebuilt from the level.
    if (data.contains(USER_DATA_PROGRESSION)) Log::Guarded([&] { RestoreProgression(data.at(USER_DATA_PROGRESSION)); });
    // The timers come back as another device or a tampered copy sent them: none runs longer from now than a grant.
    PlayerTimers::FollowTheClock(PfdSaveGame::Get<PlayerState>(), PlayfabManager::GetSecuredDateTime());
    SetDirty<ApplicationState, AnalyticsState, PlayerState, AccountState, PlayFabChatState, PlayFabTeamState,
             StoreState>();
    for (const auto& [saved, state] : StatesWithNumbers())
        PfdSaveGame::Instance->SetDirty(saved->Type);
}

void RestoreFeatures(const PlayerDataMap& data) {
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        if (feature.PreloadPlayerData) Log::Guarded([&] { feature.PreloadPlayerData(data); }, feature.Name);
}

} // namespace pitfold::PlayerDataRecords
