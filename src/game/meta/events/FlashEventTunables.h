#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;
struct FlashEventConfig;

/// The flash event's getters of the tunables.
namespace FlashEventTunables {

/// The remote document, or in the editor the local parameters' one, switched off by the testers' switch of the
/// feature. A document that cannot be read gives the defaults, and its error is logged once.
FlashEventConfig Config(const ABTestManager& tunables);
/// How the rivals of a duel are chosen, and the skill that the player is taken to have.
std::string BotSelectionCriteria(const ABTestManager& tunables);
std::string BotSelectionPlayerSkill(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<std::string>& BotSelectionCriteria();
Observable<std::string>& BotSelectionPlayerSkill();
Observable<std::string>& Config();
} // namespace Remote

} // namespace FlashEventTunables
} // namespace pitfold
