#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The chain offers' getters of the tunables: the testers' switch first, then in the editor their local parameters,
/// then the remote values.
namespace ChainOffersTunables {

bool Enabled(const ABTestManager& tunables);
int MinLevel(const ABTestManager& tunables);
std::string ScheduleConfig(const ABTestManager& tunables);
std::string WeeklyLayoutConfig(const ABTestManager& tunables);
std::string ConfigJson(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<std::string>& ConfigJson();
Observable<bool>& Enabled();
Observable<int>& MinLevel();
Observable<std::string>& ScheduleConfig();
Observable<std::string>& WeeklyLayoutConfig();
} // namespace Remote

} // namespace ChainOffersTunables
} // namespace pitfold
