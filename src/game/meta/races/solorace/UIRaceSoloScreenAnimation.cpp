// The driller's climb through the points won since the screen last showed, and her falls back to a checkpoint.
#include "core/async/Wait.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/meta/races/solorace/UIRaceSoloCheckpoint.h"
#include "game/meta/races/solorace/UIRaceSoloScreen.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr double InitialDelaySeconds = 0.6;
constexpr double PanicSeconds = 1;
/// Seconds per unit of height that the bar and the driller travel.
constexpr float SecondsPerUnit = 0.002f;
constexpr float SquashSeconds = 0.075f;
constexpr float LandingSeconds = 0.1f;
// Twice SquashSeconds: the opening squash takes 0.075 s out and 0.075 s back, so the first move
// starts as it ends.
constexpr float FirstStepDelay = 0.15f;
constexpr float FallSeconds = 0.5f;
constexpr float FallOntoCheckpointSeconds = 0.7f;
constexpr float ArrivalSeconds = 0.5f;
/// Beyond this she flies most of the way, and then eases into the chamber.
constexpr float LongClimb = 500;
constexpr float TunnelAboveTivvyWhileClimbing = 105;
const Vec3 Squashed{1.15f, 1, 1.15f};
const Vec3 SquashedFlat{1.15f, 0.8f, 1.15f};
const Vec3 UpperBodyDip{1, 0.9f, 1};

const char* const Driller = "Driller_Tivvy";
const char* const DrillerHappy = "Driller_Tivvy_Happy";
const char* const DrillerPanic = "Driller_Tivvy_Panic";
const char* const ExclamationMarks = "Effect_ExclamationMarks";

} // namespace

// Searches from the foot for the first checkpoint that starts at or below the smaller value, and
// from the top for the last one that needs at least the greater value. Where a search finds
// nothing, its bound keeps INT_MAX or -1, which makes the loop in SetPoints run zero times.
std::pair<int, int> UIRaceSoloScreen::GetCheckpointsToAnimateIndices(int smallerValue, int greaterValue) const {
    int min = std::numeric_limits<int>::max();
    int max = -1;
    for (int i = 0; i < int(checkpoints.size()); ++i)
        if (checkpoints[size_t(i)]->MinValue <= smallerValue) {
            min = i;
            break;
        }
    for (int i = int(checkpoints.size()) - 1; i >= 0; --i)
        if (checkpoints[size_t(i)]->PointsRequired >= greaterValue) {
            max = i;
            break;
        }
    return {min, max};
}

// Clamps both bounds to the checkpoints that exist, so an empty or unmatched range changes
// nothing.
void UIRaceSoloScreen::SetPoints(int min, int max, int value) {
    for (int i = std::max(min, 0); i <= max && i < int(checkpoints.size()); ++i) {
        checkpoints[size_t(i)]->SetPoints(value);
        checkpoints[size_t(i)]->UpdateClaimAndRewardButtonsVisibilityWithAnimation();
    }
}

// The flag turns a repeated request into a no-op. Each step of a climb asks for the thruster, and
// without the flag the effect would be played anew at every point.
void UIRaceSoloScreen::PlayThruster(bool play) {
    if (_thrusterPlaying == play) return;
    _thrusterPlaying = play;
    if (play)
        tivvyThrusterEffect->Play();
    else
        tivvyThrusterEffect->Stop();
}

// The two yoyo loops go to the given scale and back again, so the node ends at the scale it
// started from and the whole takes twice `seconds`.
void UIRaceSoloScreen::Squash(Ref<Node> node, Vec3 to, float seconds, float delay) {
    Tween::Scale(node, to, seconds).Delay(delay).Loops(2, LoopType::Yoyo);
}

// Runs from the destructor of AnimationEnd and releases the claim lock that PointsUpdateRoutine
// takes. The effects are tested for null because the moment at which a stopped routine's frame
// goes is not under this class's control.
void UIRaceSoloScreen::OnAnimationStopped() {
    // However the animation ends, cut short or not, the screen must be usable again.
    _isAnimatingTivvy = false;
    LockClaimButtons(false);
    if (tivvyDigEffect) tivvyDigEffect->Stop();
    if (tivvyPanicEffect) tivvyPanicEffect->GetNode()->SetActive(false);
}

namespace {

/// Runs the screen's clean-up when the routine's frame goes, whether it finished or was stopped.
struct AnimationEnd {
    Ref<UIRaceSoloScreen> Screen;
    // A callback rather than a direct call, since OnAnimationStopped is private to the screen: a
    // lambda written inside a member function may call it, this struct may not.
    std::function<void(UIRaceSoloScreen&)> OnEnd;
    ~AnimationEnd() {
        if (Screen) OnEnd(*Screen);
    }
};

} // namespace

// Turns the score history since the last showing into a list of values, then plays one move for
// each and updates points, level text and separators after it. The guard is declared before the
// first exit, so the clean-up also runs when there is no manager.
Routine UIRaceSoloScreen::PointsUpdateRoutine() {
    const AnimationEnd end{this, [](UIRaceSoloScreen& screen) { screen.OnAnimationStopped(); }};
    const RaceSoloManager* manager = RaceSoloServices::Manager().Get();
    if (!manager) co_return;
    // A copy kept in the routine's frame: the iterators and indices below stay valid over the
    // waits, even if the manager's own history grows meanwhile.
    const std::vector<int> progression = manager->CurrentEntryScoreProgression();
    LockClaimButtons(true);

    // The last entry already shown; a count of zero gives -1, and the replay then covers the whole
    // history. The saved count must fit the progression, as it is used as an offset from begin().
    int position = state.ScoreProgressionCount - 1;
    int startValue = RaceSoloUtils::GetScore(progression, position);
    const auto first = position < 0 ? progression.begin() : progression.begin() + position;
    const int top = first == progression.end() ? 0 : *std::max_element(first, progression.end());

    // The climb goes point by point, so each checkpoint's exact value on the way becomes a target,
    // which the equality test in MovePointsRoutine relies on. With progression 0, 3, 5, 2, 4 and a
    // start of 3, the top is 5 and this gives 3, 4, 5.
    std::vector<int> steps;
    for (int value = startValue; value <= top; ++value)
        steps.push_back(value);
    if (!progression.empty() && top != progression.back()) {
        // After the best value only the last fall, and what came after it, is replayed.
        std::vector<int> tail;
        // Collects backwards up to and including the entry that lies below its predecessor, then
        // appends in reverse. In 0, 3, 5, 2, 4 it takes 4, then 2, and stops because 2 < 5; the
        // steps become 3, 4, 5, 2, 4. These entries are played as whole jumps, not point by point.
        for (size_t j = progression.size() - 1; j > 0; --j) {
            tail.push_back(progression[j]);
            if (progression[j] < progression[j - 1]) break;
        }
        steps.insert(steps.end(), tail.rbegin(), tail.rend());
    }

    bool delayed = false;
    bool firstStep = true;
    int direction = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const int value = steps[i];
        // Skipping comes before the delay, so a screen with nothing new to show doesn't wait at
        // all.
        if (value == startValue) continue;
        if (!std::exchange(delayed, true)) co_await WaitSeconds(InitialDelaySeconds);
        const int dir = value > startValue ? 1 : -1;
        // The direction starts at 0, so the first move also enters here and starts its effects.
        // Later moves enter only at a turn, which keeps the animations from restarting at each
        // point.
        if (dir != direction) {
            if (direction == 1) tivvyDigEffect->Stop();
            if (dir == -1) {
                PlayThruster(false);
                tivvyPanicEffect->GetNode()->SetActive(true);
                tivvyPanicEffect->Play(ExclamationMarks, 0, 0.0f);
                tivvyAnimator->Play(DrillerPanic);
                co_await WaitSeconds(PanicSeconds);
                tivvyPanicEffect->GetNode()->SetActive(false);
            } else {
                tivvyDigEffect->Play();
                tivvyAnimator->Play(DrillerHappy);
            }
            direction = dir;
        }
        co_await MovePointsRoutine(startValue, value, std::exchange(firstStep, false), i + 1 == steps.size());

        // Index 0 counts as no best yet. Values between two entries are not found in the
        // progression and leave the index as it is, and so does a fall, whose value is below the
        // best.
        if (state.BestScoreIndex == 0 || RaceSoloUtils::GetScoreAt(progression, state.BestScoreIndex) < value)
            if (const auto found = std::ranges::find(progression, value); found != progression.end())
                state.BestScoreIndex = int(found - progression.begin());
        const int best =
            state.BestScoreIndex < 1 ? value : RaceSoloUtils::GetScoreAt(progression, state.BestScoreIndex);
        const auto [min, max] = GetCheckpointsToAnimateIndices(startValue, value);
        // The checkpoints get the best score, not the current one, so a fall doesn't take back
        // points they already show.
        SetPoints(min, max, best);
        progressBarPlayerProgressionLevelText->SetText(std::to_string(value));
        PaintSeparators();
        startValue = value;
    }

    // Reached only after the last step: a routine stopped earlier has not advanced the count, so
    // those points still count as unseen here.
    state.ScoreProgressionCount = int(progression.size());
    RaceSoloScreenState::Save(state);
    tivvyAnimator->Play(Driller);
    _isAnimatingTivvy = false;
    BringAClaimIntoView();
}

// Starts the tweens for one step and then waits by the clock until the movement is over. Four
// cases differ: below the first checkpoint, climbing into a chamber, falling onto one, and passing
// between them.
Routine UIRaceSoloScreen::MovePointsRoutine(int startValue, int targetValue, bool isFirst, bool isLast) {
    const bool up = startValue < targetValue;
    const int best = state.BestScoreIndex < 1
                         ? targetValue
                         : RaceSoloUtils::GetScoreAt(RaceSoloServices::Manager()->CurrentEntryScoreProgression(),
                                                     state.BestScoreIndex);
    const Progression goal = CalculateProgression(targetValue, best);
    // Timed from the bar's present height, so the speed stays constant: 300 units take 0.6 s. The
    // cases below may replace this value, and the tunnel and the final wait use the result.
    float duration = std::abs(goal.Fill - progressBar->SizeDelta().y) * SecondsPerUnit;
    UiTween::SizeDelta(progressBar, {progressBar->SizeDelta().x, goal.Fill}, duration).Ease(Ease::Linear);
    _isAnimatingTivvy = true;

    const int reached = RaceSoloUtils::GetLastCheckpointReachedIndex(
        targetValue, RaceSoloServices::Manager()->CurrentEntryCheckpoints());
    // Ground and shade are hidden while she moves; the landing callbacks bring them back.
    tivvyAOCaveObject->SetActive(false);
    for (const Ref<Node>& dirt : tivvyDirtCaveObject)
        dirt->SetActive(false);
    const Ref<Node> tivvy = tivvyRect->GetNode();
    const float startDelay = isFirst ? FirstStepDelay : 0;
    bool tunnelFollowsTivvy = false;
    const auto landOnDirt = [this] {
        for (const Ref<Node>& dirt : tivvyDirtCaveObject)
            dirt->SetActive(true);
        tivvyAOCaveObject->SetActive(true);
    };
    const auto dipUpperBody = [this] { Squash(tivvyRectUp->GetNode(), UpperBodyDip, LandingSeconds); };

    // True only on the exact value of a checkpoint. The test for an empty list must precede Next,
    // which returns a reference and needs a checkpoint to refer to.
    const bool atCheckpoint = reached >= 0 && !checkpoints.empty() &&
                              (targetValue == Next(reached).PointsRequired || targetValue == Next(reached).MinValue);
    if (reached < 0) {
        if (up) {
            PlayThruster(true);
            if (isFirst) Squash(tivvy, Squashed, SquashSeconds);
            Tween move = UiTween::AnchoredMoveY(tivvyRect, goal.TivvyY, duration).Ease(Ease::Linear).Delay(startDelay);
            // Only the last step ends with a dip; otherwise she would bob at each point of a
            // climb.
            if (isLast) move.OnComplete(dipUpperBody);
        } else {
            PlayThruster(false);
            if (isLast) Squash(tivvy, Squashed, LandingSeconds, 0.45f);
            UiTween::AnchoredMoveY(tivvyRect, goal.TivvyY, FallSeconds).Ease(Ease::OutBounce).OnComplete([this] {
                tivvyAOCaveObject->SetActive(true);
                VibrationsManager::VibrateHaptic(VibrationType::Light);
            });
            duration = FallSeconds;
        }
    } else if (atCheckpoint && up) {
        PlayThruster(true);
        // The callbacks hold this Ref instead of an index, so they keep to the same chamber if the
        // list changes while the sequence runs.
        const Ref<UIRaceSoloCheckpoint> chamber = checkpoints[size_t(reached)];
        const float from = tivvyRect->AnchoredPosition().y;
        Tween sequence = Tween::Sequence(this).Delay(startDelay);
        // From 100 to a goal of 1100, she flies 500 units in 1 s and then covers the last 500 in
        // ArrivalSeconds, 1.5 s in all. A shorter climb has the arrival move alone.
        if (goal.TivvyY - from > LongClimb) {
            const float approach = std::abs(goal.TivvyY - LongClimb - from) * SecondsPerUnit;
            sequence.Append(UiTween::AnchoredMoveY(tivvyRect, goal.TivvyY - LongClimb, approach).Ease(Ease::Linear));
            duration = approach + ArrivalSeconds;
        } else {
            duration = std::max(duration, ArrivalSeconds);
        }
        const bool surface = reached == int(checkpoints.size()) - 1;
        sequence.Append(UiTween::AnchoredMoveY(tivvyRect, goal.TivvyY, ArrivalSeconds).Ease(Ease::OutBack));
        sequence.OnUpdate([this, chamber] {
            if (chamber) chamber->OpenBottomEntrance(tivvyRect->GetNode()->Position(), true);
        });
        sequence.OnComplete([this, chamber, surface, landOnDirt] {
            if (chamber) chamber->OpenBottomEntrance(tivvyRect->GetNode()->Position(), false);
            if (surface) {
                tivvyCaveObject->SetActive(false);
                tivvyOutsideObject->SetActive(true);
                for (const Ref<Node>& shade : tivvyAOoutsideObject)
                    shade->SetActive(true);
                tivvyAnimator->Play(DrillerHappy);
            } else {
                landOnDirt();
            }
            PlayThruster(false);
            VibrationsManager::VibrateHaptic(VibrationType::Medium);
        });
        // Starts 0.45 s into the arrival, just before its end. In the example of 1.5 s that is
        // 1.45 s after the start delay.
        Squash(tivvy, Squashed, LandingSeconds, startDelay + duration - ArrivalSeconds + 0.45f);
        if (isFirst) Squash(tivvy, Squashed, SquashSeconds);
        tunnelFollowsTivvy = true;
        // The tunnel is sized from her actual position at each update, so it also follows the
        // overshoot of her easing. Its height counts from its own foot: with her at 400 and the
        // foot at 50, it is 400 + 105 - 50 = 455.
        Tween::Progress(this, duration, [this](float) {
            SetTunnelHeight(tivvyRect->AnchoredPosition().y + TunnelAboveTivvyWhileClimbing -
                            tivvyTunnelTransform->AnchoredPosition().y);
        }).Delay(startDelay);
    } else if (atCheckpoint) {
        PlayThruster(false);
        UiTween::AnchoredMoveY(tivvyRect, goal.TivvyY, FallOntoCheckpointSeconds)
            .Ease(Ease::OutBounce)
            .OnComplete([landOnDirt] {
                landOnDirt();
                VibrationsManager::VibrateHaptic(VibrationType::Light);
            });
        Squash(tivvy, SquashedFlat, LandingSeconds, 0.65f);
        duration = std::max(duration, FallOntoCheckpointSeconds);
    } else {
        PlayThruster(true);
        if (isFirst) Squash(tivvy, Squashed, SquashSeconds);
        Tween move = UiTween::AnchoredMoveY(tivvyRect, goal.TivvyY, duration).Ease(Ease::Linear).Delay(startDelay);
        if (isLast) move.OnComplete(dipUpperBody);
    }
    // In the other cases the tunnel has a tween of its own, over the duration the case has settled
    // on. The clamp keeps the height from going negative when the goal lies below the tunnel's
    // foot.
    if (!tunnelFollowsTivvy)
        UiTween::SizeDelta(tivvyTunnelTransform,
                           {tivvyTunnelTransform->SizeDelta().x,
                            std::max(goal.Tunnel - tivvyTunnelTransform->AnchoredPosition().y, 0.0f)},
                           duration)
            .Ease(Ease::Linear)
            .Delay(startDelay);

    // The tweens themselves are not awaited. The extra 0.01 s lets the movement finish before the
    // next step starts new tweens on the same transforms.
    co_await WaitSeconds(duration + 0.01 + startDelay);
    _isAnimatingTivvy = false;
}

} // namespace pitfold
