#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// The player's side of the team chat.
class PlayFabChatState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "Chat"; }
    void Describe(Fields& fields) override;

    bool IsChatEnabled = true;
    bool IsBanned = false;
    std::string LastReadMessageID;
    /// The ids of the messages that the player reported.
    std::vector<std::string> ModeratedChatMessages;
};

} // namespace pitfold
