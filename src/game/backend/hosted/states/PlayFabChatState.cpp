/*
 * Registers the saved chat state, names the fields that the save keeps for it and for each waiting
 * message, and migrates the older chat preferences. Waiting messages have no older form here, so
 * the migration leaves that list alone.
 */
#include "game/backend/hosted/states/PlayFabChatState.h"

#include "game/registry/FeatureRegistration.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"

namespace pitfold {
namespace {

void MigratePlayFabChat() {
    namespace Migration = MigrateFromPreferencesToGameStates;
    namespace Older = Migration::OlderKeys;
    PlayFabChatState& chat = Migration::StateToFill<PlayFabChatState>();
    chat.LastReadMessageID = Older::Text("LAST_READ_MESSAGE_ID");
    // A damaged list is logged and dropped here, so that the two flags below are still migrated;
    // without the catch the exception would leave the function before them.
    try {
        chat.ModeratedChatMessages = Older::FromText<std::vector<std::string>>("MODERATED_CHAT", "[]");
    } catch (const std::exception& error) {
        Migration::Log(
            fmt::format("Error loading moderated chat messages saved in preferences. Exception: {}", error.what()));
    }
    // The fallback of 1 keeps chat on for players who never stored a choice.
    chat.IsChatEnabled = Older::Flag("ChatEnabled", 1);
    chat.IsBanned = Older::Flag("Banned");
}

const FeatureRegistrar registered(FeatureRegistration::GameState("PlayFabChat", StateType::Of<PlayFabChatState>(),
                                                                 MigratePlayFabChat));

} // namespace

void WaitingChatMessage::Describe(Fields& fields) {
    fields("TeamID", TeamID);
    fields("Kind", Kind);
    fields("Text", Text);
}

void PlayFabChatState::Describe(Fields& fields) {
    fields("IsChatEnabled", IsChatEnabled);
    fields("IsBanned", IsBanned);
    fields("LastReadMessageID", LastReadMessageID);
    fields("ModeratedChatMessages", ModeratedChatMessages);
    fields("WaitingMessages", WaitingMessages, Mark::LocalOnly);
}

} // namespace pitfold
