#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// A message that has not yet reached the team chat: it goes once the chat connects again, at this start or the next.
struct WaitingChatMessage {
    /// The team it was written for: one left since is not sent.
    std::string TeamID;
    /// "Chat", "Request" or "SeasonPassGift".
    std::string Kind;
    /// The record as it is published.
    std::string Text;

    bool operator==(const WaitingChatMessage&) const = default;
    void Describe(Fields& fields);
};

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
    /// Kept on the device alone, in the order they were written.
    std::vector<WaitingChatMessage> WaitingMessages;
};

} // namespace pitfold
