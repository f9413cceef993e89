/*
 * Opens, fills, backs up and closes the save store that `Instance` holds, and works out the
 * folders for its files. `InitializeAsync` builds the store, has `LoadAllStatesAsync` fill it, and
 * only then starts autosave and listens for the quit. Each load ends by noting the states that
 * could not be read as saved, so that they wait for the services' copy.
 * `ReinitializeForNewPlayerAsync` keeps the same store but points it at another folder and loads
 * again.
 */
#include "game/save/PfdSaveGame.h"

#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "game/registry/IFeatureManager.h"
#include "game/save/checkpoints/GameFlowCheckpoints.h"
#include "game/save/files/HybridFileHandler.h"
#include "game/save/files/JsonSaveGameSerializer.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/identity/PfdPlayerIdentifier.h"
#include "game/save/identity/PlayerFolderName.h"
#include "game/save/monitoring/DefaultSaveMonitor.h"
#include "game/save/monitoring/SaveError.h"
#include "game/save/monitoring/ShownSaveMonitor.h"
#include "game/save/states/PlayerState.h"
#include "game/save/store/IStatesBlacklist.h"
#include "game/save/store/SaveGame.h"
#include "game/util/ITime.h"
#include "platform/device/Preferences.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

// Turns true only as the last step of `InitializeAsync`, so a call made after a load that threw
// runs the whole opening again.
bool isInitialized = false;
std::shared_ptr<ISaveGameSerializer> saveGameSerializer;
std::shared_ptr<GameFlowCheckpoints> openCheckpoints;

/// A process that ends takes its store with it, so that another start in the same process opens the save afresh.
const FrameHook closeOnShutdown(FramePhase::Shutdown, PfdSaveGame::Close);

} // namespace

std::filesystem::path PfdSaveGame::LegacyDestinationFolder() {
    return std::filesystem::path(ApplicationInfo::PersistentDataPath()) / "SaveGame";
}

std::filesystem::path PfdSaveGame::DestinationFolder() {
    return TargetDirectory::Persistent.ToPath("SaveGame");
}

std::filesystem::path PfdSaveGame::BackupDestinationFolder() {
    return TargetDirectory::Persistent.ToPath("SaveGameBackup");
}

std::filesystem::path PfdSaveGame::PlayerFolder(std::string_view playerId) {
    return DestinationFolder() / PlayerFolderName(playerId);
}

std::shared_ptr<ISaveGameSerializer> PfdSaveGame::CreateSerializer() {
    return std::make_shared<JsonSaveGameSerializer>(Environment::Current().IsEditor());
}

std::shared_ptr<MultiFileHandler> PfdSaveGame::CreateMultiFileHandler(std::filesystem::path destinationFolder,
                                                                      std::shared_ptr<ISaveGameSerializer> serializer) {
    return std::make_shared<MultiFileHandler>(std::move(serializer), std::move(destinationFolder));
}

std::shared_ptr<HybridFileHandler>
PfdSaveGame::CreateHybridFileHandler(std::filesystem::path destinationFolder,
                                     std::shared_ptr<ISaveGameSerializer> serializer) {
    return std::make_shared<HybridFileHandler>(std::move(serializer), std::move(destinationFolder),
                                               StandaloneStateTypes(), AllStateTypes());
}

Task<> PfdSaveGame::InitializeAsync(std::shared_ptr<ISaveGameFileHandler> fileHandler,
                                    std::shared_ptr<ISaveGameSerializer> serializer) {
    if (isInitialized) co_return;
    saveGameSerializer = std::move(serializer);

    const auto checkpoints = std::make_shared<GameFlowCheckpoints>();
    const auto monitor = Environment::Current().IsDevelopment() ? std::make_shared<DefaultSaveMonitor>() : nullptr;
    // The store receives a bare pointer: this coroutine's frame keeps the checkpoints alive during
    // the load, and `openCheckpoints` does so afterwards.
    const auto store = std::make_shared<SaveGame>(std::move(fileHandler), std::make_shared<PfdStatesBlacklist>(),
                                                  checkpoints.get(), monitor);
    // Must be set before the load, which finds the store through `Instance`.
    Instance = store;
    ShownSaveMonitor::Set(monitor);
    co_await LoadAllStatesAsync();

    // Autosave and the quit hook wait for the load to end, so that neither starts a save while
    // states are still being read.
    checkpoints->StartAutoSaveHeartbeat();
    Checkpoints = openCheckpoints = checkpoints;
    FrameLoop::Quitting.Subscribe(store, [store = Ref<SaveGame>(store.get())] {
        FrameLoop::HoldQuit(store->SaveDirtyStatesAsync("Quit", false));
    });

    // Counts this opening: a stored count of 4 becomes 5. `SetDirty` starts no save, so the number
    // reaches the disk with a later one. A switch of player does not pass here and adds no
    // session.
    PlayerState& player = Get<PlayerState>();
    player.SetSessionsCount(player.SessionsCount() + 1);
    SetDirty<PlayerState>();
    if (IPlayerIdentity::Default)
        Log::Guarded([] { PfdPlayerIdentifier::SetPlayerIdentifier(IPlayerIdentity::Default->GetPlayerId()); });
    isInitialized = true;
}

Task<> PfdSaveGame::LoadAllStatesAsync() {
    // The local pointer keeps the store alive across the awaits below, even if `Close` empties
    // `Instance` meanwhile.
    const std::shared_ptr<ISaveGame> store = Require(Instance, "the save");
    for (const StateType type : AllStateTypes())
        co_await store->LoadOrCreateNewAsync(type);
    co_await IFeatureManager::GetOrCreate().LoadOrCreateStatesAsync();
    // Comes last: the list of lost states is complete only after both loads, and the notes are
    // kept in `PlayerState`, which must be loaded by then.
    co_await NoteStatesLostOnReadAsync();
}

Task<> PfdSaveGame::NoteStatesLostOnReadAsync() {
    const std::shared_ptr<ISaveGame> store = Instance;
    const std::shared_ptr<PlayerState> player = store ? store->Get<PlayerState>() : nullptr;
    // Leaves before `TakeStatesLostOnRead` is called, so the list stays in the store for a later
    // call.
    if (!player) co_return;
    bool noted = false;
    for (const std::type_info* type : store->TakeStatesLostOnRead()) {
        const std::shared_ptr<IGameState> state = store->Get(*type);
        // The player's own state has a road of its own: read so, it starts from revision 0 and takes the services'
        // copy of everything. What stays on the device has no copy to wait for.
        if (!state || state->ServerStateKey().empty() || *type == typeid(PlayerState)) continue;
        // A key that already waits keeps its first time and needs no new write. If two states are
        // lost and one of them waits already, one note is added and one save follows; if both wait
        // already, `noted` stays false and nothing is saved.
        if (player->AwaitsServicesCopySince(state->ServerStateKey())) continue;
        SaveSystemLogger::LogWarning("The state " + std::string(state->ServerStateKey()) +
                                     " could not be read as it was saved; it waits for the services' copy.");
        player->AwaitServicesCopy(std::string(state->ServerStateKey()),
                                  ITime::Default ? ITime::Default->UtcNow() : Clock::UtcNow());
        noted = true;
    }
    if (!noted) co_return;
    // On the disk before the fresh state that stands in is, so that no later start takes that one for the player's.
    store->SetDirty<PlayerState>();
    co_await store->SaveDirtyStatesNowAsync("A state waits for the services' copy");
}

void PfdSaveGame::LoadAllStates() {
    // Does not wait for the load, so a caller cannot count on the states being there on return.
    if (Environment::Current().IsDevelopment()) LoadAllStatesAsync();
}

// The reference does not own the state; do not keep it past a `Replace`, `Delete` or `Clear` in
// the store.
IGameState& PfdSaveGame::GetLoaded(const std::type_info& type) {
    const std::shared_ptr<IGameState> state = Require(Instance, "the save")->Get(type);
    if (!state) throw NullReference(TypeName(type) + " is not loaded.");
    return *state;
}

// Fills the object in place, so whoever already holds the state sees the new values. False does
// not mean untouched: if `OnAfterDeserialize` throws, the fields already read stay. The state is
// not marked dirty here.
bool PfdSaveGame::Overwrite(IGameState& state, const std::string& json) {
    try {
        Require(saveGameSerializer, "the save")->PopulateObject(json, state);
        // The listener interface is no base of `IGameState`, so this casts across the object and
        // gives null for a state that does not implement it.
        if (auto* listener = dynamic_cast<IGameStateSerializationListener*>(&state)) listener->OnAfterDeserialize();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

// A missing store and a state that is not loaded are treated alike: logged and answered with
// false, where `GetLoaded` throws.
bool PfdSaveGame::OverwriteLoaded(const std::type_info& type, const std::string& json) {
    if (const auto state = Instance ? Instance->Get(type) : nullptr) return Overwrite(*state, json);
    Log::Error("No state of type {} is present for overwrite.", TypeName(type));
    return false;
}

bool PfdSaveGame::BackupSaveGameFiles(const std::filesystem::path& sourceFolder, std::string_view backupRelativePath) {
    try {
        const std::filesystem::path backup = Files::Resolve(BackupDestinationFolder(), backupRelativePath);
        // The old backup goes first, so that files of states no longer saved do not linger among
        // the new ones. After a false result the earlier backup may therefore be gone and the new
        // one incomplete.
        Files::DeleteFolder(backup);
        Files::CreateFolder(backup);
        // The iterator does not enter subfolders. To back up one player, pass what `PlayerFolder`
        // gives; `DestinationFolder` would leave the players' folders out.
        for (const auto& file : std::filesystem::directory_iterator(sourceFolder))
            if (file.is_regular_file() && file.path().extension() == MultiFileHandler::SaveFileExtension)
                Files::Copy(file, backup / file.path().filename());
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

// Stops the checkpoints before the store is emptied, so that autosave does not run on a cleared
// store. Each pointer is nulled before its object is told to finish, which makes a second call
// harmless. The files stay on the disk.
void PfdSaveGame::Close() {
    if (openCheckpoints) std::exchange(openCheckpoints, nullptr)->Dispose();
    if (Instance) std::exchange(Instance, nullptr)->Clear(false);
    isInitialized = false;
}

void PfdSaveGame::ResetAndDeleteAllFiles() {
    // The store deletes its own files while it is still open; the folders go only after `Close`,
    // when `Instance` no longer offers a store that could write into them.
    if (Instance) Instance->Clear(true);
    Close();
    Files::DeleteFolder(DestinationFolder());
    Files::DeleteFolder(BackupDestinationFolder());
    Files::DeleteFolder(LegacyDestinationFolder());
    // Clears every preference, not just those that concern the save.
    Preferences::DeleteAll();
    Preferences::Save();
}

Task<> PfdSaveGame::ReinitializeForNewPlayerAsync(std::string newPlayerId) {
    const auto handler = CreateMultiFileHandler(PlayerFolder(newPlayerId), CreateSerializer());
    // The switch must come before the load, which would otherwise read the former player's folder.
    // It leaves that player's states in memory, so the load has to follow.
    co_await Require(Instance, "the save")->SwitchFileHandlerAsync(handler);
    co_await LoadAllStatesAsync();
}

} // namespace pitfold
