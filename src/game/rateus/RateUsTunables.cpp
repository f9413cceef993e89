/*
 * Supplies the rate-us settings, each chosen by `Select` between a local parameter and a remote
 * value with a compiled-in default. The two plain getters read afresh on every call. The list of
 * postponements is parsed from text and kept with the tunables object.
 */
#include "game/rateus/RateUsTunables.h"

#include "core/text/Text.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "sdk/remote/Config.h"

namespace pitfold::RateUsTunables {

Observable<bool>& Remote::Enabled() {
    return DVR::Bool("RATING_POPUP_ENABLED", true);
}
Observable<int>& Remote::FirstLevelAppearance() {
    return DVR::Int("RATING_POPUP_FIRST_LEVEL_APPEARANCE", 15);
}
Observable<std::string>& Remote::PostponedAppearance() {
    return DVR::String("RATING_POPUP_POSTPONED_APPEARANCE", "1_3_5_7");
}

using namespace tunables;

namespace {

struct Postponements {
    std::vector<int> Days;
    bool Final = false;
};

} // namespace

// The legacy feature switch comes first: when it disables the popup, neither the local nor the
// remote value can turn it on.
bool Enabled(const ABTestManager& tunables) {
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::RateUsPopup) &&
           Select(tunables.LocalParameters->rateUsPopupEnabled, Remote::Enabled());
}

int FirstLevelAppearance(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->rateUsPopupFirstLevelAppearance, Remote::FirstLevelAppearance());
}

// The reference points into storage kept by `tunables`. Until the list is final, each call clears
// and refills that same vector, so a caller should not hold it across calls.
const std::vector<int>& PostponedAppearance(const ABTestManager& tunables) {
    Postponements& kept = tunables.Kept<Postponements>();
    if (kept.Final) return kept.Days;

    kept.Days.clear();
    const std::string text =
        Select(tunables.LocalParameters->rateUsPopupPostponedAppearance, Remote::PostponedAppearance());
    // The order of the text is kept: "1_3_5_7" gives 1, 3, 5, 7, and "1_x_5" gives 1, 5.
    for (const std::string& piece : Text::Split(text, '_'))
        if (const auto day = Text::ParseInt(piece)) kept.Days.push_back(*day);
    // Before the remote configuration is in, this stays false and the next call parses again, so
    // an early read cannot freeze the default.
    kept.Final = Config::Initialized;
    return kept.Days;
}

} // namespace pitfold::RateUsTunables
