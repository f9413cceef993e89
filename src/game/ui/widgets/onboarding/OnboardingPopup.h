#pragma once

#include "engine/scene/Component.h"
#include "game/ui/screens/FooterLock.h"
#include "game/ui/widgets/BoundEvent.h"

namespace pitfold {

class Button;
class Canvas;
class CanvasGroup;

/// A tutorial's overlay ("kit/onboarding"): it dims a screen, lifts chosen nodes above itself, points a hand, and locks
/// the footer while it shows.
class OnboardingPopup : public Component {
public:
    void Describe(Fields& fields) override;

    /// Each calls back when its fade has ended.
    virtual void Show(Action onComplete = {});
    void Hide(Action onComplete = {});
    /// The same, with `onComplete` dropped once `owner` has ended.
    void Hide(Owner owner, Action onComplete);
    /// The order at which what it lifts is drawn while it shows; its hand is drawn one above that.
    int LiftOrder() const;
    /// The handler of the full-screen press control.
    void OnPress();

    void SetObjectsToMoveForward(std::vector<Ref<Node>> objects) { _objectToMoveForward = std::move(objects); }
    /// In the right half of the screen the hand is mirrored, and near the bottom edge it points down from above.
    void SetHandPosition(Vec3 worldPosition);

    /// The first press after each `Show`; "_onPressButton" in content.
    BoundEvent OnPressButton;
    /// Raised when the overlay goes while it shows, unanswered, as when it is taken down with its screen: what waits
    /// for its press or its hiding hears that neither will come.
    Event<> Gone;

protected:
    void OnDestroy() override;

    Ref<CanvasGroup> _canvasGroup;
    Ref<Node> _handTransform;

private:
    struct LiftedCanvas {
        Ref<Canvas> Lifted;
        bool OverrodeSorting;
        int SortingOrder;
    };

    void MoveForward();
    void Lift(Ref<Node> node, int order);
    void RevertMovingForward();

    std::vector<Ref<Node>> _objectToMoveForward;
    int _canvasSortingOrder = 10;
    bool _isPressed = false;
    /// From `Show` until the end of the hiding that follows.
    bool _isShowing = false;
    std::vector<LiftedCanvas> _lifted;
    /// The button of what is lifted, that Escape and B press while the lesson shows, for one that has no way on of its
    /// own: the lesson waits for that press.
    Ref<Button> _liftedBack;
    FooterLock _footerLock;
};

} // namespace pitfold
