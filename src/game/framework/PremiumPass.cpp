#include "game/framework/PremiumPass.h"

#include "game/framework/FeatureRegistration.h"

namespace pitfold {
namespace {

const PremiumPassHooks* Seller() {
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        if (feature.PremiumPass.IsHeld) return &feature.PremiumPass;
    return nullptr;
}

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
