#pragma once

#include "engine/scene/Component.h"
#include "game/backend/hosted/IPlayfabChat.h"
#include "game/backend/hosted/records/ChatMessageData.h"
#include "platform/chat/ChatClient.h"

namespace pitfold {

/// The team chat as the teams page shows it: the team's texts, its life requests with who answered them, and its
/// season-pass notices, on the team's three channels. It tells the team module when the player's own request has
/// gained answers, so that the gifted lives come down.
class PlayfabChatModule : public Component, public IChatClientListener, public IPlayfabChat {
public:
    static constexpr double MinReconnectionDelaySeconds = 3;
    static constexpr size_t MaxReportedMessagesHistory = 35;
    static constexpr double ChatRefreshDelaySeconds = 5;

    static Ref<PlayfabChatModule> Instance() { return _instance; }

    /// With false, connects at once; with true, after a pause and once there is a team and a connection.
    void Connect(bool disconnected);
    void SafeConnect();
    void Disconnect() override;
    bool IsConnected() const { return _isConnected; }
    bool IsConnecting() const { return _isConnecting; }
    /// The connection has dropped and is being made again: the page shows the chat as connecting until it is back.
    bool IsReconnecting() const { return _isReconnecting; }
    bool IsLoaded() const { return _isLoaded; }

    /// The page's chat window is shown: its badges and buttons follow the chat from now on.
    void ShowChat(Ref<Node> chatWindow);
    void HideChat();
    void LoadChat(bool animate, bool toBottom, bool updateRequired);
    void ClearChat();
    const std::vector<std::shared_ptr<MessageData>>& ChatData() const { return _chatData; }
    int GetNbUnreadMessage() const;

    void SendMessage(std::string text);
    /// Null asks for lives.
    void SendRequest(std::shared_ptr<RequestMessageData> request);
    /// Answers a team mate's request, once the gift has gone.
    void GiveGift(const std::string& uniqId);
    /// A gift to a particular player has no answer on the chat.
    void GiveGift(const std::string& uniqueId, const std::string& playerId);
    void SendSeasonPassGift();
    void ReportMessage(const std::string& uniqId);

    std::shared_ptr<RequestMessageData> GetMyLifeRequest() const override;
    /// How many team mates answered it; 0 when unknown.
    int GetRequestProgress(const std::string& uniqId) const;
    /// Team mates' active requests that the player has not answered and that are not full.
    int NbNotYetHelpedRequestPending();
    static bool IsRequestActive(const MessageData& message);
    static bool IsRequestActive(int64_t timestamp);
    void CheckLocalLifeRequestChange();

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    void ConnectChatClient();
    void Publish(std::shared_ptr<MessageData> message);
    void PublishNow(std::shared_ptr<MessageData> message);
    /// The messages under way go again on the next connection, unless they were told to have gone.
    void RequeueSending();
    /// Writes the messages still to go, so that a quit or a kill does not lose them.
    void KeepWaiting();
    /// The messages that an earlier start left waiting, once the save is there.
    void TakeUpWaiting();
    std::shared_ptr<RequestMessageData> GetActiveRequest() const;
    void SaveLastSeenMessage();
    void RefreshPage();
    Routine ReconnectRoutine();
    Routine RefreshRoutine();

    void DebugReturn(int level, const std::string& message) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                       const std::vector<std::string>& messages) override;
    void OnPublished(const std::string& channelName, const std::string& message, PublishOutcome outcome) override;

    static inline Ref<PlayfabChatModule> _instance;
    std::unique_ptr<ChatClient> _chatClient;
    bool _isConnecting = false;
    bool _isReconnecting = false;
    bool _isConnected = false;
    bool _chatOn = false;
    bool _isLoaded = false;
    bool _isRefreshing = false;

    std::vector<std::shared_ptr<ChatMessageData>> _chatMessages;
    std::vector<std::shared_ptr<RequestMessageData>> _requestMessages;
    std::vector<std::shared_ptr<SeasonPassGiftMessageData>> _seasonPassGiftMessages;
    std::vector<std::shared_ptr<MessageData>> _chatData;
    std::map<std::string, std::shared_ptr<RequestMessageData>> _requestByUniqId;
    std::shared_ptr<RequestMessageData> _lastRequest;
    int _lastLocalGiftCount = 0;
    int _nbOtherRequestNotGiven = -1;
    std::map<std::string, size_t> _firstLoadDict;
    std::vector<std::shared_ptr<MessageData>> _connectCallback;
    /// Published and not yet known to have gone, each with its text.
    std::vector<std::pair<std::string, std::shared_ptr<MessageData>>> _sending;
    /// The player's texts that the chat turned down, shown among the others.
    std::vector<std::shared_ptr<ChatMessageData>> _notSent;
    bool _tookUpWaiting = false;
    Ref<Node> _chatWindow;
    RoutineHandle _chatRoutine;
    RoutineHandle _reconnectRoutine;
};

} // namespace pitfold
