/*
 * Turns a board row into a public profile and lists the JSON fields of the backend's records and
 * of the profile. The two use different keys for the same facts, such as `id` and `PlayfabId`, so
 * their JSON can't be exchanged without a conversion.
 */
#include "game/backend/hosted/records/PlayerProfileData.h"

namespace pitfold {

// Fills in only what a row holds. Team, help counts and dates keep their defaults, so the result
// is no full profile. The initializers must stay in the order in which the members are declared,
// or this won't compile.
std::shared_ptr<PlayerProfileData> PlayerProfileData::FromLeaderboardEntry(const PlayerLeaderboardDBEntry& entry) {
    return std::make_shared<PlayerProfileData>(PlayerProfileData{
        .PlayfabId = entry.id,
        .DisplayName = entry.name,
        .AvatarPictureId = entry.avatarPicture,
        .AvatarFrameId = entry.avatarFrame,
        .Score = entry.score,
        .Country = entry.country,
        .HasSeasonPass = entry.hasSeasonPass,
    });
}

void PlayerLeaderboardDBEntry::Describe(Fields& fields) {
    fields("avatarPicture", avatarPicture);
    fields("avatarFrame", avatarFrame);
    fields("country", country);
    fields("id", id);
    fields("name", name);
    fields("score", score);
    fields("hasSeasonPass", hasSeasonPass);
}

void PlayerProfileDBEntry::Describe(Fields& fields) {
    // This hides the base's `Describe` rather than overriding it: called through a reference to
    // the base, only the row's fields are handled.
    PlayerLeaderboardDBEntry::Describe(fields);
    fields("teamLogo", teamLogo);
    fields("teamName", teamName);
    fields("firstTryWin", firstTryWin);
    fields("receivedHelpCount", receivedHelpCount);
    fields("sendHelpCount", sendHelpCount);
    fields("sendHelpCountWeeklyResetting", sendHelpCountWeeklyResetting);
}

void PlayerProfileData::Describe(Fields& fields) {
    fields("PlayfabId", PlayfabId);
    fields("DisplayName", DisplayName);
    fields("AvatarPictureId", AvatarPictureId);
    fields("AvatarFrameId", AvatarFrameId);
    fields("FirstTryWinCount", FirstTryWinCount);
    fields("SendHelpCountTotal", SendHelpCountTotal);
    // The key differs from the member's name; data already written under it would no longer be
    // found if it were changed.
    fields("WeeklyHelp", SendHelpCountWeekly);
    fields("ReceivedHelpCount", ReceivedHelpCount);
    fields("LastHelpRequestSentTime", LastHelpRequestSentTime);
    fields("Score", Score);
    fields("TeamName", TeamName);
    fields("TeamEmblemId", TeamEmblemId);
    fields("IsGroupAdmin", IsGroupAdmin);
    fields("IsGroupCoLead", IsGroupCoLead);
    fields("Country", Country);
    fields("Created", Created);
    fields("LastUpdate", LastUpdate);
    fields("HasSeasonPass", HasSeasonPass);
}

} // namespace pitfold
