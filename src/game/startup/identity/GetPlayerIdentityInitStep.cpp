/*
 * Restores the token, player id and account summary of this installation's player before the login
 * phase. A complete stored identity is taken as it is; otherwise the search goes through the
 * shared preferences, the legacy save folder, the current save folder with its player folders, and
 * Preferences, and stops at the first hit. The search functions hand back a SearchResult, and
 * SetIdentity writes a hit to the player identity. If nothing is found, the step still ends
 * normally.
 */
#include "game/startup/identity/GetPlayerIdentityInitStep.h"

#include "core/Log.h"
#include "core/io/Files.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/HybridFileHandler.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/identity/AccountInfo.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/identity/PfdPlayerIdentifier.h"
#include "game/save/identity/PlayerFolderName.h"
#include "game/save/states/PlayerState.h"
#include "game/startup/EventGauge.h"
#include "game/startup/identity/IdentityConstants.h"
#include "platform/device/Preferences.h"
#include "sdk/foundation/IPlatformPreferences.h"

namespace pitfold {
namespace {

using SearchResult = GetPlayerIdentityInitStep::IdentitySearchResult;
using IdentityConstants::IsPlausibleCredential;
using FileTime = std::filesystem::file_time_type;

constexpr const char* PlatformPrefsMetric = "pfd.identity.load.platformprefs";

void Note(std::string_view message) {
    Log::Info("[GetPlayerIdentity]: {}", message);
}

/// A journal is part of the save: alone, it is a player's first save, cut short, which opening the folder finishes.
bool IsSaveFile(const Files::Path& file) {
    return file.extension() == MultiFileHandler::SaveFileExtension || file.filename() == SaveBatchJournal::FileName;
}

// A folder that cannot be listed counts as one without saves: the FileError is logged, and the
// search moves on instead of failing the step.
bool HasAnySaveFile(const Files::Path& folder) {
    try {
        return std::ranges::any_of(Files::List(folder), IsSaveFile);
    } catch (const FileError& error) {
        Log::Error("[GetPlayerIdentity]: Error checking save files in {}. Reason: {}", folder.string(), error.what());
        return false;
    }
}

// The credential decides: without a PlayFabState, or with an empty PlayFabConnectionId, the result
// is empty and means "not found". A missing PlayerState does not spoil a hit, but leaves level and
// coins at 0. Both parameters are taken by value, so the coroutine owns them across its waits.
Task<SearchResult> FindIdentityWith(std::shared_ptr<ISaveGameFileHandler> handler, std::string foundMessage) {
    const auto account = (co_await handler->ReadAsync<PlayFabState>()).Find<PlayFabState>();
    if (!account || account->PlayFabConnectionId.empty()) co_return {};
    const auto player = (co_await handler->ReadAsync<PlayerState>()).Find<PlayerState>();
    Note(foundMessage);
    co_return {account->PlayFabConnectionId, account->PlayFabId, account->DisplayName, player ? player->Level() : 0,
               player ? player->Coins() : 0};
}

Task<SearchResult> FindIdentityInLegacySaveGameFolder() {
    const Files::Path folder = PfdSaveGame::LegacyDestinationFolder();
    if (!HasAnySaveFile(folder)) co_return {};
    co_return co_await FindIdentityWith(PfdSaveGame::CreateHybridFileHandler(folder, PfdSaveGame::CreateSerializer()),
                                        "Identity found in legacy save game folder.");
}

/// The newest change to any save file of the folder; the oldest time when it has none.
FileTime LastSavedIn(const Files::Path& folder) {
    FileTime newest = FileTime::min();
    std::error_code error;
    // Errors do not throw at these two calls: a folder that cannot be opened gives no entries, and
    // a file whose time cannot be read gives the oldest time, which never wins the comparison.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (IsSaveFile(entry.path()))
            newest = std::max(newest, entry.last_write_time(error));
    return newest;
}

/// Each player's files have a folder of their own, named after the player; the one saved last is tried first. A
/// folder whose credential names another player is not that player's, whatever it holds.
Task<SearchResult> FindIdentityInPlayerFolders(Files::Path saveRoot) {
    std::vector<std::pair<FileTime, Files::Path>> folders;
    try {
        for (const Files::Path& folder : Files::ListFolders(saveRoot))
            if (HasAnySaveFile(folder)) folders.emplace_back(LastSavedIn(folder), folder);
    } catch (const FileError& error) {
        Log::Error("[GetPlayerIdentity]: Error checking save files in {}. Reason: {}", saveRoot.string(), error.what());
        co_return {};
    }
    // Pairs compare by time first, so the latest save comes to the front: folders saved at 10:00
    // and 12:00 are tried as 12:00, then 10:00. Equal times are ordered by path.
    std::ranges::sort(folders, std::greater{});
    for (const auto& [saved, folder] : folders) {
        SearchResult result = co_await FindIdentityWith(
            PfdSaveGame::CreateMultiFileHandler(folder, PfdSaveGame::CreateSerializer()),
            fmt::format("Identity found in the player folder {}.", folder.filename().string()));
        if (!result.Success()) continue;
        // The folder name is worked out again from the player id in the credential and must match
        // the real one. On a mismatch the loop goes on to the next folder in order rather than
        // giving up.
        if (IsPlausibleCredential(result.ConnectionId) && IsPlausibleCredential(result.PlayerId) &&
            PlayerFolderName(result.PlayerId) == folder.filename())
            co_return result;
        Log::Warning("[GetPlayerIdentity]: The credential in {} does not belong to its folder.", folder.string());
    }
    co_return {};
}

// Files directly in the save folder come first, read with the multi-file handler and then with the
// hybrid one. The player folders are searched even when the save folder has no save files of its
// own, which is why that call stands outside the condition.
Task<SearchResult> FindIdentityInSaveGameFolder() {
    const Files::Path folder = PfdSaveGame::DestinationFolder();
    if (HasAnySaveFile(folder)) {
        const auto serializer = PfdSaveGame::CreateSerializer();
        const SearchResult result =
            co_await FindIdentityWith(PfdSaveGame::CreateMultiFileHandler(folder, serializer),
                                      "Identity found in new save folder with MultiFileHandler.");
        if (result.Success()) co_return result;
        const SearchResult hybrid =
            co_await FindIdentityWith(PfdSaveGame::CreateHybridFileHandler(folder, serializer),
                                      "Identity found in new save folder with HybridFileHandler.");
        if (hybrid.Success()) co_return hybrid;
    }
    co_return co_await FindIdentityInPlayerFolders(folder);
}

SearchResult FindIdentityInPlayerPrefs() {
    // No player id is read here, so a hit from this place has an empty one. Only the connection id
    // decides success; the default name alone does not make a hit.
    const SearchResult result{.ConnectionId = Preferences::GetString("playfabConnectionId"),
                              .PlayerName = Preferences::GetString("DisplayName", "New Player"),
                              .Level = Preferences::GetInt("Level"),
                              .Coins = Preferences::GetInt("Coins")};
    if (result.Success()) Note("Identity found in Player Prefs");
    return result;
}

} // namespace

Task<> GetPlayerIdentityInitStep::ExecuteAsync() {
    // Has to run before the check below, since a damaged token that is not empty could pass for an
    // identity.
    ForgetImplausibleLocalValues();
    // A token alone is not enough: with a default account summary the search goes on, and a hit
    // replaces the stored values. If every search fails, the stored token stays.
    if (_playerIdentity->HasIdentity() && _playerIdentity->GetAccountInfo() != AccountInfo::Default) {
        Announce("Identity found in platform preferences");
        co_return EventGauge(PlatformPrefsMetric).Record();
    }
    Note("Identity not found in local platform preferences, will try to find it in shared preferences.");
    // A hit here is counted twice: under its own metric in SetIdentity, and under the platform
    // preferences metric.
    if (TryRetrieveIdentityFromSharedPrefs()) {
        Announce("Identity retrieved from shared preferences");
        co_return EventGauge(PlatformPrefsMetric).Record();
    }
    Note("Identity not found in platform preferences, will try to find it in the save game");
    if (co_await TryRetrieveIdentityFromSaves()) co_return Announce("Identity retrieved from the save game");

    EventGauge("pfd.identity.load.notfound").Record();
    Note("Unable to retrieve user's identity, will remain unknown until the login phase.");
}

bool GetPlayerIdentityInitStep::TryRetrieveIdentityFromSharedPrefs() {
    using namespace IdentityConstants;
    const auto shared = [this](const char* key) { return _platformPreferences->GetShared(key).value_or(""); };
    const std::string token = shared(LoginTokenKey);
    // A missing key reads as empty text, which is not plausible either, so absent and damaged
    // tokens both end the attempt before anything is written.
    if (!IsPlausibleCredential(token)) return false;
    std::string playerId = shared(PlayerIdKey);
    // A damaged player id is dropped without giving up the token, which is enough for a hit.
    if (!IsPlausibleCredential(playerId)) playerId.clear();
    const AccountInfo summary = AccountInfo::FromJson(shared(AccountInfoKey));
    return SetIdentity({token, playerId, summary.PlayerName, summary.Level, summary.Coins},
                       "pfd.identity.load.sharedprefs");
}

// A damaged preference file may hold anything in place of the credential. Taken as it stands, it would lead the login
// to a new account instead of the search below to the player's own.
void GetPlayerIdentityInitStep::ForgetImplausibleLocalValues() {
    const std::string token = _playerIdentity->GetToken();
    // Empty means absent, not damaged, so it is passed over without a warning. A token containing
    // a line break, for example, is replaced by an empty one.
    if (!token.empty() && !IsPlausibleCredential(token)) {
        Log::Warning("[GetPlayerIdentity]: The stored login token is damaged, and is searched for again.");
        _playerIdentity->SetToken("");
    }
    const std::string playerId = _playerIdentity->GetPlayerId();
    if (!playerId.empty() && !IsPlausibleCredential(playerId)) {
        Log::Warning("[GetPlayerIdentity]: The stored player id is damaged, and is searched for again.");
        _playerIdentity->SetPlayerId("");
    }
}

// The order is the priority: each place is searched only if the ones before it gave no token.
// Preferences come last.
Task<bool> GetPlayerIdentityInitStep::TryRetrieveIdentityFromSaves() {
    if (SetIdentity(co_await FindIdentityInLegacySaveGameFolder(), "pfd.identity.load.legacysave")) co_return true;
    if (SetIdentity(co_await FindIdentityInSaveGameFolder(), "pfd.identity.load.savegame")) co_return true;
    co_return SetIdentity(FindIdentityInPlayerPrefs(), "pfd.identity.load.playerprefs");
}

bool GetPlayerIdentityInitStep::SetIdentity(const SearchResult& searchResult, const char* metricName) {
    if (!searchResult.Success()) return false;
    // Token, player id and summary are replaced together, even by empty values, so that nothing of
    // a previously stored player is mixed with the one found.
    _playerIdentity->SetToken(searchResult.ConnectionId);
    _playerIdentity->SetPlayerId(searchResult.PlayerId);
    _playerIdentity->SetAccountInfo(searchResult.PlayerName, searchResult.Level, searchResult.Coins);
    EventGauge(metricName).Record();
    return true;
}

// Call this only once the identity is set, because it reads the player id back from there to pass
// it to PfdPlayerIdentifier.
void GetPlayerIdentityInitStep::Announce(std::string_view how) {
    Note(fmt::format("{}: PlayerIdentity: {}", how, _playerIdentity->ToString()));
    PfdPlayerIdentifier::SetPlayerIdentifier(_playerIdentity->GetPlayerId());
}

} // namespace pitfold
