/*
 * Fills the leaderboards kept in the player's save and hands out their rows. Preload asks for four
 * boards: the player and team boards come from server functions and pass through a reader, while
 * the weekly board is built from a social event and its bots. SetBoard puts the rows into the
 * cache, and GetLeaderboardData gives them out. A shared counter, raised for each board asked for
 * and lowered as the preload's boards finish or fail, tells when the preload is over. Wins go to
 * the running weekly event, or wait as a pending score for the next one.
 */
#include "game/backend/hosted/PlayfabLeaderboardModule.h"

#include "core/data/CountLimits.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/ILeaderboardPage.h"
#include "game/backend/hosted/IPlayfabConfigs.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/social/bots/PooledLeaderboardBotSystem.h"
#include "game/backend/hosted/states/MetaState.h"
#include "game/backend/hosted/states/PlayFabLeaderboardsState.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/DVR.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

constexpr int RowLimit = 100;
// A preload counts as finished after this long even if boards are still outstanding, so that a
// slow answer cannot hold it up.
constexpr float PreloadGuardSeconds = 3;
constexpr int DaysPerWeek = 7;
constexpr const char* WeeklyEventId = IPlayfabConfigs::PoolLeaderboardEventKey;

PlayfabCacheModule& Cache() {
    return *PlayfabManager::Instance()->CacheModule;
}

PlayfabSocialEventsModule& SocialEvents() {
    return *PlayfabManager::Instance()->SocialEventsModule;
}

ILeaderboardPage* Page() {
    return RunningGame::LeaderboardPage();
}

/// Midnight, UTC, of the last Monday.
DateTime WeekStart() {
    const DateTime now = PlayfabManager::GetSecuredDateTime();
    // With Sunday as 0, Wednesday gives (3 + 6) % 7 = 2 days back and Sunday 6, while Monday gives
    // 0 and stays on the same day.
    return now.Date().AddDays(-((int(now.DayOfWeek()) + DaysPerWeek - 1) % DaysPerWeek));
}

bool HasEnded(const SocialEventData& event) {
    return DateTime::FromBinary(event.EndDate) <= PlayfabManager::GetSecuredDateTime();
}

void SetPendingWeeklyScore(int score) {
    PfdSaveGame::Get<PlayFabTeamState>().PendingWeeklyScore = score;
    PfdSaveGame::SetDirty<PlayFabTeamState>();
    PlayerDataRecords::Record(GameRecordType::UpdatePendingWeeklyScore);
}

/// Wins of an earlier week do not carry over.
void ReinitPendingWeeklyScore() {
    PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    // A reset made since this Monday counts for the whole week, so wins gathered later in the week
    // are kept.
    if (team.LastWeeklyScoreReinitDateTime >= WeekStart()) return;
    team.PendingWeeklyScore = 0;
    team.LastWeeklyScoreReinitDateTime = PlayfabManager::GetSecuredDateTime();
    PfdSaveGame::SetDirty<PlayFabTeamState>();
}

void CacheProfileOf(const SocialEventPlayersData& participant) {
    if (Cache().HasFreshProfile(participant.id)) return;
    Cache().SetProfileData(participant.id, std::make_shared<PlayerProfileData>(PlayerProfileData{
                                               .PlayfabId = participant.id,
                                               .DisplayName = participant.Nickname,
                                               .AvatarPictureId = participant.AvatarPicture,
                                               .AvatarFrameId = participant.AvatarFrame,
                                               .TeamName = participant.TeamName,
                                               .TeamEmblemId = participant.TeamEmblemId,
                                               .HasSeasonPass = participant.HasSeasonPass,
                                           }));
}

// Rows with equal scores keep the order they came in.
void SortBestFirst(std::vector<LeaderboardData>& rows) {
    std::ranges::stable_sort(rows, std::greater(), &LeaderboardData::Score);
}

} // namespace

REGISTER_TYPE(PlayfabLeaderboardModule);

// Level() is compared after adding one: with an appearance level of 20, a Level() of 19 is enough.
bool PlayfabLeaderboardModule::CanPreload() const {
    const int firstLevel = Require(ABTestManager::Instance, "the tunables")->WeeklyLeaderboardLevelAppearance();
    return PfdSaveGame::Get<PlayerState>().Level() + 1 >= firstLevel;
}

void PlayfabLeaderboardModule::Preload(Action onComplete) {
    const bool canPreload = CanPreload();
    // Too low a level also clears a finished preload, so the boards are loaded anew once the level
    // is reached.
    if (!canPreload) IsPreloading = IsPreloaded = false;
    if (!canPreload || IsPreloaded) {
        if (onComplete) onComplete();
        return;
    }
    if (std::exchange(IsPreloading, true)) return;

    _preloadCallback = std::move(onComplete);
    Log::Info("BOARD PRELOAD");
    Invoke("PreloadGuard", PreloadGuardSeconds, [this] { FinishPreload(); });

    // The list itself counts as one, or a board that is ready at once would end the preload before the next is asked
    // for.
    _loadingCount = 1;
    // TeamLocalLeaderboard is not asked for here, since the answer for TeamLeaderboard is read
    // into both team boards.
    for (const char* board : {PoolLeaderboard, GlobalLeaderboard, TeamLeaderboard, LocalLeaderboard})
        LoadLeaderboardData(this, board, [this](const std::string& filled) { OnBoardCompleted(filled); });
    const DateTime now = PlayfabManager::GetSecuredDateTime();
    Log::Info("End Date {} / {}", now.ToBinary(), now.AddHours(1).ToBinary());
    // Takes away the list's own one: 1 and four boards make 5, and the call that brings the count
    // to 0, this one or a board's, ends the preload.
    OnBoardCompleted("requests");
}

void PlayfabLeaderboardModule::OnBoardCompleted(const std::string& board) {
    // The count goes down inside this log call, so the line is not mere logging and must stay
    // before the test.
    Log::Info("LOADING COUNT LEADERBOARDS => {} / {}", --_loadingCount, board);
    if (_loadingCount != 0) return;
    Log::Info("BOARD PRELOADED");
    FinishPreload();
}

// A failed board counts as finished, or one bad answer would leave the preload waiting for its
// guard.
void PlayfabLeaderboardModule::OnBoardFailed(const std::string& board) {
    if (const auto page = Page()) page->ToggleLoading(false);
    OnBoardCompleted(board);
}

void PlayfabLeaderboardModule::FinishPreload() {
    IsPreloading = false;
    IsPreloaded = true;
    if (const Action callback = _preloadCallback) callback();
}

void PlayfabLeaderboardModule::LoadLeaderboardData(Owner owner, const std::string& board, BoardCallback onSuccess) {
    onSuccess = Owned(owner, std::move(onSuccess));
    ++_loadingCount;
    // Offline, every request turns into the weekly board, and onSuccess gets PoolLeaderboard
    // whichever board was asked for.
    if (!ConnectivityManager::IsOnline()) return InitializePooledLeaderboard(Forever, std::move(onSuccess));
    if (const auto page = Page()) page->ToggleLoading(true);

    using Self = PlayfabLeaderboardModule;
    const JsonMember limit{"limit", RowLimit};
    const JsonMember country{"country", PfdSaveGame::Get<AccountState>().Country};
    if (board == PoolLeaderboard)
        InitializePooledLeaderboard(Forever, std::move(onSuccess));
    else if (board == GlobalLeaderboard)
        FetchBoard(board, "GetGlobalLeaderboard", Json::Object({limit}), &Self::ReadPlayerBoard, onSuccess);
    else if (board == LocalLeaderboard)
        FetchBoard(board, "GetLocalLeaderboard", Json::Object({country, limit}), &Self::ReadPlayerBoard, onSuccess);
    else if (board == TeamLeaderboard || board == TeamLocalLeaderboard)
        FetchBoard(board, "GetGroupsLeaderboards", Json::Object({limit, country}), &Self::ReadTeamBoards, onSuccess);
    else
        Log::Error("Unknown leaderboard " + board);
}

void PlayfabLeaderboardModule::FetchBoard(const std::string& board, const char* function, Json args, BoardReader read,
                                          BoardCallback onSuccess) {
    const auto onAnswer = [this, board, read, onSuccess](const ExecuteFunctionResult& result) {
        try {
            // Thrown so that a null answer takes the same path as a malformed one.
            if (result.FunctionResult.IsNull()) throw JsonError("The answer is null.");
            (this->*read)(board, result.FunctionResult);
        } catch (const JsonError& error) {
            Log::Exception(error, "Leaderboard " + board);
            return OnBoardFailed(board);
        }
        // Outside the try block, so that a JsonError thrown by the callback is not taken for a bad
        // answer and the board counted twice.
        if (onSuccess) onSuccess(board);
    };
    const auto onFailure = [this, board](const BackendRequestFailureDetails& failure) {
        failure.Log("LeaderboardModule", "load leaderboard " + board);
        OnBoardFailed(board);
    };
    PlayfabManager::CallServer(this, function, std::move(args), onAnswer, onFailure);
}

void PlayfabLeaderboardModule::ReadPlayerBoard(const std::string& board, const Json& answer) {
    std::vector<LeaderboardData> rows;
    // The whole answer is parsed before anything is stored, so a malformed one leaves the cached
    // board as it was. Rows keep the server's order.
    for (const PlayerLeaderboardDBEntry& entry : FromJson<std::vector<PlayerLeaderboardDBEntry>>(answer)) {
        if (!Cache().GetProfileData(entry.id))
            Cache().SetProfileData(entry.id, PlayerProfileData::FromLeaderboardEntry(entry));
        rows.push_back({entry.id, entry.score});
    }
    SetBoard(board, std::move(rows));
}

// One answer carries several boards by selector: "all" fills TeamLeaderboard and another selector
// TeamLocalLeaderboard, so the board name passed in is not used. The teams' details are kept too,
// in the team module and in the save.
void PlayfabLeaderboardModule::ReadTeamBoards(const std::string&, const Json& answer) {
    for (const auto& [selector, teams] : FromJson<OrderedMap<std::string, std::vector<GroupDBEntry>>>(answer)) {
        std::vector<LeaderboardData> rows;
        for (const GroupDBEntry& team : teams) {
            rows.push_back({team.groupId, team.score});
            PlayfabManager::Instance()->TeamModule->TeamInfos[team.groupId] = team;
            PfdSaveGame::Get<PlayFabTeamState>().CachedTeamEntries[team.groupId] =
                PlayFabTeamEntryExtensions::ToPlayFabTeamEntry(team);
        }
        PfdSaveGame::SetDirty<PlayFabTeamState>();
        SortBestFirst(rows);
        SetBoard(selector == "all" ? TeamLeaderboard : TeamLocalLeaderboard, std::move(rows));
    }
}

void PlayfabLeaderboardModule::SetBoard(const std::string& board, std::vector<LeaderboardData> rows) {
    PfdSaveGame::Get<PlayFabLeaderboardsState>().CachedLeaderboards[board] = std::move(rows);
    PfdSaveGame::SetDirty<PlayFabLeaderboardsState>();
}

std::vector<LeaderboardData> PlayfabLeaderboardModule::GetLeaderboardData(const std::string& board) {
    auto& boards = PfdSaveGame::Get<PlayFabLeaderboardsState>().CachedLeaderboards;
    if (!boards.contains(board)) return {};
    std::vector<LeaderboardData>& rows = boards.at(board);
    if (ConnectivityManager::IsOnline() || (board != LocalLeaderboard && board != GlobalLeaderboard)) return rows;

    const auto own = std::ranges::find(rows, Cache().PlayerId(), &LeaderboardData::Id);
    // On these two boards the score is the level, so offline play can move the player up: a row of
    // 40 becomes 42 and passes a 41. rows is a reference, so the cached board changes too.
    if (own != rows.end()) own->Score = PfdSaveGame::Get<PlayerState>().Level();
    SortBestFirst(rows);
    return rows;
}

void PlayfabLeaderboardModule::InitializePooledLeaderboard(Owner owner, BoardCallback onSuccess) {
    onSuccess = Owned(owner, std::move(onSuccess));
    const std::shared_ptr<SocialEventData> stored = SocialEventManager::FindEvent(WeeklyEventId);
    // An event without players counts as not started, while one that has ended but still has
    // players counts as running here.
    const bool isRunning = stored && !stored->PlayersData.empty();
    const std::shared_ptr<SocialEventData> event =
        isRunning ? SocialEvents().GetSocialEventData(WeeklyEventId, true) : StartWeek();
    if (!event) {
        Log::Error("Leaderboard loading failed: {}", PoolLeaderboard);
        return OnBoardFailed(PoolLeaderboard);
    }
    ReadWeeklyEvent(*event);
    if (onSuccess) onSuccess(PoolLeaderboard);
}

std::shared_ptr<SocialEventData> PlayfabLeaderboardModule::StartWeek() {
    // The count comes from the save, which may hold any number.
    int& weeks = PfdSaveGame::Get<PlayFabLeaderboardsState>().PooledLeaderboard;
    weeks = CountLimits::OneMore(weeks);
    const int weeksStarted = weeks;
    PfdSaveGame::Get<MetaState>().LastWeeklyRank = MetaState::NoWeeklyRank;
    PfdSaveGame::SetDirty<MetaState>();
    PfdSaveGame::SetDirty<PlayFabLeaderboardsState>();
    // The bots belong to the old event's seed and dates; dropping them makes UpdateWeeklyBots
    // build new ones from the new event.
    _pooledLeaderboardBotSystem.reset();

    // The week runs from Monday to Monday whatever day it is begun: begun on a Thursday, its start
    // lies three days back.
    const DateTime start = WeekStart();
    const int pendingScore = PfdSaveGame::Get<PlayFabTeamState>().PendingWeeklyScore;
    auto event = SocialEvents().CreateSocialEventAndGetData(
        WeeklyEventId, weeksStarted > 0 ? 1 : 0, start.AddDays(DaysPerWeek), start,
        SocialEventManager::DefaultBotsGeneratedProcessors(), pendingScore);
    // Cleared only once the event exists: 3 waiting wins are handed to the new event and leave 0,
    // while a failed creation keeps the 3.
    if (event && pendingScore > 0) SetPendingWeeklyScore(0);
    return event;
}

void PlayfabLeaderboardModule::ReadWeeklyEvent(SocialEventData& event) {
    // The bots come first, then the sort, then the rows; otherwise the board would be ordered by
    // the bots' earlier scores.
    if (event.BotsVersion == SocialEventData::FeatureBots) UpdateWeeklyBots(event);
    SocialEventManager::SortByScore(event.PlayersData);

    std::vector<LeaderboardData> rows;
    for (const auto& participant : event.PlayersData) {
        CacheProfileOf(*participant);
        rows.push_back({participant->id, participant->Score});
    }
    SetBoard(PoolLeaderboard, std::move(rows));
    RunningGame::ShowLeaderboardBadge(HasEnded(event) ? 1 : 0);
}

void PlayfabLeaderboardModule::UpdateWeeklyBots(SocialEventData& event) {
    // Made once and kept until StartWeek drops it, so later refreshes ask the same bots for their
    // present scores.
    if (!_pooledLeaderboardBotSystem) {
        std::vector<int> archetypeIds;
        Log::Guarded([&] { ReadJson(Json::Parse(DVR::PooledLeaderboardV5BotArchetypeIds().Value()), archetypeIds); });
        _pooledLeaderboardBotSystem = std::make_shared<PooledLeaderboardBotSystem>(event.Seed, archetypeIds);
        _pooledLeaderboardBotSystem->InitializeBots(DateTime::FromBinary(event.StartDate),
                                                    DateTime::FromBinary(event.EndDate));
    }
    const SocialEventPlayers bots = _pooledLeaderboardBotSystem->GetCurrentBots();
    SocialEventPlayers& players = event.PlayersData;
    const auto isBot = [playerId = Cache().PlayerId()](const auto& entry) {
        return entry->id != playerId && entry->id.starts_with("Bot_");
    };
    // The first time, the bots are added whole and the save is marked dirty; after that only the
    // scores of those already listed change.
    if (std::ranges::none_of(players, isBot)) {
        players.insert(players.end(), bots.begin(), bots.end());
        return PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
    }
    for (const auto& bot : bots)
        if (const auto listed = SocialEventManager::FindParticipant(players, bot->id)) listed->Score = bot->Score;
}

void PlayfabLeaderboardModule::UpdatePooledLeaderboardScore() {
    const std::shared_ptr<SocialEventData> event = SocialEventManager::FindEvent(WeeklyEventId);
    if (!event || HasEnded(*event)) {
        // Reset before counting, or a new week's first win would be wiped: 4 left from last week
        // become 0, then 1.
        ReinitPendingWeeklyScore();
        return SetPendingWeeklyScore(CountLimits::OneMore(PfdSaveGame::Get<PlayFabTeamState>().PendingWeeklyScore));
    }
    // From the event itself, which is right even if the board has not been shown since the game started.
    const auto own = SocialEventManager::FindParticipant(event->PlayersData, Cache().PlayerId());
    // The player's row is preferred, and LocalPlayerScore stands in when the player is not listed;
    // a score of 7 becomes 8.
    SocialEvents().UpdateSocialEventScore(WeeklyEventId,
                                          CountLimits::OneMore(own ? own->Score : event->LocalPlayerScore));
    // The board is built again at once, so that the cached rows carry the new score.
    ReadWeeklyEvent(*SocialEvents().GetSocialEventData(WeeklyEventId, true));
}

void PlayfabLeaderboardModule::ShowLeaderboards() {
    if (const auto page = Page()) page->DelayedShow();
    Preload();
}

void PlayfabLeaderboardModule::CloseLeaderboards() {
    if (const auto page = Page()) page->Hide();
}

// Goes through the ordinary preload, so the level limit holds here too and a finished preload is
// not repeated.
void PlayfabLeaderboardModule::LoadSavedCache() {
    Preload();
}

} // namespace pitfold
