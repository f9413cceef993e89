/*
 * Runs a chat connection as a set of HTTP requests, each a coroutine that shares one state block
 * with the client. The requests never call the listener; they queue events, which Service hands
 * out in order, and Service also starts the next read for news. Connect has to succeed before
 * Subscribe is accepted, and a channel has to be subscribed before PublishMessage takes a text for
 * it. A failed connect or read, or a publish without a usable answer, ends the connection, and the
 * owner must call Connect again.
 */
#include "platform/chat/ChatClient.h"

#include "core/async/Task.h"
#include "core/time/Time.h"
#include "platform/http/HttpTransport.h"

namespace pitfold {
namespace {

constexpr double RequestTimeoutSeconds = 20;
/// How long the services hold a read open when nothing comes.
constexpr double WaitForNewsSeconds = 20;
constexpr double VirtualPollSeconds = 0.5;
constexpr double RetrySeconds = 2;
constexpr int ErrorLevel = 1;
constexpr int InfoLevel = 3;

} // namespace

/// What the requests under way share with the client; they drop their answers once it is closed.
struct ChatClient::Shared {
    ChatState state = ChatState::Uninitialized;
    // Set by the client's destructor. Requests hold the block by shared pointer, so it outlives
    // the client and they can still read this.
    bool closed = false;
    std::string userId;
    std::string bearer;
    std::map<std::string, ChatChannel> channels;
    std::vector<std::function<void(IChatClientListener&)>> pending;
    bool polling = false;
    // The Time::Real reading before which no new read is started.
    double nextPoll = 0;

    void Post(std::function<void(IChatClientListener&)> event) { pending.push_back(std::move(event)); }

    HttpRequestMessage Request(const char* route, Json body, double extraSeconds = 0) const {
        body.Set("UserId", userId);
        HttpRequestMessage request{.Method = "POST", .Url = std::string(ServicesOrigin) + "/chat/v1/" + route,
                                   .Content = body.Dump()};
        // The time a read is held open is added on top: a poll held for 20 seconds gets 40, or it
        // would time out just as a quiet channel's answer was due.
        request.Timeout = TimeSpan::FromSeconds(RequestTimeoutSeconds + extraSeconds);
        request.Headers.Add("Content-Type", "application/json");
        request.Headers.Add("Authorization", "Bearer " + bearer);
        return request;
    }
};

namespace {

using SharedPtr = std::shared_ptr<ChatClient::Shared>;

struct Exchanged {
    /// Null when the request failed, with the reason posted to the listener.
    std::optional<Json> Answer;
    /// The chat turned the request itself down, rather than not answering or not knowing the reader for now.
    bool Refused = false;
};

Task<Exchanged> Send(SharedPtr shared, HttpRequestMessage request) {
    std::string failure;
    Exchanged exchanged;
    try {
        const HttpResponseMessage response = co_await HttpTransport::Send(std::move(request));
        if (response.IsSuccessStatusCode()) {
            if (std::optional<Json> answer = Json::TryParse(response.Content)) co_return Exchanged{std::move(answer)};
            failure = "The chat's answer is unreadable.";
        } else {
            failure = "The chat refused: " + response.ToString();
            // A token that the chat no longer knows is replaced at the next connection.
            exchanged.Refused = response.StatusCode >= 400 && response.StatusCode < 500 && response.StatusCode != 401;
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!shared->closed)
        shared->Post([failure](IChatClientListener& listener) { listener.DebugReturn(ErrorLevel, failure); });
    co_return exchanged;
}

/// Null when the request failed, with the reason posted to the listener.
Task<std::optional<Json>> Exchange(SharedPtr shared, HttpRequestMessage request) {
    co_return (co_await Send(std::move(shared), std::move(request))).Answer;
}

void Lose(const SharedPtr& shared) {
    // Several requests may fail together, but the listener hears of one disconnection. The
    // channels stay, so reading resumes from their last serials after a new connection.
    if (shared->state == ChatState::Disconnected) return;
    shared->state = ChatState::Disconnected;
    shared->Post([](IChatClientListener& listener) { listener.OnDisconnected(); });
}

/// New messages go to the end of their channel; one already there, as after a repeated answer, is skipped.
std::vector<std::pair<std::string, std::string>> Append(ChatChannel& channel, const Json& messages) {
    std::vector<std::pair<std::string, std::string>> added;
    for (const Json& message : messages.Items()) {
        const int64_t serial = message["Serial"].Int64Or(0);
        // With LastSerial 7, serials 6, 7 and 8 add only 8. This relies on rising order within an
        // answer: if 9 came before 8, then 8 would be skipped. A message without a serial counts
        // as 0 and is skipped too.
        if (serial <= channel.LastSerial || !message["Text"].IsString()) continue;
        channel.LastSerial = serial;
        channel.Senders.push_back(message["Sender"].StringOr());
        channel.Messages.push_back(message["Text"].AsString());
        added.emplace_back(channel.Senders.back(), channel.Messages.back());
    }
    return added;
}

void Deliver(const SharedPtr& shared, const std::string& name, const Json& messages) {
    const auto found = shared->channels.find(name);
    // The channel may have been unsubscribed while the request was out.
    if (found == shared->channels.end()) return;
    const auto added = Append(found->second, messages);
    if (added.empty()) return;
    std::vector<std::string> senders;
    std::vector<std::string> texts;
    for (const auto& [sender, text] : added) {
        senders.push_back(sender);
        texts.push_back(text);
    }
    shared->Post([name, senders, texts](IChatClientListener& listener) { listener.OnGetMessages(name, senders, texts); });
}

Task<> Poll(SharedPtr shared) {
    // Set before the request leaves, so that Service does not start a second read beside it.
    shared->polling = true;
    const double wait = Time::IsVirtual() ? 0 : WaitForNewsSeconds;
    Json last = Json::Object();
    // Asks only for what is newer than each channel's last message. A channel subscribed while
    // this request is out has to wait for the next one.
    for (const auto& [name, channel] : shared->channels)
        last.Set(name, channel.LastSerial);
    const std::optional<Json> answer =
        co_await Exchange(shared, shared->Request("Poll", Json::Object({{"Channels", last}, {"Wait", wait}}), wait));
    // Cleared ahead of the early returns; left set, it would stop reading for good, even after a
    // reconnection.
    shared->polling = false;
    if (shared->closed || shared->state != ChatState::ConnectedToFrontEnd) co_return;
    if (!answer) {
        // Outlives the connection, so a client that reconnects at once still waits out the two
        // seconds.
        shared->nextPoll = Time::Real() + RetrySeconds;
        co_return Lose(shared);
    }
    for (const JsonMember& channel : (*answer)["Channels"].Members())
        Deliver(shared, channel.Name, channel.Value);
    // In real time the next read starts at once, since the services do the waiting; in virtual
    // time the pause keeps it to two a second.
    shared->nextPoll = Time::Real() + (Time::IsVirtual() ? VirtualPollSeconds : 0);
}

Task<> Connect(SharedPtr shared) {
    // There is no separate login: a subscription to no channels shows whether the user and token
    // are accepted.
    const std::optional<Json> answer =
        co_await Exchange(shared, shared->Request("Subscribe", Json::Object({{"Channels", Json::Array()}})));
    if (shared->closed) co_return;
    // A failed login is heard as OnDisconnected, though ChatClient::Connect has already returned
    // true.
    if (!answer) co_return Lose(shared);
    shared->state = ChatState::ConnectedToFrontEnd;
    shared->Post([](IChatClientListener& listener) { listener.OnConnected(); });
}

Task<> Subscribe(SharedPtr shared, std::vector<std::string> names) {
    Json list = Json::Array();
    for (const std::string& name : names)
        list.Add(name);
    const std::optional<Json> answer = co_await Exchange(shared, shared->Request("Subscribe", Json::Object({{"Channels", list}})));
    if (shared->closed) co_return;
    // One request covers all the names, so the results are all true or all false.
    std::vector<bool> results(names.size(), answer.has_value());
    if (answer)
        for (const std::string& name : names) {
            // The entry is made only on success, so until then IsSubscribed is false and nothing
            // can be published there. The history goes in without OnGetMessages; the listener
            // finds it through FindChannel.
            ChatChannel& channel = shared->channels[name];
            channel.Name = name;
            Append(channel, (*answer)["Channels"][name]);
        }
    shared->Post([names, results](IChatClientListener& listener) { listener.OnSubscribed(names, results); });
}

Task<> Publish(SharedPtr shared, std::string channel, std::string text) {
    // Uses Send rather than Exchange, because only Send tells a refusal from a failure.
    const Exchanged exchanged =
        co_await Send(shared, shared->Request("Publish", Json::Object({{"Channel", channel}, {"Text", text}})));
    if (shared->closed) co_return;
    const PublishOutcome outcome = exchanged.Answer    ? PublishOutcome::Sent
                                   : exchanged.Refused ? PublishOutcome::Refused
                                                       : PublishOutcome::Failed;
    if (outcome == PublishOutcome::Sent)
        shared->Post([channel](IChatClientListener& listener) {
            listener.DebugReturn(InfoLevel, "Published on " + channel);
        });
    // Queued before Lose adds its event, so the listener learns the fate of the message before it
    // hears OnDisconnected.
    shared->Post(
        [channel, text, outcome](IChatClientListener& listener) { listener.OnPublished(channel, text, outcome); });
    // Whatever else is under way would fail the same way; the listener connects again.
    if (outcome == PublishOutcome::Failed) Lose(shared);
}

} // namespace

ChatClient::ChatClient(IChatClientListener& listener) : _listener(listener), _shared(std::make_shared<Shared>()) {}

ChatClient::~ChatClient() {
    _shared->closed = true;
}

// Both arguments are ignored; the identity comes from AuthValues, which must be filled in first.
// False means that nothing was started and no event follows.
bool ChatClient::Connect(const std::string&, const std::string&) {
    const auto token = AuthValues.Parameters.find("token");
    if (AuthValues.UserId.empty() || token == AuthValues.Parameters.end()) return false;
    _shared->userId = AuthValues.UserId;
    _shared->bearer = token->second;
    _shared->state = ChatState::ConnectingToFrontEnd;
    // Qualified, because the plain name would find this member function instead.
    pitfold::Connect(_shared);
    return true;
}

void ChatClient::Service() {
    const bool readsNews = CanChat() && !_shared->channels.empty() && !_shared->polling;
    if (readsNews && Time::Real() >= _shared->nextPoll) Poll(_shared);
    // A listener may call back into the client, which may post more.
    const auto events = std::exchange(_shared->pending, {});
    // Events posted by these calls land in the emptied queue and wait for the next Service.
    for (const auto& event : events)
        event(_listener);
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels) {
    // True means only that the request was started; OnSubscribed brings the result.
    if (!CanChat()) return false;
    pitfold::Subscribe(_shared, channels);
    return true;
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
    for (const std::string& channel : channels)
        _shared->channels.erase(channel);
    return true;
}

bool ChatClient::PublishMessage(const std::string& channelName, const std::string& message) {
    // On false no OnPublished follows, so the caller still has the text to deal with.
    if (!CanChat() || !IsSubscribed(channelName)) return false;
    pitfold::Publish(_shared, channelName, message);
    return true;
}

void ChatClient::Disconnect() {
    // Unlike a lost connection, a deliberate one drops the channels, even if the client was
    // already disconnected.
    _shared->channels.clear();
    if (_shared->state == ChatState::Disconnected || _shared->state == ChatState::Uninitialized) return;
    Lose(_shared);
}

ChatState ChatClient::State() const {
    return _shared->state;
}

bool ChatClient::IsSubscribed(const std::string& channelName) const {
    return _shared->channels.contains(channelName);
}

const ChatChannel* ChatClient::FindChannel(const std::string& channelName) const {
    const auto found = _shared->channels.find(channelName);
    // Points into the map: it holds while other channels are added, but not past Unsubscribe of
    // this channel or Disconnect.
    return found == _shared->channels.end() ? nullptr : &found->second;
}

} // namespace pitfold
