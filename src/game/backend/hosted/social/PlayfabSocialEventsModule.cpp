/*
 * Runs social events on the device, with SocialEventManager holding the events and doing the
 * scoring. Callbacks are invoked before the call returns, and the variants with callbacks wrap the
 * ones that return a value. Events are looked up again after a change, so callers get the current
 * state; without a connection some lookups answer with the copy kept in PlayFabSocialEventsState.
 * Ranked rewards take a separate path: event id to JSON text, to a parsed table cached in the
 * module, then by difficulty and rank.
 */
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"

#include "core/Environment.h"
#include "core/text/Text.h"
#include "engine/input/Input.h"
#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/IPlayfabConfigs.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/tunables/DVR.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

// The offline copy wins when there is no connection and the copy is not null. Otherwise the
// manager's event is returned, which is null if there is none.
std::shared_ptr<SocialEventData> FindEventOrOfflineCopy(const std::string& eventId) {
    const auto& offline = PfdSaveGame::Get<PlayFabSocialEventsState>().OfflineEventsData;
    if (!IConnectivityManager::IsOnline() && offline.contains(eventId) && offline.at(eventId))
        return offline.at(eventId);
    return SocialEventManager::FindEvent(eventId);
}

// Calls at most one of the two callbacks, depending on whether there is an event. Either may be
// empty.
void Deliver(const std::shared_ptr<SocialEventData>& event, const PlayfabSocialEventsModule::EventCallback& onSuccess,
             const Action& onFail) {
    if (event && onSuccess) onSuccess(event);
    if (!event && onFail) onFail();
}

} // namespace

REGISTER_TYPE(PlayfabSocialEventsModule);

void PlayfabSocialEventsModule::OnCreate() {
    // Update holds a developer shortcut, so ticking is switched on in development alone.
    SetTicking(Environment::Current().IsDevelopment());
}

void PlayfabSocialEventsModule::Update() {
    // The typing check keeps a P entered in a text field from wiping the event. The last check
    // skips the shortcut while the events' saved state is unavailable.
    if (Input::WasKeyPressed(Key::P) && !Input::IsTyping() && PfdSaveGame::TryGet<PlayFabSocialEventsState>())
        CleanSocialEventData(IPlayfabConfigs::PoolLeaderboardEventKey);
}

std::shared_ptr<SocialEventData> PlayfabSocialEventsModule::CreateSocialEventAndGetData(
    const std::string& eventId, int botRepartionKey, DateTime endDate, DateTime startDate,
    const BotsProcessors& botsProcessors, int playerInitScore, std::optional<int> opponentsCountOverride) {
    // Joining counts as late once more than LateJoinHours have passed since the start; exactly
    // that many is still on time. The manager gets this as a flag.
    const bool isLate =
        (IPlayfabManager::GetSecuredDateTime() - startDate).TotalHours() > SocialEventManager::LateJoinHours;
    SocialEventManager::CreateSocialEvent(eventId, botRepartionKey, endDate, startDate, isLate, playerInitScore,
                                          botsProcessors, opponentsCountOverride);
    // Creation returns nothing, so the event is fetched afterwards. Null here is logged and
    // becomes onFail in the callback variant.
    std::shared_ptr<SocialEventData> event = FindEventOrOfflineCopy(eventId);
    if (!event) Log::Error("No socialEventData cached, failing CreateSocialEventAndGetData");
    return event;
}

void PlayfabSocialEventsModule::CreateSocialEventAndGetData(const std::string& eventId, int botRepartionKey,
                                                            DateTime endDate, DateTime startDate,
                                                            const EventCallback& onGetSocialEventDataSuccess,
                                                            const Action& onFail, const BotsProcessors& botsProcessors,
                                                            int playerInitScore,
                                                            std::optional<int> opponentsCountOverride) {
    Deliver(CreateSocialEventAndGetData(eventId, botRepartionKey, endDate, startDate, botsProcessors, playerInitScore,
                                        opponentsCountOverride),
            onGetSocialEventDataSuccess, onFail);
}

std::shared_ptr<SocialEventData> PlayfabSocialEventsModule::GetSocialEventData(const std::string& eventId,
                                                                               bool getOfflineCache) {
    // An unknown event is an ordinary case, logged as information and answered with null, also
    // when the offline copy was asked for.
    if (!SocialEventManager::FindEvent(eventId)) {
        Log::Info("GetSocialEventData(" + eventId + ") : This social event has not been initialized");
        return nullptr;
    }
    // This has to come before the lookup below, so that the event is returned with its opponents'
    // scores brought up to date.
    SocialEventManager::UpdatePlayerScoreIfSocialEventDataExists(eventId);
    return getOfflineCache ? FindEventOrOfflineCopy(eventId) : SocialEventManager::FindEvent(eventId);
}

void PlayfabSocialEventsModule::GetSocialEventData(const std::string& eventId,
                                                   const EventCallback& onGetSocialEventDataSuccess,
                                                   const Action& onFail, bool getOfflineCache) {
    Deliver(GetSocialEventData(eventId, getOfflineCache), onGetSocialEventDataSuccess, onFail);
}

void PlayfabSocialEventsModule::UpdateSocialEventScore(const std::string& eventId, int score, float scoreRatioForBot,
                                                       const Action& callback) {
    SocialEventManager::UpdateSocialEventScore(eventId, score, scoreRatioForBot);
    if (callback) callback();
}

void PlayfabSocialEventsModule::UpdateSocialEventScore(const std::string& eventId, int score, const Action& callback) {
    // With a ratio of 1 the opponents copy the player's gain in full.
    UpdateSocialEventScore(eventId, score, 1, callback);
}

void PlayfabSocialEventsModule::UpdateSocialEventScore(const std::string& eventId, int score,
                                                       const std::function<void(bool)>& callback) {
    // With two arguments this picks the overload that takes an Action, the one whose callback has
    // a default. The bool passed on below is always true.
    UpdateSocialEventScore(eventId, score);
    if (callback) callback(true);
}

// Claiming clears the event and hands out nothing itself. A caller that needs the rank or its
// rewards must ask for them first, as GetPlayerRank returns -1 once there are no participants.
void PlayfabSocialEventsModule::ClaimRewardForEvent(const std::string& eventId, const Action& callback) {
    CleanSocialEventData(eventId, callback);
}

void PlayfabSocialEventsModule::CleanSocialEventData(const std::string& eventId, const Action& callback) {
    SocialEventManager::CleanEventData(eventId);
    if (callback) callback();
}

void PlayfabSocialEventsModule::FastForwardInEvent(const std::string& eventId, int minutes,
                                                   const EventCallback& onGetSocialEventDataSuccess) {
    const std::shared_ptr<SocialEventData> event = Require(SocialEventManager::FindEvent(eventId), "the social event");
    const DateTime end = DateTime::FromBinary(event->EndDate).AddMinutes(-minutes);
    // For these two versions the whole event moves into the past: with 60 minutes, one from 10:00
    // to 12:00 becomes 9:00 to 11:00. SocialEventBot counts its minutes from StartDate, so its
    // opponents are then an hour further on. Other versions go through TestUpdateEvent, which gets
    // a moment that many minutes ago and the earlier end.
    if (event->BotsVersion == SocialEventData::FeatureBots || event->BotsVersion == SocialEventData::SessionBots) {
        event->StartDate = DateTime::FromBinary(event->StartDate).AddMinutes(-minutes).ToBinary();
        event->EndDate = end.ToBinary();
    } else {
        SocialEventManager::TestUpdateEvent(eventId, IPlayfabManager::GetSecuredDateTime().AddMinutes(-minutes), end);
    }
    // Reading the event again updates the scores for the shifted times before the callback sees
    // them.
    GetSocialEventData(eventId, onGetSocialEventDataSuccess, {});
}

int PlayfabSocialEventsModule::GetPlayerRank(const std::string& eventId) const {
    const std::shared_ptr<SocialEventData> event = SocialEventManager::FindEvent(eventId);
    if (!event || event->PlayersData.empty()) return -1;
    const SocialEventPlayers& players = event->PlayersData;
    // The rank is the player's position in the stored list, not a comparison of scores, so it
    // relies on the list being in ranking order. The third entry gives 1 + 2 = 3.
    return 1 + int(std::ranges::find(players, SocialEventManager::LocalPlayerId(), &SocialEventPlayersData::id) -
                   players.begin());
}

// Never fails outright: an event without configuration, an unknown difficulty or a rank outside
// the brackets all give an empty list. Ranks count from 1 and difficulties from 0.
HeldRewardList PlayfabSocialEventsModule::GetRewardForRank(const std::string& eventId, int rank, int difficultyIndex) {
    const std::shared_ptr<const RewardsByDifficulty> config = GetRewardsConfigForEvent(eventId);
    RewardsByRank table;
    // A missing configuration was already logged by GetRewardsConfigForEvent, so just a bad
    // difficulty is reported here.
    if (config && !config->TryGetRewards(difficultyIndex, table))
        Log::Error("No rewards found for difficulty index {} in event {}", difficultyIndex, eventId);
    HeldRewardList rewards;
    table.TryGetRewards(rank, *rewards);
    return rewards;
}

std::shared_ptr<const RewardsByDifficulty>
PlayfabSocialEventsModule::GetRewardsConfigForEvent(const std::string& eventId) {
    // This is a reference into the map, so the assignment below fills the cache. A failed attempt
    // leaves null in the entry and the next call tries again. Once parsed, a configuration stays
    // for the module's lifetime, and later changes to its text are not picked up.
    std::shared_ptr<const RewardsByDifficulty>& config = _rewardConfigurationsByEvent[eventId];
    if (config) return config;
    const std::string text = SelectRewardsConfigJson(eventId);
    if (text.empty()) {
        Log::Error(
            " We don't have a case for : " + eventId +
            " to get rewards from Cohortex, use EventHasRewardsInLegacyFormat() to check if an event has rewards");
        return nullptr;
    }
    try {
        config = FromJson<std::shared_ptr<RewardsByDifficulty>>(Json::Parse(text));
    } catch (const JsonError& error) {
        Log::Error("Error deserializing ranked rewards from Cohortex for event {}: {}", eventId, error.what());
    }
    return config;
}

// An event must be listed here to have ranked rewards; for others GetRewardsConfigForEvent logs an
// error and returns null.
std::string IPlayfabSocialEvents::SelectRewardsConfigJson(const std::string& eventId) {
    if (eventId == SocialEventManager::RaceId) return DVR::ClassicRaceRankedRewards();
    if (eventId == SocialEventManager::StarTournamentId) return DVR::StarTournamentRankedRewards();
    if (eventId == IPlayfabConfigs::PoolLeaderboardEventKey) return DVR::PooledLeaderboardRankedRewards();
    return {};
}

// Tries the name as written, then with the Bonus_ prefix, then without spaces, and takes the first
// that is a RewardType. "Extra Life" is tried as "Extra Life", "Bonus_Extra Life" and "ExtraLife".
// If none fits, result is left untouched.
bool IPlayfabSocialEvents::TryGetRewardType(const std::string& rewardId, RewardType& result) {
    const std::string name = rewardId == "GC" ? "Coin" : rewardId;
    for (const std::string& candidate : {name, "Bonus_" + name, Text::Replace(name, " ", "")}) {
        if (const std::optional<RewardType> type = ParseEnum<RewardType>(candidate)) {
            result = *type;
            return true;
        }
    }
    return false;
}

std::shared_ptr<SocialEventPlayersData> IPlayfabSocialEvents::GetLocalPlayerData() {
    const auto account = PfdSaveGame::TryGet<AccountState>();
    // Identity and account are checked before the record is requested, since the steps below rely
    // on both.
    if (!account || !IPlayerIdentity::Default || !IPlayerIdentity::Default->HasIdentity()) return nullptr;

    std::shared_ptr<SocialEventPlayersData> own = SocialEventManager::GetMainPlayerData();
    own->LastConnexion = IPlayfabManager::GetSecuredDateTime().ToBinary();
    own->Order = 1;
    own->HasSeasonPass = account->HasSeasonPass;
    own->SetIsLocalPlayer(true);
    // Team and player state are optional: without them the record keeps what GetMainPlayerData put
    // there.
    if (const auto team = PfdSaveGame::TryGet<PlayFabTeamState>()) {
        own->TeamName = team->TeamName;
        own->TeamEmblemId = team->TeamEmblemId;
    }
    // Score carries the player's level here, not points earned in an event.
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) own->Score = player->Level();
    return own;
}

} // namespace pitfold
