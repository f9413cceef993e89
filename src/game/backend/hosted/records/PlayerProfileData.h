#pragma once

#include "core/time/DateTime.h"
#include "game/util/WeeklyStatistic.h"

namespace pitfold {

/// A row of a player board, as the backend sends it.
struct PlayerLeaderboardDBEntry {
    std::string avatarPicture;
    std::string avatarFrame;
    std::string country;
    std::string id;
    std::string name;
    int score = 0;
    bool hasSeasonPass = false;

    void Describe(Fields& fields);
};

/// A whole profile, as the backend sends it.
struct PlayerProfileDBEntry : PlayerLeaderboardDBEntry {
    std::string teamLogo;
    std::string teamName;
    int firstTryWin = 0;
    int receivedHelpCount = 0;
    int sendHelpCount = 0;
    std::optional<WeeklyStatistic> sendHelpCountWeeklyResetting;

    void Describe(Fields& fields);
};

/// What everybody may know about a player.
struct PlayerProfileData {
    std::string PlayfabId;
    std::string DisplayName;
    std::string AvatarPictureId;
    std::string AvatarFrameId;
    int FirstTryWinCount = 0;
    int SendHelpCountTotal = 0;
    std::optional<WeeklyStatistic> SendHelpCountWeekly;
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
    /// When the cache last stored this.
    DateTime LastUpdate;
    bool HasSeasonPass = false;

    static std::shared_ptr<PlayerProfileData> FromLeaderboardEntry(const PlayerLeaderboardDBEntry& entry);
    void Describe(Fields& fields);
};

} // namespace pitfold
