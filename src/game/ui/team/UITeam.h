#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/backend/hosted/ITeamPage.h"
#include "game/backend/hosted/records/GroupDBEntry.h"

namespace pitfold {

class Button;
class RectTransform;
class ScrollView;
class TextInput;
class TextLabel;
class GameVFX_ParticleImagePool;
class UiParticles;
class UITeamChat;
class UITeamCreate;
class UITeamEdit;
class UITeamInfosDetails;
class UITeamInfosEntry;
class UITeamLogo;
class UITeamMemberInfosEntry;
class UITeamOptions;
struct MessageData;
struct PlayerProfileData;

/// The teams page of the home carousel. By the connection, the player's level and team, it shows an offline notice,
/// a locked notice, the teams to join with a search and the way to found one, or the team's chat with its life
/// requests. Over these opens any team's profile with its members. It holds no team data: the team and chat modules do.
class UITeam : public Component, public ITeamPage {
public:
    /// The levels that a team may require.
    static const std::vector<int>& RequiredLevelTable();

    void Describe(Fields& fields) override;

    void Show(bool isRefresh) override;
    void Hide() override;
    void SetLoading(bool loading) override;
    /// The face that the level and the team call for.
    void ShowTeam();
    /// A team's profile, over the face.
    void ShowTeam(const std::string& teamId) override;
    void UpdateTeamInfos(const GroupDBEntry& group) override;
    void UpdateSearchTeamList() override;
    void CloseEditTeam() override;
    Ref<UITeamOptions> TeamMemberOptions() const { return _teamMemberOptions; }
    Ref<Node> ProfileWindow() const { return _windowTeamProfile; }
    /// Shows the team event's bar over the chat while the team's event runs with a checkpoint still to reach.
    void RefreshTeamEventUi();

    /// The chat list.
    void SetChat(const std::vector<std::shared_ptr<MessageData>>& messages, bool animate, bool toBottom) override;
    void ClearChatMessages() override;
    void RemoveChatMessage(const MessageData& chatData) override;
    void RemoveChatMessage(Ref<UITeamChat> view);
    void RefreshChatMessages();
    void CancelAllReportButton();

    /// The request-life button, the badges and the coins of a gift.
    TimeSpan GetRemainingLifeRequestTime() const;
    bool IsPlayerLifeRequestAvailable() const;
    void ToggleLifeRequestSeen(bool reset);
    void RefreshRequestLifeButtonState(bool forceDisabled, bool allowReload) override;
    void RefreshNotification() override;
    void SetCoins(int coins);
    /// The coins of a gift fly from `position`, in the world, to the page's counter.
    void ShowCoinsParticle(Vec2 position);
    Ref<UiParticles> CoinRewardParticle() const { return _chatLifeCoinRewardParticle; }

    /// Bound to the page.
    void _ShowJoinTeam();
    void _ShowCreateTeam();
    void _ShowTeamProfile();
    void _CloseTeamProfile();
    void _SearchTeam();
    void _CleanTeamSearchInput(const std::string& text);
    void _SendLifeRequest();
    void _OpenChatInput();
    void _SendChatMessage();

private:
    void OnCreate() override;
    void OnDestroy() override;

    void SetTeamTitle();
    void UpdateUI();
    void ShowChat();
    void ShowMemberList(const std::string& teamId);
    void OnMemberListLoaded(const std::string& teamId);
    void SavePreviousWindow();
    void ToggleButtons(bool forceDisabled);
    void OnConnectionChange(bool connected);
    void OnScreenKeyboardDone();
    void StopDelayedShow();
    Routine DelayedShowOnPreload();
    Routine DelayedChatLoad();
    Routine DelayedShowOnConnectionChanged();
    Routine DelayedRefreshChat(bool toBottom);
    Routine CoinsFlight(Vec2 position, int reward);
    void RefreshCoins();

    Ref<UITeamChat> AddEntry(const MessageData& message);

    Ref<Node> _unlockedContainer;
    Ref<Node> _lockedContainer;
    Ref<TextLabel> _availableAtLevelText;
    Ref<Node> _noInternetContainer;
    Ref<Node> loadingContainer;
    Ref<Node> loadedContainer;
    std::vector<Ref<TextLabel>> _titleTexts;
    Ref<Node> _noTeamContainer;
    Ref<Node> _windowCreate;
    Ref<Node> _windowJoin;
    Ref<Node> _joinListContainer;
    Ref<Node> _joinListEmpty;
    Prefab<UITeamInfosEntry> _teamEntryTemplate;
    Ref<TextInput> _searchNameInputField;
    Ref<Node> _windowTeamProfile;
    Ref<UITeamInfosDetails> _windowTeamProfileDetail;
    Ref<Node> _teamProfileLoadingObject;
    Ref<Node> _teamMemberListContainer;
    Prefab<UITeamMemberInfosEntry> _memberEntryTemplate;
    Ref<UITeamOptions> _teamMemberOptions;
    Ref<Node> _teamContainer;
    Ref<Node> _windowChat;
    Ref<Node> _dummyChatWindow;
    Ref<TextLabel> _chatTeamName;
    Ref<UITeamLogo> _chatTeamLogo;
    Ref<Node> _chatSendMessageButtonOn;
    Ref<Node> _chatSendMessageButtonOff;
    /// Shown in place of the send and ask buttons while the chat connects, which their off states would misname.
    Ref<Node> _chatSendMessageButtonConnecting;
    Ref<Node> _teamEventProgressGo;

    Ref<ScrollView> _chatScrollRect;
    Ref<Node> chatContentTransform;
    Ref<TextInput> _chatTextInput;
    Prefab<UITeamChat> _myMessageTemplate;
    Prefab<UITeamChat> _otherMessageTemplate;
    Prefab<UITeamChat> _myLifeRequestTemplate;
    Prefab<UITeamChat> _otherLifeRequestTemplate;
    Prefab<UITeamChat> _seasonPassGiftTemplate;
    std::vector<Ref<UITeamChat>> _chatMessages;

    Ref<Node> _chatLifeRequestButtonOn;
    Ref<Node> _chatLifeRequestButtonOff;
    Ref<Node> _chatLifeRequestButtonFull;
    Ref<Node> _chatLifeRequestButtonConnecting;
    Ref<TextLabel> _chatLifeRequestTimer;
    Ref<RectTransform> _chatLifeCoinRewardLiveBank;
    Ref<TextLabel> _chatLifeCoinRewardText;
    Ref<TextLabel> _coinsText;
    Ref<UiParticles> _chatLifeCoinRewardParticle;
    /// Where the coins of a gift land: the coin of the page's counter.
    Ref<Node> _chatLifeCoinRewardTarget;
    Ref<GameVFX_ParticleImagePool> _coinHitParticlePool;
    RoutineHandle _coinsFlight;

    Ref<Node> _previousWindow;
    RoutineHandle _delayedShowOnConnectedRoutine;
    RoutineHandle _delayedShowOnPreloadRoutine;
    std::vector<GroupDBEntry> CurrentTeams;
    std::vector<std::shared_ptr<PlayerProfileData>> profiles;
    std::vector<Ref<UITeamMemberInfosEntry>> _teamMemberInfosList;
    bool _wasOnline = false;
};

} // namespace pitfold
