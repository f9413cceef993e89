/*
 * Keeps a map from player id to shared profile records and mirrors it into the saved game. Server
 * answers and the player's own saved states become records that pass through SetProfileData, which
 * stamps them with the secured time, stores them and saves the whole map. That stamp decides later
 * which ids are fetched again and which are answered from the cache. Lookups hand out the stored
 * record itself, so an edit through the pointer changes the cache. Changes to the player's own
 * name and avatar go to the cached record, to AccountState and to the records that wait to go up.
 */
#include "game/backend/hosted/PlayfabCacheModule.h"

#include "core/math/Random.h"
#include "core/text/Text.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/PlayerDataKeys.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/states/MetaState.h"
#include "game/backend/hosted/states/PlayFabCacheModuleState.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "platform/hosted/HostedModels.h"
#include "platform/text/BadWordFilter.h"

namespace pitfold {
namespace {

/// The id under which a chest, rather than a player, gives a life.
constexpr const char* LevelChestId = "0";

/// A year of birth in a name would tell strangers that the player is a child.
std::string HideYears(std::string name) {
    // Each year in this range is looked for in turn, and a hit is swapped for a random number from
    // 3000 up, so "Tom2012" may become "Tom4821". A name without such digits comes back unchanged.
    constexpr int FirstYear = 2005;
    constexpr int LastYear = 2030;
    constexpr int LowestStandIn = 3000;
    constexpr int AboveHighestStandIn = 9999;
    for (int year = FirstYear; year <= LastYear; ++year)
        if (const std::string digits = std::to_string(year); Text::Contains(name, digits))
            name = Text::Replace(name, digits, std::to_string(Random::Range(LowestStandIn, AboveHighestStandIn)));
    return name;
}

// Here the server's avatar wins over the local one. Without a loaded AccountState, or when frame
// and picture both match, it returns early, so the state is marked dirty only for a real
// difference.
void AdoptAvatar(const PlayerProfileDBEntry& entry) {
    const auto account = PfdSaveGame::TryGet<AccountState>();
    if (!account ||
        (account->AvatarFrameId() == entry.avatarFrame && account->AvatarPictureId() == entry.avatarPicture))
        return;
    account->SetAvatarFrameID(entry.avatarFrame);
    account->SetAvatarPictureID(entry.avatarPicture);
    PfdSaveGame::SetDirty<AccountState>();
    Log::Info("<color=#FF8800>[Cache Module] UpdateProfile: Avatar data mismatch between PlayfabState and cached "
              "profile. Updating PlayfabState.</color>");
}

// A key that is absent, a value that is no number and a value equal to the local one all leave the
// count and the dirty mark alone. The count passed in has to be a field of PlayFabTeamState, since
// that is the state marked for saving.
void LoadHelpCount(const PlayerDataMap& data, const char* key, int& count) {
    const std::optional<int> stored = data.contains(key) ? Text::ParseInt(data.at(key)) : std::nullopt;
    if (!stored || *stored == count) return;
    count = *stored;
    PfdSaveGame::SetDirty<PlayFabTeamState>();
}

} // namespace

REGISTER_TYPE(PlayfabCacheModule);

std::string PlayfabCacheModule::PlayerId() const {
    return Require(IPlayerIdentity::Default, "the player's identity")->GetPlayerId();
}

// An empty id gives null even if the map holds an entry under the empty key.
std::shared_ptr<PlayerProfileData> PlayfabCacheModule::GetProfileData(const std::string& playfabId) const {
    const auto found = PlayerProfiles.find(playfabId);
    return playfabId.empty() || found == PlayerProfiles.end() ? nullptr : found->second;
}

bool PlayfabCacheModule::TryGetProfileData(const std::string& playfabId,
                                           std::shared_ptr<PlayerProfileData>& profile) const {
    profile = GetProfileData(playfabId);
    return profile != nullptr;
}

// The age runs from the stamp set by SetProfileData, on the secured clock. The limit is inclusive:
// a record exactly 12 hours old is still fresh, one of 12.1 hours is not. An unknown id is never
// fresh, which is how missing profiles end up in the fetch.
bool PlayfabCacheModule::HasFreshProfile(const std::string& playfabId) const {
    const auto profile = GetProfileData(playfabId);
    return profile && (PlayfabManager::GetSecuredDateTime() - profile->LastUpdate).TotalHours() <=
                          PROFILE_DATA_TIME_BEFORE_EXPIRE_HOURS;
}

// The chest id is tested before the cache, as it has no profile. A cached profile with an empty
// name reads the same as an unknown player.
std::string PlayfabCacheModule::GetDisplayName(const std::string& id) const {
    if (id == LevelChestId) return LocalizedStringsDatabase::LevelChest.Get();
    const auto profile = GetProfileData(id);
    return profile && !profile->DisplayName.empty() ? profile->DisplayName : LocalizedStringsDatabase::Unknown.Get();
}

// The time is stamped before the record enters the map, so whatever is stored here counts as just
// updated. The call then saves the whole map, not just this entry.
void PlayfabCacheModule::SetProfileData(const std::string& playerId, std::shared_ptr<PlayerProfileData> profile) {
    Require(profile, "a profile")->LastUpdate = PlayfabManager::GetSecuredDateTime();
    PlayerProfiles[playerId] = std::move(profile);
    SaveProfiles();
}

void PlayfabCacheModule::GetDatabaseProfiles(Owner owner, const std::vector<std::string>& ids, Action onSuccess,
                                             Action onError, bool forced) {
    // Both callbacks are tied to the owner before either can be used, so the immediate success
    // below is covered as well as the later answer.
    onSuccess = Owned(owner, std::move(onSuccess));
    onError = Owned(owner, std::move(onError));
    std::vector<std::string> wanted = ids;
    // With ids a, b and c, of which b is fresh, "a,c" is requested. If nothing is left, or the
    // list was empty from the start, onSuccess runs before this method returns, so callers must
    // not count on a later frame.
    if (!forced) std::erase_if(wanted, [this](const std::string& id) { return HasFreshProfile(id); });
    if (!wanted.empty())
        GetDatabaseProfiles(Text::Join(",", wanted), std::move(onSuccess), std::move(onError));
    else if (onSuccess)
        onSuccess();
}

void PlayfabCacheModule::GetDatabaseProfiles(const std::string& ids, Action onSuccess, Action onError) {
    const auto onAnswer = [this, onSuccess](const ExecuteFunctionResult& result) {
        try {
            // The whole list is parsed before the first entry is applied, so an answer that cannot
            // be parsed leaves the cache as it was.
            for (const auto& entry : FromJson<std::vector<PlayerProfileDBEntry>>(result.FunctionResult))
                UpdateProfile(entry);
        } catch (const JsonError& error) {
            Log::Error("Error parsing database profiles - {}", error.what());
        }
        // This runs after an unreadable answer too. Success therefore means that the server
        // answered, and a caller still has to allow for a null profile.
        if (onSuccess) onSuccess();
    };
    PlayfabManager::CallServer(this, "GetPlayerProfiles", Json::Object({{"playerIds", ids}}), onAnswer,
                               [onError](const BackendRequestFailureDetails& failure) {
                                   failure.Log("CacheModule", "GetDatabaseProfiles");
                                   if (onError) onError();
                               });
}

void PlayfabCacheModule::UpdateProfile(const PlayerProfileDBEntry& entry) {
    // For a cached player this is the live record, changed in place. Fields that the entry does
    // not carry, such as the creation date and the time of the last help request, keep their
    // values.
    const std::shared_ptr<PlayerProfileData> profile = GetOrMakeProfile(entry.id);
    profile->DisplayName = entry.name;
    profile->AvatarFrameId = entry.avatarFrame;
    profile->AvatarPictureId = entry.avatarPicture;
    profile->TeamName = entry.teamName;
    profile->TeamEmblemId = entry.teamLogo;
    profile->Score = entry.score;
    profile->FirstTryWinCount = entry.firstTryWin;
    profile->ReceivedHelpCount = entry.receivedHelpCount;
    profile->SendHelpCountTotal = entry.sendHelpCount;
    profile->SendHelpCountWeekly = entry.sendHelpCountWeeklyResetting;
    profile->HasSeasonPass = entry.hasSeasonPass;
    profile->Country = entry.country;
    // Only the player's own entry may touch AccountState; for others the avatar stays in the
    // cache.
    if (entry.id == PlayerId()) AdoptAvatar(entry);
    SetProfileData(entry.id, profile);
}

// Only the name is taken from this kind of profile. The other fields keep their cached values, or
// the defaults for a new record.
void PlayfabCacheModule::UpdateProfile(const HostedPlayerProfile& profile) {
    const std::shared_ptr<PlayerProfileData> cached = GetOrMakeProfile(profile.PlayerId);
    cached->DisplayName = profile.DisplayName;
    SetProfileData(profile.PlayerId, cached);
}

// A new record is not in the map yet. It gets there only when the caller passes it to
// SetProfileData.
std::shared_ptr<PlayerProfileData> PlayfabCacheModule::GetOrMakeProfile(const std::string& id) const {
    std::shared_ptr<PlayerProfileData> profile = GetProfileData(id);
    if (!profile) profile = std::make_shared<PlayerProfileData>();
    profile->PlayfabId = id;
    return profile;
}

// Replaces the map as a whole, so entries added before this call are lost from memory.
void PlayfabCacheModule::LoadSavedCache() {
    PlayerProfiles = PfdSaveGame::Get<PlayFabCacheModuleState>().PlayerProfiles;
}

void PlayfabCacheModule::SaveProfiles() {
    PfdSaveGame::Get<PlayFabCacheModuleState>().PlayerProfiles = PlayerProfiles;
    PfdSaveGame::SetDirty<PlayFabCacheModuleState>();
}

// This empties the map in memory and the saved social events. The saved copy of the profiles
// follows at the next SaveProfiles.
void PlayfabCacheModule::CleanCache() {
    PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData.clear();
    PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
    PlayerProfiles.clear();
}

void PlayfabCacheModule::LoadLocalProfile(const std::string& playerId, const HostedPlayerProfile& profile) {
    AccountState& account = PfdSaveGame::Get<AccountState>();
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    const PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    // The last location in the list decides the country, and an empty list keeps the saved one.
    // This has to come before the record is built below, which copies the country from the
    // account.
    if (!profile.Locations.empty()) account.Country = profile.Locations.back().CountryCode;
    PfdSaveGame::SetDirty<AccountState>();
    PfdSaveGame::SetDirty<PlayerState>();
    PfdSaveGame::SetDirty<MetaState>();
    PfdSaveGame::SetDirty<PlayFabState>();
    PfdSaveGame::SetDirty<PlayFabTeamState>();

    // A new record replaces the cached one, so a pointer fetched earlier goes on showing the old
    // data. The designated initializers must keep the order in which PlayerProfileData declares
    // its fields, and fields not named here take their defaults. The score is the player's level.
    SetProfileData(playerId, std::make_shared<PlayerProfileData>(PlayerProfileData{
                                 .PlayfabId = playerId,
                                 .DisplayName = account.DisplayName(),
                                 .AvatarPictureId = account.AvatarPictureId(),
                                 .AvatarFrameId = account.AvatarFrameId(),
                                 .FirstTryWinCount = account.FirstTryWinCount,
                                 .SendHelpCountTotal = team.SendHelpCountTotal,
                                 .SendHelpCountWeekly = team.SentHelpWeeklyResetting,
                                 .ReceivedHelpCount = team.ReceivedHelpCount,
                                 .LastHelpRequestSentTime = team.LastHelpRequestSentTime,
                                 .Score = player.Level(),
                                 .TeamName = team.TeamName,
                                 .Country = account.Country,
                                 .Created = player.AccountCreationDate,
                                 .HasSeasonPass = account.HasSeasonPass,
                             }));
}

void PlayfabCacheModule::LoadUserData(const PlayerDataMap& allDatas) {
    PlayerDataRecords::RestoreProgress(allDatas);
}

// Only the two totals are read here; the weekly count keeps its local value.
void PlayfabCacheModule::LoadServerStatistics(const PlayerDataMap& allDatas) {
    PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    LoadHelpCount(allDatas, PlayerDataKeys::USER_DATA_HELP_SENT, team.SendHelpCountTotal);
    LoadHelpCount(allDatas, PlayerDataKeys::USER_DATA_HELP_RECEIVED, team.ReceivedHelpCount);
}

// An empty name is refused like one with a bad word. A quiet refusal returns before the error is
// shown.
bool PlayfabCacheModule::CheckDisplayName(const std::string& displayName, Refusal refusal) {
    if (!displayName.empty() && !BadWordFilter::Default().Contains(displayName)) return true;
    if (refusal == Refusal::Quiet) return false;
    RunningGame::ShowError(LocalizedStringsDatabase::PlayerNameInvalid.Get());
    return false;
}

bool PlayfabCacheModule::UpdateDisplayName(std::string displayName, Refusal refusal) {
    if (!CheckDisplayName(displayName, refusal)) return false;
    // The check above sees the name as typed, and only an accepted name has its years replaced.
    // From here on the cache and the account hold the same altered text.
    displayName = HideYears(std::move(displayName));
    if (const auto own = GetProfileData(PlayerId())) own->DisplayName = displayName;
    PfdSaveGame::Get<AccountState>().SetDisplayName(std::move(displayName));
    PfdSaveGame::SetDirty<AccountState>();
    // The change is recorded before the send is asked for, so it is already pending when the send
    // starts.
    PlayerDataRecords::Record(GameRecordType::UpdateDisplayName);
    PlayfabManager::Instance()->InventoryModule->SendCurrentInventoryChanges();
    return true;
}

// Each part is written to both the cached record and the account, or to neither if its id is
// empty. The cached record may be missing, in which case only the account changes. With two empty
// ids nothing is recorded to go up.
void PlayfabCacheModule::UpdateAvatar(const std::string& pictureId, const std::string& frameId) {
    AccountState& account = PfdSaveGame::Get<AccountState>();
    const std::shared_ptr<PlayerProfileData> own = GetProfileData(PlayerId());
    if (!pictureId.empty()) {
        if (own) own->AvatarPictureId = pictureId;
        account.SetAvatarPictureID(pictureId);
    }
    if (!frameId.empty()) {
        if (own) own->AvatarFrameId = frameId;
        account.SetAvatarFrameID(frameId);
    }
    if (!pictureId.empty() || !frameId.empty()) PlayerDataRecords::Record(GameRecordType::UpdateCustomData);
    PfdSaveGame::SetDirty<AccountState>();
}

} // namespace pitfold
