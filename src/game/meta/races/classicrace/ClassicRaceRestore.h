#pragma once

#include "core/data/OrderedMap.h"

namespace pitfold {

struct SocialEventData;
using SocialEvents = OrderedMap<std::string, std::shared_ptr<SocialEventData>>;

/// Participants are not uploaded, so a race downloaded with the social events comes without them: the player's record
/// and the opponents, which are computed from the join time, are rebuilt.
void RestoreClassicRace(SocialEvents& events);

} // namespace pitfold
