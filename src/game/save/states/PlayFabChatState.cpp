/*
 * Ties the chat switch, the ban, the last message read and the moderated messages to their saved
 * names.
 */
#include "game/save/states/PlayFabChatState.h"

namespace pitfold {

void PlayFabChatState::Describe(Fields& fields) {
    fields("IsChatEnabled", IsChatEnabled);
    fields("IsBanned", IsBanned);
    fields("LastReadMessageID", LastReadMessageID);
    fields("ModeratedChatMessages", ModeratedChatMessages);
}

} // namespace pitfold
