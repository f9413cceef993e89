/*
 * Answers questions about the pass by looking up, anew on each call, the first registered feature
 * that supplies `IsHeld`; without one the answers are false and zero.
 */
#include "game/framework/PremiumPass.h"

#include "game/config/GameSettings.h"
#include "game/registry/FeatureRegistration.h"

namespace pitfold {
namespace {

// Having `IsHeld` marks the seller, so `PremiumPass::IsHeld` calls it untested, while `IsOffered`
// and `ExtraLives` may be empty.
const PremiumPassHooks* Seller() {
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        if (feature.PremiumPass.IsHeld) return &feature.PremiumPass;
    return nullptr;
}

// The maximum of lives counts the pass's extra lives.
[[maybe_unused]] const bool ExtraLivesCounted = (GameSettings::ExtraLives = &PremiumPass::ExtraLives, true);

} // namespace

bool PremiumPass::IsOffered() {
    const PremiumPassHooks* pass = Seller();
    return pass && pass->IsOffered && pass->IsOffered();
}

bool PremiumPass::IsHeld() {
    const PremiumPassHooks* pass = Seller();
    return pass && pass->IsHeld();
}

int PremiumPass::ExtraLives() {
    const PremiumPassHooks* pass = Seller();
    return pass && pass->ExtraLives ? pass->ExtraLives() : 0;
}

} // namespace pitfold
