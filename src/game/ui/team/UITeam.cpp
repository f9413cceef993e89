/*
 * Runs the team page, from the offline notice through joining a team to its chat and member list.
 * Show starts a routine that waits for the login, the preload and the chat, and ShowTeam without
 * an argument then picks the locked, join or chat view; ShowTeam with an id opens a team's profile
 * instead. Chat records come in through SetChat, which matches them by UniqId with the entries
 * kept in _chatMessages. The life-request button and the badges are worked out from the saved team
 * state and the chat module. A gift's coins are held back in UIHome::PendingCoins until their
 * particles land.
 */
#include "game/ui/team/UITeam.h"

#include "core/async/Wait.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/states/PlayFabChatState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/profile/UITeamLogo.h"
#include "game/ui/screens/PopupMotion.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/team/UITeamChat.h"
#include "game/ui/team/UITeamEntries.h"
#include "game/ui/team/UITeamForms.h"
#include "game/ui/widgets/UIError.h"
#include "game/ui/widgets/effects/GameVFX_ParticleImagePool.h"
#include "game/util/ITime.h"
#include "game/util/TextUtils.h"
#include "game/util/TimeSpanUtils.h"
#include "game/util/VibrationsManager.h"
#include "platform/text/BadWordFilter.h"

namespace pitfold {
namespace {

// Caps how many records one SetChat call works through; the newest are kept.
constexpr size_t MaxChatRecords = 100;
constexpr size_t ShortestSearch = 3;
// One below the maximum because ToggleButtons compares with "greater than": if five lives could be
// pending, this would be 4, and the fifth would count as full.
constexpr int FullBank = PlayfabTeamModule::MaxPendingLives - 1;
// Limits the waits for a chat connection and for a team id, either of which may never come.
constexpr double TeamWaitSeconds = 5;
constexpr int MostCoinBursts = 5;
// Both the threshold and the divisor in CoinsFlight: only a larger reward puts more than one coin
// on a particle.
constexpr int CoinsPerBurstAbove = 10;
constexpr float BankShownY = -115;
constexpr float BankHiddenY = 200;
/// The chat list's top edge below the page's top, without and with the team event's bar.
constexpr float ChatTop = 190;
constexpr float ChatTopWithTeamEvent = 470;
/// Under the chat: the request for lives and the bar to write in.
constexpr float ChatBottom = 390;
/// Two messages of two lines each, which the chat shows whole however wide the window.
constexpr float ChatLeastRoom = 580;

/// Coins of a gift counted as pending until they land; those still in the air when the flight ends are taken off.
struct PendingCoinsOwed {
    // Shared with the landing callback, so both sides count down the same remainder.
    std::shared_ptr<int> Coins;
    // Runs when the routine's frame goes, even if the flight was stopped halfway. The exchange
    // leaves zero behind, so the same coins cannot be taken off twice.
    ~PendingCoinsOwed() {
        if (Coins && *Coins > 0) UIHome::PendingCoins -= std::exchange(*Coins, 0);
    }
};

// Needs an existing PlayfabManager; it is dereferenced without a test.
PlayfabTeamModule& Teams() {
    return *PlayfabManager::Instance()->TeamModule;
}

// May be null, so the callers test it before use.
Ref<PlayfabChatModule> Chat() {
    return PlayfabChatModule::Instance();
}

PlayfabCacheModule& Cache() {
    return *PlayfabManager::Instance()->CacheModule;
}

int Level() {
    return PfdSaveGame::Get<PlayerState>().Level();
}

int TeamsLevel() {
    return ABTestManager::Instance->TeamsLevelAppearance();
}

// The id in the save, which can be read without a login, as opposed to TeamId of the team module.
// Empty when there is no saved team state.
std::string SavedTeamId() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team ? team->TeamID : std::string();
}

void LightHaptic() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

void ShowError(const std::string& text) {
    if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Error) ui->Error->Show(text);
}

TimeSpan Cooldown() {
    return TimeSpan::FromSeconds(IApp::Settings().TeamLifeRequestCooldownInSeconds);
}

/// Weekly helps count only until their week is over.
int WeeklyHelps(const PlayerProfileData& profile) {
    // A profile without a weekly count adds nothing to the sum.
    return profile.SendHelpCountWeekly ? profile.SendHelpCountWeekly->GetValue(ITime::Default->UtcNow()) : 0;
}

} // namespace

REGISTER_TYPE(UITeam);
REGISTER_HANDLER(UITeam, _ShowJoinTeam);
REGISTER_HANDLER(UITeam, _ShowCreateTeam);
REGISTER_HANDLER(UITeam, _ShowTeamProfile);
REGISTER_HANDLER(UITeam, _CloseTeamProfile);
REGISTER_HANDLER(UITeam, _SearchTeam);
REGISTER_HANDLER(UITeam, _SendLifeRequest);
REGISTER_HANDLER(UITeam, _OpenChatInput);
REGISTER_HANDLER(UITeam, _SendChatMessage);

// Holds 33 levels: 0, 50, 100 and 150, then 200 to 3000 in steps of 100. It is built at the first
// call and shared from then on.
const std::vector<int>& UITeam::RequiredLevelTable() {
    static const std::vector<int> table = [] {
        std::vector<int> levels = {0, 50, 100, 150};
        for (int level = 200; level <= 3000; level += 100)
            levels.push_back(level);
        return levels;
    }();
    return table;
}

void UITeam::Describe(Fields& fields) {
    fields("_unlockedContainer", _unlockedContainer);
    fields("_lockedContainer", _lockedContainer);
    fields("_availableAtLevelText", _availableAtLevelText);
    fields("_noInternetContainer", _noInternetContainer);
    fields("loadingContainer", loadingContainer);
    fields("loadedContainer", loadedContainer);
    fields("_titleTexts", _titleTexts);
    fields("_noTeamContainer", _noTeamContainer);
    fields("_windowCreate", _windowCreate);
    fields("_windowJoin", _windowJoin);
    fields("_joinListContainer", _joinListContainer);
    fields("_joinListEmpty", _joinListEmpty);
    fields("_teamEntryTemplate", _teamEntryTemplate);
    fields("_searchNameInputField", _searchNameInputField);
    fields("_windowTeamProfile", _windowTeamProfile);
    fields("_windowTeamProfileDetail", _windowTeamProfileDetail);
    fields("_teamProfileLoadingObject", _teamProfileLoadingObject);
    fields("_teamMemberListContainer", _teamMemberListContainer);
    fields("_memberEntryTemplate", _memberEntryTemplate);
    fields("_teamMemberOptions", _teamMemberOptions);
    fields("_teamContainer", _teamContainer);
    fields("_windowChat", _windowChat);
    fields("_dummyChatWindow", _dummyChatWindow);
    fields("_chatTeamName", _chatTeamName);
    fields("_chatTeamLogo", _chatTeamLogo);
    fields("_chatSendMessageButtonOn", _chatSendMessageButtonOn);
    fields("_chatSendMessageButtonOff", _chatSendMessageButtonOff);
    fields("_chatSendMessageButtonConnecting", _chatSendMessageButtonConnecting);
    fields("_teamEventProgressGo", _teamEventProgressGo);
    fields("_chatScrollRect", _chatScrollRect);
    fields("chatContentTransform", chatContentTransform);
    fields("_chatTextInput", _chatTextInput);
    fields("_myMessageTemplate", _myMessageTemplate);
    fields("_otherMessageTemplate", _otherMessageTemplate);
    fields("_myLifeRequestTemplate", _myLifeRequestTemplate);
    fields("_otherLifeRequestTemplate", _otherLifeRequestTemplate);
    fields("_seasonPassGiftTemplate", _seasonPassGiftTemplate);
    fields("_chatLifeRequestButtonOn", _chatLifeRequestButtonOn);
    fields("_chatLifeRequestButtonOff", _chatLifeRequestButtonOff);
    fields("_chatLifeRequestButtonFull", _chatLifeRequestButtonFull);
    fields("_chatLifeRequestButtonConnecting", _chatLifeRequestButtonConnecting);
    fields("_chatLifeRequestTimer", _chatLifeRequestTimer);
    fields("_chatLifeCoinRewardLiveBank", _chatLifeCoinRewardLiveBank);
    fields("_chatLifeCoinRewardText", _chatLifeCoinRewardText);
    fields("_coinsText", _coinsText);
    fields("_chatLifeCoinRewardParticle", _chatLifeCoinRewardParticle);
    fields("_chatLifeCoinRewardTarget", _chatLifeCoinRewardTarget);
    fields("_coinHitParticlePool", _coinHitParticlePool);
}

void UITeam::OnCreate() {
    _chatLifeCoinRewardParticle->Attractor = _chatLifeCoinRewardTarget;
    // Anything the layout placed in the three lists is removed, so they start empty.
    _joinListContainer->DestroyChildren();
    _teamMemberListContainer->DestroyChildren();
    chatContentTransform->DestroyChildren();
    _chatTextInput->OnSubmit.Subscribe(this, [this](const std::string&) { OnScreenKeyboardDone(); });
    // Each edit of the search text goes through the emoji filter before it can be searched for.
    _searchNameInputField->OnValueChanged.Subscribe(this,
                                                    [this](const std::string& text) { _CleanTeamSearchInput(text); });
    if (PlayfabManager::HasInstance())
        PlayfabManager::Instance()->LoadingModule->RegisterLoadingCallback(this, [this] { RefreshNotification(); });
    if (const Ref<ConnectivityManager> connectivity = ConnectivityManager::Instance()) {
        // The starting state is remembered so that the listener reacts to changes alone: a report
        // of "connected" while already connected is dropped.
        _wasOnline = connectivity->IsConnected();
        connectivity->AddConnectivityListener(this, [this](bool connected, const std::string&) {
            if (connected != std::exchange(_wasOnline, connected)) OnConnectionChange(connected);
        });
    }
}

void UITeam::OnDestroy() {
    if (!PlayfabManager::HasInstance()) return;
    PlayfabManager::Instance()->LoadingModule->UnregisterLoadingCallback(this);
    if (const Ref<ConnectivityManager> connectivity = ConnectivityManager::Instance())
        connectivity->RemoveConnectivityListener(this);
}

// Entry point for an ordinary opening and, with isRefresh true, for the end of a reconnection.
// Forgetting the previous window first keeps an old profile visit from deciding where a later
// close leads.
void UITeam::Show(bool isRefresh) {
    RefreshTeamEventUi();
    _previousWindow = {};
    // A reconnection already under way will call Show(true) itself, so an ordinary opening leaves
    // it to finish.
    if (_delayedShowOnConnectedRoutine && !isRefresh) return;
    // Past this point any earlier waiting routine is dropped, so that no two of them draw the
    // page.
    StopDelayedShow();
    SetTeamTitle();
    _noInternetContainer->SetActive(false);
    if (PlayfabManager::Instance()->IsLoggedInAndLoaded) {
        _delayedShowOnPreloadRoutine = StartRoutine(DelayedShowOnPreload());
        return;
    }
    Log::Warning("Teams window opened in offline mode. LS: {}. PM: {}", ConnectivityManager::IsOnline(),
                 PlayfabManager::IsLoggedInPlayfab());
    _noInternetContainer->SetActive(true);
    _windowTeamProfile->SetActive(false);
    _unlockedContainer->SetActive(false);
    _lockedContainer->SetActive(false);
    SetLoading(false);
}

void UITeam::StopDelayedShow() {
    _delayedShowOnConnectedRoutine.Stop();
    _delayedShowOnPreloadRoutine.Stop();
}

// Holds the page under the loading view until its data are there. When there is nothing to
// preload, the team is shown at once.
Routine UITeam::DelayedShowOnPreload() {
    SetLoading(true);
    if (!Teams().CanPreload()) {
        SetLoading(false);
        ShowTeam();
        co_return;
    }
    co_await WaitUntil([] { return PlayfabManager::Instance()->IsLoggedInAndLoaded; });
    // A preload that is running or done is not started again.
    if (!Teams().IsPreloading && !Teams().IsPreloaded) Teams().Preload();
    // Losing the connection ends this wait as well; otherwise the page could stay in loading for
    // good.
    co_await WaitUntil([] { return Teams().IsPreloaded || !ConnectivityManager::IsOnline(); });
    // Only a member of a team has a chat to wait for.
    if (Teams().TeamId) co_await DelayedChatLoad();
    co_await NextFrame();
    ShowTeam();
}

Routine UITeam::DelayedChatLoad() {
    const Ref<PlayfabChatModule> chat = Chat();
    if (!chat) co_return;
    // A chat that cannot connect must not hold the page back for ever.
    co_await WaitUntil(
        [chat] {
            // The condition doubles as the retry: whenever it is tested and the chat is neither
            // connected nor connecting, another attempt begins.
            if (!chat->IsConnected() && !chat->IsConnecting()) chat->Connect(false);
            return chat->IsConnected();
        },
        TeamWaitSeconds);
    co_await NextFrame();
    // Asked for after the time limit too, connected or not.
    chat->LoadChat(true, true, false);
}

// Answers both the loss and the return of the connection, since the routine itself waits until the
// game is online. A hidden page does nothing here.
void UITeam::OnConnectionChange(bool) {
    if (!GetNode()->IsActive()) return;
    // With a connection that comes and goes, only the latest change keeps a routine waiting.
    _delayedShowOnConnectedRoutine.Stop();
    _delayedShowOnConnectedRoutine = StartRoutine(DelayedShowOnConnectionChanged());
}

Routine UITeam::DelayedShowOnConnectionChanged() {
    SetLoading(true);
    co_await WaitUntil(ConnectivityManager::IsOnline);
    // A player without a team never gets an id, so this wait has to run out by itself.
    co_await WaitUntil([] { return Teams().TeamId.has_value(); }, TeamWaitSeconds);
    co_await NextFrame();
    // The handle is cleared before Show, which would otherwise stop this very routine through
    // StopDelayedShow. A handle left set would also make later ordinary openings return early.
    _delayedShowOnConnectedRoutine = {};
    Show(true);
}

void UITeam::SetLoading(bool loading) {
    loadingContainer->SetActive(loading);
    loadedContainer->SetActive(!loading);
}

// Chooses the locked or the unlocked view once waiting is over. The send buttons first follow the
// chat setting; ShowChat later replaces them with the connecting form if the chat is reconnecting.
void UITeam::ShowTeam() {
    if (const Ref<PlayfabChatModule> chat = Chat()) chat->SafeConnect();
    const bool chatEnabled = PfdSaveGame::Get<PlayFabChatState>().IsChatEnabled;
    _chatSendMessageButtonOn->SetActive(chatEnabled);
    _chatSendMessageButtonOff->SetActive(!chatEnabled);
    _chatSendMessageButtonConnecting->SetActive(false);
    SetTeamTitle();
    SetLoading(false);
    // As the saved level is one below the number compared, teams that appear at level 21 open with
    // a saved level of 20.
    if (Level() + 1 >= TeamsLevel()) {
        _windowTeamProfile->SetActive(false);
        _unlockedContainer->SetActive(true);
        _lockedContainer->SetActive(false);
        UpdateUI();
    } else {
        _unlockedContainer->SetActive(false);
        _lockedContainer->SetActive(true);
        _availableAtLevelText->SetText(LocalizedStringsDatabase::TeamsUnlocked.Format(TeamsLevel()));
    }
}

void UITeam::UpdateUI() {
    const bool inTeam = Teams().TeamId.has_value();
    _noTeamContainer->SetActive(!inTeam);
    _teamContainer->SetActive(inTeam);
    if (inTeam)
        ShowChat();
    else
        _ShowJoinTeam();
}

void UITeam::ShowChat() {
    // Team details that are not loaded yet leave the previous name and logo in place.
    if (const auto team = Teams().TeamInfos.find(SavedTeamId()); team != Teams().TeamInfos.end()) {
        _chatTeamName->SetText(team->second.groupName);
        _chatTeamLogo->SetLogo(team->second.logoId);
    }
    _windowChat->SetActive(true);
    _dummyChatWindow->SetActive(true);
    // Called without leave to reload, so opening the chat does not trigger another load just
    // because the button changed.
    RefreshRequestLifeButtonState(false, false);
    if (const Ref<PlayfabChatModule> chat = Chat()) chat->ShowChat(_dummyChatWindow);
    // Scrolls to the newest message once the entries have had a few frames to be laid out.
    StartRoutine(DelayedRefreshChat(true));
    // Opening the chat counts as having seen the life-request button.
    ToggleLifeRequestSeen(false);
    RefreshChatMessages();
}

// Uses the saved id, so the title is right even when Show goes on to the offline notice.
void UITeam::SetTeamTitle() {
    const std::string title = SavedTeamId().empty() ? LocalizedStringsDatabase::TeamsTitle.Get()
                                                    : LocalizedStringsDatabase::MyTeamTitle.Get();
    for (const Ref<TextLabel>& text : _titleTexts)
        text->SetText(title);
}

// Asks for random teams and leaves the loading view up; UpdateSearchTeamList takes it down when it
// has built the list.
void UITeam::_ShowJoinTeam() {
    SetLoading(true);
    _windowJoin->SetActive(true);
    _windowCreate->SetActive(false);
    Teams().ListRandomTeams();
}

// Rebuilds the join list from the ids of the last search. Ids without loaded details are skipped,
// as are teams beyond the player: a saved level of 49 still sees a team that requires 50, but not
// one that requires 100.
void UITeam::UpdateSearchTeamList() {
    CurrentTeams.clear();
    _joinListContainer->DestroyChildren();
    for (const std::string& id : Teams().SearchTeams)
        if (const auto team = Teams().TeamInfos.find(id);
            team != Teams().TeamInfos.end() && Level() + 1 >= team->second.requiredLevel)
            CurrentTeams.push_back(team->second);
    for (const GroupDBEntry& team : CurrentTeams) {
        const Ref<UITeamInfosEntry> cell = _teamEntryTemplate.Instantiate(_joinListContainer);
        cell->SetTeamId(team.groupId);
        cell->SetTeamName(team.groupName);
        cell->SetLogo(team.logoId);
        cell->SetMemberCount(team.memberCount, IApp::Settings().MaxTeamSize);
    }
    // An empty list is an answer too: the player may found the first team.
    _joinListEmpty->SetActive(CurrentTeams.empty());
    SetLoading(false);
}

void UITeam::_SearchTeam() {
    // Trimmed before it is measured, so two letters with spaces around them are still too short.
    const std::string text = Text::Trim(_searchNameInputField->GetText());
    if (Text::Length(text) < ShortestSearch) return ShowError(LocalizedStringsDatabase::TeamNameTooShort.Get());
    SetLoading(true);
    Teams().ListAvailableTeams(text);
}

void UITeam::_CleanTeamSearchInput(const std::string& text) {
    // Set without notification, because a notifying change would call this handler again.
    _searchNameInputField->SetTextWithoutNotify(TextUtils::RemoveEmoji(text));
}

// The form is emptied before it opens, so nothing from an earlier attempt shows.
void UITeam::_ShowCreateTeam() {
    _previousWindow = _noTeamContainer;
    _noTeamContainer->SetActive(false);
    UITeamCreate& form = *UIManager::Instance()->TeamCreate;
    form.SetLogo({});
    form.SetName({});
    form.SetDescription({});
    form.SetClosed(false);
    form.SetRequiredLevel(0);
    form.Open();
}

void UITeam::_ShowTeamProfile() {
    LightHaptic();
    // Must come before the windows change, since it looks at which one is active.
    SavePreviousWindow();
    SetLoading(true);
    _dummyChatWindow->SetActive(false);
    // The saved id is read when the answer arrives, not when the button is pressed, so the profile
    // shown is that of the team the player has by then.
    Teams().GetCurrentTeam(this, [this] { ShowTeam(SavedTeamId()); });
}

// If neither window is active, the earlier value is kept.
void UITeam::SavePreviousWindow() {
    if (_windowJoin->IsActive())
        _previousWindow = _windowJoin;
    else if (_windowChat->IsActive())
        _previousWindow = _windowChat;
}

// Opens a team's profile over the window it came from, which _CloseTeamProfile brings back. An
// empty id means there is no team to show and falls back to the join or chat view.
void UITeam::ShowTeam(const std::string& teamId) {
    if (teamId.empty()) {
        UpdateUI();
        _previousWindow = {};
        return;
    }
    if (!_previousWindow) _previousWindow = _noTeamContainer;
    // Without a team the join window is only one part of the no-team view, so the whole container
    // is hidden and later restored.
    if (_previousWindow == _windowJoin && !Teams().TeamId) _previousWindow = _noTeamContainer;
    _previousWindow->SetActive(false);
    _windowTeamProfile->SetActive(true);
    // Starts slightly enlarged and settles to full size in 0.2 seconds.
    _windowTeamProfile->SetLocalScale(Vec3(1.05f));
    Tween::Scale(_windowTeamProfile, 1.0f, 0.2f).Ease(Ease::OutBack);
    if (const auto team = Teams().TeamInfos.find(teamId); team != Teams().TeamInfos.end())
        UpdateTeamInfos(team->second);
    // The module must have a team and its saved id must match; the admin's controls depend on this
    // as well as on the role.
    const bool isMember = Teams().TeamId && teamId == SavedTeamId();
    _windowTeamProfileDetail->SetMember(isMember);
    _windowTeamProfileDetail->SetAdmin(isMember && Teams().TeamRole == GroupRole::Admin);
    for (const Ref<UITeamMemberInfosEntry>& entry : _teamMemberInfosList)
        if (entry) entry->GetNode()->Destroy();
    _teamMemberInfosList.clear();
    ShowMemberList(teamId);
    SetLoading(false);
}

void UITeam::UpdateTeamInfos(const GroupDBEntry& group) {
    UITeamInfosDetails& details = *_windowTeamProfileDetail;
    details.SetTeamId(group.groupId);
    details.SetTeamName(group.groupName);
    details.SetLogo(group.logoId);
    details.SetDescription(group.groupDescription);
    details.SetMemberCount(group.memberCount, IApp::Settings().MaxTeamSize);
    details.SetScore(group.score);
    details.SetLevel(group.requiredLevel);
    details.SetClosed(group.isClosed);
}

void UITeam::ShowMemberList(const std::string& teamId) {
    _teamProfileLoadingObject->SetActive(true);
    // Stands at zero until OnMemberListLoaded has added up the members' helps.
    _windowTeamProfileDetail->SetWeeklyHelps(0);
    profiles.clear();
    _teamMemberListContainer->DestroyChildren();
    // The id is captured by copy because the answer may come after the caller's string is gone.
    Teams().LoadTeamMemberList(this, teamId, [this, teamId] { OnMemberListLoaded(teamId); });
}

void UITeam::OnMemberListLoaded(const std::string& teamId) {
    profiles.clear();
    // The rows are cleared again here, so a second answer does not list the members twice.
    _teamMemberListContainer->DestroyChildren();
    if (const auto members = Teams().TeamMemberInfos.find(teamId); members != Teams().TeamMemberInfos.end())
        for (const std::string& id : members->second) {
            if (const auto profile = Cache().GetProfileData(id))
                profiles.push_back(profile);
            else
                Log::Error("Team member profile data could not be found for player " + id + ". Should never happen!");
        }
    // Highest score first; members with equal scores keep the order in which the team lists them.
    std::ranges::stable_sort(profiles, std::greater(), [](const auto& profile) { return profile->Score; });

    const bool ownTeam = Teams().TeamId && teamId == SavedTeamId();
    const GroupRole role = Teams().TeamRole;
    const std::string player = Cache().PlayerId();
    int helps = 0;
    for (size_t rank = 0; rank < profiles.size(); ++rank) {
        const PlayerProfileData& profile = *profiles[rank];
        const Ref<UITeamMemberInfosEntry> cell = _memberEntryTemplate.Instantiate(_teamMemberListContainer);
        cell->Set(profile, int(rank));
        // Options need a co-leader or an admin of the player's own team, and are withheld on the
        // player's own row and on an admin's. A co-leader can thus open the options of an ordinary
        // member, but only an admin may promote or demote.
        const bool options = ownTeam && (role == GroupRole::CoLeader || role == GroupRole::Admin) &&
                             profile.PlayfabId != player && !profile.IsGroupAdmin;
        cell->SetInteractable(options);
        cell->CanPromoteOrDemote(options && role == GroupRole::Admin);
        _teamMemberInfosList.push_back(cell);
        helps += WeeklyHelps(profile);
    }
    _windowTeamProfileDetail->SetWeeklyHelps(helps);
    _teamProfileLoadingObject->SetActive(false);
    SetLoading(false);
}

void UITeam::_CloseTeamProfile() {
    LightHaptic();
    _windowTeamProfile->SetActive(false);
    if (_teamMemberOptions) _teamMemberOptions->GetNode()->SetActive(false);
    if (_previousWindow) {
        _previousWindow->SetActive(true);
        // Coming back to the chat takes more than activating its window, since _ShowTeamProfile
        // also switched off the dummy window; ShowChat turns that on again and refreshes the
        // buttons.
        if (_previousWindow == _windowChat) ShowChat();
    }
    _previousWindow = {};
}

void UITeam::CloseEditTeam() {
    const Ref<UITeamEdit> form = UIManager::Instance()->TeamEdit;
    if (form && form->State() == UIOpenCloseComponent::States::Open) form->ClosePopup();
}

// The event bar shows as soon as one registered feature asks for it, and the chat makes way for
// it. The column's least height follows: 190 + 390 + 580 = 1160 without the bar, 470 + 390 + 580 =
// 1440 with it.
void UITeam::RefreshTeamEventUi() {
    const auto bars = FeatureHooks(&FeatureRegistration::TeamPageBar);
    const bool shown = std::ranges::any_of(bars, [](const auto& bar) { return bar(); });
    _teamEventProgressGo->SetActive(shown);
    // The chat begins below the bar while it shows.
    const Ref<RectTransform> list = RectTransform::Of(_chatScrollRect->GetNode());
    // Only the top edge moves; the offset is negative because the edge lies below the page's top.
    list->SetOffsets(list->OffsetMin(), {list->OffsetMax().x, shown ? -ChatTopWithTeamEvent : -ChatTop});
    // In a wide window the column grows and is made shorter: no further than leaves the chat its room.
    if (const Ref<ColumnFit> fit = _windowChat->Get<ColumnFit>())
        fit->LeastHeight = (shown ? ChatTopWithTeamEvent : ChatTop) + ChatBottom + ChatLeastRoom;
}

void UITeam::Hide() {
    // Comes first, so no waiting routine can bring the team view up after the page is hidden.
    StopDelayedShow();
    SetLoading(false);
    if (const Ref<PlayfabChatModule> chat = Chat()) chat->HideChat();
    _dummyChatWindow->SetActive(false);
    _windowTeamProfile->SetActive(false);
    if (const Ref<PlayfabChatModule> chat = Chat()) chat->CheckLocalLifeRequestChange();
}

// The chat list.

void UITeam::SetChat(const std::vector<std::shared_ptr<MessageData>>& messages, bool animate, bool) {
    // A copy, because the records are sorted and cut below while the caller's list must stay as it
    // is.
    std::vector<std::shared_ptr<MessageData>> records = messages;
    // Oldest first, so that the entries made or moved below end with the newest at the bottom.
    std::ranges::stable_sort(records, {}, [](const auto& record) { return record->GetTime(); });
    // Read before the list changes; it later tells whether the player was at the bottom.
    const float position = _chatScrollRect->VerticalPosition();
    // Loops over a copy, so an entry can be taken out of _chatMessages meanwhile without upsetting
    // the loop.
    for (const Ref<UITeamChat>& entry : std::vector(_chatMessages))
        if (const Ref<UITeamChatLifeRequest> request = entry ? entry->GetNode()->Get<UITeamChatLifeRequest>() : nullptr)
            request->IsRequestExpired();

    // Each author is asked for once, however many messages they wrote. When the profiles arrive,
    // the entries are refreshed with them.
    std::vector<std::string> authors;
    for (const auto& record : records)
        if (std::ranges::count(authors, record->AuthorId) == 0) authors.push_back(record->AuthorId);
    if (!authors.empty()) Cache().GetDatabaseProfiles(this, authors, [this] { RefreshChatMessages(); }, {});

    // Drops the oldest from the front: of 130 records the first 30 go.
    if (records.size() > MaxChatRecords) records.erase(records.begin(), records.end() - MaxChatRecords);
    const std::string player = Cache().PlayerId();
    for (const auto& record : records) {
        // Searched from the back, where the latest entries are.
        const auto existing =
            std::ranges::find_if(_chatMessages.rbegin(), _chatMessages.rend(),
                                 [&](const auto& entry) { return entry && entry->UniqId == record->UniqId; });
        // A known record updates its entry instead of making a second one. Moving it to the end,
        // with the records taken in time order, leaves the whole list in time order without
        // rebuilding it.
        if (existing != _chatMessages.rend()) {
            (*existing)->OnUpdate();
            (*existing)->GetNode()->SetAsLastSibling();
            continue;
        }
        const Ref<UITeamChat> entry = AddEntry(*record);
        // Some records get no entry, such as a life request that is already filled.
        if (!entry) continue;
        entry->UniqId = record->UniqId;
        // The player's own messages appear without the animation.
        if (animate && record->AuthorId != player) entry->Show();
    }
    // At the bottom the list follows the new messages; a player who has scrolled up to read is
    // left there.
    if (GetNode()->IsActive()) StartRoutine(DelayedRefreshChat(position <= 0));
    RefreshNotification();
}

// Picks the template by the record's kind and by whether the player wrote it, fills it and adds it
// to _chatMessages. Returns null for a filled request or an unknown kind.
Ref<UITeamChat> UITeam::AddEntry(const MessageData& message) {
    const bool isLocal = message.AuthorId == Cache().PlayerId();
    const auto profile = Cache().GetProfileData(message.AuthorId);
    Ref<UITeamChat> entry;
    if (const auto* text = dynamic_cast<const ChatMessageData*>(&message)) {
        entry = (isLocal ? _myMessageTemplate : _otherMessageTemplate).Instantiate(chatContentTransform);
        // Until the author's profile is known, -1 stands in for the time of a text message.
        entry->Set(message.AuthorId, profile, profile ? message.Timestamp : -1, isLocal);
        const Ref<UITeamChatMessage> view = entry->GetNode()->Get<UITeamChatMessage>();
        view->SetMessage(text->Message.value_or(""));
        if (text->NotSent) view->SetNotSent();
    } else if (const auto* request = dynamic_cast<const RequestMessageData*>(&message)) {
        const int count = int(request->Request.size());
        // With five lives wanted, a request that has five helpers is complete and is not shown.
        if (count >= request->MaxLives) return {};
        entry = (isLocal ? _myLifeRequestTemplate : _otherLifeRequestTemplate).Instantiate(chatContentTransform);
        entry->Set(message.AuthorId, profile, message.Timestamp, isLocal);
        const Ref<UITeamChatLifeRequest> view = entry->GetNode()->Get<UITeamChatLifeRequest>();
        view->SetProgress(count, request->MaxLives);
        // Request lists the ids of those who have helped, so the gift button shows only while the
        // player's own id is not among them. The player's own request has no such button.
        if (!isLocal) view->ShowGiftButton(std::ranges::count(request->Request, Cache().PlayerId()) == 0);
    } else if (dynamic_cast<const SeasonPassGiftMessageData*>(&message)) {
        entry = _seasonPassGiftTemplate.Instantiate(chatContentTransform);
        entry->Set(message.AuthorId, profile, message.Timestamp, isLocal);
    } else {
        return {};
    }
    entry->Page = Ref<UITeam>(this);
    entry->GetNode()->SetActive(true);
    _chatMessages.push_back(entry);
    return entry;
}

Routine UITeam::DelayedRefreshChat(bool toBottom) {
    // Gives the new entries four frames to take their size; scrolling sooner could aim at the old
    // height.
    for (int pass = 0; pass < 4; ++pass)
        co_await NextFrame();
    if (toBottom) _chatScrollRect->SetVerticalPosition(0);
    SetLoading(false);
}

// Destroys the nodes and then empties the list, so that the next SetChat finds no known entries
// and builds them all again.
void UITeam::ClearChatMessages() {
    for (const Ref<UITeamChat>& entry : _chatMessages)
        if (entry) entry->GetNode()->Destroy();
    _chatMessages.clear();
}

void UITeam::RemoveChatMessage(const MessageData& chatData) {
    // Removes the entry from the list and destroys its node in one pass; null entries stay
    // untouched.
    std::erase_if(_chatMessages, [&](const Ref<UITeamChat>& entry) {
        if (!entry || entry->UniqId != chatData.UniqId) return false;
        entry->GetNode()->Destroy();
        return true;
    });
}

// The view is taken by value: a reference to the list's own element would change while the list is
// being erased from.
void UITeam::RemoveChatMessage(Ref<UITeamChat> view) {
    std::erase(_chatMessages, view);
    if (view) view->GetNode()->Destroy();
}

void UITeam::RefreshChatMessages() {
    for (const Ref<UITeamChat>& entry : _chatMessages)
        if (entry) entry->Refresh();
}

void UITeam::CancelAllReportButton() {
    for (const Ref<UITeamChat>& entry : _chatMessages)
        if (entry) entry->ToggleReportButton(false);
}

void UITeam::_OpenChatInput() {
    LightHaptic();
    _chatTextInput->Focus();
}

void UITeam::_SendChatMessage() {
    // The send button and the keyboard's Done share one path, so both apply the same checks.
    OnScreenKeyboardDone();
}

/// Enter on a desktop's keyboard is the phone keyboard's Done.
void UITeam::OnScreenKeyboardDone() {
    const std::string text = Text::Trim(_chatTextInput->GetText());
    // Text of nothing but spaces is not sent.
    if (text.empty()) return;
    // With the chat switched off nothing is sent, and the text stays in the field.
    if (!PfdSaveGame::Get<PlayFabChatState>().IsChatEnabled) return;
    // The word filter runs before the message leaves the device.
    if (const Ref<PlayfabChatModule> chat = Chat()) chat->SendMessage(BadWordFilter::Default().ReplaceAll(text));
    _chatTextInput->SetTextWithoutNotify({});
}

// The request-life button, the badges and the coins.

TimeSpan UITeam::GetRemainingLifeRequestTime() const {
    const auto own = Chat() ? Chat()->GetMyLifeRequest() : nullptr;
    // The saved time takes precedence over the player's request in the chat, which serves only
    // when no time was saved.
    const DateTime sent = PfdSaveGame::Get<PlayFabTeamState>().LastHelpRequestSentTime;
    // Without any earlier request nothing is left to wait for, and zero counts as available.
    if (!own && sent == DateTime::MinValue()) return TimeSpan();
    const DateTime start = sent != DateTime::MinValue() ? sent : own->GetTime();
    // With a cooldown of 3600 seconds, a request sent 600 seconds ago leaves 3000, and one sent
    // 4000 seconds ago gives -400. Callers take zero or less as available.
    return Cooldown() - (ITime::Default->UtcNow() - start);
}

bool UITeam::IsPlayerLifeRequestAvailable() const {
    return !PfdSaveGame::Get<PlayFabTeamState>().HasSeenLifeRequestAvailability &&
           GetRemainingLifeRequestTime().TotalSeconds() <= 0;
}

// With reset true the availability counts as unseen again; otherwise it is marked as seen.
void UITeam::ToggleLifeRequestSeen(bool reset) {
    PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    if (reset) {
        team.HasSeenLifeRequestAvailability = false;
        return PfdSaveGame::SetDirty<PlayFabTeamState>();
    }
    const auto own = Chat() ? Chat()->GetMyLifeRequest() : nullptr;
    // Skips the save when the mark is already set and no cooldown of an own request is running.
    if (team.HasSeenLifeRequestAvailability && (!own || GetRemainingLifeRequestTime().TotalSeconds() <= 0)) return;
    team.HasSeenLifeRequestAvailability = true;
    PfdSaveGame::SetDirty<PlayFabTeamState>();
}

void UITeam::_SendLifeRequest() {
    LightHaptic();
    Teams().SendLifeRequest();
    // A new request starts a new wait, and with the mark cleared IsPlayerLifeRequestAvailable can
    // become true again at its end.
    ToggleLifeRequestSeen(true);
}

// Works out which form the life-request button takes: ready, counting down, connecting or full.
// The cooldown decides first and ToggleButtons then overrides it, so that call has to stay last.
void UITeam::RefreshRequestLifeButtonState(bool forceDisabled, bool allowReload) {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    if (!team) return;
    // Noted before any change, to find out below whether the button switched over.
    const bool wasOn = _chatLifeRequestButtonOn->IsActiveSelf();
    _chatLifeRequestButtonFull->SetActive(false);
    DateTime last = team->LastHelpRequestSentTime;
    if (last == DateTime::MinValue())
        if (const auto own = Chat() ? Chat()->GetMyLifeRequest() : nullptr) last = own->GetTime();
    if (last != DateTime::MinValue()) {
        _chatLifeRequestButtonOn->SetActive(false);
        _chatLifeRequestButtonOff->SetActive(true);
        const TimeSpan remaining = Cooldown() - (ITime::Default->UtcNow() - last);
        // At exactly zero the timer still shows; the button comes back once the remainder is
        // negative.
        if (remaining.TotalSeconds() < 0) {
            _chatLifeRequestButtonOn->SetActive(true);
            _chatLifeRequestButtonOff->SetActive(false);
        } else {
            _chatLifeRequestTimer->SetText(TimeSpanUtils::ToCountdownTimerString(remaining));
        }
    } else {
        _chatLifeRequestButtonOn->SetActive(true);
        _chatLifeRequestButtonOff->SetActive(false);
    }
    // The chat is reloaded only when the button has switched between ready and not ready, not at
    // every refresh of the countdown.
    if (wasOn != _chatLifeRequestButtonOn->IsActiveSelf() && allowReload && Chat())
        Chat()->LoadChat(false, true, false);
    ToggleButtons(forceDisabled || (Chat() && Chat()->IsReconnecting()));
}

// When not forced, the life button's ready and waiting forms stay as the caller set them, and only
// the send button is chosen here.
void UITeam::ToggleButtons(bool forceDisabled) {
    const bool chatEnabled = PfdSaveGame::Get<PlayFabChatState>().IsChatEnabled;
    // Forced off only while the chat is not connected: neither is the player's setting nor a countdown to blame.
    _chatLifeRequestButtonConnecting->SetActive(forceDisabled);
    _chatSendMessageButtonConnecting->SetActive(forceDisabled);
    if (forceDisabled) {
        _chatLifeRequestButtonOn->SetActive(false);
        _chatLifeRequestButtonOff->SetActive(false);
        _chatSendMessageButtonOff->SetActive(false);
        _chatSendMessageButtonOn->SetActive(false);
    } else {
        _chatSendMessageButtonOn->SetActive(chatEnabled);
        _chatSendMessageButtonOff->SetActive(!chatEnabled);
    }
    // Tested last because a full bank outranks everything else, the connecting form included: more
    // lives could not be taken in anyway.
    if (int(PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp.size()) > FullBank) {
        _chatLifeRequestButtonOn->SetActive(false);
        _chatLifeRequestButtonOff->SetActive(false);
        _chatLifeRequestButtonConnecting->SetActive(false);
        _chatLifeRequestButtonFull->SetActive(true);
    }
}

void UITeam::RefreshNotification() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    if (!team) return;
    const Ref<PlayfabChatModule> chat = Chat();
    // Adds the requests that the player has not helped with yet to the unread messages.
    const int count = chat ? chat->NbNotYetHelpedRequestPending() + chat->GetNbUnreadMessage() : 0;
    const int pending = int(team->PendingTeamHelp.size());
    const bool green = IsPlayerLifeRequestAvailable() && !team->TeamID.empty() && Level() >= TeamsLevel() &&
                       pending >= 1 && pending <= PlayfabTeamModule::MaxPendingLives;
    const Ref<UIManager> ui = UIManager::Instance();
    if (!ui) return;
    // The chat badge waits for a loaded chat, so an empty count taken too early does not wipe it
    // out.
    if (ui->Footer && chat && chat->IsLoaded()) ui->Footer->SetChatNotification(count, green ? 1 : 0);
    if (ui->Footer) ui->Footer->SetPendingLivesNotification();
    if (ui->Home) ui->Home->SetPendingLivesNotification(pending);
}

// Leaves out the coins still in the air: 500 owned with 20 pending shows 480.
void UITeam::SetCoins(int coins) {
    _coinsText->SetText(std::to_string(coins - UIHome::PendingCoins));
}

void UITeam::ShowCoinsParticle(Vec2 position) {
    // A gift given while the last one's coins are still in the air pays those at once, and its coins take the emitter.
    _coinsFlight.Stop();
    _coinsFlight = StartRoutine(CoinsFlight(position, ABTestManager::Instance->TeamHelpReward()));
}

// The UIManager, where there is one, updates the coin displays; without it the page sets its own
// text.
void UITeam::RefreshCoins() {
    const int coins = PfdSaveGame::Get<PlayerState>().Coins();
    if (const Ref<UIManager> ui = UIManager::Instance())
        ui->ForceCoinsUI(coins);
    else
        SetCoins(coins);
}

// Slides the coin bank in, sends out up to five particles and lets the shown total rise as each
// one lands. The amount owed is shared between this routine and the landing callback, and the last
// landing settles whatever rounding has left over.
Routine UITeam::CoinsFlight(Vec2 position, int reward) {
    Tween::Kill(_chatLifeCoinRewardLiveBank);
    UiTween::AnchoredMoveY(_chatLifeCoinRewardLiveBank, BankShownY, 0.2f);
    _chatLifeCoinRewardText->SetText("+" + std::to_string(reward));

    const Ref<UiParticles> emitter = _chatLifeCoinRewardParticle;
    const Ref<Node> counter = emitter->Attractor;
    // Particles left from a stopped flight are removed, so their landings do not count towards
    // this one.
    emitter->Clear();
    emitter->GetNode()->SetPosition(Vec3(position, emitter->GetNode()->Position().z));

    // A reward of 30 puts 3 coins on each of 5 particles; the first four pay 12 and the last one
    // the remaining 18. A reward of 3 sends 3 particles of one coin each.
    const int perParticle = reward > CoinsPerBurstAbove ? int(std::nearbyint(reward / double(CoinsPerBurstAbove))) : 1;
    const int bursts = std::clamp(reward, 0, MostCoinBursts);
    // However the flight ends, stopped for the next gift's or with the page, what has not landed is paid.
    const PendingCoinsOwed owed{std::make_shared<int>(std::max(reward, 0))};
    // Raised before the refresh, so the shown total holds the gift back until its particles land.
    UIHome::PendingCoins += *owed.Coins;
    RefreshCoins();

    {
        // The landings are this flight's while it lasts.
        const Object flight;
        const auto landed = std::make_shared<int>(0);
        // Tied to the flight object, so the subscription ends with this block, whether the routine
        // gets that far or is stopped.
        emitter->ParticleArrived.Subscribe(&flight, [this, counter, perParticle, bursts, landed, left = owed.Coins] {
            // The last landing takes all that is left, and the others never take more than that,
            // so the remainder cannot drop below zero.
            const int paid = ++*landed >= bursts ? *left : std::min(perParticle, *left);
            *left -= paid;
            UIHome::PendingCoins -= paid;
            RefreshCoins();
            if (counter) {
                // Ends the previous bounce first, since landings can follow each other faster than
                // its 0.15 seconds.
                Tween::Kill(counter);
                counter->SetLocalScale(1.2f);
                Tween::Scale(counter, 1, 0.15f);
            }
            ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_CoinCollect);
            if (_coinHitParticlePool && counter) {
                const Ref<UiParticles> hit = _coinHitParticlePool->Get();
                hit->GetNode()->SetPosition(counter->Position());
                hit->Play();
            }
            LightHaptic();
        });

        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_CoinAppear);
        for (int burst = 0; burst < bursts; ++burst) {
            // Spreads the particles out: five of them leave 0.1 seconds apart, the first without
            // delay.
            if (burst > 0) co_await WaitSeconds(0.5 / bursts);
            emitter->Emit(1);
        }
        // An emitter that is switched off ends the wait too, so the routine does not hang on
        // particles that will never land.
        co_await WaitUntil([emitter] { return !emitter->IsActive() || !emitter->IsPlaying(); });
    }
    // Pays for particles that never arrived, so the total is right before the bank slides away.
    if (*owed.Coins > 0) {
        UIHome::PendingCoins -= std::exchange(*owed.Coins, 0);
        RefreshCoins();
    }
    co_await WaitSeconds(0.5);
    // A stopped flight does not get here, so the bank stays in view for the flight that replaces
    // it.
    UiTween::AnchoredMoveY(_chatLifeCoinRewardLiveBank, BankHiddenY, 0.3f);
}

} // namespace pitfold
