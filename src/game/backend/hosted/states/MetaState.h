#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// The rank last seen on the weekly leaderboard.
class MetaState : public IGameState {
public:
    /// The last place, so that the first podium of a week counts as a climb.
    static constexpr int NoWeeklyRank = 10;

    std::string_view ServerStateKey() const override { return "Meta"; }
    void Describe(Fields& fields) override;

    int LastWeeklyRank = NoWeeklyRank;
};

} // namespace pitfold
