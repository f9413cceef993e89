#pragma once

#include "engine/scene/Template.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"

namespace pitfold::HomeOnboarding {

/// Dims the screen around `target` and points at it. The first press takes the overlay away: `onPress` runs then, and
/// `onHidden` when it has gone.
Ref<OnboardingPopup> Show(const Prefab<OnboardingPopup>& overlay, Ref<Node> target, Action onHidden,
                          Action onPress = {}, Action onShown = {});

} // namespace pitfold::HomeOnboarding
