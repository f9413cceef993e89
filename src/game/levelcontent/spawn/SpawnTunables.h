#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getters of the tunables of what a level spawns beside its layout: in the editor their local parameters where
/// there are any, else the remote values.
namespace SpawnTunables {

/// The coins that a level may scatter on its floor.
int CoinsOnFloorMin(const ABTestManager& tunables);
int CoinsOnFloorMax(const ABTestManager& tunables);
/// How much of a level's malus the easing after defeats leaves.
double EaseMechanicMalusReductionCoeff(const ABTestManager& tunables);
/// The ladder's items in each of its first two levels, and in the levels after.
int SpecialItemsInFirst2Levels(const ABTestManager& tunables);
int MinSpecialItemsInLevel(const ABTestManager& tunables);
int MaxSpecialItemsInLevel(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<int>& CoinsOnFloorMax();
Observable<int>& CoinsOnFloorMin();
Observable<double>& EaseMechanicMalusReductionCoeff();
Observable<int>& MaxSpecialItemsInLevel();
Observable<int>& MinSpecialItemsInLevel();
Observable<int>& SpecialItemsInFirst2Levels();
} // namespace Remote

} // namespace SpawnTunables
} // namespace pitfold
