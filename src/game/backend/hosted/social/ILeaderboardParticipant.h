#pragma once

#include <string>

namespace pitfold {

/// A player or a team, as leaderboard rows and races show it.
class ILeaderboardParticipant {
public:
    virtual ~ILeaderboardParticipant() = default;

    virtual std::string Id() const = 0;
    virtual int Points() const = 0;
    virtual bool CanParticipate() const = 0;
    virtual std::string Name() const = 0;
    virtual bool IsLocalPlayer() const = 0;
    virtual bool SeasonPass() const = 0;
    virtual std::string TeamLogoId() const = 0;
};

} // namespace pitfold
