/*
 * Has the star tournament's event created or read by the social-events module, ranks its
 * participants, shows them, adds won stars and settles the final place. Replies that carry event
 * data end in OnUpdateSocialEventDataSuccess, which stores the end date, sorts the participants
 * and calls UpdateRanking; that sets PlayerRank, which rewards, texts and reports then rely on. A
 * failed create or read is tried again after RetrySeconds, and fetchingData keeps a second
 * initialisation from starting while a request is out. A claim runs in a fixed order: rewards of
 * the place, end record, granting, reset of the tournament, one write to disk, closing. Opening
 * the board may refresh it, and an update may open the board, so flags stop the two from calling
 * each other without end.
 */
#include "game/meta/startournament/StarTournamentLeaderboard.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/config/ChestType.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/Rewards.h"
#include "game/gameflow/GameManager.h"
#include "game/meta/shared/leaderboard/UILeaderboard.h"
#include "game/meta/startournament/StarTournamentAnalyticsHandler.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentServices.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/startournament/StarTournamentViews.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/liveops/KeptEndRecords.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/ITime.h"
#include "game/util/VibrationsManager.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

constexpr const char* MenuName = "Star_tournament";
constexpr double RetrySeconds = 3;
// How long a board that was read counts as current. Read at 12:00, it is only laid out again when
// opened at 12:03; opened at 12:05 in a running tournament, it is read anew.
const TimeSpan FreshFor = TimeSpan::FromMinutes(4);
/// The places that the table pays, and the pictures of the five groups of places.
constexpr int LastPaidPlace = 10;
constexpr int PlaceGroups = 5;

std::string Key() {
    return StarTournamentManager::CurrentStarTournamentPlayfabKey;
}

// Null while there is no backend, so the result is tested before use. It is fetched anew for each
// use rather than kept in a member.
Ref<IPlayfabSocialEvents> Social() {
    IPlayfabManager* playfab = StarTournamentServices::Backend();
    return playfab ? playfab->SocialEvents() : Ref<IPlayfabSocialEvents>();
}

StarTournamentState& Saved() {
    return PfdSaveGame::Get<StarTournamentState>();
}

// Saved() hands out the live state, so a change made through it is followed by this mark: the save
// writes the states that are dirty.
void MarkDirty() {
    PfdSaveGame::SetDirty<StarTournamentState>();
}

std::string PlayerId() {
    return SocialEventManager::LocalPlayerId();
}

// The tier falls as the place number grows: place 1 gets tier 4, place 3 gets tier 2, and the
// other places that pay share tier 1. It is asked only when there are rewards to show.
ChestType ChestOfPlace(int place) {
    switch (place) {
    case 1: return ChestType::GIFT_TIER_4;
    case 2: return ChestType::GIFT_TIER_3;
    case 3: return ChestType::GIFT_TIER_2;
    default: return ChestType::GIFT_TIER_1;
    }
}

// Brings the saved index into the range of the configured bot distributions: with three of them a
// saved 5 becomes 2. A missing config or missing rules count as one distribution, which gives 0.
// The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs a lower bound
// that is not above the upper one.
int DifficultyForNewTournament() {
    const std::shared_ptr<const SocialEventConfig> config = SocialEventManager::GetConfigForEvent(Key());
    const int distributions = config && config->botRules ? int(config->botRules->botDistributions.size()) : 1;
    return std::clamp(Saved().NextDifficultyIndex, 0, std::max(distributions - 1, 0));
}

} // namespace

REGISTER_TYPE(StarTournamentLeaderboard);
REGISTER_HANDLER(StarTournamentLeaderboard, OnClickContinueToClaimRewards);
REGISTER_HANDLER(StarTournamentLeaderboard, CloseLeaderboard);
REGISTER_HANDLER(StarTournamentLeaderboard, EndTournament);
REGISTER_HANDLER(StarTournamentLeaderboard, StartNewTournament);
REGISTER_HANDLER(StarTournamentLeaderboard, Add6HoursToBots);
REGISTER_HANDLER(StarTournamentLeaderboard, Add1HoursToBots);
REGISTER_HANDLER(StarTournamentLeaderboard, DebugEarnStars);
REGISTER_HANDLER(StarTournamentLeaderboard, DebugEarn1Star);

// `lastRank` counts from 0, unlike the places: the caller passes PlayerRank - 1, so place 1
// arrives as 0 and a player without a place as -1. `ranking` must hold no null entries and be
// sorted already, because its order is taken over as it is.
StarTournamentBoard::StarTournamentBoard(const SocialEventPlayers& ranking, std::string playerId, int lastRank,
                                         bool over)
    : _playerId(std::move(playerId)), _lastRank(lastRank), _over(over) {
    const Ref<IPlayfabSocialEvents> social = Social();
    // There is one entry for each paid place even without a backend; the entries then hold empty
    // reward lists.
    for (int place = 1; place <= LastPaidPlace; ++place)
        _rewards.emplace_back(place,
                              social ? *social->GetRewardForRank(Key(), place, 0) : std::vector<RewardSettings>());
    // The participants are shared with the caller's ranking, so the marks set here show there too.
    // _player stays null when no id matches.
    for (const auto& participant : ranking) {
        participant->SetCanParticipate(true);
        participant->SetIsLocalPlayer(participant->id == _playerId);
        if (participant->id == _playerId) _player = participant;
        _participants.push_back(participant);
    }
}

// The comparison by id settles ties between other participants, so that equal scores come out in
// the same order at each read. With 12 stars each, the player comes before "a" and "b", and "a"
// before "b". An entry compared with itself gives false, as std::sort requires.
bool StarTournamentLeaderboard::RanksBefore(const SocialEventPlayersData& a, const SocialEventPlayersData& b,
                                            const std::string& playerId) {
    if (a.Score != b.Score) return a.Score > b.Score;
    const bool aIsPlayer = a.id == playerId;
    const bool bIsPlayer = b.id == playerId;
    if (aIsPlayer != bIsPlayer) return aIsPlayer;
    return a.id < b.id;
}

// Gives an index from 0 to 4: place 1 gives 0, place 3 gives 2, place 7 gives 3, place 11 gives 4.
// Place 0, a player who was not found, also falls into the last group.
int StarTournamentLeaderboard::PlaceGroup(int place) {
    if (place >= 1 && place <= 3) return place - 1;
    if (place >= 4 && place <= LastPaidPlace) return 3;
    return PlaceGroups - 1;
}

void StarTournamentLeaderboard::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("listTemplate", listTemplate);
    fields("listRoot", listRoot);
    fields("loadingGo", loadingGo);
    fields("timerTmp", timerTmp);
    fields("descriptionDuringTournament", descriptionDuringTournament);
    fields("descriptionTournamentOver", descriptionTournamentOver);
    fields("descriptionTournamentOverTmp", descriptionTournamentOverTmp);
    fields("tournamentEndedBottomBar", tournamentEndedBottomBar);
    fields("hasRewardsContinueButton", hasRewardsContinueButton);
    fields("noRewardsContinueButton", noRewardsContinueButton);
    fields("rewardIconBottomBar", rewardIconBottomBar);
    fields("closePopUpButtonGo", closePopUpButtonGo);
    fields("rewardsSprites", rewardsSprites);
    fields("devButtonsRoot", devButtonsRoot);
    fields("endTournamentButton", endTournamentButton);
    fields("endTournamentLoading", endTournamentLoading);
    fields("startNewTournamentButton", startNewTournamentButton);
    fields("addTimeGo", addTimeGo);
    fields("currentBotsDistributionTmp", currentBotsDistributionTmp);
}

void StarTournamentLeaderboard::OnCreate() {
    _instance = this;
    devButtonsRoot->SetActive(ApplicationInfo::IsDevelopmentBuild());
    // A popup that was opened before this call keeps showing; only one still closed hides itself.
    if (UIPopup::State() == States::Closed) SetActive(false);
}

void StarTournamentLeaderboard::OnDestroy() {
    // Cleared only if it still points here, so that a board destroyed late does not remove the
    // entry of one that took its place.
    if (_instance == this) _instance = {};
    UIPopup::OnDestroy();
}

void StarTournamentLeaderboard::OnEnable() {
    UIPopup::OnEnable();
    if (IPlayfabManager* const playfab = StarTournamentServices::Backend())
        playfab->RegisterTimerCallback(WhileEnabled(), [this](DateTime) { UpdateTimer(); });
    // Fills the label at once instead of leaving the old text until the timer's first call.
    UpdateTimer();
}

void StarTournamentLeaderboard::UpdateTimer() {
    const auto manager = StarTournamentServices::Manager();
    if (!manager) return;
    const std::string text = manager->GetFormattedTimeUntilEndOfTournament();
    timerTmp->SetText(text == "CLAIM" ? "FINISHED" : text);
}

// Compares with the position of the call before, so sideways movement and repeated reports of the
// same height raise no event.
void StarTournamentLeaderboard::OnScrollviewValueChanged(Vec2 position) {
    if (std::abs(position.y - lastValue) > 0.0001f) OnScrollLeaderboard.Raise();
    lastValue = position.y;
}

bool StarTournamentLeaderboard::IsOver() const {
    const auto manager = StarTournamentServices::Manager();
    return manager && manager->IsTournamentOver();
}

AssetRef<Sprite> StarTournamentLeaderboard::GetRewardSprite(int place) const {
    const size_t group = size_t(PlaceGroup(place));
    // A list with fewer than five pictures gives an empty reference instead of an access past its
    // end.
    return group < rewardsSprites.size() ? rewardsSprites[group] : AssetRef<Sprite>();
}

// An empty list stands for no rewards, whether the place pays nothing, the player has no place (0)
// or the backend is absent. The caller gets its own copy, which does not depend on the event
// afterwards.
std::vector<RewardSettings> StarTournamentLeaderboard::RewardsOfPlace(int place) const {
    const Ref<IPlayfabSocialEvents> social = Social();
    if (!social || place < 1) return {};
    return *social->GetRewardForRank(Key(), place, 0);
}

int StarTournamentLeaderboard::CurrentPlayerRewardsAmount() const {
    return int(RewardsOfPlace(PlayerRank).size());
}

// Runs its body once for each board. Its reset of rewardClaimed therefore does not happen again
// for a second tournament in the same scene, which is why InitNewTournament resets the flag
// itself.
void StarTournamentLeaderboard::Init() {
    if (std::exchange(initialized, true)) return;
    loadingGo->SetActive(true);
    rewardClaimed = false;
}

// Sets the flag and the spinner together. The bottom bar is only hidden here: UpdateRanking
// decides whether it comes back, so the end of loading leaves it alone.
void StarTournamentLeaderboard::LoadingRanks(bool loading) {
    fetchingData = loading;
    if (loading) tournamentEndedBottomBar->SetActive(false);
    loadingGo->SetActive(loading);
}

// Ignored while a request is out. The end date is kept in a member because a retry starts from a
// timer and has no other source for it.
void StarTournamentLeaderboard::InitNewTournament(DateTime endDate, int durationInMinutes) {
    if (fetchingData) return;
    initNewTournamentEndDate = endDate;
    initNewTournamentDurationInMinutes = durationInMinutes;
    Init();
    // A new tournament can be claimed, even when an earlier one ended in this scene.
    rewardClaimed = false;
    // Comes before the request, because without a backend CreateTournament fails within the call
    // and clears fetchingData; set afterwards, the flag would stay on through the wait for the
    // retry.
    LoadingRanks(true);
    CreateTournament(endDate);
    DebugText();
}

void StarTournamentLeaderboard::CreateTournament(DateTime endDate) {
    const Ref<IPlayfabSocialEvents> social = Social();
    // An absent backend is handled like a failed request, so the creation is tried again later
    // instead of being dropped.
    if (!social) return OnGetTournamentDataFailedNewTournament();
    social->CreateSocialEventAndGetData(
        Key(), DifficultyForNewTournament(), endDate, StarTournamentServices::ServerTime(),
        [this](const std::shared_ptr<SocialEventData>& data) { OnUpdateSocialEventDataSuccess(data); },
        [this] { OnGetTournamentDataFailedNewTournament(); }, SocialEventManager::DefaultBotsGeneratedProcessors(), 0);
}

void StarTournamentLeaderboard::InitExistingTournament() {
    if (fetchingData) return;
    Init();
    LoadingRanks(true);
    ReadTournament();
    DebugText();
}

// Does not look at fetchingData itself; OpenLeaderboard tests it before calling.
void StarTournamentLeaderboard::RefreshLeaderboard() {
    LoadingRanks(true);
    ReadTournament();
}

void StarTournamentLeaderboard::ReadTournament() {
    const Ref<IPlayfabSocialEvents> social = Social();
    if (!social) return OnGetTournamentDataFailed();
    social->GetSocialEventData(
        Key(), [this](const std::shared_ptr<SocialEventData>& data) { OnUpdateSocialEventDataSuccess(data); },
        [this] { OnGetTournamentDataFailed(); });
}

// The common end of creating, reading, adding stars and skipping time. The manager gets the end
// date before UpdateRanking runs, because IsOver asks the manager.
void StarTournamentLeaderboard::OnUpdateSocialEventDataSuccess(const std::shared_ptr<SocialEventData>& data) {
    StarTournamentState& state = Saved();
    state.FirstTournamentDone = true;
    // The stored number is read as UTC, whatever kind its binary form carries.
    const DateTime end = DateTime::FromBinary(data->EndDate).WithKind(DateTimeKind::Utc);
    if (const auto manager = StarTournamentServices::Manager()) manager->SetEndTournamentDateTime(end);
    state.StarTournamentEndDate = end;
    MarkDirty();

    const std::string playerId = PlayerId();
    rankingInfos.clear();
    for (const auto& participant : data->PlayersData) {
        // Null entries are dropped here, so that the sort and the code that reads rankingInfos may
        // dereference each entry.
        if (!participant) continue;
        rankingInfos.push_back(participant);
        if (participant->id == playerId) mainPlayerRankingInfos = participant;
    }
    std::ranges::sort(rankingInfos, [&](const auto& a, const auto& b) { return RanksBefore(*a, *b, playerId); });
    // Runs before loading is switched off. Where the request was started with LoadingRanks(true),
    // fetchingData is still set, so an OpenLeaderboard called from inside UpdateRanking does not
    // refresh again.
    UpdateRanking();
    LoadingRanks(false);
    minTimeBeforeUpdate = StarTournamentServices::ServerTime() + FreshFor;
}

std::string StarTournamentLeaderboard::TournamentOverText(int place, bool hasRewards) {
    // Praise is for the places that pay; the others are only told where they came.
    if (hasRewards) return fmt::format("You ranked at place {}! Congratulation!", place);
    return fmt::format("You ranked at place {}!", place);
}

// Works on the ranking already held and asks the backend for no new board, so it can be repeated
// at will. It needs rankingInfos sorted, since the place is read from the position in it.
void StarTournamentLeaderboard::UpdateRanking() {
    const auto manager = StarTournamentServices::Manager();
    // Without an entry for the player there is nothing to rank. FirstInitDone is set here because
    // the rest of the method is skipped, and EndTournament then settles with PlayerRank at its
    // initial 0, a place that pays nothing.
    if (!mainPlayerRankingInfos) {
        Log::Warning("No player in the Star Tournament corresponding to the player ID");
        if (manager) manager->SetInTournament(false);
        FirstInitDone = true;
        EndTournament();
        return;
    }
    const bool over = IsOver();
    descriptionDuringTournament->SetActive(!over);
    descriptionTournamentOver->SetActive(over);
    tournamentEndedBottomBar->SetActive(over);

    const std::string playerId = PlayerId();
    const auto mine = std::ranges::find(rankingInfos, playerId, &SocialEventPlayersData::id);
    // Turns the position into a place counted from 1: index 2 is place 3. Place 0 means that the
    // player is not in the list, which leads to no rewards and the last picture.
    PlayerRank = mine == rankingInfos.end() ? 0 : int(mine - rankingInfos.begin()) + 1;
    // The buttons follow the place just found, so that a place that pays never shows the plain button.
    const bool hasRewards = !RewardsOfPlace(PlayerRank).empty();
    hasRewardsContinueButton->SetActive(hasRewards);
    noRewardsContinueButton->SetActive(!hasRewards);

    descriptionTournamentOverTmp->SetText(TournamentOverText(PlayerRank, hasRewards));
    rewardIconBottomBar->SetSprite(GetRewardSprite(PlayerRank));
    // The rows are made only for a board that shows.
    if (GetNode()->IsActive() && !leaderboard) {
        // Made once for each showing: later updates reuse the list, and OnClosed destroys it.
        leaderboard = listTemplate.Instantiate(listRoot);
        leaderboard->GetNode()->SetAsFirstSibling();
        if (const Ref<ScrollView> scroll = leaderboard->GetNode()->GetInChildren<ScrollView>())
            scroll->OnValueChanged.Subscribe(Owner(leaderboard), this,
                                             &StarTournamentLeaderboard::OnScrollviewValueChanged);
    }
    // The board shows the player at the place just found: given an older one, the list would keep the player there,
    // among scores that say otherwise, for a climb that nothing plays.
    if (leaderboard && GetNode()->IsActive())
        leaderboard->Initialize(std::make_shared<StarTournamentBoard>(rankingInfos, playerId, PlayerRank - 1, over),
                                false);
    // Raised after the place, the buttons and the rows are set, so that listeners read the new
    // state.
    onUpdateRanking.Raise();
    FirstInitDone = true;

    // OpenLeaderboard may call UpdateRanking again while ClaimRewardAtEndOfLeaderboardUpdate is
    // still set; _openingForClaim keeps that inner call from opening once more. The early return
    // skips no mark, because OpenLeaderboard marks the state dirty itself.
    if (ClaimRewardAtEndOfLeaderboardUpdate && !_openingForClaim) {
        _onCloseCallback = [] {
            if (const Ref<GameManager> game = StarTournamentServices::GameComponent()) game->StartHomeAnimations();
        };
        _openingForClaim = true;
        OpenLeaderboard();
        _openingForClaim = false;
        return;
    }
    if (OpenAtEndOfUpdate) {
        _onCloseCallback = [] {
            if (const Ref<GameManager> game = StarTournamentServices::GameComponent()) game->StartHomeAnimations();
        };
        // Cleared before the opening, not after: OpenLeaderboard can come back into UpdateRanking,
        // which would otherwise find the flag set and open again.
        OpenAtEndOfUpdate = false;
        OpenLeaderboard();
        Saved().FirstTimeOpened = true;
    }
    MarkDirty();
}

// The task completes when the board has closed, not when it has opened. There is one slot for the
// close callback, shared with OpenLeaderboardWithCallback and UpdateRanking, so the one set last
// before the close is the one called.
Task<bool> StarTournamentLeaderboard::OpenLeaderboardAsync() {
    const CompletionSource<bool> closed;
    _onCloseCallback = [closed] { closed.SetResult(true); };
    OpenLeaderboard();
    return closed.GetTask();
}

void StarTournamentLeaderboard::OpenLeaderboardWithCallback(Action onClose) {
    _onCloseCallback = std::move(onClose);
    OpenLeaderboard();
}

// May be called on a board that is already open: Open() is then left out, but the time tracking,
// the report and the refresh still run.
void StarTournamentLeaderboard::OpenLeaderboard() {
    const bool wasOpen = TakesInput();
    // Comes before the refresh below, since UpdateRanking makes the rows only on an active node.
    SetActive(true);
    StarTournamentState& state = Saved();
    state.HasJoinedTournament = true;
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) {
        player->AddToRecordData(GameRecordType::UpdateSegmentationState, StarTournamentServices::Clock()->UtcNow());
        PfdSaveGame::SetDirty<SegmentationState>();
        PfdSaveGame::SetDirty<PlayerState>();
    }
    const bool over = IsOver();
    closePopUpButtonGo->SetActive(!over);
    if (!wasOpen) Open();
    if (!_timeTracker) _timeTracker = std::make_unique<PopupTimeTracker>();
    _timeTracker->StartTracking();
    Analytics::MenuOpened(MenuName);
    // This is the place known at the moment of opening; a refresh started below answers later.
    state.LastTournamentFinalRank = PlayerRank;
    // With a request out nothing more is asked, since its reply updates the board. Otherwise a
    // board still within FreshFor is only laid out again. An older one is read anew while the
    // tournament runs; after its end it is read only if an earlier opening refreshed it during the
    // running tournament, which is what refreshedAfterTournamentOver records.
    if (!fetchingData) {
        const DateTime now = StarTournamentServices::ServerTime();
        if (now < minTimeBeforeUpdate) {
            UpdateRanking();
        } else if (!over) {
            refreshedAfterTournamentOver = true;
            RefreshLeaderboard();
        } else if (refreshedAfterTournamentOver) {
            RefreshLeaderboard();
        } else {
            UpdateRanking();
        }
    }
    state.FirstTimeOpened = true;
    MarkDirty();
    if (const Ref<StarTournamentHomeButton> badge = StarTournamentServices::Badge()) badge->UpdateRank();
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
}

// The list is destroyed with each close, and the next update on an active board makes a new one.
void StarTournamentLeaderboard::OnClosed() {
    UIPopup::OnClosed();
    if (leaderboard) leaderboard->GetNode()->Destroy();
    leaderboard = {};
    // The callback is taken out of the member before it is called, so it runs once, and a callback
    // that opens the board again can set a new one without losing it.
    if (Action closed = std::exchange(_onCloseCallback, {})) closed();
}

void StarTournamentLeaderboard::CloseLeaderboard() {
    Close();
    LastRewardsShown = {};
    // Stays 0 for a board that was never opened, as when a tournament ends because the player is
    // not in it.
    float seconds = 0;
    if (_timeTracker) {
        _timeTracker->StopTracking();
        seconds = _timeTracker->GetElapsedSeconds();
    }
    StarTournamentAnalyticsHandler::SendMenuClosedAnalytics(seconds);
}

void StarTournamentLeaderboard::ShowPlayerRankOutsideView(ListSide side) {
    if (leaderboard) leaderboard->SetPlayerRowSide(side);
}

void StarTournamentLeaderboard::HidePlayerRankOutsideView() {
    if (leaderboard) leaderboard->SetPlayerRowSide(ListSide::Visible);
}

// Does nothing once the list is gone, so it may arrive after the board has closed.
void StarTournamentLeaderboard::EndOpenLeaderboardAnim() {
    if (const Ref<ScrollView> scroll = leaderboard ? leaderboard->GetNode()->GetInChildren<ScrollView>() : nullptr)
        scroll->Locked = false;
}

// Stars count only while a tournament runs, the backend is there and the player's entry has been
// read.
void StarTournamentLeaderboard::PlayerWinsStars(int starsWon) {
    const auto manager = StarTournamentServices::Manager();
    if (!mainPlayerRankingInfos || !manager || !manager->InTournament() || manager->IsTournamentOver() || !Social())
        return;
    AddStars(starsWon);
    // Holds the last win, not a sum: after 2 stars and then 3 it is 3.
    Saved().StarsWonByPlayer = starsWon;
    MarkDirty();
}

// Sends the new total, not the difference: a held score of 14 and 3 won stars send 17. The held
// score is not changed here; it comes back with the read that follows, together with the other
// participants' scores.
void StarTournamentLeaderboard::AddStars(int starsWon) {
    const Ref<IPlayfabSocialEvents> social = Social();
    if (!mainPlayerRankingInfos || !social) return;
    social->UpdateSocialEventScore(Key(), mainPlayerRankingInfos->Score + starsWon, 1.0f, [this, starsWon] {
        // Asked for again, because the backend may have gone by the time the reply arrives.
        const Ref<IPlayfabSocialEvents> module = Social();
        if (!module) return;
        module->GetSocialEventData(
            Key(),
            [this, starsWon](const std::shared_ptr<SocialEventData>& data) {
                // The update goes first, so that the progress report carries the place reached
                // with these stars.
                OnUpdateSocialEventDataSuccess(data);
                SendAnalyticsProgressTournament(starsWon);
            },
            [this] { OnGetTournamentDataFailed(); });
    });
}

void StarTournamentLeaderboard::SendAnalyticsProgressTournament(int starsWon) {
    if (mainPlayerRankingInfos)
        StarTournamentAnalyticsHandler::SendEventProgressAnalytics(PlayerRank, mainPlayerRankingInfos, rankingInfos,
                                                                   starsWon);
}

// Must run before ResetStarTournament, as both callers do, because the record describes the
// tournament as it still stands. It also needs pendingRewardsToGrant filled beforehand, since the
// record lists those rewards.
std::optional<Json> StarTournamentLeaderboard::MarkTheEnd(bool claimed) {
    StarTournamentState& state = Saved();
    state.LastTournamentRank = PlayerRank;
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) {
        player->AddToRecordData(GameRecordType::LastTournamentRank, StarTournamentServices::Clock()->UtcNow());
        PfdSaveGame::SetDirty<PlayerState>();
    }
    MarkDirty();
    PfdSaveGame::SetDirty<SegmentationState>();
    if (!mainPlayerRankingInfos) return EndRecordOfTheSavedBoard(claimed);
    return StarTournamentAnalyticsHandler::EventEndRecord(PlayerRank, mainPlayerRankingInfos, rankingInfos,
                                                          pendingRewardsToGrant, claimed, true);
}

std::optional<Json> StarTournamentLeaderboard::EndRecordOfTheSavedBoard(bool claimed) {
    // The board was not read at this start: the saved one gives the place, or nothing does.
    const std::string playerId = PlayerId();
    // A list of its own is sorted here, so the order of the saved event does not change. Using
    // RanksBefore gives the same place that the board would show for these scores.
    SocialEventPlayers ranking;
    if (const std::shared_ptr<SocialEventData> saved = SocialEventManager::FindEvent(Key()))
        for (const auto& participant : saved->PlayersData)
            if (participant) ranking.push_back(participant);
    std::ranges::sort(ranking, [&](const auto& a, const auto& b) { return RanksBefore(*a, *b, playerId); });
    const auto mine = std::ranges::find(ranking, playerId, &SocialEventPlayersData::id);
    const int place = mine == ranking.end() ? 0 : int(mine - ranking.begin()) + 1;
    // The last argument is false, so a start that was not sent yet is not sent from here. Without
    // a match in the saved board, the place is 0 and the player null.
    return StarTournamentAnalyticsHandler::EventEndRecord(place, place > 0 ? *mine : nullptr, ranking, {}, claimed,
                                                          false);
}

void StarTournamentLeaderboard::KeepAndSendEndRecord(const std::optional<Json>& record, std::string reason) {
    const std::shared_ptr<ISaveGame>& save = StarTournamentServices::Save();
    // The record reaches the disk with the place and the tournament's reset in one write, and only then goes: a kill
    // before the write ends the tournament again at the next start, and one after it leaves the record to go again
    // under the same id, which the collector counts once.
    if (record && EndRecordsKeptIn<StarTournamentState>::KeepAndSend(save, {*record}, reason)) return;
    // Reached with a record only when it could not be kept: it is then sent directly, and the
    // dirty states are still written if there is a save.
    if (record) Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), *record);
    if (save) save->SaveDirtyStatesNowAsync(std::move(reason));
}

void StarTournamentLeaderboard::OnClickContinueToClaimRewards() {
    // Lets a tournament be settled once; a second click, or EndTournament after a claim, stops
    // here until a new tournament clears the flag.
    if (rewardClaimed) return;
    claimingRewards = rewardClaimed = true;
    VibrationsManager::VibrateHaptic(VibrationType::Medium);
    endTournamentLoading->SetActive(false);
    startNewTournamentButton->SetActive(true);
    const Ref<IPlayfabSocialEvents> social = Social();
    if (social) social->ClaimRewardForEvent(Key());
    // Filled before MarkTheEnd, which puts these rewards into the end record. The list also stays
    // filled until the chest closes, as the sign that the closing step is still to come.
    pendingRewardsToGrant = RewardsOfPlace(PlayerRank);
    const std::optional<Json> record = MarkTheEnd(true);
    const bool paid = !pendingRewardsToGrant.empty();
    if (paid) {
        UIChestReward::Rewards chest;
        // The goods are granted here, before the chest opens; the chest only shows them. A game
        // stopped during its animation therefore does not depend on the closing step for the
        // payment.
        for (const RewardSettings& reward : pendingRewardsToGrant) {
            StarTournamentServices::Resources()->GrantRewards(reward, "star_tournament", ResourceFlowReason::Other, {},
                                                              true);
            chest.push_back({reward.Type, IApp::Settings().GetRewardSprite(reward.Type), reward.Quantity});
        }
        if (const Ref<UIManager> screens = StarTournamentServices::Screens(); screens && screens->ChestRewards)
            screens->ChestRewards->Show(ChestOfPlace(PlayerRank), std::move(chest), Strings::Get("reward"), [this] {
                // An empty list means that the closing step has run already, so a second call does
                // nothing.
                if (pendingRewardsToGrant.empty()) return;
                pendingRewardsToGrant.clear();
                AfterClosingChestCallback();
            });
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Reward_ClaimEventReward);
    } else {
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
    }
    if (const auto manager = StarTournamentServices::Manager()) manager->ResetStarTournament();
    // The goods, the place, the tournament's reset and its end record go to disk together and at once: a game that
    // stops before its next debounced save would otherwise offer the result again, or keep goods that no record
    // accounts for.
    KeepAndSendEndRecord(record, "Star Tournament Result");
    CloseLeaderboard();
    // With nothing paid no chest shows, so nobody would call the closing step. It comes last, so
    // that the manager looks at the tournament only after the reset and the closing of the board.
    if (!paid) AfterClosingChestCallback();
}

void StarTournamentLeaderboard::AfterClosingChestCallback() {
    const auto manager = StarTournamentServices::Manager();
    // The exchange clears the mark while reading it, so the home animations are started once for
    // an automatic claim and not again after a later claim by hand.
    if (manager && std::exchange(manager->AutoClaimingRewards, false))
        if (const Ref<GameManager> game = StarTournamentServices::GameComponent()) game->StartHomeAnimations();
    claimingRewards = false;
    if (manager) manager->CheckCurrentTournament();
}

void StarTournamentLeaderboard::FinishTournamentWithoutRewards(bool sendAnalytics) {
    // Only an end that asks for it marks the place; every tournament whose start went sends its end record.
    const std::optional<Json> record = sendAnalytics ? MarkTheEnd(false) : EndRecordOfTheSavedBoard(false);
    if (const Ref<IPlayfabSocialEvents> social = Social()) social->ClaimRewardForEvent(Key());
    // Blocks a later click on the continue button from paying for a tournament that ended without
    // rewards.
    rewardClaimed = true;
    if (const auto manager = StarTournamentServices::Manager()) manager->ResetStarTournament();
    // Without a record nothing is written at once; states marked dirty wait for a later save.
    if (record) KeepAndSendEndRecord(record, "Star Tournament End");
}

// Settles through the same path as the player's claim, so a tournament ended early pays the place
// held at that moment. UpdateRanking also calls it when the player is missing from the board.
void StarTournamentLeaderboard::EndTournament() {
    endTournamentButton->SetActive(false);
    addTimeGo->SetActive(false);
    endTournamentLoading->SetActive(true);
    OnClickContinueToClaimRewards();
}

void StarTournamentLeaderboard::StartNewTournament() {
    startNewTournamentButton->SetActive(false);
    endTournamentButton->SetActive(true);
    addTimeGo->SetActive(true);
    if (const auto manager = StarTournamentServices::Manager()) (void)manager->CheckCurrentTournament();
}

void StarTournamentLeaderboard::Add6HoursToBots() {
    FastForwardBots(6 * 60);
}

void StarTournamentLeaderboard::Add1HoursToBots() {
    FastForwardBots(60);
}

void StarTournamentLeaderboard::FastForwardBots(int minutes) {
    const Ref<IPlayfabSocialEvents> social = Social();
    if (!social) return;
    LoadingRanks(true);
    social->FastForwardInEvent(Key(), minutes, [this](const std::shared_ptr<SocialEventData>& data) {
        OnUpdateSocialEventDataSuccess(data);
        // Reports 0 stars, because skipping time wins the player none, though the place may have
        // changed.
        SendAnalyticsProgressTournament(0);
    });
}

// Goes straight to AddStars, without PlayerWinsStars' check for a running tournament, and leaves
// StarsWonByPlayer as it was.
void StarTournamentLeaderboard::DebugEarnStars() {
    LoadingRanks(true);
    AddStars(3);
}

void StarTournamentLeaderboard::DebugEarn1Star() {
    LoadingRanks(true);
    AddStars(1);
}

void StarTournamentLeaderboard::DebugText() {
    const StarTournamentState& state = Saved();
    // The level bracket is stored from 0 and shown from 1. Widening it to 64 bits before the
    // addition keeps the largest int from overflowing.
    currentBotsDistributionTmp->SetText(fmt::format(
        "Levelbracket {} / Diff.Tiers {}/LastRank {}", int64_t(state.LastTournamentDifficultyTiersLevelDebug) + 1,
        state.LastTournamentDifficultyTiersDebug, state.LastTournamentFinalRankDebug));
}

// Only the flag is cleared: a spinner that was on stays visible through the wait. There is no
// limit to the retries; each failure schedules the next one.
void StarTournamentLeaderboard::OnGetTournamentDataFailed() {
    fetchingData = false;
    Log::Warning("Failed to get data to start tournament, will retry in 3 seconds");
    Tween::After(this, float(RetrySeconds), [this] { RetryGetData(); });
}

void StarTournamentLeaderboard::OnGetTournamentDataFailedNewTournament() {
    fetchingData = false;
    Log::Warning("Failed to get data to start tournament, will retry in 3 seconds");
    Tween::After(this, float(RetrySeconds), [this] { RetryGetDataNewTournament(); });
}

void StarTournamentLeaderboard::RetryGetData() {
    LoadingRanks(true);
    ReadTournament();
}

// A failed creation is repeated as a creation, not as a read, with the end date kept from
// InitNewTournament.
void StarTournamentLeaderboard::RetryGetDataNewTournament() {
    LoadingRanks(true);
    CreateTournament(initNewTournamentEndDate);
}

} // namespace pitfold
