/*
 * Draws the solo climb as a tall scrolling ladder of chambers, with a progress bar, a driller and
 * her tunnel, and handles the claiming of rewards. The manager owns the real progress; the screen
 * keeps a saved snapshot of how much of it has been shown. Updates go from manager to snapshot to
 * DisplayState, which rebuilds the whole picture, and a snapshot that lags behind is drawn first
 * and then climbed from. Positions depend on each other: chambers place markers, markers place
 * separators, and these place the bar, the driller and the tunnel, so the order in DisplayState
 * matters.
 */
#include "game/meta/races/solorace/UIRaceSoloScreen.h"

#include "core/Log.h"
#include "core/async/Wait.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/meta/races/solorace/UIRaceSoloCheckpoint.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {

REGISTER_TYPE(UIRaceSoloScreen);
REGISTER_HANDLER(UIRaceSoloScreen, OnClaimAllButtonClicked);
REGISTER_HANDLER(UIRaceSoloScreen, OnInfoButtonClicked);
REGISTER_HANDLER(UIRaceSoloScreen, OnInfoClosed);
REGISTER_HANDLER(UIRaceSoloScreen, OnContinueButtonClicked);

namespace {

// The ladder's measures, in the units of its content, from its foot.
constexpr float LadderFoot = 300;
// Chamber i has its foot at 300 + 1600 * i, so the first stands at 300 and the second at 1900.
constexpr float ChamberPitch = 1600;
constexpr float SurfaceHeight = 1100;
constexpr float MarkerX = -392;
constexpr float MarkerAboveClaimButton = 100;
constexpr float SeparatorSpan = 1100;
constexpr float SeparatorOnMargin = 20;
constexpr float BarWidth = 128;
constexpr float TunnelWidth = 223;
// Where the driller stands, and where the tunnel's top is, against the bar's fill.
constexpr float StartHeight = 100;
// The same 205 above the driller as TunnelAboveTivvy: she starts at 100, and 100 + 205 = 305.
constexpr float StartTunnelTop = 305;
// These four offsets belong together. Between checkpoints the driller is 250 below the bar's end
// and the tunnel's top 205 above her, which is the same place as 45 below the separator. Changing
// one alone makes the tunnel jump against her.
constexpr float BelowSeparator = 250;
constexpr float OnCheckpoint = 15;
constexpr float TunnelAboveTivvy = 205;
constexpr float TunnelBelowSeparator = 45;
constexpr float FocusShare = 0.35f;
constexpr float BubbleFlipShare = 0.5f;
constexpr float FirstTimeScrollDelay = 0.4f;
constexpr size_t MostRewardsOutOfChest = 3;
constexpr int MostSeparators = 99;

// A bare pointer, meant for use within one call. ClaimCheckpoint waits in the middle of its work
// and so holds a Ref instead.
RaceSoloManager* Manager() {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    return manager ? &*manager : nullptr;
}

float AnchoredY(const Ref<Node>& node) {
    return node->Get<RectTransform>()->AnchoredPosition().y;
}

UIChestReward::Rewards ChestContents(const std::vector<RewardSettings>& rewards) {
    UIChestReward::Rewards contents;
    for (const RewardSettings& reward : rewards)
        contents.push_back(
            {reward.Type, IApp::Settings().GetRewardSprite(reward.Type, ContainerStyle::None), reward.Quantity});
    return contents;
}

// Where there is no popup to show, onClose is run straight away, so a caller that counts on it
// still goes on.
void ShowChestPopup(const std::vector<RewardSettings>& rewards, bool collectAnimation, Action onClose = {}) {
    if (!RaceSoloServices::HasScreens() || !RaceSoloServices::Screens()->ChestRewards) {
        if (onClose) onClose();
        return;
    }
    RaceSoloServices::Screens()->ChestRewards->Show(ChestType::NONE, ChestContents(rewards),
                                                    LocalizedStringsDatabase::Reward.Get(), std::move(onClose), true,
                                                    collectAnimation);
}

} // namespace

void UIRaceSoloScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("timeLeftGo", timeLeftGo);
    fields("timeLeftLabel", timeLeftLabel);
    fields("descriptionLabel", descriptionLabel);
    fields("closeButton", closeButton);
    fields("scrollRect", scrollRect);
    fields("checkpointsContainer", checkpointsContainer);
    fields("checkpointTemplate", checkpointTemplate);
    fields("claimAllButton", claimAllButton);
    fields("continueButton", continueButton);
    fields("infoScreen", infoScreen);
    fields("tivvyRect", tivvyRect);
    fields("tivvyRectUp", tivvyRectUp);
    fields("tivvyTunnelTransform", tivvyTunnelTransform);
    fields("tivvyDigEffect", tivvyDigEffect);
    fields("tivvyThrusterEffect", tivvyThrusterEffect);
    fields("tivvyPanicEffect", tivvyPanicEffect);
    fields("tivvyAnimator", tivvyAnimator);
    fields("tivvyCaveObject", tivvyCaveObject);
    fields("tivvyOutsideObject", tivvyOutsideObject);
    fields("tivvyAOCaveObject", tivvyAOCaveObject);
    fields("tivvyDirtCaveObject", tivvyDirtCaveObject);
    fields("tivvyAOoutsideObject", tivvyAOoutsideObject);
    fields("progressionContainer", progressionContainer);
    fields("progressBar", progressBar);
    fields("progressBarSeparatorsTemplate", progressBarSeparatorsTemplate);
    fields("progressBarSeparatorsOffSprite", progressBarSeparatorsOffSprite);
    fields("progressBarSeparatorsOnSprite", progressBarSeparatorsOnSprite);
    fields("progressBarCheckPointLevelTemplate", progressBarCheckPointLevelTemplate);
    fields("progressBarPlayerAnchor", progressBarPlayerAnchor);
    fields("progressBarPlayerProgressionTransform", progressBarPlayerProgressionTransform);
    fields("progressBarPlayerProgressionLevelText", progressBarPlayerProgressionLevelText);
    fields("firstTimeScrollAnimationDuration", firstTimeScrollAnimationDuration);
    fields("debugTools", debugTools, Mark::Optional);
}

void UIRaceSoloScreen::OnCreate() {
    _instance = this;
    if (infoScreen) infoScreen->SetActive(false);
    if (debugTools) debugTools->SetActive(false);
    // The three templates only serve as patterns for Instantiate. They stay hidden, and so each
    // copy has to be switched on by the code that makes it.
    checkpointTemplate->GetNode()->SetActive(false);
    progressBarSeparatorsTemplate->SetActive(false);
    progressBarCheckPointLevelTemplate->SetActive(false);
}

void UIRaceSoloScreen::OnDestroy() {
    _popupTimeTracker.reset();
    UIScreenBase::OnDestroy();
}

void UIRaceSoloScreen::OnEnable() {
    UIScreenBase::OnEnable();
    // The timer callback captures this, so it is registered with WhileEnabled(), and again on each
    // enable. Without a backend no callback is registered.
    if (IPlayfabManager* backend = RaceSoloServices::Backend())
        backend->RegisterTimerCallback(WhileEnabled(), [this](DateTime now) { UpdateTimerLabel(now); });
}

// ---- Opening and closing --------------------------------------------------------------------------------------------

Task<> UIRaceSoloScreen::ActionAfterOpen() {
    // Drawn once the screen is active, since the climb is a routine of its own.
    RaceSoloManager* manager = Manager();
    if (!manager) co_return;
    // On the first visit the full score is drawn at once and the view travels down the ladder. On
    // later visits the view goes to the driller, and points not yet shown are climbed. The flag is
    // set as soon as the first scroll has been started, not when it ends.
    if (manager->HasFirstTimeProgressionAnimationBeenShown()) {
        UpdateStateAndDisplayWithAnimation(*manager);
        CallAfter(this, 0, [this] {
            FocusOnTivvy();
            // The climb through new points ends with a look for a claim of its own.
            if (!pointsUpdateRoutine) BringAClaimIntoView();
        });
    } else {
        UpdateStateAndDisplay(*manager);
        PlayFirstTimeProgressionAnimation();
        manager->SetHasFirstTimeProgressionAnimationBeenShown(true);
    }
    // Made on the first opening and kept for later ones; OnCloseAnimationComplete reads it and
    // then stops it.
    if (!_popupTimeTracker) _popupTimeTracker.emplace();
    _popupTimeTracker->StartTracking();
}

void UIRaceSoloScreen::OnCloseAnimationComplete() {
    // What the climb told is taken as seen once the player has closed it. A screen that goes with the scene before
    // then, as when the game starts again after a long absence or is closed, opens again by itself at the next home
    // visit, with the chests that it offered. The close is reported first, with the climb it showed: taking it as seen
    // may set aside a climb of a later window.
    const float seconds = _popupTimeTracker ? _popupTimeTracker->GetElapsedSeconds() : 0;
    if (_popupTimeTracker) _popupTimeTracker->StopTracking();
    if (RaceSoloManager* manager = Manager()) manager->OnProgressionScreenClosed(seconds);
    UIScreenBase::OnCloseAnimationComplete();
}

// ---- The saved position ---------------------------------------------------------------------------------------------

void UIRaceSoloScreen::InitializeStateIfNeeded() {
    // The saved snapshot is read once. After that the copy in memory leads, and the methods that
    // change it save it themselves.
    if (!state.IsInitialized) state = RaceSoloScreenState::Load();
}

// Works on the state passed in, which hides the member of the same name. ScoreProgressionCount is
// how many entries of the progression have been shown, so the score on display is at position
// count - 1.
void UIRaceSoloScreen::UpdateState(RaceSoloScreenState& state, const RaceSoloManager& manager) {
    state.SetEndTimeUtc(manager.CurrentEntryEndTimeUtc());
    state.ScoreProgressionCount = int(manager.CurrentEntryScoreProgression().size());
}

// Leaves the count behind on purpose: the gap between it and the manager's progression is what the
// climb still has to show.
void UIRaceSoloScreen::UpdateStateExceptScore(RaceSoloScreenState& state, const RaceSoloManager& manager) {
    state.SetEndTimeUtc(manager.CurrentEntryEndTimeUtc());
}

// Keeps the remembered best from being lower than the score on display. With scores 0, 3 and 5 at
// positions 0 to 2, a count of 3 and a best index of 1, 3 is less than 5 and the index moves to 2.
// An index below 1 means no best is recorded and is left alone, as in BestScore.
void UIRaceSoloScreen::ValidateScoreProgression(RaceSoloScreenState& state, const RaceSoloManager& manager) {
    const auto& progression = manager.CurrentEntryScoreProgression();
    const int shown = RaceSoloUtils::GetScoreAt(progression, state.ScoreProgressionCount - 1);
    if (state.BestScoreIndex >= 1 && RaceSoloUtils::GetScoreAt(progression, state.BestScoreIndex) < shown)
        state.BestScoreIndex = state.ScoreProgressionCount - 1;
}

// Both copies have to go: with only the stored one deleted, the next save would write the old
// state back from memory.
void UIRaceSoloScreen::ResetState() {
    RaceSoloScreenState::Delete();
    state = {};
}

// Shows the present score with no climb. The snapshot takes in the whole progression and is saved
// before drawing, so these points count as shown from here on.
void UIRaceSoloScreen::UpdateStateAndDisplay(const RaceSoloManager& manager) {
    InitializeStateIfNeeded();
    UpdateState(state, manager);
    RaceSoloScreenState::Save(state);
    DisplayState();
}

void UIRaceSoloScreen::UpdateStateAndDisplayWithAnimation(const RaceSoloManager& manager) {
    const int shownCount = state.IsInitialized ? state.ScoreProgressionCount : 0;
    // A climb needs a stored snapshot to start from and a count that differs from the manager's.
    // With 3 entries shown and 5 in the progression, the screen is drawn at position 2 and the
    // routine starts from there. Without a stored snapshot the score is simply drawn.
    if (RaceSoloScreenState::Exists() && shownCount != int(manager.CurrentEntryScoreProgression().size())) {
        InitializeStateIfNeeded();
        UpdateStateExceptScore(state, manager);
        RaceSoloScreenState::Save(state);
        DisplayState();
        FocusOnTivvy();
        // Started after DisplayState, which stops any running routine and would end this one too.
        pointsUpdateRoutine = StartRoutine(PointsUpdateRoutine());
        return;
    }
    InitializeStateIfNeeded();
    ValidateScoreProgression(state, manager);
    UpdateStateAndDisplay(manager);
}

int UIRaceSoloScreen::ScoreAt(int position) const {
    const RaceSoloManager* manager = Manager();
    return manager ? RaceSoloUtils::GetScoreAt(manager->CurrentEntryScoreProgression(), position) : 0;
}

// An index of 0 or less means that no best has been recorded, and the caller's fallback, the
// current score in DisplayState, stands in for it.
int UIRaceSoloScreen::BestScore(int fallback) const {
    return state.BestScoreIndex > 0 ? ScoreAt(state.BestScoreIndex) : fallback;
}

// ---- Drawing --------------------------------------------------------------------------------------------------------

Ref<UIRaceSoloCheckpoint> UIRaceSoloScreen::AddCheckpoint() {
    const Ref<UIRaceSoloCheckpoint> checkpoint = Instantiate(checkpointTemplate, {checkpointsContainer->GetNode()});
    checkpoint->GetNode()->SetName(fmt::format("checkpoint{}", checkpoints.size() + 1));
    checkpoint->GetNode()->SetActive(true);
    checkpoint->RewardButtonClicked.Subscribe(this, &UIRaceSoloScreen::OnRewardButtonClicked);
    checkpoint->ClaimButtonClicked.Subscribe(this, &UIRaceSoloScreen::OnClaimButtonClicked);
    // The marker goes under its template's parent, not under the chamber.
    // PlaceMarkersAndSeparators therefore has to add the chamber's own height to it, and
    // RemoveLastCheckpoint has to destroy it by hand.
    checkpoint->LevelObject =
        Instantiate(progressBarCheckPointLevelTemplate, {progressBarCheckPointLevelTemplate->Parent()});
    checkpoint->LevelObject->SetActive(true);
    checkpoints.push_back(checkpoint);
    return checkpoint;
}

void UIRaceSoloScreen::RemoveLastCheckpoint() {
    const Ref<UIRaceSoloCheckpoint> checkpoint = checkpoints.back();
    checkpoints.pop_back();
    // Its buttons, and what the screen hears of them, go with it; until the end of the frame it takes no touch.
    checkpoint->GetNode()->SetActive(false);
    if (checkpoint->LevelObject) checkpoint->LevelObject->Destroy();
    for (const Ref<Node>& separator : checkpoint->LevelSeparatorObjects)
        if (separator) separator->Destroy();
    checkpoint->GetNode()->Destroy();
}

float UIRaceSoloScreen::MarkerY(const UIRaceSoloCheckpoint& checkpoint) const {
    return AnchoredY(checkpoint.LevelObject);
}

// Lays out the ladder from the foot up and sets the height of the scrolled content: five chambers
// give 300 + 5 * 1600 + 1100 = 9400. The markers take their height from the claim buttons, so the
// layout has to be rebuilt before this runs.
void UIRaceSoloScreen::PlaceMarkersAndSeparators() {
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        UIRaceSoloCheckpoint& checkpoint = *checkpoints[i];
        const float bottom = LadderFoot + ChamberPitch * float(i);
        checkpoint.Rect()->SetAnchoredPosition({0, bottom});
        const float claimY = bottom + AnchoredY(checkpoint.ClaimButtonNode());
        const float markerY = claimY + MarkerAboveClaimButton;
        checkpoint.LevelObject->Get<RectTransform>()->SetAnchoredPosition({MarkerX, markerY});

        const int points = checkpoint.PointsRequired - checkpoint.MinValue;
        // Past a point a mark a point says nothing, and would only fill the screen.
        const size_t wanted = size_t(std::clamp(points - 1, 0, MostSeparators));
        // Separators are made again only when their number changes, but placed on every pass,
        // since the marker above them may have moved.
        if (checkpoint.LevelSeparatorObjects.size() != wanted) {
            for (const Ref<Node>& separator : checkpoint.LevelSeparatorObjects)
                if (separator) separator->Destroy();
            checkpoint.LevelSeparatorObjects.clear();
            for (size_t k = 1; k <= wanted; ++k) {
                const Ref<Node> separator =
                    Instantiate(progressBarSeparatorsTemplate, {progressBarSeparatorsTemplate->Parent()});
                separator->SetActive(true);
                checkpoint.LevelSeparatorObjects.push_back(separator);
            }
        }
        // Separators divide the 1100 below the marker evenly. A chamber from 0 to 10 points has 9
        // of them, 110 apart: the first is 990 below the marker, the ninth 110 below. The k-th
        // stands for MinValue + k points, which SeparatorY relies on.
        for (size_t k = 1; k <= checkpoint.LevelSeparatorObjects.size(); ++k)
            checkpoint.LevelSeparatorObjects[k - 1]->Get<RectTransform>()->SetAnchoredPosition(
                {MarkerX, markerY - SeparatorSpan + float(k) * SeparatorSpan / float(wanted + 1)});
    }
    const float height = LadderFoot + ChamberPitch * float(checkpoints.size()) + SurfaceHeight;
    scrollRect->Content()->SetHeight(height);
}

// A separator lights up when the bar comes within 20 of it: with the bar at 480, one at 500 is on
// and one at 501 is off. It reads the bar's present height, so it has to run after SetBarHeight.
void UIRaceSoloScreen::PaintSeparators() {
    const float filled = progressBar->SizeDelta().y + SeparatorOnMargin;
    for (const Ref<UIRaceSoloCheckpoint>& checkpoint : checkpoints)
        for (const Ref<Node>& separator : checkpoint->LevelSeparatorObjects)
            if (const Ref<Image> image = separator->Get<Image>())
                image->SetSprite(AnchoredY(separator) <= filled ? progressBarSeparatorsOnSprite
                                                                : progressBarSeparatorsOffSprite);
}

// Draws the snapshot, not the manager's latest score, and can be called again at any time:
// chambers are reused, added or removed to match the ladder. The driller and the level text follow
// the score on display, while the chambers are given the best score.
void UIRaceSoloScreen::DisplayState() {
    pointsUpdateRoutine.Stop();
    const RaceSoloManager* manager = Manager();
    if (!manager) return;
    const int score = ScoreAt(state.ScoreProgressionCount - 1);
    const int best = BestScore(score);

    const auto& ladder = manager->CurrentEntryCheckpoints();
    for (size_t i = 0; i < ladder.size(); ++i) {
        const Ref<UIRaceSoloCheckpoint> checkpoint = i < checkpoints.size() ? checkpoints[i] : AddCheckpoint();
        const int min = i == 0 ? 0 : ladder[i - 1].PointsRequired;
        checkpoint->SetSettings(int(i), min, ladder[i].PointsRequired, ladder[i].Rewards, i + 1 == ladder.size());
        checkpoint->SetPoints(best);
        checkpoint->IsRewardClaimed = manager->CurrentEntryIsRewardClaimed(int(i));
        checkpoint->UpdateClaimAndRewardButtonsVisibility();
    }
    while (checkpoints.size() > ladder.size())
        RemoveLastCheckpoint();
    // The marker heights are read from the claim buttons, whose visibility and texts may just have
    // changed, so the layout is brought up to date first.
    Layout::RebuildNow();
    PlaceMarkersAndSeparators();
    progressionContainer->GetNode()->SetAsLastSibling();

    // Reads the markers and separators placed just above, so it can't move ahead of
    // PlaceMarkersAndSeparators.
    const Progression progression = CalculateProgression(score, best);
    SetBarHeight(progression.Fill);
    // Progression.Tunnel is the height of the tunnel's top, but the rect wants a size, so its own
    // foot is taken off: a top of 305 over a foot at 50 gives 255.
    SetTunnelHeight(progression.Tunnel - tivvyTunnelTransform->AnchoredPosition().y);
    SetTivvyY(progression.TivvyY);
    progressBarPlayerProgressionLevelText->SetText(std::to_string(score));
    PaintSeparators();
    ShowRestingLook(score);
    ShowButtons();

    const RaceSoloEndStates end = manager->CurrentEntryEndState();
    descriptionLabel->SetText(end == RaceSoloEndStates::TimedOut ? LocalizedStringsDatabase::DrillLiveOpTimeOut.Get()
                              : end == RaceSoloEndStates::Won    ? LocalizedStringsDatabase::DrillLiveOpWin.Get()
                                                                 : LocalizedStringsDatabase::DrillLiveOpInfo.Get());
    Layout::RebuildNow();
}

// Sets the scenery for a driller at rest. Cave or outside depends on whether the last checkpoint
// has been reached; dirt shows at a checkpoint on the way, the outside shades at the last one, and
// the thruster runs between checkpoints. Before the first checkpoint it returns early and leaves
// the thruster as it was.
void UIRaceSoloScreen::ShowRestingLook(int score) {
    const int reached = RaceSoloUtils::GetLastCheckpointReachedIndex(score, Manager()->CurrentEntryCheckpoints());
    const bool atSurface = !checkpoints.empty() && reached == int(checkpoints.size()) - 1;
    tivvyCaveObject->SetActive(!atSurface);
    tivvyOutsideObject->SetActive(atSurface);
    tivvyAOCaveObject->SetActive(reached == -1);
    for (const Ref<Node>& dirt : tivvyDirtCaveObject)
        dirt->SetActive(false);
    for (const Ref<Node>& shade : tivvyAOoutsideObject)
        shade->SetActive(false);
    if (reached < 0 || checkpoints.empty()) return;
    const UIRaceSoloCheckpoint& next = Next(reached);
    if (score == next.PointsRequired) {
        PlayThruster(false);
        for (const Ref<Node>& shade : tivvyAOoutsideObject)
            shade->SetActive(true);
    } else if (score == next.MinValue) {
        PlayThruster(false);
        for (const Ref<Node>& dirt : tivvyDirtCaveObject)
            dirt->SetActive(true);
    } else {
        PlayThruster(true);
    }
}

void UIRaceSoloScreen::ShowButtons() {
    const RaceSoloManager* manager = Manager();
    // A finished climb shows exactly one of claim all and continue, depending on whether rewards
    // are left. If it finished before its window ended, the X stays as well.
    if (manager->CurrentEntryIsFinished()) {
        timeLeftGo->SetActive(false);
        const bool rewards = manager->CurrentEntryIsRewardAvailable();
        const bool closes = RaceSoloServices::ServerTime() < manager->CurrentEntryEndTimeUtc();
        claimAllButton->SetActive(rewards);
        continueButton->SetActive(!rewards);
        closeButton->SetActive(closes);
        // Once the race is over there is no X, and the one button left is the way out, for the back key too.
        for (const Ref<Node>& button : {claimAllButton, continueButton})
            if (const Ref<Button> control = button->Get<Button>()) control->IsBack = !closes;
        return;
    }
    timeLeftGo->SetActive(true);
    claimAllButton->SetActive(false);
    continueButton->SetActive(false);
    closeButton->SetActive(true);
}

void UIRaceSoloScreen::LockClaimButtons(bool locked) {
    // Claim all stays at hand while the driller climbs: it may be the only way out, and its press draws the end of the
    // climb at once before it pays.
    for (const Ref<UIRaceSoloCheckpoint>& checkpoint : checkpoints)
        if (checkpoint->ClaimButton) checkpoint->ClaimButton->Interactable = !locked;
}

// The chamber being climbed, held at the last one once the top is reached. With checkpoints at 5,
// 15 and 30, a score of 15 has reached index 1 and gets index 2, and 30 has reached index 2 and
// gets index 2 again. The list must not be empty, which ShowRestingLook and CalculateProgression
// check first.
const UIRaceSoloCheckpoint& UIRaceSoloScreen::Next(int reachedIndex) const {
    return *checkpoints[size_t(std::min(reachedIndex + 1, int(checkpoints.size()) - 1))];
}

// Turns a score into a height on the ladder: in a chamber starting at 5, a score of 8 gives index
// 8 - 5 - 1 = 2, the third separator. A chamber one point long has no separators, so its marker is
// used.
float UIRaceSoloScreen::SeparatorY(const UIRaceSoloCheckpoint& checkpoint, int value) const {
    const auto& separators = checkpoint.LevelSeparatorObjects;
    if (separators.empty()) return MarkerY(checkpoint);
    const int index = std::clamp(value - checkpoint.MinValue - 1, 0, int(separators.size()) - 1);
    return AnchoredY(separators[size_t(index)]);
}

// Works out where the bar ends, where the driller stands and where the tunnel's top is, without
// moving anything. At the start all three have fixed values; on a checkpoint they follow the
// marker, and between checkpoints the separator of the score.
UIRaceSoloScreen::Progression UIRaceSoloScreen::CalculateProgression(int score, int bestScore) const {
    Progression result;
    if (checkpoints.empty()) return {StartHeight, StartTunnelTop, StartHeight};
    const auto& ladder = Manager()->CurrentEntryCheckpoints();
    const int reached = RaceSoloUtils::GetLastCheckpointReachedIndex(score, ladder);
    float tivvy = 0;
    if (reached == -1 && score <= 0) {
        tivvy = result.Fill = StartHeight;
    } else if (reached == -1) {
        result.Fill = SeparatorY(*checkpoints.front(), score);
        tivvy = result.Fill - BelowSeparator;
    } else {
        const UIRaceSoloCheckpoint& next = Next(reached);
        if (score == next.PointsRequired) {
            result.Fill = MarkerY(next);
            tivvy = result.Fill + OnCheckpoint;
        } else if (score == next.MinValue) {
            // On a checkpoint passed on the way, the next chamber's marker less one pitch is the
            // marker just reached: 3400 - 1600 = 1800. This holds as long as claim buttons sit at
            // the same height in every chamber.
            result.Fill = MarkerY(next) - ChamberPitch;
            tivvy = result.Fill + OnCheckpoint;
        } else {
            result.Fill = SeparatorY(next, score);
            tivvy = result.Fill - BelowSeparator;
        }
    }
    // The tunnel is measured with the higher of the two scores, so between checkpoints it stays
    // dug up to the best one even when the driller stands lower. With equal scores both ways of
    // measuring agree: a separator at 900 puts her at 650, and 650 + 205 = 900 - 45 = 855.
    const int deepest = std::max(score, bestScore);
    const int deepestReached = RaceSoloUtils::GetLastCheckpointReachedIndex(deepest, ladder);
    float top = 0;
    if (deepestReached == -1 && deepest <= 0) {
        top = StartTunnelTop;
    } else if (deepestReached == -1) {
        top = SeparatorY(*checkpoints.front(), deepest) - TunnelBelowSeparator;
    } else {
        const UIRaceSoloCheckpoint& next = Next(deepestReached);
        top = deepest == next.PointsRequired || deepest == next.MinValue
                  ? tivvy + TunnelAboveTivvy
                  : SeparatorY(next, deepest) - TunnelBelowSeparator;
    }
    result.Tunnel = top;
    result.TivvyY = tivvy;
    return result;
}

void UIRaceSoloScreen::SetTivvyY(float y) {
    const Vec2 position = tivvyRect->AnchoredPosition();
    tivvyRect->SetAnchoredPosition({position.x, y});
}

void UIRaceSoloScreen::SetTunnelHeight(float height) {
    tivvyTunnelTransform->SetSizeDelta({TunnelWidth, std::max(height, 0.0f)});
}

void UIRaceSoloScreen::SetBarHeight(float height) {
    progressBar->SetSizeDelta({BarWidth, std::max(height, 0.0f)});
}

// ---- Scrolling ------------------------------------------------------------------------------------------------------

float UIRaceSoloScreen::GetNormalizedPositionToCenter(float y) const {
    const float content = scrollRect->Content()->Height();
    const float viewport = scrollRect->Viewport()->Height();
    if (content <= viewport) return 0;
    return std::clamp((y - FocusShare * viewport) / (content - viewport), 0.0f, 1.0f);
}

// The reverse question: how far up the view y is now, 0 at its bottom edge and 1 at its top. At
// scroll position 0.25 in the same example, (2490 - 2000) / 1400 = 0.35. It isn't clamped, so
// values outside 0 to 1 tell the caller that y is out of sight.
float UIRaceSoloScreen::GetNormalizedPositionInViewport(float y) const {
    const float content = scrollRect->Content()->Height();
    const float viewport = scrollRect->Viewport()->Height();
    if (viewport <= 0) return 0;
    return (y - (content - viewport) * scrollRect->VerticalPosition()) / viewport;
}

void UIRaceSoloScreen::FocusOnTivvy() {
    scrollRect->SetVerticalPosition(GetNormalizedPositionToCenter(tivvyRect->AnchoredPosition().y));
}

// Leaves the view alone if it already shows a claim button. Otherwise it scrolls to the highest
// one, and with none active it does nothing.
void UIRaceSoloScreen::BringAClaimIntoView() {
    std::optional<float> highest;
    for (const Ref<UIRaceSoloCheckpoint>& checkpoint : checkpoints) {
        const Ref<Node> claim = checkpoint->ClaimButtonNode();
        if (!claim || !claim->IsActiveSelf()) continue;
        const float y = checkpoint->Rect()->AnchoredPosition().y + AnchoredY(claim);
        const float share = GetNormalizedPositionInViewport(y);
        if (share >= 0 && share <= 1) return;
        highest = std::max(highest.value_or(y), y);
    }
    if (highest) scrollRect->SetVerticalPosition(GetNormalizedPositionToCenter(*highest));
}

void UIRaceSoloScreen::LateUpdate() {
    // The level display isn't moved along with the driller by SetTivvyY, so it is put on her
    // anchor every frame, after the frame's other movement.
    progressBarPlayerProgressionTransform->SetPosition(progressBarPlayerAnchor->Position());
    if (_isAnimatingTivvy) FocusOnTivvy();
}

void UIRaceSoloScreen::PlayFirstTimeProgressionAnimation() {
    Layout::RebuildNow();
    // The X and dragging are held back while the view travels, and OnComplete gives both back.
    if (const Ref<Button> close = closeButton->Get<Button>()) close->Interactable = false;
    scrollRect->Vertical = false;
    scrollRect->SetVerticalPosition(1);
    // Down to the foot of the ladder, where the climb starts; but where the view is too short to show the driller from
    // there, as a wide window's page is, it stops on her.
    const float tivvyY = tivvyRect->AnchoredPosition().y;
    const float end =
        tivvyY + tivvyRect->Height() <= scrollRect->Viewport()->Height() ? 0 : GetNormalizedPositionToCenter(tivvyY);
    UiTween::ScrollVertically(scrollRect, end, firstTimeScrollAnimationDuration)
        .Ease(Ease::InQuad)
        .Delay(FirstTimeScrollDelay)
        .OnComplete([this] {
            if (const Ref<Button> close = closeButton->Get<Button>()) close->Interactable = true;
            scrollRect->Vertical = true;
        });
}

// ---- Rewards --------------------------------------------------------------------------------------------------------

void UIRaceSoloScreen::OnRewardButtonClicked(UIRaceSoloCheckpoint* tapped) {
    for (const Ref<UIRaceSoloCheckpoint>& checkpoint : checkpoints) {
        if (&*checkpoint != tapped) {
            checkpoint->HideRewardsBubble();
            continue;
        }
        // Measured at the chamber's foot. In a view 1400 high, a foot 700 or more above the bottom
        // edge gives a share of at least 0.5 and passes true, except for the last chamber, which
        // always gets false.
        const float share = GetNormalizedPositionInViewport(checkpoint->Rect()->AnchoredPosition().y);
        const bool top = checkpoint == checkpoints.back();
        checkpoint->ShowRewardsBubble(share >= BubbleFlipShare && !top);
    }
}

void UIRaceSoloScreen::OnClaimButtonClicked(UIRaceSoloCheckpoint* checkpoint) {
    // The claim goes on when the screen closes: what was granted must still be shown and counted.
    (void)ClaimCheckpoint(this, checkpoint);
}

// Takes Refs by value, so that they live in the coroutine across the wait for the chest. The
// manager makes the claim before the chest opens; the wait only delays what is shown, and a
// refused claim ends here without a change.
Task<> UIRaceSoloScreen::ClaimCheckpoint(Ref<UIRaceSoloScreen> screen, Ref<UIRaceSoloCheckpoint> checkpoint) {
    try {
        const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
        std::vector<RewardSettings> rewards;
        if (!manager || !checkpoint || !manager->TryClaimRewardsForCheckpoint(checkpoint->Index, rewards)) co_return;
        co_await checkpoint->OpenChestAsync();
        // The popup is added from four rewards up; with three or fewer the chest's own opening has
        // to do.
        if (rewards.size() > MostRewardsOutOfChest) ShowChestPopup(rewards, false);
        // The screen may have gone while the chest opened, so it is checked again. StateChanged is
        // raised either way, since the claim itself stands.
        if (screen) {
            screen->UpdateStateAndDisplay(*manager);
            screen->BringAClaimIntoView();
        }
        RaceSoloManager::StateChanged.Raise();
    } catch (const TaskCancelled&) {
        // A cancelled task is passed on and not logged as a failed claim.
        throw;
    } catch (const std::exception& error) {
        Log::Error("{}The claim of a checkpoint failed: {}", RaceSoloManager::DEBUG_PREFIX, error.what());
    }
}

void UIRaceSoloScreen::OnClaimAllButtonClicked() {
    RaceSoloManager* manager = Manager();
    std::vector<RewardSettings> rewards;
    if (!manager || !manager->TryClaimAllAvailableRewards(rewards)) return;
    ShowChestPopup(rewards, true);
    // Marks the whole progression as shown and stops a climb still running, so the screen closes
    // on its final state.
    UpdateStateAndDisplay(*manager);
    RaceSoloManager::StateChanged.Raise();
    Close();
}

void UIRaceSoloScreen::OnInfoButtonClicked() {
    if (infoScreen) infoScreen->SetActive(true);
}

void UIRaceSoloScreen::OnInfoClosed() {
    if (infoScreen) infoScreen->SetActive(false);
}

void UIRaceSoloScreen::UpdateTimerLabel(DateTime now) {
    // The timer may tick before ActionAfterOpen has drawn anything, so the snapshot is loaded here
    // if it hasn't been yet.
    InitializeStateIfNeeded();
    // The first time the climb opens, its snapshot has no end yet: the entry's own is the one to count down to.
    DateTime end = state.EndTimeUtc();
    if (end == DateTime())
        if (const RaceSoloManager* manager = Manager()) end = manager->CurrentEntryEndTimeUtc();
    timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(end, now));
}

} // namespace pitfold
