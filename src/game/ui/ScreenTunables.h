#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getters of the tunables that the screens alone read: in the editor their local parameters where there are any,
/// else the remote values.
namespace ScreenTunables {

/// The coins that a revive costs in the loss warning.
int RevivePrice(const ABTestManager& tunables);
/// The most warnings that the end of a lost level shows.
int EolFailMaxScreens(const ABTestManager& tunables);
int CreateTeamPrice(const ABTestManager& tunables);
/// The spender category that a request for support carries.
std::string HelpshiftIapSegment(const ABTestManager& tunables);
bool StartGamePopupBeforeBoosters(const ABTestManager& tunables);
/// The themed looks of the home screen, as JSON.
std::string ThematicOverrideConfig(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<int>& CreateTeamPrice();
Observable<int>& EolFailMaxScreens();
Observable<std::string>& HelpshiftIapSegment();
Observable<int>& RevivePrice();
Observable<bool>& StartGamePopupBeforeBoosters();
Observable<std::string>& ThematicOverrideConfig();
} // namespace Remote

} // namespace ScreenTunables
} // namespace pitfold
