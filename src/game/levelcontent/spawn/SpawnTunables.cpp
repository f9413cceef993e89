/*
 * Ties each spawn tunable to a remote variable with its key and default, and gives the spawn code
 * a getter for it. The coin getters read the remote variable alone, while the others hand a local
 * value and the remote one to `Select`, which picks between them. Values pass through unclamped,
 * so a minimum may exceed its maximum and code that draws from such a pair has to order it first.
 */
#include "game/levelcontent/spawn/SpawnTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::SpawnTunables {

Observable<int>& Remote::CoinsOnFloorMax() {
    return DVR::Int("COINS_ON_FLOOR_MAX", 10);
}
Observable<int>& Remote::CoinsOnFloorMin() {
    return DVR::Int("COINS_ON_FLOOR_MIN", 5);
}
Observable<double>& Remote::EaseMechanicMalusReductionCoeff() {
    return DVR::Double("EASE_MECHANIC_MALUS_REDUCTION_COEFF", 0.5);
}
Observable<int>& Remote::MaxSpecialItemsInLevel() {
    return DVR::Int("MAX_SPECIAL_ITEMS_IN_LEVEL", 5);
}
Observable<int>& Remote::MinSpecialItemsInLevel() {
    return DVR::Int("MIN_SPECIAL_ITEMS_IN_LEVEL", 3);
}
Observable<int>& Remote::SpecialItemsInFirst2Levels() {
    return DVR::Int("SPECIAL_ITEMS_IN_FIRST_2_LEVELS", 4);
}

using namespace tunables;

namespace {

// This tunable takes no local parameter from the manager, so a constant equal to the remote
// default fills that place in `Select`.
constexpr double EditorMalusReduction = 0.5;

} // namespace

int CoinsOnFloorMin(const ABTestManager&) {
    return Remote::CoinsOnFloorMin();
}

int CoinsOnFloorMax(const ABTestManager&) {
    return Remote::CoinsOnFloorMax();
}

double EaseMechanicMalusReductionCoeff(const ABTestManager&) {
    return Select(EditorMalusReduction, Remote::EaseMechanicMalusReductionCoeff());
}

int SpecialItemsInFirst2Levels(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->specialItemsInFirst2Levels, Remote::SpecialItemsInFirst2Levels());
}

int MinSpecialItemsInLevel(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->minSpecialItemsInLevel, Remote::MinSpecialItemsInLevel());
}

int MaxSpecialItemsInLevel(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->maxSpecialItemsInLevel, Remote::MaxSpecialItemsInLevel());
}

} // namespace pitfold::SpawnTunables
