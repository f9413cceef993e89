/*
 * Maps the chat's messages to their JSON fields and holds the names of the team's channels. The
 * names are strings shared by the whole process: `SetTeam` fills them, and before that `Channel()`
 * gives an empty name. A message doesn't store its channel, so after a change of team an old
 * message names the new team's channel.
 */
#include "game/backend/hosted/records/ChatMessageData.h"

#include "core/io/Digest.h"

namespace pitfold {

std::string MessageData::Channel() const {
    switch (Kind()) {
    case ChatMessageKind::Chat: return ChatChannels::Chat();
    case ChatMessageKind::Request: return ChatChannels::Request();
    case ChatMessageKind::SeasonPassGift: return ChatChannels::SeasonPassGift();
    }
    return {};
}

void MessageData::Describe(Fields& fields) {
    fields("UniqId", UniqId);
    fields("Timestamp", Timestamp);
    fields("AuthorId", AuthorId);
    fields("Message", Message);
    std::string channel = Channel();
    // Derived from the kind and the current team, so it goes out with the JSON and is not read
    // back.
    fields("Channel", channel, Mark::WriteOnly);
}

void ChatMessageData::Describe(Fields& fields) {
    MessageData::Describe(fields);
    fields("Reported", Reported);
}

void RequestMessageData::Describe(Fields& fields) {
    MessageData::Describe(fields);
    fields("Reported", Reported);
    fields("Request", Request);
    fields("MaxLives", MaxLives);
}

namespace ChatChannels {

std::string& Chat() {
    static std::string name;
    return name;
}

std::string& Request() {
    static std::string name;
    return name;
}

std::string& SeasonPassGift() {
    static std::string name;
    return name;
}

void SetTeam(const std::string& teamId) {
    Chat() = teamId;
    Request() = teamId + "_REQUESTS";
    SeasonPassGift() = teamId + "_SEASONPASSGIFT";
}

} // namespace ChatChannels

std::string NewMessageId() {
    std::string hex = Digest::RandomToken(16);
    // The version and variant bits of a random id.
    hex[12] = '4';
    // The character's code picks the variant, not its value as a digit: '7' is code 55, 55 % 4 is
    // 3, which gives 'b'.
    hex[16] = "89ab"[hex[16] % 4];
    for (char& c : hex)
        c = char(std::tolower(c));
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20));
}

} // namespace pitfold
