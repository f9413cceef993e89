#include "game/ui/widgets/onboarding/OnboardingPopup.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Button.h"

namespace pitfold {

REGISTER_TYPE(OnboardingPopup);
REGISTER_HANDLER(OnboardingPopup, OnPress);
REGISTER_HANDLER(OnboardingPopup, Hide);

namespace {

constexpr float FadeSeconds = 0.3f;
/// How far the hand ("kit/hand") hangs below its fingertip, bob included, in the canvas's units.
constexpr float HandReach = 220;

} // namespace

void OnboardingPopup::Describe(Fields& fields) {
    fields("_canvasGroup", _canvasGroup);
    fields("_onPressButton", OnPressButton);
    fields("_handTransform", _handTransform, Mark::Optional);
    fields("_objectToMoveForward", _objectToMoveForward);
    fields("canvasSortingOrder", _canvasSortingOrder);
}

void OnboardingPopup::Show(Action onComplete) {
    // A fade-out that is still running would end by hiding the overlay again.
    Tween::Complete(_canvasGroup);
    SetActive(true);
    MoveForward();
    _canvasGroup->Alpha = 0;
    UiTween::Fade(_canvasGroup, 1, FadeSeconds).OnComplete(std::move(onComplete));
    _isPressed = false;
    _isShowing = true;
    _footerLock.Take("Onboarding " + NodeName());
}

void OnboardingPopup::Hide(Owner owner, Action onComplete) {
    Hide(Owned(owner, std::move(onComplete)));
}

void OnboardingPopup::Hide(Action onComplete) {
    Tween::Kill(_canvasGroup);
    RevertMovingForward();
    UiTween::Fade(_canvasGroup, 0, FadeSeconds).Target(this).OnComplete([this, onComplete] {
        _isShowing = false;
        _footerLock.Release();
        SetActive(false);
        if (onComplete) onComplete();
    });
}

void OnboardingPopup::OnDestroy() {
    // What it lifted or made the back button lives on without it.
    RevertMovingForward();
    if (std::exchange(_isShowing, false)) Gone.Raise();
}

void OnboardingPopup::OnPress() {
    if (!std::exchange(_isPressed, true)) OnPressButton.Invoke(*this);
}

void OnboardingPopup::SetHandPosition(Vec3 worldPosition) {
    _handTransform->SetPosition(worldPosition);
    // A target too near the bottom edge, such as a tab of the footer, is pointed at from above, or the hand would
    // hang out of the window.
    const bool fromAbove = worldPosition.y < HandReach * Canvas::ScaleFactor();
    _handTransform->SetLocalScale({worldPosition.x > Canvas::ScreenSize().x / 2 ? -1 : 1, fromAbove ? -1 : 1, 1});
}

int OnboardingPopup::LiftOrder() const {
    return std::max(_canvasSortingOrder, Canvas::OrderOf(GetNode()) + 1);
}

void OnboardingPopup::MoveForward() {
    RevertMovingForward();
    const int order = LiftOrder();
    for (const Ref<Node>& node : _objectToMoveForward)
        Lift(node, order);
    Lift(_handTransform, order + 1);
    if (!GetAllInChildren<Button>().empty()) return;
    for (const Ref<Node>& node : _objectToMoveForward)
        if (const std::vector<Ref<Button>> buttons =
                node ? node->GetAllInChildren<Button>() : std::vector<Ref<Button>>();
            !buttons.empty() && !buttons.front()->IsBack) {
            _liftedBack = buttons.front();
            _liftedBack->IsBack = true;
            return;
        }
}

void OnboardingPopup::Lift(Ref<Node> node, int order) {
    if (!node) return;
    const Ref<Canvas> canvas = node->GetOrAdd<Canvas>();
    _lifted.push_back({canvas, canvas->OverrideSorting(), canvas->SortingOrder()});
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
}

void OnboardingPopup::RevertMovingForward() {
    if (const Ref<Button> back = std::exchange(_liftedBack, {})) back->IsBack = false;
    for (; !_lifted.empty(); _lifted.pop_back()) {
        const LiftedCanvas& before = _lifted.back();
        if (!before.Lifted) continue;
        before.Lifted->SetOverrideSorting(before.OverrodeSorting);
        before.Lifted->SetSortingOrder(before.SortingOrder);
    }
}

} // namespace pitfold
