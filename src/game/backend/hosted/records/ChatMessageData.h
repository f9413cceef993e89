#pragma once

#include "core/data/Fields.h"
#include "core/time/DateTime.h"

namespace pitfold {

enum class ChatMessageKind { Chat, Request, SeasonPassGift };

/// One message of the team chat, as its author wrote it: the chat carries it as JSON text.
struct MessageData {
    virtual ~MessageData() = default;

    /// Hyphenated lower-case, new for each message; a life request keeps its own across its answers.
    std::string UniqId;
    /// The author's clock, in binary form.
    int64_t Timestamp = 0;
    std::string AuthorId;
    std::optional<std::string> Message;

    virtual ChatMessageKind Kind() const = 0;
    DateTime GetTime() const { return DateTime::FromBinary(Timestamp); }
    /// The channel of its kind, in the player's team.
    std::string Channel() const;
    virtual void Describe(Fields& fields);
};

struct ChatMessageData : MessageData {
    std::vector<std::string> Reported;
    /// The player's own text that the chat turned down: shown as not sent, and never published.
    bool NotSent = false;

    ChatMessageKind Kind() const override { return ChatMessageKind::Chat; }
    void Describe(Fields& fields) override;
};

/// A team mate asks for lives; each answer adds its giver to `Request`.
struct RequestMessageData : MessageData {
    std::vector<std::string> Reported;
    std::vector<std::string> Request;
    int MaxLives = 5;

    ChatMessageKind Kind() const override { return ChatMessageKind::Request; }
    void Describe(Fields& fields) override;
};

/// A team mate bought the season's premium pass.
struct SeasonPassGiftMessageData : MessageData {
    ChatMessageKind Kind() const override { return ChatMessageKind::SeasonPassGift; }
};

/// The team's three channels, set from the team each time the chat connects.
namespace ChatChannels {
std::string& Chat();
std::string& Request();
std::string& SeasonPassGift();
void SetTeam(const std::string& teamId);
} // namespace ChatChannels

/// A new id of the form "0f8fad5b-d9cb-469f-a165-70867728950e".
std::string NewMessageId();

} // namespace pitfold
