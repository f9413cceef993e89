#include "game/backend/sync/StateSyncService.h"

#include "core/async/Wait.h"
#include "core/async/Workers.h"
#include "core/data/CanonicalJson.h"
#include "core/data/CountLimits.h"
#include "core/data/ValueBounds.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "core/time/Time.h"
#include "engine/scene/FrameLoop.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/BackendService.h"
#include "game/backend/BackendSession.h"
#include "game/backend/RunningGame.h"
#include "game/backend/sync/IStateSyncDebugger.h"
#include "game/backend/sync/StateDiffGenerator.h"
#include "game/backend/sync/StateSnapshotStore.h"
#include "game/backend/sync/UnsentProgress.h"
#include "game/config/IGameManager.h"
#include "game/config/tunables/DVR.h"
#include "game/save/ISnapshotGameState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/files/JsonSaveGameSerializer.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/resources/PlayerTimers.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "platform/http/HttpMessage.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

using Policy = StateConflictResolutionPolicy;

/// The time that the moments of states are judged by: the services' clock, as the device follows it.
DateTime Now() {
    return ITime::Default ? ITime::Default->UtcNow() : Clock::UtcNow();
}

bool ArePatchesOn() {
    return DVR::StateSyncSetPlayerStateWithJsonPatch().Value();
}

ISaveGame& Save() {
    return *Require(PfdSaveGame::Instance, "the save");
}

std::string CurrentPlayerId() {
    return Require(IPlayerIdentity::Default, "the player's identity")->GetPlayerId();
}

void StoreRevisions(const StatesInfo& info) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    player.ClientStateRevision = info.ClientStatesRevision;
    player.AdminStateRevision = info.AdminStatesRevision;
    PfdSaveGame::SetDirty<PlayerState>();
}

/// `map` is what the services hold now: each purchase or gift paid here whose id their progress holds went up with it.
void MarkTheOrdersSent(const SerializedStatesMap& map) {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    if (!player) return;
    const auto main = map.find(std::string(player->ServerStateKey()));
    if (main == map.end()) return;
    const auto heldIn = [](const Json& granted) {
        return [&granted](const std::string& paid) {
            return granted.IsArray() &&
                   std::ranges::any_of(granted.Items(), [&paid](const Json& id) { return id.StringOr() == paid; });
        };
    };
    const bool orders = player->MarkOrdersSent(heldIn(main->second["GrantedPurchases"]));
    if (player->MarkGiftsSent(heldIn(main->second["GrantedServerRewards"])) || orders)
        PfdSaveGame::SetDirty<PlayerState>();
}

/// `map` is what the services hold now: each state with a form of its own there hears of its copy.
void NoteTheServicesCopies(const SerializedStatesMap& map,
                           const OrderedMap<std::string, const std::type_info*>& types) {
    MarkTheOrdersSent(map);
    for (const auto& [key, copy] : map) {
        if (!types.contains(key)) continue;
        const std::shared_ptr<IGameState> state = Save().Get(*types.at(key));
        if (auto* custom = dynamic_cast<ISnapshotGameState*>(state.get()))
            Log::Guarded([&] { custom->NoteTheServicesCopy(copy); });
    }
}

/// `NoteTheServicesCopies` for an upload about to be sent, whose map is what the services will hold once they take it.
/// What it returns puts the marks back, for an upload that the services refused; none if it marked nothing.
std::function<void()> NoteTheServicesCopiesToCome(const SerializedStatesMap& map,
                                                  const OrderedMap<std::string, const std::type_info*>& types) {
    std::vector<std::function<void()>> putBack;
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    const auto unsent = [&player] {
        return std::ranges::count_if(player->OrdersDeliveredHere, [](const auto& order) { return order.Sent != true; }) +
               std::ranges::count_if(player->GiftsPaidHere, [](const auto& gift) { return !gift.Sent; });
    };
    if (player && unsent() != 0) {
        const auto before = unsent();
        const std::vector<OrderDeliveredHere> orders = player->OrdersDeliveredHere;
        const std::vector<GiftPaidHere> gifts = player->GiftsPaidHere;
        MarkTheOrdersSent(map);
        if (unsent() != before)
            putBack.push_back([player, orders, gifts] {
                if (PfdSaveGame::TryGet<PlayerState>() != player) return;
                for (OrderDeliveredHere& order : player->OrdersDeliveredHere)
                    if (const auto was = std::ranges::find(orders, order.OrderId, &OrderDeliveredHere::OrderId);
                        was != orders.end() && was->Sent != true)
                        order.Sent = was->Sent;
                for (GiftPaidHere& gift : player->GiftsPaidHere)
                    if (const auto was = std::ranges::find(gifts, gift.Id, &GiftPaidHere::Id);
                        was != gifts.end() && !was->Sent)
                        gift.Sent = false;
                PfdSaveGame::SetDirty<PlayerState>();
            });
    }
    for (const auto& [key, copy] : map) {
        if (!types.contains(key)) continue;
        const std::shared_ptr<IGameState> state = Save().Get(*types.at(key));
        if (auto* custom = dynamic_cast<ISnapshotGameState*>(state.get()))
            Log::Guarded([&] {
                if (auto undo = custom->NoteTheServicesCopyToCome(copy))
                    putBack.push_back([state, undo = std::move(undo)] { undo(); });
            });
    }
    if (putBack.empty()) return {};
    return [putBack = std::move(putBack)] {
        for (const auto& undo : putBack)
            Log::Guarded(undo);
    };
}

std::vector<ClientLocalStateInfo> HashStates(const SerializedStatesMap& map) {
    std::vector<ClientLocalStateInfo> hashes;
    for (const auto& [key, state] : map)
        hashes.push_back({{key}, JTokenExtensions::GetCanonicalHash(state)});
    return hashes;
}

/// As long as the save gathers a burst of checkpoints for.
constexpr int ClaimGatheringMilliseconds = 300;

} // namespace

StateSyncService::StateSyncService(std::shared_ptr<BackendService> backendService,
                                   std::shared_ptr<IBackendSession> session, std::shared_ptr<IFileSystem> fileSystem,
                                   std::shared_ptr<IStateSyncDebugger> debugger)
    : _backendService(std::move(backendService)),
      _session(std::move(session)),
      _logger(LoggerFactory::Create("StateSync")),
      _debugger(debugger ? std::move(debugger) : std::make_shared<StateSyncDebuggerStub>()),
      _snapshots(
          std::make_shared<StateSnapshotStore>(fileSystem ? fileSystem : IFileSystem::Default(), _debugger, _logger)) {
    Instance = this;
    IGameFlowCheckpoints::Triggered.Subscribe(this, [this](GameFlowCheckpointKind kind) {
        if (kind == GameFlowCheckpointKind::RewardsGranted) SendAClaim();
    });
    FrameLoop::Quitting.Subscribe(this, &StateSyncService::OnQuitting);
}

bool StateSyncService::IsNewStateSyncEnabled() {
    if (!_stateSyncEnabled) _stateSyncEnabled = DVR::UseNewStateSync().Value();
    return *_stateSyncEnabled;
}

void StateSyncService::Dispose() {
    _disposed = true;
    _snapshots->Dispose();
}

void StateSyncService::SynchronizeStates() {
    SynchronizeAndReloadIfSignedOut();
}

Task<> StateSyncService::SynchronizeAndReloadIfSignedOut() {
    try {
        co_await SynchronizeStatesAsync(Policy::Flag, true, true);
    } catch (const SessionInvalidatedException&) {
        RunningGame::HardReload();
    }
}

void StateSyncService::SetInitSyncResult(StatesSyncResult result) {
    LastInitSyncResult = result;
    // A start whose sync found no services leaves claims free to try them, for they may well be back a moment later;
    // one that had no session to try them with does not.
    _claimsMayGoUp = result.IsSuccess || std::exchange(_exchangeTried, false);
}

void StateSyncService::SendAClaim() {
    if (_disposed) return;
    _claimToSend = true;
    SendTheClaimOnceItIsWhole();
}

Task<> StateSyncService::SendTheClaimOnceItIsWhole() {
    if (std::exchange(_claimSendWaiting, true)) co_return;
    // A claim pays in steps, an order and then each of its goods: the states are taken once its burst of checkpoints
    // is over, never between two of them.
    co_await Delay(ClaimGatheringMilliseconds);
    _claimSendWaiting = false;
    if (_disposed || !_claimToSend) co_return;
    // Until a sync at start-up has run, one that does takes the claim (and a start with no session, the next start);
    // a level's takes one made during it.
    const IGameManager* const game = IGameManager::Instance();
    if (!MaySendAClaim() || (game && (game->IsGameStarting || game->HasGameStarted || game->HasGameEnded))) co_return;
    co_await SynchronizeInTurn();
}

void StateSyncService::OnQuitting() {
    if (_disposed || !MaySendAClaim() || !_stateSyncEnabled.value_or(false) || !HasAClaimToSend()) return;
    // Services that did not answer the last request are not waited for: the claim is in the save, and goes up at the
    // next start.
    if (!_servicesAnswered)
        return _logger->LogInfo("The services cannot be reached; the claim goes up at the next start.");
    FrameLoop::HoldQuit(WaitBeforeQuit(SendBeforeQuit(), _logger));
}

Task<> StateSyncService::WaitBeforeQuit(Task<> send, std::shared_ptr<ILogger> logger) {
    const double until = Time::Real() + QuitWaitSeconds;
    while (!send.IsDone() && Time::Real() < until)
        co_await NextFrame();
    if (!send.IsDone()) logger->LogInfo("The services are slow to answer; the claim goes up at the next start.");
}

Task<> StateSyncService::SendBeforeQuit() {
    // Ends when nothing is left to send, when a send fails, or when the quit's own wait gives up on it.
    while (!_disposed) {
        // A claim whose burst of grants is still being paid is not taken half paid: the states are taken once it is
        // over, which may well be by the claim's own sync.
        while (_claimSendWaiting && !_disposed)
            co_await NextFrame();
        AsyncLock::Held held = co_await _syncSemaphore.Acquire();
        // What ran or waited before the quit goes first, and may well have taken the claim with it.
        while ((_uploadsWaiting > 0 || _syncWaiting) && !_disposed) {
            held.reset();
            held = co_await _syncSemaphore.Acquire();
        }
        if (_disposed) co_return;
        // Another burst began while this waited its turn.
        if (_claimSendWaiting) continue;
        if (!_claimToSend) co_return;
        _logger->LogInfo("Sending a claim before the game closes.");
        try {
            if (!(co_await Synchronize(Policy::Flag, false, true)).IsSuccess) co_return;
        } catch (const SessionInvalidatedException&) {
            _logger->Log(LogLevel::Warning, "The session has ended; the claim goes up at the next start.", nullptr,
                         std::current_exception());
            co_return;
        } catch (const std::exception&) {
            _logger->LogError(std::current_exception());
            co_return;
        }
        // A grant paid while that exchange ran goes up in another.
    }
}

Task<AsyncLock::Held> StateSyncService::TakeTurn() {
    AsyncLock::Held held = co_await _syncSemaphore.Acquire();
    // The upload that a sync before this one left running may wait behind it: it goes first, since this exchange
    // starts from the revisions that it brings.
    while (_uploadsWaiting > 0 && !_disposed) {
        held.reset();
        held = co_await _syncSemaphore.Acquire();
    }
    co_return held;
}

void StateSyncService::SynchronizeStatesAfterTheRunningOne() {
    SynchronizeInTurn();
}

Task<> StateSyncService::SynchronizeInTurn() {
    if (!IsNewStateSyncEnabled() || _disposed || std::exchange(_syncWaiting, true)) co_return;
    const AsyncLock::Held held = co_await TakeTurn();
    _syncWaiting = false;
    if (_disposed) co_return;
    try {
        // A conflict found while the game closes is left for the next start to ask about.
        co_await Synchronize(Policy::Flag, !FrameLoop::IsQuitting(), true);
    } catch (const SessionInvalidatedException&) {
        if (!FrameLoop::IsQuitting()) RunningGame::HardReload();
    } catch (const std::exception&) {
        _logger->LogError(std::current_exception());
    }
}

Task<StatesSyncResult> StateSyncService::SynchronizeStatesAsync(Policy resolutionPolicy, bool forceHardReload,
                                                                bool awaitUpload) {
    if (!IsNewStateSyncEnabled() || _disposed) co_return UnsuccessfulResult;
    if (_syncSemaphore.IsLocked()) {
        _logger->LogWarning("Scheduling sync while sync is already running!");
        co_return UnsuccessfulResult;
    }
    // Nothing runs, so this turn is at once.
    co_return co_await SynchronizeStatesInTurnAsync(resolutionPolicy, forceHardReload, awaitUpload);
}

Task<StatesSyncResult> StateSyncService::SynchronizeStatesInTurnAsync(Policy resolutionPolicy, bool forceHardReload,
                                                                      bool awaitUpload, bool nothingNewHere) {
    if (!IsNewStateSyncEnabled() || _disposed) co_return UnsuccessfulResult;
    const AsyncLock::Held held = co_await TakeTurn();
    if (_disposed) co_return UnsuccessfulResult;
    try {
        co_return co_await Synchronize(resolutionPolicy, forceHardReload, awaitUpload, nothingNewHere);
    } catch (const SessionInvalidatedException&) {
        throw;
    } catch (const std::exception&) {
        _logger->LogError(std::current_exception());
        co_return UnsuccessfulResult;
    }
}

Task<StatesSyncResult> StateSyncService::Synchronize(Policy policy, bool forceHardReload, bool awaitUpload,
                                                     bool nothingNewHere) {
    // Whatever was claimed up to here is in the states that this exchange takes; one that fails leaves it to send
    // again.
    const bool carriesAClaim = std::exchange(_claimToSend, false);
    _exchangeTried = true;
    StatesSyncResult result;
    try {
        result = co_await Exchange(policy, forceHardReload, awaitUpload, carriesAClaim, nothingNewHere);
    } catch (...) {
        _claimToSend = _claimToSend || carriesAClaim;
        throw;
    }
    if (!result.IsSuccess) _claimToSend = _claimToSend || carriesAClaim;
    // Services reached after a start that found none take claims from here on.
    else if (LastInitSyncResult)
        _claimsMayGoUp = true;
    co_return result;
}

Task<StatesSyncResult> StateSyncService::Exchange(Policy policy, bool forceHardReload, bool awaitUpload,
                                                  bool carriesAClaim, bool nothingNewHere) {
    co_await _snapshots->TryLoadPersistedSnapshots();
    // The backend holds another device's documents, which no snapshot of ours describes.
    if (policy == Policy::ForceUpload) _snapshots->DropAll();
    // A claim that began to pay while this exchange waited its turn, after the last burst was over, is taken once its
    // own burst is over too, never between two of its goods.
    while (_claimSendWaiting && !_disposed)
        co_await NextFrame();
    if (_disposed) co_return UnsuccessfulResult;

    co_await PfdSaveGame::NoteStatesLostOnReadAsync();
    if (!co_await TakeTheAwaitedCopies()) co_return UnsuccessfulResult;
    std::optional<SerializedStatesMap> map = TryGetAllStatesSerialized();
    if (!map) {
        _logger->LogError("States serialization failed, can not sync states!");
        co_return UnsuccessfulResult;
    }
    _logger->LogInfo("Starting sync...");

    const std::optional<GetStateChangesResponse> answer = co_await RequestStateChanges(*map, policy);
    if (_disposed) co_return UnsuccessfulResult;
    if (!answer) {
        _logger->LogWarning("Failed to get state changes.");
        co_return UnsuccessfulResult;
    }
    if (answer->ConflictResolutionNeeded) {
        _logger->LogInfo("Server has conflict, restarting the game.");
        if (forceHardReload) RunningGame::HardReload();
        co_return StatesSyncResult{.IsSuccess = true, .ConflictResolutionNeeded = true};
    }

    const StatesInfo& revisions = *Require(answer->StatesInfo, "the revisions in the backend's answer");
    // Services that hold nothing, such as an account made again from this save, have nothing for a patch to start from.
    if (revisions.States.empty()) _snapshots->DropAll();
    const std::vector<StateKey> refused = answer->Download.empty()
                                              ? std::vector<StateKey>()
                                              : ProcessDownloadedStates(answer->Download, policy == Policy::Download,
                                                                        nothingNewHere);
    // A device that refused part of the answer has not caught up with it: until its own has gone up in place of what
    // it refused, the next exchange starts again from where this one did.
    if (refused.empty()) StoreRevisions(revisions);
    // From here the map is what the backend holds once the upload is done. Serialising a downloaded state again would
    // not give that: it has this device's version and system in it, and a patch from there would be refused.
    const auto isRefused = [&refused](const StateKey& key) {
        return std::ranges::any_of(refused, [&key](const StateKey& other) { return other.Name == key.Name; });
    };
    std::vector<std::string> taken;
    for (const StateDownload& download : answer->Download)
        if (!isRefused(download.StateKey)) {
            (*map)[download.StateKey.Name] = download.Json;
            taken.push_back(download.StateKey.Name);
        }
    // What came down was weighed as it was taken; every other state is held as the map has it once the upload is done.
    OrderedMap<std::string, std::string> held = UnsentProgress::FormsOf(*map, taken);
    // A refused state is replaced by the device's own at once, so that the next sync does not offer it again.
    std::vector<StateKey> upload = answer->Upload;
    for (const StateKey& key : refused)
        if (std::ranges::none_of(upload, [&key](const StateKey& other) { return other.Name == key.Name; }))
            upload.push_back(key);

    if (upload.empty()) {
        NoteTheServicesCopies(*map, ServerStateTypes());
        UnsentProgress::Acknowledged(held);
        StoreSnapshots(*map);
    } else if (!awaitUpload) {
        UploadInBackground(std::move(upload), std::move(*map), revisions, std::move(held), carriesAClaim);
    } else if (!co_await ExecuteStatesUpload(std::move(upload), std::move(*map), revisions, std::move(held))) {
        co_return UnsuccessfulResult;
    }
    _logger->LogInfo(awaitUpload ? "All states successfully synced."
                                 : "Reload sync GetStateChanges complete; upload running in background.");
    co_return StatesSyncResult{.IsSuccess = true};
}

// Whatever the revisions say, the services hold the player's copy of a state that the device lost, and this exchange's
// verdict may well be to send the device's own: its fresh stand-in would replace that copy, or a streak, a claim or
// an entry would be lost and paid again. It is asked for first, alone: the services answer a download with every
// state that differs from what the device names, and of those only the awaited ones are taken. The others stay as
// the exchange settles them. Until the services have answered, nothing goes up.
Task<bool> StateSyncService::TakeTheAwaitedCopies() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    if (!player || !player->AwaitingServicesCopy) co_return true;
    std::vector<std::string> awaited;
    for (const AwaitedStateCopy& copy : *player->AwaitingServicesCopy)
        if (ServerStateTypes().contains(copy.Key)) awaited.push_back(copy.Key);
    if (awaited.empty()) {
        player->AwaitingServicesCopy.reset();
        co_return true;
    }
    std::optional<SerializedStatesMap> map = TryGetAllStatesSerialized();
    if (!map) co_return false;
    for (const std::string& key : awaited)
        map->erase(key);
    _logger->LogInfo("Asking for the services' copy of " + Text::Join(", ", awaited) + ".");
    const std::optional<GetStateChangesResponse> answer = co_await RequestStateChanges(*map, Policy::Download);
    if (_disposed || !answer || !answer->StatesInfo) {
        _logger->LogWarning("The services' copy of " + Text::Join(", ", awaited) +
                            " could not be had; nothing goes up.");
        co_return false;
    }
    // A restart may have opened another player's save meanwhile.
    if (PfdSaveGame::TryGet<PlayerState>() != player) co_return false;
    std::vector<StateDownload> taken;
    for (const StateDownload& download : answer->Download)
        if (std::ranges::find(awaited, download.StateKey.Name) != awaited.end()) taken.push_back(download);
    // A copy refused as it came down leaves the device's own, as any refused download does: the services have none
    // that this device can take, and the exchange sends the device's.
    const std::vector<StateKey> refused = ProcessDownloadedStates(taken, false);
    for (const StateDownload& download : taken) {
        const std::string& key = download.StateKey.Name;
        if (std::ranges::any_of(refused, [&key](const StateKey& other) { return other.Name == key; })) continue;
        if (const std::shared_ptr<IGameState> state = Save().Get(*ServerStateTypes().at(key)))
            state->OnServicesCopyTaken();
    }
    for (const std::string& key : awaited) {
        const bool found =
            std::ranges::any_of(taken, [&key](const StateDownload& d) { return d.StateKey.Name == key; });
        _logger->LogInfo(found ? "The services' copy of " + key + " is taken."
                               : "The services hold no copy of " + key + "; the device's goes up.");
        player->StopAwaitingServicesCopy(key);
    }
    PfdSaveGame::SetDirty<PlayerState>();
    co_return true;
}

const OrderedMap<std::string, const std::type_info*>& StateSyncService::ServerStateTypes() {
    if (_serverStateTypes.empty())
        for (const std::shared_ptr<IGameState>& state : Save().GetAll())
            if (!state->ServerStateKey().empty())
                _serverStateTypes[std::string(state->ServerStateKey())] = &TypeOf(*state);
    return _serverStateTypes;
}

std::optional<Json> StateSyncService::FormThatGoesUp(const std::string& key, IGameState& state, ILogger* logger) {
    const auto warn = [&](const std::string& text) {
        if (logger) logger->LogWarning(text);
    };
    auto* custom = dynamic_cast<ISnapshotGameState*>(&state);
    const std::optional<Json> form =
        custom ? custom->CreateServerSnapshot()
               : std::make_optional(PfdSaveGame::CreateSerializer()->Snapshot(state, true));
    if (!form) return std::nullopt;
    // Through text, so that what is hashed is exactly what the backend will read. A count that play has carried past
    // its bounds since the state was read goes up at the end of them: the services would refuse it, and every state
    // sent with it.
    Json sent = Json::Parse(form->Dump());
    if (ValueBounds::Clamp(key, sent)) warn("The state " + key + " goes up with a number brought within its bounds.");
    // A number past any count that the member does not keep (an older version's form of a moment, or damage) goes up
    // in its member's form; the services would refuse the whole upload for it.
    if (ValueBounds::BringIntoForm(key, sent))
        warn("The state " + key + " goes up with a number past any count in its member's form.");
    // So does a moment that a clock set far ahead or back has written, as the services would refuse it too.
    if (ValueBounds::ClampMoments(key, sent, Now()))
        warn("The state " + key + " goes up with a moment brought within its bounds.");
    return sent;
}

void StateSyncService::FollowTheClock() {
    // The timers follow the clock as it is now; what they hold for it is not the player's.
    if (const auto player = PfdSaveGame::TryGet<PlayerState>(); player && ITime::Default)
        UnsentProgress::Bookkeeping(*player, [&] {
            if (PlayerTimers::FollowTheClock(*player, ITime::Default->UtcNow())) PfdSaveGame::SetDirty<PlayerState>();
        });
}

std::optional<SerializedStatesMap> StateSyncService::TryGetAllStatesSerialized() {
    // The services take no timer that ends more than its longest run after their clock. One granted on a clock that
    // has since been set back still ends that far from the grant until the timers follow the clock, as they do here
    // first, so that what goes up is what the player has on this clock.
    FollowTheClock();
    SerializedStatesMap map;
    for (const auto& [key, type] : ServerStateTypes()) {
        const std::shared_ptr<IGameState> state = Save().Get(*type);
        if (!state) continue;
        try {
            if (std::optional<Json> form = FormThatGoesUp(key, *state, _logger.get()))
                map[key] = std::move(*form);
            else
                _logger->LogInfo("Server snapshot is null, skipping state " + TypeName(*type));
        } catch (const std::exception&) {
            _logger->LogError("StateSyncService: Failed to serialize state '" + TypeName(*type) +
                                  "', interrupting sync.",
                              std::current_exception());
            return std::nullopt;
        }
    }
    return map;
}

void StateSyncService::FillCaller(StateRequest& request) const {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    request.UserId = CurrentPlayerId();
    request.DeviceId = ApplicationInfo::DeviceUniqueIdentifier();
    request.SessionEpoch = Require(_session, "a backend session")->Epoch();
    request.ClientStatesRevision = player.ClientStateRevision;
    request.AdminStatesRevision = player.AdminStateRevision;
}

Task<std::optional<GetStateChangesResponse>> StateSyncService::RequestStateChanges(SerializedStatesMap map,
                                                                                   Policy policy) {
    GetStateChangesRequest request;
    request.LocalStates = co_await RunOnWorker([map = std::move(map)] { return HashStates(map); });
    request.ConflictResolutionPolicy = policy;
    FillCaller(request);
    _logger->LogInfo("Sending request " + ToJson(request).Dump());

    auto answer = co_await _backendService->GetStateChangesAsync(std::move(request));
    _servicesAnswered = answer.Raw != nullptr;
    co_await _session->ValidateSession(answer.Raw);
    co_return std::move(answer.Response);
}

std::vector<StateKey> StateSyncService::ProcessDownloadedStates(const std::vector<StateDownload>& downloads,
                                                                bool whole, bool overWhatWasSent) {
    std::vector<std::string> keys;
    for (const StateDownload& download : downloads)
        keys.push_back(download.StateKey.Name);
    _logger->LogInfo(fmt::format("Applying {} state changes.", downloads.size()));
    _logger->LogInfo("Downloaded states => " + Text::Join(", ", keys));

    std::vector<StateKey> refused;
    for (const StateDownload& download : downloads)
        if (!ApplyDownloadedState(download, whole, overWhatWasSent)) refused.push_back(download.StateKey);
    // A refused state goes up whole: the backend holds something that no snapshot of ours describes.
    if (ArePatchesOn()) _snapshots->RemoveDownloaded(downloads);
    return refused;
}

bool StateSyncService::ApplyDownloadedState(const StateDownload& download, bool whole, bool overWhatWasSent) {
    const std::string& key = download.StateKey.Name;
    if (!ServerStateTypes().contains(key)) {
        _logger->LogWarning("No state with key " + key + " is present for overwrite.");
        return true;
    }
    const std::shared_ptr<IGameState> state = Save().Get(*ServerStateTypes().at(key));
    if (!state) {
        _logger->LogError("No local state with key " + key + " is present for overwrite.");
        return true;
    }

    // A state that this device cannot read is set aside like one out of bounds: the device keeps its own, which then
    // goes up whole in its place. Ending the sync instead would keep no revision and send nothing, so that every later
    // sync would download it again, and each time undo what was played since.
    const auto keepOwn = [&](std::string_view why) {
        _logger->LogWarning("The downloaded state " + key + " " + std::string(why) + "; the device's own is kept.");
        return false;
    };
    if (!download.Json.IsObject()) return keepOwn("is not a record");
    // No count or time of any version of the game comes near such a number; what holds one is damage, not news.
    // Only a moment lies past them, at a member that holds one and in the form that it keeps it.
    if (const std::string member = ValueBounds::FirstNumberPastAnyCount(key, download.Json); !member.empty())
        return keepOwn("holds " + member + " beyond any count");
    // Nor a moment before the game was, or further ahead of the services' clock than any device's records come to.
    if (const std::string member = ValueBounds::FirstMomentOutside(key, download.Json, Now()); !member.empty())
        return keepOwn("holds " + member + " at a moment that no clock gave");
    // Nor does any version write so long a text or list; taken, it would make every later upload too big for the
    // services.
    if (HoldsOverlongText(download.Json)) return keepOwn("holds a text beyond any field");
    if (HoldsOverlongList(download.Json)) return keepOwn("holds a list beyond any field");
    // Nor one larger than the services keep of all of a player's states together.
    if (download.Json.Dump().size() > CountLimits::MaxStatesBytes) return keepOwn("is larger than any state");
    // Nor one of a level, a count or an index beyond what play reaches: taken, it would replace the player's progress
    // with a clamped remainder of it, or be refused by the services at every later upload.
    if (const std::string member = ValueBounds::FirstOutOfBounds(key, download.Json); !member.empty())
        return keepOwn("holds " + member + " beyond its bounds");
    const std::string own = PfdSaveGame::CreateSerializer()->Snapshot(*state, false).Dump();
    // A state that held nothing new here holds the services' progress once it is taken. One that did keeps counting as
    // changed, unless the player gave it up for the services' copy.
    const bool unchanged = whole || UnsentProgress::IsUnchanged(*state);
    state->SetReadOutOfBounds(false);
    bool applied = true;
    if (auto* custom = dynamic_cast<ISnapshotGameState*>(state.get())) {
        try {
            if (whole)
                custom->TakeServerSnapshotWhole(download.Json.Dump());
            else if (overWhatWasSent && unchanged)
                // All this device played of it went up: a copy that lacks some of it was kept over it elsewhere, and
                // joining the two would keep marked paid here what that copy's wallet never had.
                custom->TakeServerSnapshotOverWhatWasSent(download.Json.Dump());
            else
                custom->ProcessServerSnapshot(download.Json.Dump());
        } catch (const std::exception&) {
            _logger->LogError("The downloaded state " + key + " could not be applied.", std::current_exception());
            applied = false;
        }
    } else {
        applied = PfdSaveGame::Overwrite(*state, download.Json.Dump());
    }
    // A state with its own snapshot form may find more that it cannot take; the device's own is kept and goes up.
    if (!applied || state->WasReadOutOfBounds()) {
        // What the device wrote itself it reads back; failing that, going on would send up a state half replaced.
        if (!PfdSaveGame::Overwrite(*state, own))
            throw std::runtime_error("The state " + key + " could not be restored after a refused download.");
        return keepOwn(applied ? "is out of bounds" : "could not be read");
    }
    Save().SetDirty(TypeOf(*state));
    Save().ForgetDamagedCopy(TypeOf(*state));
    if (unchanged) UnsentProgress::Taken(*state);
    return true;
}

void StateSyncService::StoreSnapshots(const SerializedStatesMap& map) {
    if (!ArePatchesOn()) return;
    const IStateSyncDebugger::Timer timer = _debugger->StartTimer();
    _snapshots->StoreSnapshots(map);
    _debugger->LogSnapshotCloneTime(timer);
}

Task<> StateSyncService::UploadInBackground(std::vector<StateKey> keys, SerializedStatesMap map, StatesInfo basis,
                                            OrderedMap<std::string, std::string> forms, bool carriesAClaim) {
    ++_uploadsWaiting;
    const AsyncLock::Held held = co_await _syncSemaphore.Acquire();
    --_uploadsWaiting;
    if (_disposed) co_return;
    _logger->LogInfo("Background upload starting...");
    bool uploaded = false;
    try {
        uploaded = co_await ExecuteStatesUpload(std::move(keys), std::move(map), std::move(basis), std::move(forms));
        if (uploaded)
            _logger->LogInfo("Background upload completed successfully.");
        else
            _logger->LogWarning("Background upload failed; will retry on next reload.");
    } catch (const SessionInvalidatedException&) {
        _logger->Log(LogLevel::Warning,
                     "Background upload aborted — session invalidated. Will hard-reload on next reload.", nullptr,
                     std::current_exception());
    } catch (const std::exception&) {
        _logger->LogError("Background upload error!", std::current_exception());
    }
    // The claim that the exchange took has not reached the services: the next sync, or a quit, sends it.
    if (!uploaded && carriesAClaim) _claimToSend = true;
}

Task<bool> StateSyncService::ExecuteStatesUpload(std::vector<StateKey> keys, SerializedStatesMap map,
                                                 StatesInfo basis, OrderedMap<std::string, std::string> held) {
    std::vector<std::string> names;
    for (const StateKey& key : keys)
        names.push_back(key.Name);
    _logger->LogInfo(fmt::format("Uploading {} changed states.", keys.size()));
    _logger->LogInfo("Uploading states => " + Text::Join(", ", names));

    const SetPlayerStateRequest request = BuildUploadRequest(keys, map, basis);
    co_await _snapshots->DeletePersistedSnapshotFile();
    // What goes up is marked sent, on disk, before it goes: a game killed after the services took it and before its
    // next write would start again with a gift, a purchase or a chain claim that went up marked unsent, and pay it a
    // second time on another device's progress. An upload left with no answer may have been taken and stays marked:
    // such a one is lost on that road rather than paid twice. So does one whose answer says it was taken and cannot
    // be read. Only an answer that refuses it puts the marks back, on disk at once as they were marked: a game killed
    // before its next write would otherwise keep them sent.
    const std::function<void()> putBack = NoteTheServicesCopiesToCome(map, ServerStateTypes());
    if (putBack && PfdSaveGame::Instance) co_await PfdSaveGame::Instance->SaveDirtyStatesNowAsync("what goes up");
    const auto answer = co_await _backendService->SetPlayerStateAsync(request);
    _servicesAnswered = answer.Raw != nullptr;
    if (putBack && answer.Raw && IsRefusal(answer.Raw->StatusCode, answer.Raw->Content)) {
        putBack();
        if (PfdSaveGame::Instance) co_await PfdSaveGame::Instance->SaveDirtyStatesNowAsync("what did not go up");
    }
    co_await _session->ValidateSession(answer.Raw);

    if (!answer.Response || !answer.Response->StatesInfo) {
        _logger->LogWarning("Failed to upload states.");
        _debugger->LogSnapshotsInvalidatedAfterUploadFailure();
        _snapshots->DropAll();
        co_return false;
    }
    // A restart may have opened another player's save meanwhile.
    if (!PfdSaveGame::TryGet<PlayerState>() || request.UserId != CurrentPlayerId()) co_return true;
    StoreRevisions(*answer.Response->StatesInfo);
    NoteTheServicesCopies(map, ServerStateTypes());
    // Written with the revisions: what changed after the states were taken differs from these, and is still to send.
    UnsentProgress::Acknowledged(held);
    OnSyncUploadFinished.Raise();
    StoreSnapshots(map);
    co_return true;
}

SetPlayerStateRequest StateSyncService::BuildUploadRequest(const std::vector<StateKey>& keys,
                                                           const SerializedStatesMap& map, const StatesInfo& basis) {
    const IStateSyncDebugger::Timer timer = _debugger->StartTimer();
    const bool hasSnapshots = _snapshots->Snapshots() != nullptr;
    const bool usePatches = ArePatchesOn() && hasSnapshots;
    if (!usePatches) _debugger->LogFullUploadFallback(keys.size(), hasSnapshots);

    SetPlayerStateRequest request;
    FillCaller(request);
    request.ClientStatesRevision = basis.ClientStatesRevision;
    request.AdminStatesRevision = basis.AdminStatesRevision;
    for (const StateKey& key : keys) {
        if (!map.contains(key.Name))
            _logger->LogError("Server asked to upload '" + key.Name + "' but it's not present locally.");
        else if (usePatches)
            AddAsPatchIfSmaller(request, key, map.at(key.Name));
        else
            request.Uploads.push_back({key, map.at(key.Name)});
    }
    if (usePatches)
        _logger->LogInfo(fmt::format("Partial uploads: {} full, {} patches.", request.Uploads.size(),
                                     request.Patches ? request.Patches->size() : 0));
    _debugger->LogUploadSizeComparison(timer, request, keys, map);
    return request;
}

void StateSyncService::AddAsPatchIfSmaller(SetPlayerStateRequest& request, const StateKey& key, const Json& current) {
    const SerializedStatesMap& snapshots = *_snapshots->Snapshots();
    if (!snapshots.contains(key.Name)) {
        request.Uploads.push_back({key, current});
        return _debugger->LogPartialUploadDecision(
            {key.Name, "FULL", "no snapshot (first sync / app restart / invalidated after download)"});
    }

    const Json& snapshot = snapshots.at(key.Name);
    const auto report = [&](const char* decision, const char* reason, std::optional<size_t> operationCount) {
        _debugger->LogPartialUploadDecision({key.Name, decision, reason, &snapshot, &current, operationCount});
    };
    std::optional<std::vector<JsonPatchOp>> operations = StateDiffGenerator::DiffState(snapshot, current);
    if (!operations) {
        report("FULL", "diff returned null (too many ops or patch too big)", std::nullopt);
        request.Uploads.push_back({key, current});
    } else if (operations->empty()) {
        report("SKIP", "diff produced 0 ops (snapshot==current, but server asked upload)", 0);
    } else {
        report("PATCH", "using RFC6902 patch", operations->size());
        if (!request.Patches) request.Patches.emplace();
        request.Patches->push_back({key, std::move(*operations)});
    }
}

} // namespace pitfold
