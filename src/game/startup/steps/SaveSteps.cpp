/*
 * Opens the save of the logged-in player, brings it up to date and fills it for a new player.
 * SaveSystemWithPlayerIdStep has to come first, because the other two steps require
 * PfdSaveGame::Instance. Older saves are copied into the player's folder before it is opened, and
 * changes from the old preferences are written at once. The new-player step needs the login result
 * as well as the save, since a newly created account alone does not prove that the player is new.
 */
#include "game/startup/steps/SaveSteps.h"

#include "core/Log.h"
#include "core/math/Random.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/backend/login/ILoginService.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/migration/SaveLayoutConversion.h"
#include "game/save/migration/SaveMigrations.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/startup/EventGauge.h"
#include "game/startup/steps/StartupTunables.h"
#include "game/util/ITime.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

constexpr int PlayerNumberCount = 1'000'000;

bool TryToCopyOlderSave(const std::filesystem::path& source, const std::filesystem::path& playerFolder,
                        const char* sourceName) {
    // The source name serves only as the label of the event, which is recorded only if files were
    // copied.
    if (!SaveLayoutConversion::TryToCopyFiles(source, playerFolder)) return false;
    EventGauge("pfd.savegame.files.migrated").Record({MakeLabel("Source", sourceName)});
    return true;
}

/// The save keeps the credential beside the player's progress, so that a device that has lost its preferences finds
/// its player again in the save folder rather than making a new one.
void RememberWhoseSaveThisIs(const std::string& playerId) {
    const std::shared_ptr<IPlayerIdentity> identity = IPlayerIdentity::Default;
    // Nothing is stored unless the current identity belongs to this very player and has a
    // credential; otherwise the save could end up naming the wrong account.
    if (playerId.empty() || !identity || identity->GetPlayerId() != playerId || !identity->HasIdentity()) return;
    PlayFabState& account = PfdSaveGame::Get<PlayFabState>();
    const std::string token = identity->GetToken();
    // An unchanged pair returns early, so an ordinary start does not mark the state as dirty.
    if (account.PlayFabId == playerId && account.PlayFabConnectionId == token) return;
    account.PlayFabId = playerId;
    account.PlayFabConnectionId = token;
    PfdSaveGame::SetDirty<PlayFabState>();
}

} // namespace

SaveSystemWithPlayerIdStep::SaveSystemWithPlayerIdStep(std::string playerId) : _playerId(std::move(playerId)) {
    if (_playerId.empty()) Log::Error("[SaveSystemWithPlayerIdStep] Player ID cannot be null or empty");
}

Task<> SaveSystemWithPlayerIdStep::ExecuteAsync() {
    const std::filesystem::path folder = PfdSaveGame::PlayerFolder(_playerId);
    // A restart keeps the save open, and its login may have led to another player.
    if (std::exchange(_openedFolder, folder) != folder && PfdSaveGame::Instance) {
        // The old player's states are written before the save is closed, so that changes still in
        // memory are not lost.
        co_await PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("Account Change");
        PfdSaveGame::Close();
    }
    // The legacy folder has precedence: the second source is tried only if nothing was copied from
    // the first.
    if (!TryToCopyOlderSave(PfdSaveGame::LegacyDestinationFolder(), folder, "LegacyFolder"))
        TryToCopyOlderSave(PfdSaveGame::DestinationFolder(), folder, "FoundationPersistentFolder");

    co_await SaveLayoutConversion::InitializeSaveGameHandlingMigrationToMultiFileHandler(folder);
    if (MigrateFromPreferencesToGameStates::MigrateIfNeeded())
        co_await PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("Migration from preferences to GameStates");
    // This comes last because it writes into the save that has just been opened.
    RememberWhoseSaveThisIs(_playerId);
}

Task<> SaveSystemMigrationsInitStep::ExecuteAsync() {
    return SaveMigrations::Run(Require(PfdSaveGame::Instance, "the save"), ApplicationInfo::ApplicationVersion());
}

Task<> SetupNewPlayerInitStep::ExecuteAsync() {
    // The login result is read only when logged in, so an offline start never counts as a new
    // player.
    const bool isNew = _loginService->IsLoggedIn() && _loginService->LastLoginResult()->Result.NewlyCreated;
    // An account made again for a player whose save is here, one that an older save moves into, or one of a player
    // carried over from an older version's preferences, is no new player.
    const bool hasSave = Require(PfdSaveGame::Instance, "the save")->HasSave(typeid(PlayerState));
    return isNew && !hasSave && !MigrateFromPreferencesToGameStates::MigratedThisStart() ? SetupNewPlayer() : Task<>();
}

Task<> SetupNewPlayerInitStep::SetupNewPlayer() {
    using enum GameRecordType;
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // One time serves for the account's creation and for the three records, so that they agree.
    const DateTime now = _time->UtcNow();
    player.AccountCreationDate = now;
    player.StateVersion = 1;
    // The number is drawn without asking whether it is taken, so two players can get the same
    // name.
    PfdSaveGame::Get<AccountState>().SetDisplayName(fmt::format("Player {}", Random::Range(0, PlayerNumberCount)));

    const GameSettings& settings = IApp::Settings();
    for (const char* booster : {"Compass", "Enlarge", "Magnet", "TimeFreeze", "Chrono", "Lightning"})
        player.SetInventoryCount(booster, settings.BonusNewPlayerGiftCount);
    player.SetLives(settings.MaxLives());
    player.SetCoins(StartupTunables::StartingCoins(*Require(ABTestManager::Instance, "the tunables")));
    // The records are added after the boosters, lives and coins have been set. The score gets none
    // here, unlike in the offline save of RetryLoginStep.
    for (const GameRecordType record : {UpdateLives, UpdateCoins, UpdateInventory})
        player.AddToRecordData(record, now);

    PfdSaveGame::SetDirty<PlayerState>();
    PfdSaveGame::SetDirty<AccountState>();
    // The checkpoint is triggered last, when both states are filled and marked as dirty, and the
    // step ends with its task.
    return Require(PfdSaveGame::Checkpoints, "the checkpoints")->TriggerAsync(GameFlowCheckpointKind::NewPlayerSetup);
}

} // namespace pitfold
