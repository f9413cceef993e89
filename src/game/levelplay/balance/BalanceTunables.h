#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getters of the tunables of a level's balance, the easing after defeats and the stars: in the editor their local
/// parameters, else the remote values.
namespace BalanceTunables {

/// The newer easing's configuration, as JSON.
std::string EaseMechanicConfig(const ABTestManager& tunables);
bool IsNewEaseMechanicEnabled(const ABTestManager& tunables);
bool EaseMechanicEnabled(const ABTestManager& tunables);
/// The older easing's factor for each level of the hole, and the defeats that start it for each count of failures of
/// a level. Read once, on first use, for the life of `tunables`; a remote list that cannot be read, or is empty,
/// gives way to the shipped one.
const std::vector<float>& EaseMechanicProgressiveCoef(const ABTestManager& tunables);
const std::vector<int>& EaseActivationLevelList(const ABTestManager& tunables);
double EaseMechanicCoeff(const ABTestManager& tunables);
double EaseMechanicAdditional(const ABTestManager& tunables);
double EaseMechanicCap(const ABTestManager& tunables);
/// The stars' thresholds, as JSON.
std::string StarCalculationConfig(const ABTestManager& tunables);
bool ConfigBasedStarCalculationEnabled(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& ConfigBasedStarCalculationEnabled();
Observable<std::string>& EaseMechanicActivationLevelList();
Observable<double>& EaseMechanicAdditional();
Observable<double>& EaseMechanicCap();
Observable<double>& EaseMechanicCoeff();
Observable<bool>& EaseMechanicEnabled();
Observable<std::string>& EaseMechanicProgressiveCoef();
Observable<std::string>& EaseMechConfig();
Observable<bool>& EaseMechNewVersion();
Observable<std::string>& StarCalculationConfig();
} // namespace Remote

} // namespace BalanceTunables
} // namespace pitfold
