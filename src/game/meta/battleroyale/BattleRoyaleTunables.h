#pragma once

#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

class ABTestManager;

/// The battle royale's getters of the tunables: the testers' switch first, then in the editor its local parameters,
/// then the remote values, whose keys and defaults are kept here.
namespace BattleRoyaleTunables {

bool Enabled(const ABTestManager& tunables);
int MinLevel(const ABTestManager& tunables);
EventSchedule StartDateAndDuration(const ABTestManager& tunables);
std::vector<int> WeekAppearance(const ABTestManager& tunables);
/// Minutes between a lost run and the next.
int Cooldown(const ABTestManager& tunables);
int CoinsShared(const ABTestManager& tunables);
std::string BotsConfig(const ABTestManager& tunables);
std::string DifficultyTierModifier(const ABTestManager& tunables);

} // namespace BattleRoyaleTunables
} // namespace pitfold
