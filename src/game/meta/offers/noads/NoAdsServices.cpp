/*
 * Hands callers the process-wide no-ads prompts, by reference.
 */
#include "game/meta/offers/noads/NoAdsServices.h"

#include "game/meta/offers/noads/NoAdsPrompts.h"

namespace pitfold {

NoAdsPrompts& NoAdsServices::Prompts() {
    return NoAdsPrompts::Instance();
}

} // namespace pitfold
