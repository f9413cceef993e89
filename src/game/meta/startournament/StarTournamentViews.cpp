/*
 * Runs the tournament's badge on the home screen, its invitation popup and the reward tooltip on
 * the leaderboard rows. A tap on the badge tests the connection first, then opens the board for a
 * player who has joined, or the invitation while at least an hour remains. Both popup buttons end
 * in OnClosed, which records the outcome and sets the joined flag that the badge reads. The
 * classes share StarTournamentState and reach the manager and the board through
 * StarTournamentServices, testing both for null before use. The player's own row also tells the
 * board when it enters or leaves the viewport.
 */
#include "game/meta/startournament/StarTournamentViews.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/sync/UnsentProgress.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/GameManager.h"
#include "game/meta/shared/leaderboard/UILeaderboard.h"
#include "game/meta/shared/leaderboard/UILeaderboardParticipantItem.h"
#include "game/meta/startournament/StarTournamentAnalyticsHandler.h"
#include "game/meta/startournament/StarTournamentLeaderboard.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentServices.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/startournament/StarTournamentTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UILockedBadgeHint.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"
#include "game/util/ITime.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr float TooltipFadeSeconds = 0.2f;
// Counted from the end of the fade-in, so an untouched tooltip lasts 0.2 + 2.5 + 0.2 = 2.9 seconds
// from tap to gone.
constexpr float TooltipShownSeconds = 2.5f;
// ClickOnButton compares with a strict less-than: with exactly one hour left the invitation still
// opens, with 59 minutes left the player gets the too-late message.
const TimeSpan LastHourToJoin = TimeSpan::FromHours(1);

void LightHaptic() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

// Drops the message silently when there is no alert widget to show it.
void Toast(const LocalizedString& text) {
    if (const Ref<AlertMessage> alert = StarTournamentServices::Alerts()) alert->ShowMessage(text.Get());
}

// Sort key for DisplayOrder: a lower number is shown earlier. A type that is not listed falls into
// the last group, so a new reward type needs a case here to be placed any sooner.
int Group(RewardType type) {
    switch (type) {
    case RewardType::Coin: return 0;
    case RewardType::Bonus_Compass:
    case RewardType::Bonus_Enlarge:
    case RewardType::Bonus_Magnet:
    case RewardType::Bonus_TimeFreeze: return 1;
    case RewardType::Bonus_Chrono:
    case RewardType::Bonus_Lightning: return 2;
    default: return 3;
    }
}

} // namespace

REGISTER_TYPE(StarTournamentHomeButton);
REGISTER_TYPE(StarTournamentPopUp);
REGISTER_TYPE(StarTournamentPlayerRank);
REGISTER_HANDLER(StarTournamentHomeButton, ClickOnButton);
REGISTER_HANDLER(StarTournamentPopUp, ClickOnStart);
REGISTER_HANDLER(StarTournamentPopUp, ClickOnClose);
REGISTER_HANDLER(StarTournamentPlayerRank, OnRewardClick);

bool StarTournamentHomeButton::IsAvailable() {
    if (!StarTournamentTunables::Enabled(*StarTournamentServices::Tunables()) ||
        !PfdSaveGame::TryGet<StarTournamentState>())
        return false;
    try {
        const EventSchedule windows = EventStartDateAndDurationHelper::GetStartDatesAndDurations(
            StarTournamentTunables::StartDateAndDuration(*StarTournamentServices::Tunables()));
        // The lookup uses the current UTC hour with its minutes cut off: 14:37 is looked up as
        // 14:00. Availability therefore changes on whole hours.
        const DateTime now = StarTournamentServices::Clock()->UtcNow();
        return EventStartDateAndDurationHelper::GetActiveEventIndex(windows, now.Date().AddHours(now.Hour())) >= 0;
    } catch (const std::invalid_argument&) {
        // A schedule that raises invalid_argument counts as no active window, which hides the
        // badge instead of letting the exception reach Init.
        return false;
    }
}

void StarTournamentHomeButton::Describe(Fields& fields) {
    fields("notClaimableGo", notClaimableGo);
    fields("claimableGo", claimableGo);
    fields("finishedGo", finishedGo);
    fields("timerTmp", timerTmp);
    fields("rankTmp", rankTmp);
    fields("unlockedView", unlockedView);
    fields("lockedView", lockedView);
    fields("lockedLevelText", lockedLevelText);
}

MetaFeatureBadgePosition StarTournamentHomeButton::Position() const {
    return StarTournamentServices::Tunables()->GetMetaFeatureBadgePosition("star_tournament");
}

void StarTournamentHomeButton::OnCreate() {
    _instance = this;
}

void StarTournamentHomeButton::OnDestroy() {
    // A newer button may already have taken the slot; destroying the older one must not clear it.
    if (_instance == this) _instance = {};
    UILegacyFeatureBadge::OnDestroy();
}

void StarTournamentHomeButton::Init() {
    // Set here as well as in OnCreate, so Instance() is filled whichever of the two runs first.
    _instance = this;
    SetShouldBeVisible(IsAvailable());
}

void StarTournamentHomeButton::ToggleAndCheckLockState(bool isEnabled) {
    // The caller can hide the button but cannot force it to show: true still gives a hidden button
    // when IsAvailable says no.
    SetShouldBeVisible(isEnabled && IsAvailable());
}

void StarTournamentHomeButton::Start() {
    LevelUnlock(StarTournamentTunables::LevelAppearance(*StarTournamentServices::Tunables()),
                [this](bool unlocked) { SetLevelUnlocked(unlocked); });
}

// Exactly one of the two views is active. The required level is read again from the tunables,
// since the callback passes nothing but the flag, and it goes both to the label and to the hint on
// the locked view.
void StarTournamentHomeButton::SetLevelUnlocked(bool isUnlocked) {
    unlockedView->SetActive(isUnlocked);
    lockedView->SetActive(!isUnlocked);
    if (!isUnlocked) {
        const int level = StarTournamentTunables::LevelAppearance(*StarTournamentServices::Tunables());
        lockedLevelText->SetText(LocalizedStringsDatabase::MetaUnlock.Format(level));
        UILockedBadgeHint::SetLevel(lockedView, level);
    }
}

void StarTournamentHomeButton::OnEnable() {
    const auto state = PfdSaveGame::TryGet<StarTournamentState>();
    if (!StarTournamentTunables::Enabled(*StarTournamentServices::Tunables()) || !state) return;
    timerTmp->SetText("");
    // The saved place fills in until UpdateRank brings the one from the board. A rank of 0 means
    // no place yet and gives an empty string, which hides the disc.
    ShowRank(state->Rank != 0 && state->FirstTimeOpened && state->HasJoinedTournament ? std::to_string(state->Rank)
                                                                                      : std::string());
    // The registration is bound to WhileEnabled() and made again at each enabling, so the callback
    // goes with the enabled state of the badge.
    if (IPlayfabManager* playfab = StarTournamentServices::Backend())
        playfab->RegisterTimerCallback(WhileEnabled(), [this](DateTime) { UpdateTimerLabel(); });
    // Called once directly so that the label does not stay blank until the first timer callback.
    UpdateTimerLabel();
}

// Chooses one of three states at each timer callback. Still running: notClaimableGo. Over with,
// say, 2 rewards: claimableGo. Over with 0 rewards: finishedGo.
void StarTournamentHomeButton::UpdateTimerLabel() {
    const auto manager = StarTournamentServices::Manager();
    if (!manager) return;
    if (!manager->StarTournamentInitialized) return timerTmp->SetText("");
    timerTmp->SetText(manager->GetFormattedTimeUntilEndOfTournament());
    const bool over = manager->IsTournamentOver();
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    // A missing board counts as no rewards, so an ended tournament shows as finished until a later
    // callback finds the board.
    const int rewards = board ? board->CurrentPlayerRewardsAmount() : 0;
    claimableGo->SetActive(over && rewards > 0);
    finishedGo->SetActive(over && rewards < 1);
    notClaimableGo->SetActive(!over);
    if (over) ShowRank({});
    // A player who never joined has nothing to come back for once the tournament is over. The
    // button stays hidden until Init or ToggleAndCheckLockState decides its visibility again.
    if (over && !StarTournamentManager::State().HasJoinedTournament) SetShouldBeVisible(false);
}

void StarTournamentHomeButton::UpdateRank() {
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    if (!board) return;
    StarTournamentState& state = StarTournamentManager::State();
    const bool shown = state.FirstTimeOpened && board->PlayerRank != 0 && state.HasJoinedTournament;
    ShowRank(shown ? std::to_string(board->PlayerRank) : std::string());
    // The place follows the board, whose stars are the progress: noting it here is not.
    UnsentProgress::Bookkeeping(state, [&] {
        // Saved even when the place is not shown, because OnEnable applies its own test to the
        // stored value before showing it.
        state.Rank = board->PlayerRank;
        PfdSaveGame::SetDirty<StarTournamentState>();
    });
}

void StarTournamentHomeButton::ShowRank(std::string rank) {
    // The place sits on a disc of its own, which goes with it.
    rankTmp->GetNode()->Parent()->SetActive(!rank.empty());
    rankTmp->SetText(std::move(rank));
}

void StarTournamentHomeButton::ClickOnButton() {
    LightHaptic();
    const Ref<ConnectivityManager> connectivity = StarTournamentServices::ConnectivityComponent();
    // Tested before anything else, so that without a connection neither the board nor the
    // invitation opens, whether or not the player has joined.
    if (!connectivity || !connectivity->PseudoinstantConnectivityTest())
        return Toast(LocalizedStringsDatabase::StarTournamentErrorNoConnection);
    const auto manager = StarTournamentServices::Manager();
    if (!manager) return;
    if (StarTournamentManager::State().HasJoinedTournament) {
        if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
            board->OpenLeaderboard();
    } else if (manager->GetTimeUntilEndOfTournament() < LastHourToJoin) {
        Toast(LocalizedStringsDatabase::StarTournamentErrorTooLate);
    } else if (const Ref<StarTournamentPopUp> popup = StarTournamentServices::JoinPopup()) {
        popup->Show({});
    }
}

void StarTournamentPopUp::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("timerTmp", timerTmp);
}

void StarTournamentPopUp::OnCreate() {
    _instance = this;
    // A closed popup starts inactive; Show activates it again before opening it.
    if (State() == States::Closed) SetActive(false);
}

void StarTournamentPopUp::OnDestroy() {
    if (_instance == this) _instance = {};
    UIPopup::OnDestroy();
}

void StarTournamentPopUp::OnEnable() {
    UIPopup::OnEnable();
    // The time passed in is ignored and the label is read from the manager, which is why the
    // direct call below can pass a default DateTime.
    const auto update = [this](DateTime) {
        if (const auto manager = StarTournamentServices::Manager())
            timerTmp->SetText(manager->GetFormattedTimeUntilEndOfTournament());
    };
    if (IPlayfabManager* playfab = StarTournamentServices::Backend())
        playfab->RegisterTimerCallback(WhileEnabled(), update);
    update(DateTime());
}

Task<bool> StarTournamentPopUp::OpenAsync() {
    const CompletionSource<bool> closed;
    // The callback holds its own copy of the source, so the task can still be completed after this
    // function has returned. The result is true for either button: whoever awaits it learns of the
    // closing, not of the choice.
    Show([closed] { closed.SetResult(true); });
    return closed.GetTask();
}

void StarTournamentPopUp::Show(Action callbackOnClose) {
    // One callback is held at a time; a later Show replaces it.
    _callbackOnClose = std::move(callbackOnClose);
    // The popup object is reused, so a Start from an earlier showing must not count for this one.
    clickedOnStart = false;
    SetActive(true);
    Open();
}

void StarTournamentPopUp::ClickOnStart() {
    // A tap that arrives while the popup takes no input is dropped here, before it can change the
    // choice, play the sound or subscribe again.
    if (!TakesInput()) return;
    LightHaptic();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
    // This just notes the choice. Joining itself waits for OnClosed, so the state is unchanged
    // while the popup closes.
    clickedOnStart = true;
    if (const auto manager = StarTournamentServices::Manager())
        if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
            board->onUpdateRanking.Subscribe(manager.get(), &StarTournamentManager::UpdateRankingOnHomeButton);
    Close();
}

void StarTournamentPopUp::ClickOnClose() {
    if (!TakesInput()) return;
    LightHaptic();
    clickedOnStart = false;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
    Close();
}

// Settles the outcome once the popup has closed. The is_auto_start entry is written before the two
// events go out, and the joined flag after them. The caller's callback comes last, so it sees the
// finished state.
void StarTournamentPopUp::OnClosed() {
    UIPopup::OnClosed();
    StarTournamentState& state = StarTournamentManager::State();
    // True when the popup closed without a tap on Start, false after one.
    state.AnalyticsDict.Set("is_auto_start", !clickedOnStart);
    StarTournamentAnalyticsHandler::SendEventInvitationAnalytics();
    StarTournamentAnalyticsHandler::SendEventStartAnalytics();
    if (clickedOnStart) {
        state.HasJoinedTournament = true;
        const Ref<UIManager> screens = StarTournamentServices::Screens();
        if (screens && screens->Home) screens->Home->OpenStartGamePopup();
        if (const Ref<GameManager> game = StarTournamentServices::GameComponent()) game->HasOpenedStartGamePopup = true;
    }
    PfdSaveGame::SetDirty<StarTournamentState>();
    // The member is emptied before the call, so a callback that opens the popup again can store
    // its own without having it wiped afterwards.
    if (Action closed = std::exchange(_callbackOnClose, {})) closed();
}

std::vector<RewardSettings> StarTournamentPlayerRank::DisplayOrder(std::vector<RewardSettings> rewards) {
    // The sort must be stable to keep the table's order inside a group. Lightning, Compass, Coin,
    // Magnet have the keys 2, 1, 0, 1 and come out as Coin, Compass, Magnet, Lightning.
    std::ranges::stable_sort(rewards, {}, [](const RewardSettings& reward) { return Group(reward.Type); });
    return rewards;
}

bool StarTournamentPlayerRank::IsCurrentPlayer(const std::string& id) {
    return id == SocialEventManager::LocalPlayerId();
}

void StarTournamentPlayerRank::Describe(Fields& fields) {
    fields("row", row);
    fields("rewardsCanvasGroup", rewardsCanvasGroup);
    fields("visualRewards", visualRewards);
    fields("starsBg", starsBg);
    fields("starsBgDefault", starsBgDefault);
    fields("starsBgPlayer", starsBgPlayer);
    fields("rewardImage", rewardImage);
    fields("rewardsScales", rewardsScales);
}

void StarTournamentPlayerRank::OnCreate() {
    _list = GetInParents<ScrollView>();
    // Only the player's row watches where it is.
    SetTicking(false);
    row->PlaceShown.Subscribe(this, &StarTournamentPlayerRank::ShowPlace);
}

void StarTournamentPlayerRank::ShowPlace(int place) {
    // A row without participant data counts as another player's: it gets the default stars and
    // does not tick.
    const bool mine = row->ParticipantData() && IsCurrentPlayer(row->ParticipantData()->Id());
    starsBg->SetSprite(mine ? starsBgPlayer : starsBgDefault);
    // The group is clamped to the last scale: with three scales, group 4 uses index 2. The test
    // for empty must come first, since size() - 1 would wrap around on an empty vector.
    if (!rewardsScales.empty())
        rewardImage->SetLocalScale(
            rewardsScales[std::min(size_t(StarTournamentLeaderboard::PlaceGroup(place)), rewardsScales.size() - 1)]);
    // A row that was the player's and is another's now says nothing more of where the player is.
    if (!mine) _side.reset();
    // LateUpdate uses _list without a null test and relies on this condition to run for rows
    // inside a list alone.
    SetTicking(mine && _list);
}

void StarTournamentPlayerRank::LateUpdate() {
    const ListSide side = SideInViewport(*Get<RectTransform>(), *_list->Viewport());
    // An empty _side equals no side, so the first tick after a reset reports where the row is.
    // After that the board hears of changes, not of every frame.
    if (_side == side) return;
    _side = side;
    side == ListSide::Visible ? OnBecomeVisible() : OnBecomeInvisible(side);
}

void StarTournamentPlayerRank::OnBecomeVisible() {
    if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
        board->HidePlayerRankOutsideView();
}

void StarTournamentPlayerRank::OnBecomeInvisible(ListSide side) {
    if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
        board->ShowPlayerRankOutsideView(side);
}

void StarTournamentPlayerRank::OnEnable() {
    // An enabled row starts with its tooltip hidden and both flags cleared, whatever state it was
    // disabled in.
    rewardsCanvasGroup->Alpha = 0;
    showingRewards = changingRewardState = false;
    if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
        board->OnScrollLeaderboard.Subscribe(WhileEnabled(), [this] {
            // Scrolling hides the tooltip at once, without a fade. A tooltip still fading in is
            // left alone, as showingRewards turns true when that fade ends.
            if (!showingRewards) return;
            rewardsCanvasGroup->Alpha = 0;
            showingRewards = false;
        });
}

// The place is the participant's position in the board's ranking, counted from 1: index 0 gives 1,
// index 4 gives 5. Without a board, a row, participant data or a match it is 0.
int StarTournamentPlayerRank::Rank() const {
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    if (!board || !row || !row->ParticipantData()) return 0;
    const SocialEventPlayers& ranking = board->RankingInfos();
    const std::string id = row->ParticipantData()->Id();
    const auto found = std::ranges::find(ranking, id, &SocialEventPlayersData::id);
    return found == ranking.end() ? 0 : int(found - ranking.begin()) + 1;
}

void StarTournamentPlayerRank::SetRewards(int rank) {
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    // Replaces the list of the last tap; without a board the list is empty and OnRewardClick then
    // shows nothing.
    rewards = board ? DisplayOrder(board->RewardsOfPlace(rank)) : std::vector<RewardSettings>();
    for (size_t slot = 0; slot < visualRewards.size(); ++slot) {
        const Ref<VisualRewardInLeaderboard>& view = visualRewards[slot];
        // With three rewards, slots 0 to 2 are filled, slots 1 and 2 carry a plus, and the
        // remaining slots are switched off. Rewards beyond the number of slots are not drawn.
        const bool used = slot < rewards.size();
        view->SetActive(used);
        if (view->plusObject) view->plusObject->SetActive(used && slot > 0);
        if (used)
            view->SetReward(IApp::Settings().GetRewardSprite(rewards[slot].Type),
                            RewardQuantityTextHelper::GetRewardQuantityText(rewards[slot]));
    }
}

void StarTournamentPlayerRank::OnRewardClick() {
    // Worked out at each tap, because the row's participant or the ranking may have changed since
    // the last one.
    SetRewards(Rank());
    if (!rewards.empty()) ShowRewards();
}

void StarTournamentPlayerRank::ShowRewards() {
    // Taps during a fade, or while the tooltip is up, are ignored, so the timer is not extended.
    if (changingRewardState || showingRewards) return;
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    if (board) {
        // The board remembers the last row that showed its rewards, which lets a new row hide the
        // previous one. The comparison keeps a row from hiding itself.
        if (board->LastRewardsShown && board->LastRewardsShown != Ref<StarTournamentPlayerRank>(this))
            board->LastRewardsShown->HideRewards();
        board->LastRewardsShown = this;
    }
    LightHaptic();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble);
    changingRewardState = true;
    UiTween::Fade(rewardsCanvasGroup, 1, TooltipFadeSeconds).OnComplete([this] {
        // A scroll can hide the tooltip and leave its timer pending. Killing it here keeps that
        // older timer from cutting the new showing short.
        Tween::Kill(GetNode());
        Tween::After(GetNode(), TooltipShownSeconds, [this] { HideRewards(); });
        showingRewards = true;
        changingRewardState = false;
    });
}

void StarTournamentPlayerRank::HideRewards() {
    if (changingRewardState || !showingRewards) return;
    // Cancels the pending timer when the hiding comes early, as when another row shows its
    // rewards.
    Tween::Kill(GetNode());
    // Blocks both ShowRewards and HideRewards until the fade is over; the completion clears both
    // flags together, and the next tap can show the tooltip again.
    changingRewardState = true;
    UiTween::Fade(rewardsCanvasGroup, 0, TooltipFadeSeconds).OnComplete([this] {
        showingRewards = changingRewardState = false;
    });
}

} // namespace pitfold
