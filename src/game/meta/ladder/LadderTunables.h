#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The ladder's getters of the tunables: in the editor its local parameters, then the remote values. Its switch
/// and the level that opens it stay with the tunables, since the level's spawn of its items reads them too.
namespace LadderTunables {

/// Off with the testers' switch of the ladder.
bool Enabled(const ABTestManager& tunables);
int LevelAppearance(const ABTestManager& tunables);

std::string Infos(const ABTestManager& tunables);
int EarlyWeekDays(const ABTestManager& tunables);
int ResetTimeUtc(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& Enabled();
Observable<int>& LevelAppearance();
Observable<int>& EarlyWeekDays();
Observable<std::string>& Infos();
Observable<int>& ResetTimeUtc();
} // namespace Remote

} // namespace LadderTunables
} // namespace pitfold
