#include "game/ui/home/HomeOnboarding.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold::HomeOnboarding {

Ref<OnboardingPopup> Show(const Prefab<OnboardingPopup>& overlay, Ref<Node> target, Action onHidden, Action onPress,
                          Action onShown, Action onGone) {
    const Ref<OnboardingPopup> popup = overlay.Instantiate(UIManager::Instance()->Canvas->GetNode());
    // A lesson about something in a popup, such as the start of a level's bag, dims that popup too: it stands above
    // whatever holds its target, as a lesson about home stands above home and below the popups.
    if (const Ref<Canvas> canvas = popup->GetNode()->Get<Canvas>())
        canvas->SetSortingOrder(std::max(canvas->SortingOrder(), Canvas::OrderOf(target) + 1));
    // The target is lifted to be seen through the dimming, not to be pressed on its own: a press on it falls through
    // to the overlay, so that the lesson answers it and goes, and Enter has the one thing to press.
    const Ref<CanvasGroup> group = target->GetOrAdd<CanvasGroup>();
    const bool blocked = std::exchange(group->BlocksRaycasts, false);
    popup->OnPressButton.Subscribe(target, [popup, target, group, blocked, onPress, onHidden] {
        group->BlocksRaycasts = blocked;
        if (onPress) onPress();
        popup->Hide(target, [popup, onHidden] {
            popup->GetNode()->Destroy();
            onHidden();
        });
    });
    popup->Gone.Subscribe(target, [group, blocked, onGone] {
        if (group) group->BlocksRaycasts = blocked;
        if (onGone) onGone();
    });
    popup->SetObjectsToMoveForward({target});
    popup->Show(std::move(onShown));
    popup->SetHandPosition(RectTransform::Of(target)->WorldCenter());
    return popup;
}

} // namespace pitfold::HomeOnboarding
