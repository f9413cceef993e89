/*
 * Ties the tunables for easing and stars to their remote variables and gives the level code typed
 * getters for them. Numbers and switches go through `Select` and JSON texts through
 * `SelectDocument`, each weighing a local parameter against the remote value on every call. The
 * two easing lists take another path: they are parsed from their keys once and then kept with the
 * `ABTestManager`, so a later remote change does not reach them through the same manager.
 */
#include "game/levelplay/balance/BalanceTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::BalanceTunables {

Observable<bool>& Remote::ConfigBasedStarCalculationEnabled() {
    return DVR::Bool("CONFIG_BASED_STAR_CALCULATION_ENABLED", true);
}
Observable<std::string>& Remote::EaseMechanicActivationLevelList() {
    // A document is declared with its key alone; unlike the numbers and switches, it is given no
    // default here.
    return DVR::Document("EASE_MECHANIC_ACTIVATION_LEVEL_LIST");
}
Observable<double>& Remote::EaseMechanicAdditional() {
    return DVR::Double("EASE_MECHANIC_ADDITIONAL", 0.0);
}
Observable<double>& Remote::EaseMechanicCap() {
    return DVR::Double("EASE_MECHANIC_CAP", 0.5);
}
Observable<double>& Remote::EaseMechanicCoeff() {
    return DVR::Double("EASE_MECHANIC_COEFF", 0.6);
}
Observable<bool>& Remote::EaseMechanicEnabled() {
    return DVR::Bool("EASE_MECHANIC_ENABLED", true);
}
Observable<std::string>& Remote::EaseMechanicProgressiveCoef() {
    return DVR::Document("EASE_MECHANIC_PROGRESSIVE_COEF");
}
Observable<std::string>& Remote::EaseMechConfig() {
    return DVR::Document("EASE_MECH_CONFIG");
}
Observable<bool>& Remote::EaseMechNewVersion() {
    return DVR::Bool("EASE_MECH_NEW_VERSION", true);
}
Observable<std::string>& Remote::StarCalculationConfig() {
    return DVR::Document("STAR_CALCULATION_CONFIG");
}

using namespace tunables;

namespace {

/// The lists as they were first read.
struct ReadLists {
    // Unset means not read yet, which differs from a list that was read and holds nothing; testing
    // for emptiness instead could repeat the parsing on each call.
    std::optional<std::vector<float>> EaseCoefficients;
    std::optional<std::vector<int>> EaseActivationLevels;
};

} // namespace

std::string EaseMechanicConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->easeMechanicConfig, Remote::EaseMechConfig());
}

bool IsNewEaseMechanicEnabled(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->newEaseMechanicEnabled, Remote::EaseMechNewVersion());
}

bool EaseMechanicEnabled(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->easeMechanicEnabled, Remote::EaseMechanicEnabled());
}

// The reference points into storage held by `tunables`, so it must not be used after that manager
// is gone.
const std::vector<float>& EaseMechanicProgressiveCoef(const ABTestManager& tunables) {
    std::optional<std::vector<float>>& kept = tunables.Kept<ReadLists>().EaseCoefficients;
    // The key repeats the one in `Remote::EaseMechanicProgressiveCoef`; change both together, or
    // the list and the observable will refer to different variables.
    if (!kept) kept = ReadArray<float>("EASE_MECHANIC_PROGRESSIVE_COEF");
    return *kept;
}

// Filled apart from the coefficients: reading one list does not parse the other. Its key, too, has
// to match the one in `Remote`.
const std::vector<int>& EaseActivationLevelList(const ABTestManager& tunables) {
    std::optional<std::vector<int>>& kept = tunables.Kept<ReadLists>().EaseActivationLevels;
    if (!kept) kept = ReadArray<int>("EASE_MECHANIC_ACTIVATION_LEVEL_LIST");
    return *kept;
}

// Nothing is kept for this number or those below, so callers that need one steady value through a
// level must hold on to it themselves.
double EaseMechanicCoeff(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->easeMechanicCoeff, Remote::EaseMechanicCoeff());
}

double EaseMechanicAdditional(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->easeMechanicAdditional, Remote::EaseMechanicAdditional());
}

double EaseMechanicCap(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->easeMechanicCap, Remote::EaseMechanicCap());
}

std::string StarCalculationConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->star_calculation_config, Remote::StarCalculationConfig());
}

bool ConfigBasedStarCalculationEnabled(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->config_based_star_calculation_enabled,
                  Remote::ConfigBasedStarCalculationEnabled());
}

} // namespace pitfold::BalanceTunables
