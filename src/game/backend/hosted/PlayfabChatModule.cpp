/*
 * Runs the team chat over a ChatClient and turns its channels into the list that the team page
 * shows. An outgoing message goes either to the client, and is then held in _sending until its
 * outcome arrives, or into _connectCallback, which is emptied once the channels are subscribed.
 * KeepWaiting copies both lists into PlayFabChatState, so that unsent messages survive a restart.
 * Update services the client, whose callbacks lead to LoadChat, and that rebuilds the message
 * lists from the channels. A lost connection is replaced by a new client after a delay, as long as
 * the chat is meant to be on.
 */
#include "game/backend/hosted/PlayfabChatModule.h"

#include "core/async/Wait.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/ITeamPage.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/states/PlayFabChatState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/save/PfdSaveGame.h"
#include "game/util/ITime.h"
#include "platform/hosted/HostedClient.h"

namespace pitfold {
namespace {

constexpr const char* AppVersion = "1";

// May be null, so each caller tests it before use.
ITeamPage* Page() {
    return RunningGame::TeamPage();
}

std::string PlayerId() {
    return PlayfabManager::Instance()->CacheModule->PlayerId();
}

PlayFabChatState& ChatSaved() {
    return PfdSaveGame::Get<PlayFabChatState>();
}

// Empty both when the team state is not loaded and when there is no team; the rest of the code
// reads either as having no team.
std::string TeamId() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team ? team->TeamID : std::string();
}

/// The messages of one channel that read as records of that kind; any other is skipped.
template <class Record>
std::vector<std::shared_ptr<Record>> Read(const ChatChannel* channel) {
    std::vector<std::shared_ptr<Record>> records;
    // A null channel gives an empty list, so LoadChat can pass on the result of FindChannel
    // unchecked.
    if (!channel) return records;
    for (const std::string& text : channel->Messages) {
        try {
            records.push_back(std::make_shared<Record>(FromJson<Record>(Json::Parse(text))));
        } catch (const std::exception& error) {
            Log::Warning("[ChatModule]: skipped an unreadable message: {}", error.what());
        }
    }
    return records;
}

/// The record as the chat carries it.
std::string TextOf(const MessageData& message) {
    // The text doubles as the key by which OnPublished finds the message again, so what is sent
    // and what is kept in _sending must be the same string.
    Json json;
    if (const auto* chat = dynamic_cast<const ChatMessageData*>(&message))
        json = ToJson(*chat);
    else if (const auto* request = dynamic_cast<const RequestMessageData*>(&message))
        json = ToJson(*request);
    else if (const auto* gift = dynamic_cast<const SeasonPassGiftMessageData*>(&message))
        json = ToJson(*gift);
    return json.Dump();
}

// These names are written into the saved waiting messages and read back by FromText. The two must
// change together, and a renamed kind makes messages already saved under the old name unreadable.
const char* KindName(ChatMessageKind kind) {
    switch (kind) {
    case ChatMessageKind::Chat: return "Chat";
    case ChatMessageKind::Request: return "Request";
    case ChatMessageKind::SeasonPassGift: return "SeasonPassGift";
    }
    return "";
}

// Throws for an unknown kind as well as for bad JSON. TakeUpWaiting catches it message by message,
// so one bad entry does not cost the others.
std::shared_ptr<MessageData> FromText(const std::string& kind, const std::string& text) {
    const Json json = Json::Parse(text);
    if (kind == "Chat") return std::make_shared<ChatMessageData>(FromJson<ChatMessageData>(json));
    if (kind == "Request") return std::make_shared<RequestMessageData>(FromJson<RequestMessageData>(json));
    if (kind == "SeasonPassGift")
        return std::make_shared<SeasonPassGiftMessageData>(FromJson<SeasonPassGiftMessageData>(json));
    throw std::runtime_error("not a kind of message: " + kind);
}

// KeepWaiting starts this without awaiting it, so a failure has to end here in the log, as no
// caller would see it.
Task<> SaveChatState() {
    try {
        co_await PfdSaveGame::Instance->SaveSingleStateAsync<PlayFabChatState>("Chat Messages Waiting");
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

template <class Record>
void SortByTime(std::vector<std::shared_ptr<Record>>& records) {
    // The sort is stable: records with the same time keep the order in which the channel delivered
    // them.
    std::ranges::stable_sort(records, {}, [](const auto& record) { return record->GetTime(); });
}

// Keeps the order of first appearance: {a} joined with {a, b} gives {a, b}.
void AddUnique(std::vector<std::string>& list, const std::vector<std::string>& more) {
    for (const std::string& id : more)
        if (std::ranges::count(list, id) == 0) list.push_back(id);
}

} // namespace

REGISTER_TYPE(PlayfabChatModule);

IPlayfabChat* IPlayfabChat::Instance() {
    return PlayfabChatModule::Instance().Get();
}

void PlayfabChatModule::Describe(Fields&) {}

void PlayfabChatModule::OnCreate() {
    _instance = Ref<PlayfabChatModule>(this);
}

void PlayfabChatModule::OnDestroy() {
    // Clears the pointer only if it still names this object, so a module created in the meantime
    // stays registered.
    if (_instance.Get() == this) _instance = {};
}

void PlayfabChatModule::Update() {
    // Tried again on each update until the saved states are there, then not again.
    if (!_tookUpWaiting) TakeUpWaiting();
    if (_chatClient) _chatClient->Service();
}

void PlayfabChatModule::TakeUpWaiting() {
    // Both states are needed: one holds the messages, the other tells which team they may go to.
    if (!PfdSaveGame::TryGet<PlayFabChatState>() || !PfdSaveGame::TryGet<PlayFabTeamState>()) return;
    // Has to be set before KeepWaiting is called below, which does nothing without it.
    _tookUpWaiting = true;
    std::vector<std::shared_ptr<MessageData>> earlier;
    for (const WaitingChatMessage& waiting : ChatSaved().WaitingMessages) {
        // A message written for another team is passed over here, and the KeepWaiting below then
        // drops it from the saved list.
        if (waiting.TeamID != TeamId()) continue;
        try {
            earlier.push_back(FromText(waiting.Kind, waiting.Text));
        } catch (const std::exception& error) {
            Log::Warning("[ChatModule]: skipped an unreadable waiting message: {}", error.what());
        }
    }
    // Messages from the last session go ahead of those typed since the start, so the order of
    // writing is kept.
    _connectCallback.insert(_connectCallback.begin(), std::make_move_iterator(earlier.begin()),
                            std::make_move_iterator(earlier.end()));
    KeepWaiting();
    // Nothing else may open the chat at this start: the waiting messages go as soon as the services answer.
    if (!_connectCallback.empty() && !_isConnecting && !_chatClient) Connect(true);
}

void PlayfabChatModule::KeepWaiting() {
    // Until the saved messages are taken up, the lists in memory lack them, and saving now would
    // overwrite them.
    if (!_tookUpWaiting) return;
    std::vector<WaitingChatMessage> waiting;
    const std::string team = TeamId();
    // Messages already handed to the client come first, since they are the older ones. They count
    // as waiting until their outcome is known, so closing the game in between does not lose them.
    for (const auto& [text, message] : _sending)
        waiting.push_back({team, KindName(message->Kind()), text});
    for (const auto& message : _connectCallback)
        waiting.push_back({team, KindName(message->Kind()), TextOf(*message)});
    // Publishing and its outcome both lead here, so an unchanged list is not written again.
    if (ChatSaved().WaitingMessages == waiting) return;
    ChatSaved().WaitingMessages = std::move(waiting);
    PfdSaveGame::SetDirty<PlayFabChatState>();
    SaveChatState();
}

// With true, the connection is left to a routine that waits for its conditions, and a routine
// already waiting is replaced, so there is just one. With false, it connects at once.
void PlayfabChatModule::Connect(bool disconnected) {
    if (!disconnected) return ConnectChatClient();
    _reconnectRoutine.Stop();
    _reconnectRoutine = StartRoutine(ReconnectRoutine());
}

void PlayfabChatModule::SafeConnect() {
    if (!IsConnected()) ConnectChatClient();
}

void PlayfabChatModule::Disconnect() {
    _reconnectRoutine.Stop();
    _chatRoutine.Stop();
    // Must be false before the client disconnects below, because OnDisconnected reconnects
    // whenever it finds this set.
    _chatOn = false;
    // The next opening of the page connects again.
    _isConnected = false;
    _isConnecting = false;
    _isReconnecting = false;
    if (!_chatClient) return;
    if (ITeamPage* const page = Page()) page->RefreshRequestLifeButtonState(true, true);
    _chatClient->Unsubscribe({ChatChannels::Chat(), ChatChannels::Request(), ChatChannels::SeasonPassGift()});
    _chatClient->Disconnect();
}

void PlayfabChatModule::ConnectChatClient() {
    // Raised before the token is asked for, so that Publish and the reconnect routine do not start
    // a second connection while the answer is under way.
    _isConnecting = true;
    // The client that goes tells nothing more of what it was sending.
    RequeueSending();
    _chatClient = std::make_unique<ChatClient>(*this);
    // The channel names depend on the team, so it is set before anything subscribes.
    ChatChannels::SetTeam(TeamId());
    HostedClient::GetChatToken(
        Guard(this,
              [this](const ChatTokenResult& result) {
                  _chatClient->AuthValues = {PlayerId(), {{"username", PlayerId()}, {"token", result.AuthenticationToken}}};
                  _chatClient->Connect({}, AppVersion);
                  // Set as soon as the connection is started, not when it stands. That is why
                  // LoadChat and Publish also ask whether the channels are subscribed.
                  _isConnected = true;
                  _isConnecting = false;
              }),
        Guard(this, [this](const HostedError& error) {
            Log::Warning("[ChatModule]: no chat token: {}", error.ErrorMessage);
            _chatOn = _isConnecting = _isConnected = _isReconnecting = false;
            // A message typed meanwhile is not dropped: it goes once the services answer again.
            if (!_connectCallback.empty()) Connect(true);
        }));
}

void PlayfabChatModule::OnConnected() {
    // After a new connection each channel counts as not yet loaded, so the first load with
    // messages clears the page before filling it.
    _firstLoadDict.clear();
    // Without a team there are no channels to read; joining one connects again.
    if (!TeamId().empty())
        _chatClient->Subscribe({ChatChannels::Chat(), ChatChannels::Request(), ChatChannels::SeasonPassGift()});
    _reconnectRoutine.Stop();
    _chatOn = true;
    _isReconnecting = false;
    _chatClient->Service();
    // The old loop is stopped first, so that only one refresh routine runs.
    _chatRoutine.Stop();
    _chatRoutine = StartRoutine(RefreshRoutine());
}

void PlayfabChatModule::OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) {
    // The list is emptied before the loop because PublishNow puts a message that the client does
    // not take back into it. Walking the member itself while it grows could leave the loop with
    // dangling references.
    for (auto& waiting : std::exchange(_connectCallback, {}))
        PublishNow(std::move(waiting));
    KeepWaiting();
    LoadChat(false, true, true);
}

void PlayfabChatModule::OnPublished(const std::string&, const std::string& text, PublishOutcome outcome) {
    const auto sent = std::ranges::find(_sending, text, &std::pair<std::string, std::shared_ptr<MessageData>>::first);
    // A text that is not in the list belongs to a message already settled or queued again, and its
    // outcome no longer matters.
    if (sent == _sending.end()) return;
    // The message is moved out first, since the erase destroys the entry that holds it.
    std::shared_ptr<MessageData> message = std::move(sent->second);
    _sending.erase(sent);
    // With no answer it may not have gone: it waits for the next connection, which the lost one starts, and the chat
    // keeps it once if it had gone after all.
    if (outcome == PublishOutcome::Failed) _connectCallback.push_back(std::move(message));
    // A refused message is not queued again, as a failed one is. Chat text stays in the list
    // marked as not sent, while a refused request or gift leaves only the log line.
    if (outcome == PublishOutcome::Refused) {
        Log::Warning("[ChatModule]: the chat turned down the message {}.", message->UniqId);
        if (const auto text = std::dynamic_pointer_cast<ChatMessageData>(message)) {
            text->NotSent = true;
            _notSent.push_back(text);
            LoadChat(false, true, true);
        }
    }
    KeepWaiting();
}

// What was being sent is older than what waits, so it goes in front: with A and B being sent and C
// waiting, the queue becomes A, B, C.
void PlayfabChatModule::RequeueSending() {
    std::vector<std::shared_ptr<MessageData>> again;
    for (auto& [text, message] : std::exchange(_sending, {}))
        again.push_back(std::move(message));
    _connectCallback.insert(_connectCallback.begin(), std::make_move_iterator(again.begin()),
                            std::make_move_iterator(again.end()));
}

// The arguments are not needed, because LoadChat reads the channels afresh from the client.
void PlayfabChatModule::OnGetMessages(const std::string&, const std::vector<std::string>&,
                                      const std::vector<std::string>&) {
    LoadChat(true, true, true);
    RefreshPage();
}

void PlayfabChatModule::OnDisconnected() {
    // Until the chat is back, and not only until the page's next refresh.
    _isReconnecting = _chatOn;
    if (ITeamPage* const page = Page()) page->RefreshRequestLifeButtonState(true, true);
    // After a wanted Disconnect this is false, and the chat stays closed. Otherwise the reconnect
    // routine takes over.
    if (_chatOn) Connect(true);
}

void PlayfabChatModule::DebugReturn(int level, const std::string& message) {
    Log::Info("CHAT {} {}", level, message);
}

// Waits out the delay, then until no other attempt runs, a team is known and the device is online.
// Without a team it therefore stays suspended until one is joined or the routine is stopped.
Routine PlayfabChatModule::ReconnectRoutine() {
    co_await WaitSeconds(MinReconnectionDelaySeconds);
    co_await WaitUntil([this] { return !_isConnecting && !TeamId().empty() && ConnectivityManager::IsOnline(); });
    // A client in the middle of connecting is left to finish that step before ConnectChatClient
    // replaces it.
    if (_chatClient)
        while (_chatClient->State() == ChatState::ConnectingToFrontEnd)
            co_await NextFrame();
    ConnectChatClient();
}

// Has no end of its own and runs until it is stopped. While the window is active, what it shows
// counts as read; otherwise the loop only waits.
Routine PlayfabChatModule::RefreshRoutine() {
    while (true) {
        if (_chatWindow && _chatWindow->IsActive()) {
            SaveLastSeenMessage();
            if (!_isRefreshing) RefreshPage();
        }
        co_await WaitSeconds(ChatRefreshDelaySeconds);
    }
}

void PlayfabChatModule::RefreshPage() {
    _isRefreshing = true;
    if (ITeamPage* const page = Page()) {
        page->RefreshRequestLifeButtonState(false, false);
        page->RefreshNotification();
    }
    _isRefreshing = false;
}

void PlayfabChatModule::ShowChat(Ref<Node> chatWindow) {
    _chatWindow = chatWindow;
    _chatRoutine.Stop();
    _chatRoutine = StartRoutine(RefreshRoutine());
}

void PlayfabChatModule::HideChat() {
    _chatRoutine.Stop();
    if (!_chatMessages.empty()) SaveLastSeenMessage();
}

// Rebuilds all lists from the channels and passes the result to the page. Without a team it clears
// the chat, and without a connection or the chat and request channels it leaves the page as it is.
// The gift channel is optional. With updateRequired false, an earlier result is shown again
// without reading the channels.
void PlayfabChatModule::LoadChat(bool animate, bool toBottom, bool updateRequired) {
    ITeamPage* const page = Page();
    if (TeamId().empty()) return ClearChat();
    if (!IsConnected() || !_chatClient || !_chatClient->IsSubscribed(ChatChannels::Chat()) ||
        !_chatClient->IsSubscribed(ChatChannels::Request()))
        return;

    bool firstLoad = false;
    for (const std::string& name : {ChatChannels::Chat(), ChatChannels::Request(), ChatChannels::SeasonPassGift()}) {
        const ChatChannel* channel = _chatClient->FindChannel(name);
        // If the chat channel first turns up with 5 messages, 5 is noted and this is a first load.
        // The next call finds the name and leaves the page's messages in place.
        if (channel && channel->MessageCount() > 0 && !_firstLoadDict.contains(name)) {
            _firstLoadDict[name] = channel->MessageCount();
            firstLoad = true;
        }
    }
    if (_isLoaded && !updateRequired) {
        if (page && firstLoad) page->ClearChatMessages();
        if (page) page->SetChat(_chatData, animate, toBottom);
        return CheckLocalLifeRequestChange();
    }

    const std::vector<std::string>& reported = ChatSaved().ModeratedChatMessages;
    _chatMessages = Read<ChatMessageData>(_chatClient->FindChannel(ChatChannels::Chat()));
    // Reported messages are still in the channel, so they have to be filtered out at each rebuild.
    std::erase_if(_chatMessages, [&](const auto& message) { return std::ranges::count(reported, message->UniqId) > 0; });
    SortByTime(_chatMessages);

    // Answers to a request are copies of it with one more giver: they all merge into the first of them.
    std::vector<std::shared_ptr<RequestMessageData>> merged;
    std::map<std::string, std::shared_ptr<RequestMessageData>> byId;
    for (const auto& request : Read<RequestMessageData>(_chatClient->FindChannel(ChatChannels::Request()))) {
        // Expired requests are dropped before merging, so they cannot take their author's place in
        // the list below.
        if (!IsRequestActive(*request)) continue;
        if (const auto first = byId.find(request->UniqId); first != byId.end()) {
            // Two players may each answer the same original, so neither copy names both. Copies
            // with givers {a} and {b} merge into {a, b}.
            AddUnique(first->second->Request, request->Request);
            continue;
        }
        byId[request->UniqId] = request;
        merged.push_back(request);
    }
    SortByTime(merged);
    _requestMessages.clear();
    _requestByUniqId.clear();
    std::set<std::string> authors;
    // Each author keeps one request, the oldest active one, as the list is sorted by time. The
    // others are not entered by id either, so GiveGift cannot answer them.
    for (const auto& request : merged)
        if (authors.insert(request->AuthorId).second) {
            _requestMessages.push_back(request);
            _requestByUniqId[request->UniqId] = request;
        }

    _seasonPassGiftMessages.clear();
    if (_chatClient->IsSubscribed(ChatChannels::SeasonPassGift())) {
        _seasonPassGiftMessages = Read<SeasonPassGiftMessageData>(_chatClient->FindChannel(ChatChannels::SeasonPassGift()));
        SortByTime(_seasonPassGiftMessages);
    }

    // The list is put together by kind and sorted by time only within each: requests, gifts, chat,
    // then unsent text. Requests appear even when the chat itself is turned off.
    _chatData.assign(_requestMessages.begin(), _requestMessages.end());
    if (RunningGame::SeasonPassOffered())
        _chatData.insert(_chatData.end(), _seasonPassGiftMessages.begin(), _seasonPassGiftMessages.end());
    if (ChatSaved().IsChatEnabled) {
        _chatData.insert(_chatData.end(), _chatMessages.begin(), _chatMessages.end());
        _chatData.insert(_chatData.end(), _notSent.begin(), _notSent.end());
    }

    if (page && firstLoad) page->ClearChatMessages();
    if (page) page->SetChat(_chatData, animate, toBottom);
    // Has to be renewed before the check below, which compares the givers of this request with the
    // last known count.
    _lastRequest = GetActiveRequest();
    // The count of requests to answer follows each new list.
    _nbOtherRequestNotGiven = -1;
    CheckLocalLifeRequestChange();
    _isLoaded = true;
}

void PlayfabChatModule::ClearChat() {
    if (ITeamPage* const page = Page()) page->ClearChatMessages();
    _chatMessages.clear();
    _notSent.clear();
    // Makes the next LoadChat build the lists anew, even if no update is required.
    _isLoaded = false;
}

// Relies on the messages being sorted by time. With a, b, c and d and b read last, b is at
// position 1, and 4 - 1 - 1 leaves 2 unread. If the last read message is not in the list, all
// count as unread.
int PlayfabChatModule::GetNbUnreadMessage() const {
    if (_chatMessages.empty()) return 0;
    const std::string& last = ChatSaved().LastReadMessageID;
    const auto seen = std::ranges::find(_chatMessages, last, &ChatMessageData::UniqId);
    if (seen == _chatMessages.end()) return int(_chatMessages.size());
    return int(_chatMessages.end() - seen - 1);
}

void PlayfabChatModule::SaveLastSeenMessage() {
    // Returns early when nothing new was seen, so that the refresh loop does not mark the state
    // dirty each time round.
    if (_chatMessages.empty() || ChatSaved().LastReadMessageID == _chatMessages.back()->UniqId) return;
    ChatSaved().LastReadMessageID = _chatMessages.back()->UniqId;
    PfdSaveGame::SetDirty<PlayFabChatState>();
}

// The message is not added to the displayed list here; it shows up when LoadChat reads it from the
// channel.
void PlayfabChatModule::SendMessage(std::string text) {
    auto message = std::make_shared<ChatMessageData>();
    message->UniqId = NewMessageId();
    message->AuthorId = PlayerId();
    message->Message = std::move(text);
    message->Timestamp = ITime::Default->UtcNow().ToBinary();
    Publish(message);
}

void PlayfabChatModule::SendRequest(std::shared_ptr<RequestMessageData> request) {
    _lastLocalGiftCount = 0;
    // Null asks for a new request by the player. An answer from GiveGift comes in filled and keeps
    // the author, id and time of the original.
    if (!request) {
        request = std::make_shared<RequestMessageData>();
        request->AuthorId = PlayerId();
        const DateTime now = ITime::Default->UtcNow();
        request->Timestamp = now.ToBinary();
        request->UniqId = NewMessageId();
        // The limit travels with the request, so team members count against the asker's limit and
        // not their own.
        request->MaxLives = IApp::Settings().MaxLives();
        PfdSaveGame::Get<PlayFabTeamState>().LastHelpRequestSentTime = now;
    }
    Publish(request);
}

void PlayfabChatModule::GiveGift(const std::string& uniqId) {
    const auto found = _requestByUniqId.find(uniqId);
    if (found == _requestByUniqId.end()) return;
    // Works on a copy, so the listed request stays unchanged until the channel brings the answer.
    // The copy keeps the id, by which LoadChat merges it with the original.
    auto answer = std::make_shared<RequestMessageData>(*found->second);
    answer->Reported.clear();
    answer->Request.push_back(PlayerId());
    SendRequest(answer);
}

void PlayfabChatModule::GiveGift(const std::string&, const std::string&) {}

void PlayfabChatModule::SendSeasonPassGift() {
    auto message = std::make_shared<SeasonPassGiftMessageData>();
    message->UniqId = NewMessageId();
    message->AuthorId = PlayerId();
    message->Timestamp = ITime::Default->UtcNow().ToBinary();
    Publish(message);
}

// Sends at once if the client can chat and the message's channel is subscribed. Otherwise the
// message is queued and saved before a connection is started, so that OnSubscribed finds it.
void PlayfabChatModule::Publish(std::shared_ptr<MessageData> message) {
    if (_chatClient && _chatClient->CanChat() && _chatClient->IsSubscribed(message->Channel())) {
        PublishNow(std::move(message));
        return KeepWaiting();
    }
    _connectCallback.push_back(std::move(message));
    KeepWaiting();
    if (!_isConnecting) ConnectChatClient();
}

// A message ends up in exactly one of the two lists. The saved copy is not updated here, so a
// caller has to call KeepWaiting afterwards.
void PlayfabChatModule::PublishNow(std::shared_ptr<MessageData> message) {
    std::string text = TextOf(*message);
    if (!_chatClient->PublishMessage(message->Channel(), text))
        _connectCallback.push_back(std::move(message));
    else
        _sending.emplace_back(std::move(text), std::move(message));
}

void PlayfabChatModule::ReportMessage(const std::string& uniqId) {
    std::vector<std::string>& reported = ChatSaved().ModeratedChatMessages;
    if (std::ranges::count(reported, uniqId) > 0) {
        Log::Error("Message " + uniqId + " already reported");
    } else {
        reported.push_back(uniqId);
        // The oldest reports are forgotten first once the history is over its limit.
        while (reported.size() > MaxReportedMessagesHistory)
            reported.erase(reported.begin());
        PfdSaveGame::SetDirty<PlayFabChatState>();
    }
    const auto message = std::ranges::find(_chatMessages, uniqId, &ChatMessageData::UniqId);
    if (message == _chatMessages.end()) return;
    (*message)->Reported.push_back(PlayerId());
    if (ITeamPage* const page = Page()) page->RemoveChatMessage(**message);
}

std::shared_ptr<RequestMessageData> PlayfabChatModule::GetActiveRequest() const {
    const std::string player = PlayerId();
    for (auto request = _requestMessages.rbegin(); request != _requestMessages.rend(); ++request)
        if ((*request)->AuthorId == player && IsRequestActive(**request)) return *request;
    return nullptr;
}

// The age is checked again on each call, since a request can expire between two loads.
std::shared_ptr<RequestMessageData> PlayfabChatModule::GetMyLifeRequest() const {
    if (TeamId().empty() || !_lastRequest || !IsRequestActive(*_lastRequest)) return nullptr;
    return _lastRequest;
}

// An unknown id gives 0, the same as a request that nobody has answered.
int PlayfabChatModule::GetRequestProgress(const std::string& uniqId) const {
    const auto found = _requestByUniqId.find(uniqId);
    return found == _requestByUniqId.end() ? 0 : int(found->second->Request.size());
}

// The count is kept until LoadChat sets it to -1, which asks for a new one. Without a team or its
// state, the -1 is returned as 0. A request counts if it is by someone else, the player has not
// given to it and it is not full: with a limit of 5, one with 4 givers counts and one with 5 does
// not.
int PlayfabChatModule::NbNotYetHelpedRequestPending() {
    if (!PfdSaveGame::TryGet<PlayFabTeamState>() || _nbOtherRequestNotGiven >= 0 || TeamId().empty())
        return std::max(_nbOtherRequestNotGiven, 0);
    const std::string player = PlayerId();
    _nbOtherRequestNotGiven = int(std::ranges::count_if(_requestMessages, [&](const auto& request) {
        return request->AuthorId != player && std::ranges::count(request->Request, player) == 0 &&
               int(request->Request.size()) < request->MaxLives;
    }));
    return _nbOtherRequestNotGiven;
}

bool PlayfabChatModule::IsRequestActive(const MessageData& message) {
    return IsRequestActive(message.Timestamp);
}

// The end is exclusive: with a cooldown of 3600 seconds, a request made at 10:00:00 is active just
// before 11:00:00 and no longer at that moment.
bool PlayfabChatModule::IsRequestActive(int64_t timestamp) {
    const DateTime asked = DateTime::FromBinary(timestamp);
    return asked.AddSeconds(IApp::Settings().TeamLifeRequestCooldownInSeconds) > ITime::Default->UtcNow();
}

void PlayfabChatModule::CheckLocalLifeRequestChange() {
    const auto own = GetMyLifeRequest();
    // Without an active request of the player's own, it is looked up again and the count starts
    // from zero for the next one.
    if (!own) {
        _lastRequest = GetActiveRequest();
        _lastLocalGiftCount = 0;
        return;
    }
    // Going from 1 known giver to 3 starts one download and stores 3, so a reload with the same 3
    // givers starts none.
    if (int(own->Request.size()) > _lastLocalGiftCount) {
        PlayfabManager::Instance()->TeamModule->DownloadLifeGift({});
        _lastLocalGiftCount = int(own->Request.size());
    }
}

} // namespace pitfold
