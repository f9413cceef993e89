/*
 * Draws the rows of the team chat: a shared base fills in author, avatar and time, and the
 * message, life request and season pass gift rows build on it. Set ties a row to its author, and
 * Refresh later reads the profile again from the cache by that author id. Request progress,
 * reports and gifts go through the chat and team modules, while Hide shrinks a row and then hands
 * it to the page for removal.
 */
#include "game/ui/team/UITeamChat.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/profile/AvatarFramesCollection.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIPlayerName.h"
#include "game/ui/team/UITeam.h"
#include "game/util/ITime.h"
#include "platform/text/BadWordFilter.h"

namespace pitfold {
namespace {

constexpr float PopSeconds = 0.3f;
constexpr float ReportSeconds = 0.25f;

// Needs the manager and its cache module to exist already, as neither is checked here.
PlayfabCacheModule& Cache() {
    return *PlayfabManager::Instance()->CacheModule;
}

} // namespace

REGISTER_TYPE(UITeamChat);
REGISTER_TYPE(UITeamChatMessage);
REGISTER_TYPE(UITeamChatLifeRequest);
REGISTER_TYPE(UITeamChatSeasonPassGift);
REGISTER_HANDLER(UITeamChat, ReportMessage);
REGISTER_HANDLER(UITeamChatLifeRequest, _GiftLife);
REGISTER_HANDLER(UITeamChatSeasonPassGift, OnClick);

void UITeamChat::Describe(Fields& fields) {
    fields("_container", _container);
    fields("_reportButton", _reportButton, Mark::Optional);
    fields("_avatar", _avatar, Mark::Optional);
    fields("_nameText", _nameText);
}

// The fields are stored first because OnSetName and OnSetAvatar read them. A negative timestamp
// means no time is known, and _dateTime then keeps its earlier value.
void UITeamChat::Set(const std::string& authorId, std::shared_ptr<PlayerProfileData> profile, int64_t timestamp,
                     bool isMe) {
    AuthorId = authorId;
    _profile = std::move(profile);
    _timestamp = timestamp;
    if (timestamp >= 0) _dateTime = DateTime::FromBinary(timestamp);
    _isMe = isMe;
    OnSetName();
    OnSetAvatar();
}

void UITeamChat::OnSetName() {
    _nameText->SetPlayerData(Cache().GetDisplayName(AuthorId), _isMe, _profile && _profile->HasSeasonPass);
}

void UITeamChat::OnSetAvatar() {
    if (!_avatar) return;
    _avatar->SetAvatar(_profile ? _profile->AvatarPictureId : "", _profile ? _profile->AvatarFrameId : "");
}

void UITeamChat::Refresh() {
    _profile = Cache().GetProfileData(AuthorId);
    OnSetName();
    OnSetAvatar();
}

void UITeamChat::Show() {
    _container->SetLocalScale(0.0f);
    Tween::Scale(_container, 1.0f, PopSeconds).Ease(Ease::OutBack);
}

void UITeamChat::Hide() {
    // Starts from full size even if the pop of Show was still under way.
    _container->SetLocalScale(1.0f);
    Tween::Scale(_container, 0.0f, PopSeconds)
        .Ease(Ease::InBack)
        .OnComplete([page = Page, self = Ref<UITeamChat>(this)] {
            if (page) page->RemoveChatMessage(self);
        });
}

void UITeamChat::ToggleReportButton(bool active) {
    if (!_reportButton) return;
    // The page clears the other buttons before this one is set, so that call cannot undo it.
    // Switching off does not call the page.
    if (active && Page) Page->CancelAllReportButton();
    _reportButton->SetActive(active);
}

void UITeamChat::ReportMessage() {
    if (_reportButton) _reportButton->SetActive(false);
    // Only the id is captured, so the report does not depend on this row. It goes out once the row
    // has shrunk.
    Tween::Scale(_container, 0.0f, ReportSeconds).Ease(Ease::InBack).OnComplete([id = UniqId] {
        if (const Ref<PlayfabChatModule> chat = PlayfabChatModule::Instance()) chat->ReportMessage(id);
    });
}

void UITeamChatMessage::Describe(Fields& fields) {
    UITeamChat::Describe(fields);
    fields("_messageText", _messageText);
    fields("_timestampText", _timestampText);
}

void UITeamChatMessage::SetMessage(const std::string& text) {
    // What others wrote is filtered here too: a message reaches the chat however its sender's game treated it.
    _messageText->SetText(BadWordFilter::Default().ReplaceAll(text));
    RefreshTimeText();
}

// Uses the largest unit that fits: 26 hours give "1 day ago", 90 minutes give "1h 30mn ago". One
// minute or less gives an empty text.
std::string UITeamChatMessage::AgeText(TimeSpan age) {
    const int days = int(age.TotalDays());
    if (days == 1) return "1 day ago";
    if (days > 1) return fmt::format("{} days ago", days);
    if (age.Hours() > 0) return fmt::format("{}h {}mn ago", age.Hours(), age.Minutes());
    if (age.TotalMinutes() > 1) return fmt::format("{}mn ago", age.Minutes());
    return {};
}

void UITeamChatMessage::SetNotSent() {
    constexpr Color Warning = Color::Hex(0xd93b3b);
    // Keeps RefreshTimeText, which Update calls, from writing an age over the warning.
    _notSent = true;
    _timestampText->Tint = Warning;
    _timestampText->SetText("Not sent");
    // A row with a negative timestamp has had this label hidden.
    _timestampText->GetNode()->SetActive(true);
}

void UITeamChatMessage::RefreshTimeText() {
    if (_notSent) return;
    _timestampText->GetNode()->SetActive(_timestamp >= 0);
    if (_timestamp >= 0) _timestampText->SetText(AgeText(ITime::Default->UtcNow() - _dateTime));
}

void UITeamChatMessage::Update() {
    RefreshTimeText();
}

void UITeamChatLifeRequest::Describe(Fields& fields) {
    UITeamChat::Describe(fields);
    fields("_progressText", _progressText);
    fields("_progressFill", _progressFill);
    fields("_giftButton", _giftButton, Mark::Optional);
    fields("_alreadyGiftObject", _alreadyGiftObject, Mark::Optional);
}

void UITeamChatLifeRequest::SetProgress(int count, int max) {
    _currentProgress = count;
    _maxProgress = max;
    // Only the display is capped: 7 of 5 shows "5/5" and a full bar, while _currentProgress stays
    // 7. A max of zero leaves the bar empty instead of dividing by it.
    const int shown = std::min(count, max);
    _progressText->SetText(fmt::format("{}/{}", shown, max));
    _progressFill->FillAmount = max > 0 ? float(shown) / float(max) : 0;
}

void UITeamChatLifeRequest::ShowGiftButton(bool state) {
    _canGift = state;
    if (_giftButton) _giftButton->SetActive(state);
    if (_alreadyGiftObject) _alreadyGiftObject->SetActive(!state);
}

void UITeamChatLifeRequest::_GiftLife() {
    if (!_canGift) return;
    // Clears _canGift at once, so a second tap returns early while the gift is pending. If the
    // request is already full, the button stays hidden and nothing is sent.
    ShowGiftButton(false);
    if (_currentProgress >= _maxProgress) return;
    const int before = _currentProgress;
    SetProgress(before + 1, _maxProgress);
    // A gift that was dropped or failed is not shown as given.
    PlayfabManager::Instance()->TeamModule->GiftLife(this, UniqId, AuthorId, {}, [this, before] {
        SetProgress(before, _maxProgress);
        ShowGiftButton(true);
    });
    // The coins fly without waiting for the gift's result, from the row itself when it has no
    // button.
    if (Page) Page->ShowCoinsParticle(Vec2((_giftButton ? _giftButton : GetNode())->Position()));
}

bool UITeamChatLifeRequest::IsRequestExpired() {
    if (_isExpired) return true;
    const TimeSpan age = ITime::Default->UtcNow() - _dateTime;
    if (age.TotalSeconds() < IApp::Settings().TeamLifeRequestCooldownInSeconds) return false;
    // Set before Hide so that later calls return early and the closing animation is not started
    // again from here.
    _isExpired = true;
    Hide();
    return true;
}

void UITeamChatLifeRequest::OnUpdate() {
    if (_isExpired) return;
    const Ref<PlayfabChatModule> chat = PlayfabChatModule::Instance();
    const int progress = chat ? chat->GetRequestProgress(UniqId) : 0;
    // The count only moves up here, so a module that has not yet counted the player's own gift
    // does not pull the row back.
    if (progress > _currentProgress) SetProgress(progress, _maxProgress);
    if (progress >= _maxProgress) Hide();
}

void UITeamChatSeasonPassGift::Describe(Fields& fields) {
    UITeamChat::Describe(fields);
    fields("button", button);
}

void UITeamChatSeasonPassGift::OnEnable() {
    // Read only when the row is enabled, so a pass gained while it is showing takes effect at the
    // next enable.
    button->Interactable = !PfdSaveGame::Get<AccountState>().HasSeasonPass;
}

void UITeamChatSeasonPassGift::OnSetName() {
    // The name is drawn as a pass holder's whatever the profile says, and never as the player's
    // own.
    _nameText->SetPlayerData(Cache().GetDisplayName(AuthorId), false, true);
}

void UITeamChatSeasonPassGift::OnSetAvatar() {
    if (!_avatar) return;
    _avatar->SetAvatar(_profile ? _profile->AvatarPictureId : "", ProfileArt::AvatarFrames().goldenFrameId);
}

void UITeamChatSeasonPassGift::OnClick() {
    Clicked.Raise();
}

} // namespace pitfold
