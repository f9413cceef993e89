/*
 * Runs the chain's screen with a fixed pool of slot objects that are rebound and moved on, never
 * created anew. Open lays the pool out on the anchors and binds it to the visible part of the
 * chain. A claim in the view model then leads through AnimateSlot to the shift, where the first
 * slot collapses while the others move, and returns at the end if the chain still fills the
 * positions. _visualSlotsOrderList holds the order on screen; the moves take their targets from
 * it, so it changes only at the end of a shift. The view model's interaction flag is off
 * meanwhile, which also holds back Close.
 */
#include "game/meta/offers/chainoffers/UIChainOfferScreen.h"

#include "core/async/Wait.h"
#include "engine/anim/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/chainoffers/ChainOffersViewModel.h"
#include "game/meta/offers/chainoffers/UIChainOfferScreenAnimationsConfigSo.h"
#include "game/meta/offers/chainoffers/UIChainOfferScreenSlotTemplate.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/util/async/Timer.h"

namespace pitfold {
namespace {

using ChainOffersLogger::LogScreen;
using ChainOffersLogger::LogScreenError;

// Pivot heights as fractions of the rect: 0 is its bottom, 1 its top.
constexpr float TopEdge = 1;
constexpr float BottomEdge = 0;

/// Awaits a tween however it ends; its failure is logged and goes no further.
Task<> PlayTweenAsync(Tween tween) {
    try {
        co_await tween;
    } catch (const std::exception& error) {
        LogScreenError(fmt::format("[ERROR] Exception in PlayTweenAsync: {}", error.what()));
    }
}

/// Moves the pivot's height for as long as it lives, so that a scale grows or shrinks the rect from that edge. The
/// rect itself stays where it was.
class PivotAtEdge {
public:
    // When not enabled, the rect stays null, and both constructor and destructor leave the node
    // alone.
    PivotAtEdge(Ref<RectTransform> rect, bool enabled, float edge) : _rect(enabled ? rect : Ref<RectTransform>()) {
        if (!_rect) return;
        _pivot = _rect->Pivot();
        SetPivotKeepingPlace({_pivot.x, edge});
    }
    ~PivotAtEdge() {
        if (_rect) SetPivotKeepingPlace(_pivot);
    }
    // A copy would put the old pivot back a second time, possibly in the middle of another
    // animation.
    PivotAtEdge(const PivotAtEdge&) = delete;

private:
    void SetPivotKeepingPlace(Vec2 pivot) const {
        // Moving the pivot alone would shift the rect on screen, so the anchored position makes up
        // for it. A rect 200 high whose pivot goes from 0.5 to 1 gets (1 - 0.5) * 200 = 100 added
        // to its y. The scale is not part of the sum.
        const Vec2 shift = (pivot - _rect->Pivot()) * _rect->Size();
        _rect->SetPivot(pivot);
        _rect->SetAnchoredPosition(_rect->AnchoredPosition() + shift);
    }

    Ref<RectTransform> _rect;
    Vec2 _pivot{0.5f};
};

} // namespace

REGISTER_TYPE(UIChainOfferScreenTimer);
REGISTER_TYPE(UIChainOfferScreen);

void UIChainOfferScreenTimer::Describe(Fields& fields) {
    fields("uiTimer", uiTimer);
    fields("timerText", timerText);
    fields("finishedLocalization", finishedLocalization);
}

void UIChainOfferScreenTimer::Initialize(std::shared_ptr<Timer> countdown) {
    // A countdown that is already over never reaches uiTimer; the finished text is set directly
    // instead of waiting for an end event.
    if (countdown->IsTimeOut()) return SetFinishedState();
    uiTimer->Initialize(std::move(countdown));
}

void UIChainOfferScreenTimer::OnEnable() {
    uiTimer->OnTimerEnd.Subscribe(WhileEnabled(), this, &UIChainOfferScreenTimer::OnTimerEnd);
}

void UIChainOfferScreenTimer::SetFinishedState() {
    timerText->SetText(finishedLocalization.Get());
}

void UIChainOfferScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("timer", timer);
    fields("slotPool", slotPool);
    fields("slotAnchors", slotAnchors);
    fields("slotEntryAnchor", slotEntryAnchor);
    fields("enableOpeningAnimation", enableOpeningAnimation);
    fields("usePivotToScaleInAndOut", usePivotToScaleInAndOut);
    fields("animationsConfig", animationsConfig);
}

// The flag lives in the view model, not in the screen, so the chest rewards' tooltip obeys it too.
// Without a view model the answer is no.
bool UIChainOfferScreen::CanUserInteract() const {
    return _viewModel && _viewModel->CanUserInteract;
}

void UIChainOfferScreen::SetCanUserInteract(bool value) const {
    if (_viewModel) _viewModel->CanUserInteract = value;
}

std::string UIChainOfferScreen::TweenId() const {
    // The slot and movement tweens carry this id, so Close can stop them with one call. The
    // handle's slot number keeps it apart from that of another screen object.
    return fmt::format("ChainOfferScreen{}", Handle().Slot);
}

void UIChainOfferScreen::RetrievingScreenDataFromParameters() {
    UIScreenBase::RetrievingScreenDataFromParameters();
    _viewModel = GetParameter<std::shared_ptr<ChainOffersViewModel>>(ChainOffersViewModel::ViewModelParameter);
    if (!_viewModel) return LogScreen("The chain offers view model could not be retrieved.");
    _viewModel->OnSlotClaimed.Subscribe(_bound.Begin(), this, &UIChainOfferScreen::ViewModelOnOnSlotClaimed);
}

Task<> UIChainOfferScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    LogScreen("Opening UI Chain Offer Screen");
    OnChainOfferScreenOpened.Raise();
    // The view model has to be in place by now. Without one the screen is open and has been
    // announced, but nothing is bound or animated.
    if (!_viewModel) co_return;
    // The flag may still be off from an earlier use of the same view model.
    SetCanUserInteract(true);
    timer->Initialize(_viewModel->GetTimer());

    // Earlier claims leave slots under other anchors and at other scales, so each pooled slot goes
    // back to the anchor of its own index. The shorter of the two lists sets the limit.
    for (size_t i = 0; i < slotPool.size() && i < slotAnchors.size(); ++i) {
        const Ref<Node> slot = slotPool[i]->GetNode();
        slot->SetParent(slotAnchors[i]->GetNode(), Keep::LocalPose);
        slot->SetLocalPosition(Vec3(0));
        slot->SetLocalScale(1);
        slot->SetActive(true);
    }
    // A copy, so that rotating the visual order leaves slotPool as the fixed starting order for
    // the next opening.
    _visualSlotsOrderList = slotPool;
    SetSlotDataInVisualOrderedList();
    // Not awaited: Open goes on while the anchors are still sliding in.
    if (enableOpeningAnimation) (void)PlayOpeningAnimation();
    if (const auto current = _viewModel->State().GetCurrentSlot()) current->TryRaisePresentedProductAnalyticsEvent();
}

void UIChainOfferScreen::SetSlotDataInVisualOrderedList() {
    LogScreen("[Anim] SetSlotDataInVisualOrderedList START");
    // Near the chain's end the window is shorter than the pool. With four objects and two slots
    // left, objects 0 and 1 are bound and 2 and 3 switched off.
    const std::vector<std::shared_ptr<ChainOfferSlot>> window = _viewModel->State().GetVisibleSlots(VisibleCount());
    for (size_t k = 0; k < _visualSlotsOrderList.size(); ++k) {
        const Ref<UIChainOfferScreenBaseSlotTemplate> slot = _visualSlotsOrderList[k];
        if (k < window.size()) {
            LogScreen(fmt::format("[Anim] Slot {} initialized with: {}", k, window[k]->SlotId()));
            slot->SetActive(true);
            slot->Initialize(_viewModel, window[k], int(k));
        } else if (slot->GetNode()->IsActiveSelf()) {
            LogScreen(fmt::format("[Anim] Slot {} deactivated", k));
            slot->SetActive(false);
        }
    }
    LogScreen(fmt::format("Initialized {} slots on screen.", window.size()));
}

Task<> UIChainOfferScreen::PlayOpeningAnimation() {
    SetCanUserInteract(false);
    const UIChainOfferScreenAnimationsConfigSo& config = *animationsConfig;
    std::vector<Tween> slides;
    float delay = 0;
    for (const Ref<RectTransform>& anchor : slotAnchors) {
        // The anchors slide, not the slots, which ride along as their children. The resting place
        // has to be read before the anchor is pushed aside, as it is the tween's target.
        const Vec2 place = anchor->AnchoredPosition();
        anchor->SetAnchoredPosition(place + Vec2(config.EntranceOffscreenOffset, 0));
        slides.push_back(UiTween::AnchoredMove(anchor, place, config.EntranceAnimationDuration)
                             .Ease(config.EntranceEase, config.EntranceOvershoot)
                             .Delay(delay));
        // The delays add up to a stagger: with 0.3 s between, three anchors wait 0, 0.3 and 0.6 s.
        delay += config.EntranceDelayBetween;
    }
    for (const Tween& slide : slides) co_await slide;
    SetCanUserInteract(true);
}

void UIChainOfferScreen::ViewModelOnOnSlotClaimed(const std::shared_ptr<ChainOfferSlot>& slot) {
    (void)AnimateSlot(slot);
}

// Holds its own pointer to the slot, because the coroutine can outlast the event call whose
// reference it was given.
Task<> UIChainOfferScreen::AnimateSlot(std::shared_ptr<ChainOfferSlot> slot) {
    SetCanUserInteract(false);
    LogScreen("Claimed " + slot->SlotId());
    co_await AnimateSlotClaimAndShiftAsync();
    // Reached even when the animation fails, since AnimateSlotClaimAndShiftAsync logs standard
    // exceptions instead of passing them on. Otherwise the screen would stay locked.
    SetCanUserInteract(true);
}

Task<> UIChainOfferScreen::AnimateSlotClaimAndShiftAsync() {
    try {
        if (_visualSlotsOrderList.empty()) {
            LogScreen("[Anim] AnimateSlotClaimAndShiftAsync aborted: no visual slots");
            co_return;
        }
        // Null entries and slots switched off for want of chain data are passed over.
        Ref<UIChainOfferScreenBaseSlotTemplate> first;
        for (const auto& slot : _visualSlotsOrderList)
            if (slot && slot->GetNode()->IsActiveSelf()) {
                first = slot;
                break;
            }
        if (!first) {
            LogScreen("[Anim] AnimateSlotClaimAndShiftAsync aborted: no active slots");
            co_return;
        }
        // The claim plays to its end first; the shift starts by collapsing this same object.
        co_await first->PlayClaimAnimationAsync();
        co_await AnimateSlotShiftAsync(first);
    } catch (const std::exception& error) {
        LogScreenError(fmt::format("[ERROR] Exception in AnimateSlotClaimAndShiftAsync: {}", error.what()));
    }
}

Task<> UIChainOfferScreen::AnimateSlotShiftAsync(Ref<UIChainOfferScreenBaseSlotTemplate> first) {
    // The freed slot grows back only once it has collapsed: two scale tweens on one object would fight, and could
    // leave the last position at nothing.
    const Task<> scaleOut = ScaleOutFirstSlotAsync(first);
    co_await SlotsMovementAsync();
    const int count = VisibleCount();
    const std::vector<std::shared_ptr<ChainOfferSlot>> window = _viewModel->State().GetVisibleSlots(count);
    const std::shared_ptr<ChainOfferSlot> next = _viewModel->State().GetLastSlotInVisibleRange(int(window.size()));
    // Too few slots are left to fill the positions, so the freed object is not reused and the list
    // gets shorter. With four objects in the list and a window of three, the list drops to three;
    // at the next claim a window of two drops it to two.
    if (!next || window.size() < _visualSlotsOrderList.size()) {
        co_await scaleOut;
        UpdateOrderedListAfterAnim({});
        co_return;
    }
    co_await scaleOut;
    co_await ScaleInLastSlotAsync(first, next);
    UpdateOrderedListAfterAnim(first);
}

void UIChainOfferScreen::UpdateOrderedListAfterAnim(Ref<UIChainOfferScreenBaseSlotTemplate> newSlot) {
    LogScreen("[Anim] UpdateOrderedListAfterAnim START - NewBaseSlot: " +
              (newSlot ? newSlot->GetNode()->Name() : std::string("null")));
    if (_visualSlotsOrderList.empty()) return LogScreen("[Anim] UpdateOrderedListAfterAnim aborted: list empty");
    // Rotates the order by one. From A, B, C with A reused it becomes B, C, A; without a new slot
    // it is just B, C. The erased entry is the front one, so this must run once per claim.
    _visualSlotsOrderList.erase(_visualSlotsOrderList.begin());
    if (newSlot) _visualSlotsOrderList.push_back(newSlot);
}

Task<> UIChainOfferScreen::ScaleOutFirstSlotAsync(Ref<UIChainOfferScreenBaseSlotTemplate> slot) {
    if (!slot) {
        LogScreenError("[Anim][ERROR] ScaleOutFirstSlotAsync called with null slot");
        co_return;
    }
    const UIChainOfferScreenAnimationsConfigSo& config = *animationsConfig;
    const Ref<Node> node = slot->GetNode();
    node->SetLocalScale(1);
    {
        // The block ends before the node changes parents. The destructor shifts the anchored
        // position as it restores the pivot, and would push the node off the zero set below if it
        // ran later.
        const PivotAtEdge pivot(RectTransform::Of(node), usePivotToScaleInAndOut, TopEdge);
        const float peak = config.ClaimScaleOutOvershoot;
        co_await PlayTweenAsync(Tween::Scale(node, Vec3(peak, peak, 1), config.ClaimScaleUpDurationSeconds)
                                    .Ease(Ease::Linear)
                                    .Id(TweenId()));
        co_await PlayTweenAsync(
            Tween::Scale(node, Vec3(0, 0, 1), config.ClaimCollapseDurationSeconds).Ease(Ease::Linear).Id(TweenId()));
    }
    // Parks the collapsed node at the entry anchor, where ScaleInLastSlotAsync later grows it
    // again. It stays under that anchor until the next shift moves it.
    node->SetParent(slotEntryAnchor->GetNode(), Keep::LocalPose);
    RectTransform::Of(node)->SetAnchoredPosition(Vec2(0));
}

Task<> UIChainOfferScreen::SlotsMovementAsync() {
    LogScreen("[Anim] → Animate Slots Movement");
    if (_visualSlotsOrderList.size() < 2) {
        LogScreen("[Anim] SlotsMovementAsync skipped: nothing to move");
        co_return;
    }
    const UIChainOfferScreenAnimationsConfigSo& config = *animationsConfig;
    std::vector<Task<>> moves;
    const size_t last = _visualSlotsOrderList.size() - 1;
    // Entry 0 is the slot being collapsed, so the moves begin at 1 and each goes to the anchor one
    // below its index. The same index picks the slot's delay and duration in the config.
    for (size_t i = 1; i <= last; ++i) {
        const Ref<UIChainOfferScreenBaseSlotTemplate> slot = _visualSlotsOrderList[i];
        const float duration = config.GetMoveDurationSecondsForSlot(int(i));
        const float delay = config.GetMoveStartSecondsForSlot(int(i));
        LogScreen(fmt::format("[Anim] Slot {} → Target Position: {}, Duration: {}s, Delay: {}s", i, i - 1, duration,
                              delay));
        if (!slot || !slot->GetNode()->IsActive()) {
            LogScreen(fmt::format("[Anim] Slot {} skipped (null or inactive)", i));
            continue;
        }
        Task<> move = MoveOneSlotAsync(slot, int(i) - 1, int(i), delay, duration);
        // The last slot's move is started like the others but not waited for. In a list of four,
        // slots 1 and 2 hold up this method, while slot 3 runs on by itself.
        if (i < last) moves.push_back(std::move(move));
    }
    try {
        for (Task<>& move : moves) co_await move;
    } catch (const std::exception& error) {
        LogScreenError(fmt::format("[Anim][ERROR] One or more slot movements failed: {}", error.what()));
    }
    LogScreen("[Anim] → All slot movements completed");
}

Task<> UIChainOfferScreen::MoveOneSlotAsync(Ref<UIChainOfferScreenBaseSlotTemplate> slot, int position, int entry,
                                            float delay, float duration) {
    try {
        if (delay > 0) {
            LogScreen(fmt::format("[Anim] Slot {} → Waiting {}s before starting movement", entry, delay));
            // Seconds become whole milliseconds by rounding, not truncation: 0.1667 s gives 167
            // ms. A delay of zero skips the wait entirely.
            co_await Delay(int(std::nearbyint(delay * 1000)));
        }
        LogScreen(fmt::format("[Anim] Slot {} → Starting movement to Position {}", entry, position));
        co_await MoveToPosition(slot, position, duration);
        // Only the slot that arrives at the front unlocks, and only after its move; the unlocking
        // itself is not awaited.
        if (position == 0 && slot) (void)slot->PlayUnlockAnimationAsync();
        LogScreen(fmt::format("[Anim] Slot {} → Movement complete", entry));
    } catch (const std::exception& error) {
        LogScreenError(fmt::format("[Anim][ERROR] Slot {} move failed: {}", entry, error.what()));
    }
}

Task<> UIChainOfferScreen::MoveToPosition(Ref<UIChainOfferScreenBaseSlotTemplate> slot, int position,
                                          std::optional<float> duration) {
    // The position indexes slotAnchors directly, so a bad one is logged and the slot stays where
    // it is.
    if (!slot || position < 0 || position >= int(slotAnchors.size()) || !slotAnchors[size_t(position)]) {
        LogScreenError(fmt::format("[Anim][ERROR] Invalid MoveToPosition parameters: {}, position={}",
                                   slot ? slot->GetNode()->Name() : "null", position));
        co_return;
    }
    const Ref<Node> anchor = slotAnchors[size_t(position)]->GetNode();
    const Ref<Node> node = slot->GetNode();
    LogScreen("[Anim] Moving " + node->Name() + " to " + anchor->Name());
    // Keeping the world pose leaves the slot where it is on screen while its parent changes, which
    // gives the tween to local zero a distance to cover. With the local pose it would jump.
    node->SetParent(anchor, Keep::WorldPose);
    // Keeping the world pose can alter the local scale when the two anchors' scales differ, so it
    // is set back to 1.
    node->SetLocalScale(1);
    node->SetActive(true);
    (void)slot->MoveSlotParallelAnimationAsync(position);
    try {
        co_await Tween::LocalMove(node, Vec3(0), duration.value_or(animationsConfig->MoveToAnchorDuration))
            .Ease(animationsConfig->MoveToAnchorEase)
            .Id(TweenId());
    } catch (const std::exception& error) {
        // A failed tween counts as a finished move for the caller, so a slot bound for the front
        // still goes on to unlock.
        LogScreenError(fmt::format("[ERROR] Exception in MoveToPosition tween: {}", error.what()));
    }
}

Task<> UIChainOfferScreen::ScaleInLastSlotAsync(Ref<UIChainOfferScreenBaseSlotTemplate> slot,
                                                std::shared_ptr<ChainOfferSlot> next) {
    if (!slot) {
        LogScreenError("[Anim][ERROR] ScaleInLastSlotAsync called with null slot");
        co_return;
    }
    if (!next) {
        LogScreenError("[Anim][ERROR] ScaleInLastSlotAsync called with null nextSlotData");
        co_return;
    }
    const UIChainOfferScreenAnimationsConfigSo& config = *animationsConfig;
    // The object is rebound while it is still collapsed, so the change of content does not show.
    // Its new index is the last position: 3 in a pool of four.
    slot->PrepareForReuse();
    slot->SetLockedState();
    slot->Initialize(_viewModel, next, VisibleCount() - 1);
    const Ref<Node> node = slot->GetNode();
    node->SetLocalScale(0);
    {
        const PivotAtEdge pivot(RectTransform::Of(node), usePivotToScaleInAndOut, BottomEdge);
        const float peak = config.LastSlotScaleInOvershoot;
        co_await PlayTweenAsync(
            Tween::Scale(node, peak, config.LastSlotScaleUpDurationSeconds).Ease(Ease::Linear).Id(TweenId()));
    }
    // The pivot is already restored here: only the growth to the peak works from the bottom edge,
    // and the settling to 1 uses the slot's own pivot.
    co_await PlayTweenAsync(Tween::Scale(node, 1.0f, config.LastSlotSettleDurationSeconds)
                                .Ease(config.LastSlotScaleInEase)
                                .Id(TweenId()));
}

void UIChainOfferScreen::Close() {
    // Refuses while an animation holds the flag off. It is also false without a view model, which
    // is why the last line can use _viewModel untested.
    if (!CanUserInteract()) return;
    Tween::KillId(TweenId());
    // Stops tweens on the slots' nodes that do not carry the screen's id.
    for (const auto& slot : slotPool)
        if (slot) Tween::Kill(slot->GetNode());
    UIScreenBase::Close();
    // Ends the claim subscription before the view model is told of the closing, so a claim raised
    // from then on starts no animation on this screen.
    _bound.End();
    OnChainOfferScreenClosed.Raise();
    _viewModel->OnScreenClosed();
}

} // namespace pitfold
