#include "game/ui/home/HomeOnboarding.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/gameflow/UIManager.h"

namespace pitfold::HomeOnboarding {

Ref<OnboardingPopup> Show(const Prefab<OnboardingPopup>& overlay, Ref<Node> target, Action onHidden, Action onPress,
                          Action onShown) {
    const Ref<OnboardingPopup> popup = overlay.Instantiate(UIManager::Instance()->Canvas->GetNode());
    popup->OnPressButton.Subscribe(target, [popup, target, onPress, onHidden] {
        if (onPress) onPress();
        popup->Hide(Guard(target, [popup, onHidden] {
            popup->GetNode()->Destroy();
            onHidden();
        }));
    });
    popup->SetObjectsToMoveForward({target});
    popup->Show(std::move(onShown));
    popup->SetHandPosition(RectTransform::Of(target)->WorldCenter());
    return popup;
}

} // namespace pitfold::HomeOnboarding
