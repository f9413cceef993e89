#pragma once

#include "core/data/OrderedMap.h"

namespace pitfold {

struct SocialEventData;

/// Participants are not uploaded, so a duel downloaded with the social events comes without them: the player's record
/// and the opponent, which is simulated from the duel's seed and archetype, are rebuilt, and the running duel is found
/// again at the next start instead of being forgotten.
void RestoreFlashEventDuels(OrderedMap<std::string, std::shared_ptr<SocialEventData>>& events);

} // namespace pitfold
