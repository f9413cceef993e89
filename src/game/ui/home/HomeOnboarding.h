#pragma once

#include "engine/scene/Template.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"

namespace pitfold::HomeOnboarding {

/// Dims the screen around `target` and points at it. The first press takes the overlay away: `onPress` runs then, and
/// `onHidden` when it has gone. An overlay that goes unanswered, as with its scene, leads nowhere: `target` takes
/// presses again, and `onGone` runs instead, for what waits on the lesson.
Ref<OnboardingPopup> Show(const Prefab<OnboardingPopup>& overlay, Ref<Node> target, Action onHidden,
                          Action onPress = {}, Action onShown = {}, Action onGone = {});

} // namespace pitfold::HomeOnboarding
