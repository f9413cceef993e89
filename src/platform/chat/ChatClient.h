#pragma once

#include <memory>

#include "core/data/Json.h"

namespace pitfold {

/// What became of a message that was published: it went, or the chat turned it down, or no answer came, and so it may
/// or may not have gone (the chat keeps one message sent again once).
enum class PublishOutcome { Sent, Refused, Failed };

/// Told of what happens to a `ChatClient`, always from inside its `Service`.
class IChatClientListener {
public:
    virtual ~IChatClientListener() = default;

    virtual void DebugReturn(int level, const std::string& message) = 0;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) = 0;
    virtual void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                               const std::vector<std::string>& messages) = 0;
    /// For each message that `PublishMessage` took. A failure also ends the connection.
    virtual void OnPublished(const std::string& channelName, const std::string& message, PublishOutcome outcome) = 0;
};

enum class ChatState { Uninitialized, ConnectingToFrontEnd, ConnectedToFrontEnd, Disconnecting, Disconnected };

/// The messages of one channel, oldest first, as they arrived.
struct ChatChannel {
    std::string Name;
    std::vector<std::string> Senders;
    std::vector<std::string> Messages;
    int64_t LastSerial = 0;

    size_t MessageCount() const { return Messages.size(); }
};

/// The client of the team chat: it logs in with a token that the hosted service gave, subscribes to channels with
/// their history, publishes texts and hears of new ones. It speaks HTTP to the local services and keeps one request
/// waiting for news; in virtual time it asks twice a second instead, since a frame there waits for every request.
class ChatClient {
public:
    struct AuthenticationValues {
        std::string UserId;
        /// "token" is the chat token.
        std::map<std::string, std::string> Parameters;
    };

    explicit ChatClient(IChatClientListener& listener);
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    AuthenticationValues AuthValues;

    bool Connect(const std::string& appId, const std::string& appVersion);
    /// Delivers what has happened since the last call, and keeps the reading going. Once a frame.
    void Service();
    /// All the history that the chat keeps comes with it.
    bool Subscribe(const std::vector<std::string>& channels);
    bool Unsubscribe(const std::vector<std::string>& channels);
    bool PublishMessage(const std::string& channelName, const std::string& message);
    void Disconnect();

    ChatState State() const;
    bool CanChat() const { return State() == ChatState::ConnectedToFrontEnd; }
    bool IsSubscribed(const std::string& channelName) const;
    /// Null for a channel that is not subscribed.
    const ChatChannel* FindChannel(const std::string& channelName) const;

    /// What the requests under way share with the client.
    struct Shared;

private:
    IChatClientListener& _listener;
    std::shared_ptr<Shared> _shared;
};

} // namespace pitfold
