/*
 * Hands out chat tokens, keeps the messages of a team's channels in the database, and decides
 * whether a player may give a life. Each of the routes that read or write turns its bearer token
 * into a player with `Reader`, then checks each channel named against the player's team before
 * touching its messages. Serials tie the calls together: `Subscribe` returns the kept history, and
 * `Poll` returns what lies past the serials that the game sends back. `Hub` holds no messages,
 * only a counter under a mutex; nothing else here touches it, so whoever calls `Publish` must call
 * `Notify` for waiting readers to wake.
 */
#include "server/Chat.h"

#include "core/io/Digest.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "server/Accounts.h"
#include "server/Groups.h"

namespace pitfold::server::Chat {
namespace {

constexpr std::string_view RequestsSuffix = "_REQUESTS";
constexpr std::string_view GiftsSuffix = "_SEASONPASSGIFT";
constexpr int TokensKept = 16;
// Bounds the whole JSON text that is stored, while `LongestText` bounds only its "Message" member.
constexpr size_t LongestMessageBytes = 4096;
constexpr size_t LongestText = 500;
/// What each channel keeps, newest last.
constexpr int64_t HistoryKept = 200;
// The refusals in `Subscribe` and `Poll` spell this number out as a word, so they change with it.
constexpr size_t MostChannels = 3;
constexpr int64_t RequestLifetimeSeconds = 4 * 60 * 60;
constexpr int64_t DefaultLivesAsked = 5;
constexpr int64_t MostLivesAsked = 10;

/// The chat token's player; the request must name the same one.
std::string Reader(Call& call) {
    // The table holds digests, so the bearer token is hashed before it is looked up.
    const Json row = call.Db.Row("SELECT player FROM chat_tokens WHERE token_hash = ?", {Digest::Sha256Hex(call.Bearer())});
    if (row.IsNull()) throw Refusal(Status::Unauthorized, "InvalidChatToken", "Ask the hosted service for a chat token.");
    const std::string player = row["player"].AsString();
    Accounts::RequireSame(player, RequiredText(call.Body, "UserId"));
    return player;
}

// Strips a known suffix: "T1_REQUESTS" and "T1_SEASONPASSGIFT" both give "T1", and a name with
// neither is taken as the team's id itself.
std::string TeamOfChannel(std::string_view channel) {
    for (const std::string_view suffix : {RequestsSuffix, GiftsSuffix})
        if (channel.ends_with(suffix)) return std::string(channel.substr(0, channel.size() - suffix.size()));
    return std::string(channel);
}

/// Refuses a channel of a team that the player is not in.
void RequireMember(Database& db, const std::string& player, const std::string& channel) {
    const std::string team = Groups::TeamOf(db, player);
    // A player without a team is refused first: the channel "_REQUESTS" also strips to an empty id
    // and would otherwise match.
    if (team.empty() || TeamOfChannel(channel) != team)
        throw Refusal(Status::Forbidden, "NotInGroup", "Only a team's members read its chat.");
}

// The sender comes from the row, which `Publish` fills from the token; the text goes out as the
// string it came in as, not as parsed JSON.
Json Message(const Json& row) {
    return Json::Object({{"Serial", row["serial"]}, {"Sender", row["sender"]}, {"Text", row["text"]}});
}

// The inner query picks the newest rows past `serial`, and the outer one puts them back in rising
// order, so the last message carries the serial to poll from next.
Json After(Database& db, const std::string& channel, int64_t serial) {
    Json messages = Json::Array();
    for (const Json& row : db.Rows("SELECT * FROM (SELECT serial, sender, text FROM chat_messages WHERE channel = ? AND "
                                   "serial > ? ORDER BY serial DESC LIMIT ?) ORDER BY serial",
                                   {channel, serial, HistoryKept}))
        messages.Add(Message(row));
    return messages;
}

/// An author other than the sender is only for the answer to a life request: it carries the request's own author, and
/// the sender among those who gave.
void RequireAuthor(Database& db, const std::string& sender, const std::string& channel, const Json& message) {
    const std::string author = OptionalText(message, "AuthorId");
    if (author == sender) return;
    // An answer repeats its request's "UniqId", so several rows may share one; the lowest serial
    // is the one taken as the request.
    const Json request = db.Row("SELECT author FROM chat_messages WHERE channel = ? AND uniq = ? ORDER BY serial LIMIT 1",
                                {channel, OptionalText(message, "UniqId")});
    const bool answers = channel.ends_with(RequestsSuffix) && !request.IsNull() &&
                         request["author"].AsString() == author &&
                         std::ranges::count(OptionalList(message, "Request"), Json(sender)) > 0;
    if (!answers) throw Refusal(Status::Forbidden, "NotAuthenticated", "A message is its sender's own.");
}

} // namespace

// Read this before looking for news and pass it to `WaitPast`: a `Notify` that comes in between
// then ends the wait at once.
uint64_t Hub::Version() const {
    const std::scoped_lock lock(_mutex);
    return _version;
}

void Hub::Notify() {
    {
        const std::scoped_lock lock(_mutex);
        // Changed under the mutex, so that a waiter cannot check the old version and then sleep
        // through the wake-up.
        ++_version;
    }
    _changed.notify_all();
}

bool Hub::WaitPast(uint64_t seen, std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(_mutex);
    // The predicate is checked before sleeping, so a version already past `seen` returns true
    // without a wait. At the deadline its last value decides, and a stop gives false even if the
    // version has moved.
    return _changed.wait_until(lock, until, [&] { return _stopping || _version > seen; }) && !_stopping;
}

void Hub::Stop() {
    {
        const std::scoped_lock lock(_mutex);
        // Nothing clears this flag, so later waits return false immediately too.
        _stopping = true;
    }
    _changed.notify_all();
}

Json IssueToken(Call& call) {
    const std::string player = Accounts::OwnerOfTicket(call.Db, call.Bearer());
    const std::string token = Digest::RandomToken();
    call.Db.Run("INSERT INTO chat_tokens VALUES (?, ?, ?)", {Digest::Sha256Hex(token), player, NowText()});
    // Runs after the insert, so the new token counts among the sixteen kept; a seventeenth drops
    // the player's oldest.
    call.Db.Run("DELETE FROM chat_tokens WHERE player = ?1 AND rowid NOT IN "
                "(SELECT rowid FROM chat_tokens WHERE player = ?1 ORDER BY rowid DESC LIMIT ?2)",
                {player, TokensKept});
    return Json::Object({{"AuthenticationToken", token}});
}

Json Subscribe(Call& call) {
    const std::string player = Reader(call);
    const std::vector<Json>& channels = OptionalList(call.Body, "Channels");
    if (channels.size() > MostChannels) throw Refusal::Invalid("A player reads at most three channels.");
    Json history = Json::Object();
    for (const Json& channel : channels) {
        if (!channel.IsString() || channel.AsString().size() > MaxShortTextBytes)
            throw Refusal::Invalid("A channel is a short text.");
        RequireMember(call.Db, player, channel.AsString());
        history.Set(channel.AsString(), After(call.Db, channel.AsString(), 0));
    }
    return Json::Object({{"Channels", history}});
}

Json Publish(Call& call) {
    const std::string player = Reader(call);
    const std::string channel = RequiredText(call.Body, "Channel");
    RequireMember(call.Db, player, channel);
    const Json& text = call.Body["Text"];
    // The size is checked before parsing, so an oversized text never reaches the parser.
    if (!text.IsString() || text.AsString().size() > LongestMessageBytes)
        throw Refusal::Invalid(fmt::format("A message is a text of at most {} bytes.", LongestMessageBytes));
    const std::optional<Json> message = Json::TryParse(text.AsString());
    if (!message || !message->IsObject()) throw Refusal::Invalid("A message is the text of a JSON object.");
    if (Text::Length((*message)["Message"].StringOr()) > LongestText)
        throw Refusal::Invalid(fmt::format("A message says at most {} letters.", LongestText));
    RequireAuthor(call.Db, player, channel, *message);

    // Sent again, as a game does when no answer came the first time, a message is kept once and answered the same.
    const Json same = call.Db.Row("SELECT serial FROM chat_messages WHERE channel = ? AND uniq = ? AND sender = ? AND "
                                  "text = ? ORDER BY serial LIMIT 1",
                                  {channel, OptionalText(*message, "UniqId"), player, text});
    if (!same.IsNull()) return Json::Object({{"Serial", same["serial"]}});
    call.Db.Run("INSERT INTO chat_messages (channel, sender, uniq, author, text, sent) VALUES (?, ?, ?, ?, ?, ?)",
                {channel, player, OptionalText(*message, "UniqId"), OptionalText(*message, "AuthorId"), text,
                 Clock::UtcNow().ToUnixSeconds()});
    call.Db.Run("DELETE FROM chat_messages WHERE channel = ?1 AND serial NOT IN "
                "(SELECT serial FROM chat_messages WHERE channel = ?1 ORDER BY serial DESC LIMIT ?2)",
                {channel, HistoryKept});
    // SQLite's `last_insert_rowid()` is not changed by the DELETE above, so it still names the new
    // message.
    return Json::Object({{"Serial", call.Db.Row("SELECT last_insert_rowid() AS n")["n"]}});
}

// "Channels" maps each channel to the last serial the reader has; channels with nothing newer are
// left out of the answer.
Json Poll(Call& call) {
    const std::string player = Reader(call);
    const Json& channels = RequiredObject(call.Body, "Channels");
    if (channels.Size() > MostChannels) throw Refusal::Invalid("A player reads at most three channels.");
    Json news = Json::Object();
    for (const JsonMember& channel : channels.Members()) {
        RequireMember(call.Db, player, channel.Name);
        if (!channel.Value.IsInteger()) throw Refusal::Invalid("A channel's last serial is a whole number.");
        Json messages = After(call.Db, channel.Name, channel.Value.AsInt64());
        if (messages.Size() > 0) news.Set(channel.Name, std::move(messages));
    }
    return Json::Object({{"Channels", news}});
}

// Clamped as a double before the cast, so a huge number cannot overflow the integer: 2.5 gives
// 2500 ms, 60 gives 25000, and -1 or no number gives 0.
std::chrono::milliseconds PollWait(const Json& body) {
    const double seconds = body["Wait"].IsNumber() ? body["Wait"].AsDouble() : 0;
    return std::chrono::milliseconds(
        int64_t(std::clamp(seconds, 0.0, double(LongestWait.count())) * 1000));
}

bool MayGiveLife(Database& db, const std::string& giver, const std::string& receiver, const std::string& team) {
    const int64_t now = Clock::UtcNow().ToUnixSeconds();
    // Sender and author must both be the receiver, since an answer carries the receiver as author
    // but comes from another player. The last plain `?` binds as the third parameter, because
    // SQLite numbers it after the highest one used. The oldest request within the lifetime counts.
    const Json request = db.Row("SELECT text, sent FROM chat_messages WHERE channel = ? AND sender = ?2 AND author = ?2 "
                                "AND sent > ? ORDER BY serial LIMIT 1",
                                {team + std::string(RequestsSuffix), receiver, now - RequestLifetimeSeconds});
    if (request.IsNull()) return false;
    const Json asked = Json::TryParse(request["text"].AsString()).value_or(Json())["MaxLives"];
    // A "MaxLives" of 50 counts as 10, 0 as 1, and a missing or non-integer one as 5.
    const int64_t lives = std::clamp<int64_t>(asked.IsInteger() ? asked.AsInt64() : DefaultLivesAsked, 1, MostLivesAsked);
    // Each row counts as one life, from the request's own second onwards. With no rows `sum` is
    // null, which is read below as no gift from this giver.
    const Json given = db.Row("SELECT count(*) AS total, sum(giver = ?) AS mine FROM life_gifts WHERE receiver = ? AND "
                              "sent >= ?",
                              {giver, receiver, request["sent"]});
    return given["mine"].Int64Or(0) == 0 && given["total"].AsInt64() < lives;
}

} // namespace pitfold::server::Chat
