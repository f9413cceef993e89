#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getters of the tunables that the game flow alone reads: in the editor their local parameters, else the remote
/// values. The pop-up manager's switch and configuration stay with the tunables, since the features read them too.
namespace GameFlowTunables {

/// Whether the game's scene stays loaded under a level.
bool PersistentMainScene(const ABTestManager& tunables);
/// The pop-up manager's schedule and pop-ups, as JSON, and the hour at which its counters of views start again.
std::string PopupManagerConfig(const ABTestManager& tunables);
std::string PopupManagerSchedule(const ABTestManager& tunables);
std::string PopupManagerPopupConfig(const ABTestManager& tunables);
int PopupManagerViewCounterResetHour(const ABTestManager& tunables);
/// The prompt to update the game, as JSON.
std::string UpdatePromptConfig(const ABTestManager& tunables);
/// The coins that each extra time after a lost level costs, in turn; a remote list that cannot be read, or is empty,
/// gives way to the shipped one.
std::vector<int> ExtraTimePrice(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& PersistentMainScene();
Observable<std::string>& PopupManagerConfig();
Observable<std::string>& PopupManagerPopupConfig();
Observable<std::string>& PopupManagerSchedule();
Observable<int>& PopupManagerViewCounterResetHour();
Observable<std::string>& UpdatePromptConfig();
Observable<std::string>& ExtraTimePrice();
} // namespace Remote

} // namespace GameFlowTunables
} // namespace pitfold
