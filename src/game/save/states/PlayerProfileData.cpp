/*
 * Ties a profile's fields to the names under which they are stored, for the profile cache among
 * others.
 */
#include "game/save/states/PlayerProfileData.h"

namespace pitfold {

void PlayerProfileData::Describe(Fields& fields) {
    fields("PlayfabId", PlayfabId);
    fields("DisplayName", DisplayName);
    fields("AvatarPictureId", AvatarPictureId);
    fields("AvatarFrameId", AvatarFrameId);
    fields("FirstTryWinCount", FirstTryWinCount);
    fields("SendHelpCountTotal", SendHelpCountTotal);
    // The stored name differs from the member's. Renaming it to match would leave the weekly count
    // in existing data unread.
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
