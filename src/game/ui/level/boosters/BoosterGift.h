#pragma once

#include "core/object/Ref.h"

namespace pitfold {

class GameBonus;
class OnboardingPopup;

/// The boosters that the player is given at the level that unlocks them, and the lesson that goes with them.
namespace BoosterGift {

/// This is that level, and none has been used.
bool IsUntouched(const GameBonus& bonus);
/// Shows `onboarding` if the lesson is due, and books the free use that it offers.
bool TryShowOnboarding(const GameBonus& bonus, Ref<OnboardingPopup> onboarding);
/// The free use has been taken: the lesson never shows again.
void CompleteOnboarding(const GameBonus& bonus);

} // namespace BoosterGift

} // namespace pitfold
