#pragma once

#include <condition_variable>

#include "server/Call.h"

/// The team chat: each team has three channels, named after its id (texts), its id and "_REQUESTS" (life requests and
/// their answers), and its id and "_SEASONPASSGIFT". Only the team's members read and write them, with a token that the
/// hosted service gives a logged-in player. A message is the text that its author sent; the services keep every one
/// until the team is gone, and hand each to every reader of its channel, its sender included.
namespace pitfold::server::Chat {

/// Wakes the readers who wait for news. Its waits end when the server stops.
class Hub {
public:
    uint64_t Version() const;
    void Notify();
    /// Until the version is past `seen`, `until` comes or the server stops; false for the last two.
    bool WaitPast(uint64_t seen, std::chrono::steady_clock::time_point until);
    void Stop();

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    uint64_t _version = 0;
    bool _stopping = false;
};

/// The longest that a reader may ask to wait for news.
inline constexpr std::chrono::seconds LongestWait{25};

/// "/hosted/v1/GetChatToken": the session ticket's player gets a token for the chat.
Json IssueToken(Call& call);
/// "/chat/v1/Subscribe": the whole history of the channels asked for; refuses a channel of another team.
Json Subscribe(Call& call);
/// "/chat/v1/Publish".
Json Publish(Call& call);
/// "/chat/v1/Poll": what arrived after the serials given. Empty at once when nothing did: the waiting is the route's.
Json Poll(Call& call);
/// How long a poll asks to wait for news, within `LongestWait`.
std::chrono::milliseconds PollWait(const Json& body);

/// Whether the receiver asked for lives in the last four hours and this giver may still answer: once each request, and
/// no more lives than it asked for.
bool MayGiveLife(Database& db, const std::string& giver, const std::string& receiver, const std::string& team);

} // namespace pitfold::server::Chat
