/*
 * Turns the fetched battle and the player's own record of it into a screen with a ladder bar, two
 * tabbed boards and, once the battle has expired, a result with a claim. The view model wraps the
 * ladder's steps for the bar and rebuilds the boards when the fetched data changes. The view
 * refreshes it before opening, binds each board when its tab is first shown, animates the bar
 * after opening and then stores what was seen. The button handlers ignore taps until that last
 * step, and pending rewards open after the screen closes.
 */
#include "game/meta/battles/teambattle/TeamBattleMainScreen.h"

#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/shared/progression/UIProgressionBar.h"
#include "game/meta/shared/progression/UIRewardsTooltip.h"

namespace pitfold {
namespace {

/// A step of the ladder as the bar and the tooltip read it.
class LadderStep final : public IProgressionBarMilestone {
public:
    explicit LadderStep(const MetaFeatureMilestone& milestone) : Milestone(milestone) {}
    int PointsRequired() const override { return Milestone.PointsRequired; }
    const std::vector<RewardSettings>& Rewards() const override { return Milestone.Rewards; }

    // Held by reference, and its address is what `Wrap` compares, so the config's list of steps
    // must not be reallocated or replaced while the view model lives.
    const MetaFeatureMilestone& Milestone;
};

} // namespace

TeamBattleMainScreenViewModel::TeamBattleMainScreenViewModel(std::shared_ptr<TeamBattleModel> model)
    : MetaFeatureMainScreenViewModel(model), _model(std::move(model)) {
    // The loop variable has to stay a reference: a copy would leave each entry pointing at a local
    // that is gone after its turn.
    for (const MetaFeatureMilestone& milestone : _model->Milestones())
        _milestones.push_back(std::make_shared<LadderStep>(milestone));
}

// Matches by the step's address, not its number. The model returns pointers into the list that the
// entries were built from, so a copied milestone would find nothing and give null.
ProgressionBarMilestone TeamBattleMainScreenViewModel::Wrap(const MetaFeatureMilestone* milestone) const {
    if (!milestone) return nullptr;
    const auto found = std::ranges::find_if(_milestones, [&](const ProgressionBarMilestone& step) {
        return &static_cast<const LadderStep&>(*step).Milestone == milestone;
    });
    return found == _milestones.end() ? nullptr : *found;
}

// The cast is unchecked: pass just the entries that this view model handed out.
const MetaFeatureMilestone& TeamBattleMainScreenViewModel::Unwrap(const IProgressionBarMilestone& milestone) const {
    return static_cast<const LadderStep&>(milestone).Milestone;
}

// Clearing the flags along with the boards makes the next `RefreshDataBeforeOpen` rebuild them
// even if the cached battle still has the same timestamp.
void TeamBattleMainScreenViewModel::OnPlayerLeftTeam() {
    PlayerLeaderboardViewModel.reset();
    TeamLeaderboardViewModel.reset();
    IsPlayerLeaderboardInitialized = IsTeamLeaderboardInitialized = false;
}

// The count is the one this view model last stored, converted to points inside a step, so it
// belongs with `LastViewedMilestone` and not with the whole ladder.
int TeamBattleMainScreenViewModel::LastViewedProgress() const {
    const auto battle = _model->BattleState().BattleData(_model->BattleState().CurrentEventId);
    return battle ? _model->GetPointsProgress(battle->CollectedItems.GetLastSeen(*this)) : 0;
}

int TeamBattleMainScreenViewModel::CurrentProgress() const {
    const auto battle = _model->BattleState().BattleData(_model->BattleState().CurrentEventId);
    return battle ? _model->GetPointsProgress(battle->CollectedItems.Current()) : 0;
}

ProgressionBarMilestone TeamBattleMainScreenViewModel::CurrentMilestone() const {
    bool last = false;
    return Wrap(_model->GetCurrentMilestone(last));
}

ProgressionBarMilestone TeamBattleMainScreenViewModel::LastViewedMilestone() const {
    return Wrap(_model->GetLastViewedMilestone());
}

// Comparing pointers is enough here, because `Wrap` returns the very entries kept in
// `_milestones`. Without a current step the index is -1.
int TeamBattleMainScreenViewModel::CurrentMilestoneIndex() const {
    const ProgressionBarMilestone current = CurrentMilestone();
    const auto found = std::ranges::find(_milestones, current);
    return current && found != _milestones.end() ? int(found - _milestones.begin()) : -1;
}

bool TeamBattleMainScreenViewModel::IsActive(const IProgressionBarMilestone& milestone) const {
    return _model->IsActive(Unwrap(milestone));
}

bool TeamBattleMainScreenViewModel::IsInactive(const IProgressionBarMilestone& milestone) const {
    return _model->IsInactive(Unwrap(milestone));
}

bool TeamBattleMainScreenViewModel::IsClaimed(const IProgressionBarMilestone& milestone) const {
    return _model->IsClaimed(Unwrap(milestone));
}

bool TeamBattleMainScreenViewModel::IsCompleted(const IProgressionBarMilestone& milestone) const {
    return _model->IsCompleted(Unwrap(milestone));
}

// Goes by the fetched battle, while the progress methods go by the record under `CurrentEventId`.
// Without a fetched battle there is no result to show.
bool TeamBattleMainScreenViewModel::DisplayFinalScreen() const {
    const std::shared_ptr<TeamBattleDTO> battle = _model->BattleState().CachedBattle();
    return battle && battle->HasEventExpired();
}

bool TeamBattleMainScreenViewModel::RefreshDataBeforeOpen() {
    const std::shared_ptr<TeamBattleDTO> battle = _model->BattleState().CachedBattle();
    if (battle) {
        // The same timestamp is not enough to keep the boards: both must also have been bound. If
        // the player never opened the second tab, the next opening rebuilds the pair.
        if (_lastFetchTime == battle->CacheTimestamp && IsPlayerLeaderboardInitialized && IsTeamLeaderboardInitialized)
            return false;
        _lastFetchTime = battle->CacheTimestamp;
        PlayerLeaderboardViewModel = std::make_shared<TeamBattlePlayerLeaderboardViewModel>(_model, *battle);
        TeamLeaderboardViewModel = std::make_shared<TeamBattleTeamLeaderboardViewModel>(_model, *battle);
    } else {
        PlayerLeaderboardViewModel.reset();
        TeamLeaderboardViewModel.reset();
    }
    // New or dropped boards have not been bound to the view yet, so `ShowTab` has to initialize
    // them again.
    IsPlayerLeaderboardInitialized = IsTeamLeaderboardInitialized = false;
    return true;
}

void TeamBattleMainScreenViewModel::CacheLastSeen() {
    TeamBattleState& state = _model->BattleState();
    const auto battle = state.BattleData(state.CurrentEventId);
    if (!battle) return;
    // Both old values are read before they are overwritten below; they decide whether anything
    // changed and a save is worth making.
    const int seenItems = battle->CollectedItems.GetLastSeen(*this);
    const int seenMilestone = battle->LastViewedMilestone;
    battle->CollectedItems.CacheLastSeen(*this);
    bool last = false;
    const MetaFeatureMilestone* current = _model->GetCurrentMilestone(last);
    // With the whole ladder done this is the last step, since the model keeps returning it; -1
    // stands for a ladder without steps.
    battle->LastViewedMilestone = current ? current->Step : -1;
    if (seenItems != battle->CollectedItems.Current() || seenMilestone != battle->LastViewedMilestone) {
        state.SetAsDirty();
        state.TrySave();
    }
}

REGISTER_TYPE(TeamBattleMainScreenView);

void TeamBattleMainScreenView::Describe(Fields& fields) {
    UIMetaFeatureMainScreen::Describe(fields);
    fields("_progressionBar", _progressionBar);
    fields("_progressionBarButton", _progressionBarButton);
    fields("_rewardsTooltip", _rewardsTooltip);
    fields("_rewardsTooltipCloseButton", _rewardsTooltipCloseButton);
    fields("_playerLeaderboard", _playerLeaderboard);
    fields("_teamLeaderboard", _teamLeaderboard);
    fields("_playerLeaderboardEnabledButtonSet", _playerLeaderboardEnabledButtonSet);
    fields("_teamLeaderboardEnabledButtonSet", _teamLeaderboardEnabledButtonSet);
    fields("_playerLeaderboardButton", _playerLeaderboardButton);
    fields("_teamLeaderboardButton", _teamLeaderboardButton);
    fields("_claimRewardsButton", _claimRewardsButton);
    fields("_rewardBackground", _rewardBackground);
    fields("_rewardsText", _rewardsText);
    fields("_noRewardsText", _noRewardsText);
    fields("_claimRewardsPanel", _claimRewardsPanel);
    fields("_teamEndPositionLocale", _teamEndPositionLocale);
    fields("_teamEndPositionTexts", _teamEndPositionTexts);
    fields("_teamEndPositionChest", _teamEndPositionChest);
    fields("_notContributingPlayerText", _notContributingPlayerText);
}

// `ViewModel` must be set and be of this type before any method of the view runs, as nothing here
// checks it.
TeamBattleMainScreenViewModel& TeamBattleMainScreenView::Battle() const {
    return static_cast<TeamBattleMainScreenViewModel&>(*ViewModel);
}

Task<> TeamBattleMainScreenView::ActionBeforeOpen() {
    // Blocks the handlers until `ActionAfterOpen` has finished with the bar, so a tap cannot close
    // the screen or switch tabs halfway.
    _canInteract = false;
    TeamBattleMainScreenViewModel& battle = Battle();
    const std::shared_ptr<TeamBattleMainScreenViewModel> shared =
        std::static_pointer_cast<TeamBattleMainScreenViewModel>(ViewModel);
    // Has to run before `ShowTab`, which binds the boards that this call builds and relies on the
    // flags it clears.
    if (battle.RefreshDataBeforeOpen()) {
        _progressionBar->Initialize(shared);
        _rewardsTooltip->Initialize(shared, battle.CurrentMilestoneIndex(), battle.AllMilestones(), false);
        _notContributingPlayerText->SetActive(!battle.CanPlayerContribute());
    }
    _rewardsTooltip->SetActive(false);
    // Each opening starts on the team tab. This also binds the team's board before its reward for
    // a place is asked for below.
    ShowTab(false);

    const bool final = battle.DisplayFinalScreen();
    // The result's parts are hidden first on each opening, because the same view may have shown
    // them last time and a running battle returns early.
    for (const Ref<Node>& part : {_rewardBackground, _rewardsText, _noRewardsText, _claimRewardsPanel})
        part->SetActive(false);
    _teamEndPositionChest->SetActive(false);
    if (!final) co_return;
    const bool pending = battle.HasPendingRewards();
    _rewardBackground->SetActive(true);
    _rewardsText->SetActive(pending);
    _claimRewardsPanel->SetActive(pending);
    _noRewardsText->SetActive(!pending);
    const int place = battle.TeamLeaderboardViewModel ? battle.TeamLeaderboardViewModel->LeaderboardPlayerRank() : 0;
    for (const Ref<TextLabel>& text : _teamEndPositionTexts)
        text->SetText(_teamEndPositionLocale.Format(place + 1));
    if (const AssetRef<Sprite> chest = _teamLeaderboard->GetRewardAtRank(place)) {
        _teamEndPositionChest->SetSprite(chest);
        _teamEndPositionChest->SetActive(true);
    }
}

// Animates from the step last seen to the current one. What was seen is stored afterwards, since
// storing it first would erase the starting point of the animation.
Task<> TeamBattleMainScreenView::ActionAfterOpen() {
    const TeamBattleMainScreenViewModel& battle = Battle();
    const ProgressionBarMilestone current = battle.CurrentMilestone();
    const ProgressionBarMilestone seen = battle.LastViewedMilestone();
    // Every path must end up here, directly or as the animation's callback; otherwise the handlers
    // stay blocked.
    const auto done = [this] {
        Battle().CacheLastSeen();
        _canInteract = true;
    };
    if (!current || !seen || battle.HasCompletedAndViewedAllMilestones()) {
        done();
        co_return;
    }
    std::vector<ProgressionBarMilestone> affected;
    bool within = false;
    // Collects the steps from the seen one through the current one, both included. With steps A,
    // B, C, D, seen B and current D, the list is B, C, D; if both are B, it is just B.
    for (const ProgressionBarMilestone& milestone : battle.AllMilestones()) {
        within = within || milestone == seen;
        if (within) affected.push_back(milestone);
        if (milestone == current) break;
    }
    // Happens when the seen step lies after the current one: the loop stops at the current step
    // before it meets the seen one.
    if (affected.empty()) affected.push_back(current);
    (void)_progressionBar->AnimateProgress(battle.CurrentProgress(), std::move(affected), done);
}

// Claiming happens here and not in a button handler, so closing with either button leads to the
// rewards. They are awaited before the base finishes the close.
Task<> TeamBattleMainScreenView::ActionAfterClose() {
    if (Battle().HasPendingRewards()) co_await Battle().OpenRewardsScreenAsync();
    co_await UIMetaFeatureMainScreen::ActionAfterClose();
}

void TeamBattleMainScreenView::OnCloseButtonClicked() {
    if (_canInteract) UIMetaFeatureMainScreen::OnCloseButtonClicked();
}

void TeamBattleMainScreenView::OnInfoButtonClicked() {
    if (_canInteract) UIMetaFeatureMainScreen::OnInfoButtonClicked();
}

void TeamBattleMainScreenView::SubscribeToButtonEvents() {
    UIMetaFeatureMainScreen::SubscribeToButtonEvents();
    // Drops what is subscribed to the close button so far, the base's handler included, so that
    // one tap runs just the handler added next.
    View->CloseButton->OnClick.Clear();
    View->CloseButton->OnClick.Subscribe(this, &TeamBattleMainScreenView::OnCloseButtonClicked);
    _playerLeaderboardButton->OnClick.Subscribe(this, [this] {
        // A tap on the tab that is already open does nothing.
        if (_canInteract && !_playerLeaderboardEnabled) ShowTab(true);
    });
    _teamLeaderboardButton->OnClick.Subscribe(this, [this] {
        if (_canInteract && _playerLeaderboardEnabled) ShowTab(false);
    });
    // Claiming is simply closing: `ActionAfterClose` then opens the pending rewards.
    _claimRewardsButton->OnClick.Subscribe(this, &TeamBattleMainScreenView::OnCloseButtonClicked);
    _progressionBarButton->OnClick.Subscribe(this, &TeamBattleMainScreenView::OnClickSoloProgressionBar);
    _rewardsTooltipCloseButton->OnClick.Subscribe(this, &TeamBattleMainScreenView::OnClickRewardsTooltipClose);
}

void TeamBattleMainScreenView::UnsubscribeToButtonEvents() {
    UIMetaFeatureMainScreen::UnsubscribeToButtonEvents();
    for (const Ref<Button>& button : {_playerLeaderboardButton, _teamLeaderboardButton, _claimRewardsButton,
                                      _progressionBarButton, _rewardsTooltipCloseButton})
        if (button) button->OnClick.Clear();
}

void TeamBattleMainScreenView::OnClickSoloProgressionBar() {
    if (!_canInteract) return;
    _rewardsTooltip->SetActive(true);
    _rewardsTooltip->CenterOnMilestone();
}

void TeamBattleMainScreenView::OnClickRewardsTooltipClose() {
    if (_canInteract) _rewardsTooltip->SetActive(false);
}

// Switches the visible board and binds it on its first showing since the last rebuild. The flags
// live in the view model, so rebuilding the boards there is what makes this view bind them anew.
// Without a board the tab still switches, and its flag stays false so that a later board can be
// bound.
void TeamBattleMainScreenView::ShowTab(bool playerLeaderboard) {
    TeamBattleMainScreenViewModel& battle = Battle();
    _playerLeaderboardEnabledButtonSet->SetActive(playerLeaderboard);
    _teamLeaderboardEnabledButtonSet->SetActive(!playerLeaderboard);
    _playerLeaderboard->SetActive(playerLeaderboard);
    _teamLeaderboard->SetActive(!playerLeaderboard);
    _playerLeaderboardEnabled = playerLeaderboard;
    if (playerLeaderboard && !battle.IsPlayerLeaderboardInitialized && battle.PlayerLeaderboardViewModel) {
        const auto board = battle.PlayerLeaderboardViewModel;
        // The callback holds its own shared pointer, so the board it reports ranks to outlives a
        // reset in the view model.
        _playerLeaderboard->Initialize(board, true, [board](int rank) { board->CacheLeaderboardRank(rank); });
        battle.IsPlayerLeaderboardInitialized = true;
    } else if (!playerLeaderboard && !battle.IsTeamLeaderboardInitialized && battle.TeamLeaderboardViewModel) {
        const auto board = battle.TeamLeaderboardViewModel;
        _teamLeaderboard->Initialize(board, true, [board](int rank) { board->CacheLeaderboardRank(rank); });
        battle.IsTeamLeaderboardInitialized = true;
    }
}

} // namespace pitfold
