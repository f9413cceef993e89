#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The weekly timed offer's getters of the tunables: in the editor its local parameters, then its remote record,
/// which keeps the last value that could be read.
namespace TimedSpecialOfferTunables {

/// Off with the testers' switch of the offer.
bool Enabled(const ABTestManager& tunables);
int LevelAppearance(const ABTestManager& tunables);
std::string StartDateAndDuration(const ABTestManager& tunables);
std::vector<int> WeekAppearance(const ABTestManager& tunables);
std::vector<int> WeekTheme(const ABTestManager& tunables);
int PayerBaseLevel(const ABTestManager& tunables);
int NonPayerBaseLevel(const ABTestManager& tunables);
int AutoDisplayPopupHours(const ABTestManager& tunables);
bool UserwiseEnabled(const ABTestManager& tunables);

/// The remote value, with its key.
namespace Remote {
Observable<std::string>& Config();
} // namespace Remote

} // namespace TimedSpecialOfferTunables
} // namespace pitfold
