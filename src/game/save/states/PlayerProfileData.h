#pragma once

#include "core/data/Fields.h"
#include "core/time/DateTime.h"
#include "game/util/WeeklyStatistic.h"

namespace pitfold {

/// One player's public profile. Passed around as a `shared_ptr`.
struct PlayerProfileData {
    std::string PlayfabId;
    std::string DisplayName;
    std::string AvatarPictureId;
    std::string AvatarFrameId;
    int FirstTryWinCount = 0;
    int SendHelpCountTotal = 0;
    WeeklyStatistic SendHelpCountWeekly;
    int ReceivedHelpCount = 0;
    DateTime LastHelpRequestSentTime;
    /// The player's level.
    int Score = 0;
    std::string TeamName;
    std::string TeamEmblemId;
    bool IsGroupAdmin = false;
    bool IsGroupCoLead = false;
    std::string Country;
    DateTime Created;
    /// When this entry was stored in the cache.
    DateTime LastUpdate;
    bool HasSeasonPass = false;

    void Describe(Fields& fields);
};

} // namespace pitfold
