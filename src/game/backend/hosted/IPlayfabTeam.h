#pragma once

#include "core/data/Json.h"
#include "core/object/Event.h"

namespace pitfold {

/// What a feature asks of the player's team without holding the component, and the changes it hears of.
/// `PlayfabTeamModule` is the one that answers; reach it through `IPlayfabManager::Team()`.
class IPlayfabTeam {
public:
    virtual ~IPlayfabTeam() = default;

    /// Fetches the player's team record again for its member count, which the cache otherwise keeps from the run's
    /// first fetch. Nothing else of the team changes. `onComplete` runs once either way.
    virtual void RefreshTeamEntry(Action onComplete) = 0;

    /// "team_name", "team_id" and "members_in_team", each null without a known team.
    static Json GetTeamAnalytics();

    /// After the player has joined a team and it has been loaded, and after the player has left one.
    Event<> PlayerJoinedTeam;
    Event<> PlayerLeftTeam;
};

} // namespace pitfold
