/*
 * Builds the leaderboard's rows from the cached backend data and keeps its countdown running. Show
 * subscribes to the backend timer, sorts the entries, replaces the old rows with new ones and
 * scrolls to the player's own. Each row is filled once by Populate, so a later change of score
 * shows only after another Show. The countdown lives on the timer callback until the component is
 * disabled.
 */
#include "game/ui/level/end/UIInGameLeaderboard.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/IPlayfabConfigs.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/records/PlayerProfileData.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/save/PfdSaveGame.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIPlayerName.h"
#include "game/ui/widgets/scroll/ScrollViewFocusFunctions.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {

REGISTER_TYPE(UIInGameLeaderboardSlot);
REGISTER_TYPE(UIInGameLeaderboard);

void UIInGameLeaderboardSlot::Describe(Fields& fields) {
    fields("avatar", _avatar);
    fields("_nickname", _nickname);
    fields("_medal", _medal);
    fields("_rank", _rank);
    fields("_rankWOMedal", _rankWOMedal);
    fields("_score", _score);
    fields("_otherSlot", _otherSlot);
    fields("_playerSlot", _playerSlot);
}

void UIInGameLeaderboardSlot::Populate(int rank, int score, AssetRef<Sprite> medal, const PlayerProfileData& profile,
                                       bool isMe) {
    // Both labels get the rank, but only one is seen: the plain one shows when there is no medal.
    for (Ref<TextLabel> label : {_rank, _rankWOMedal})
        label->SetText(std::to_string(rank));
    _rankWOMedal->SetActive(!medal);
    _medal->SetActive(bool(medal));
    // The medal is moved away here, so both tests of it have to come before this line.
    _medal->SetSprite(std::move(medal));
    _score->SetText(std::to_string(score));
    _nickname->SetPlayerData(profile.DisplayName, isMe, profile.HasSeasonPass);
    // The player's own row passes picture and frame directly, while other rows hand over the whole
    // profile.
    isMe ? _avatar->SetAvatar(profile.AvatarPictureId, profile.AvatarFrameId) : _avatar->FromPlayerProfile(profile);
    for (Ref<Node> node : _otherSlot)
        node->SetActive(!isMe);
    for (Ref<Node> node : _playerSlot)
        node->SetActive(isMe);
}

void UIInGameLeaderboard::Describe(Fields& fields) {
    fields("_slotTemplate", _slotTemplate);
    fields("_slotsContainer", _slotsContainer);
    fields("_chronoText", _chronoText);
    fields("_medals", _medals);
    fields("_scrollRect", _scrollRect);
}

Task<> UIInGameLeaderboard::Show() {
    Ref<PlayfabManager> backend = PlayfabManager::Instance();
    // Dropping an earlier registration first keeps a repeated Show from leaving two callbacks for
    // this component.
    backend->UnregisterTimerCallback(this);
    backend->RegisterTimerCallback(this, [this](DateTime now) { SetCountDown(now); });

    // The player wins a tie.
    std::string playerId = backend->CacheModule->PlayerId();
    auto entries = backend->LeaderboardModule->GetLeaderboardData(PlayfabLeaderboardModule::PoolLeaderboard);
    // Pairs compare by score first, then by whether the entry is the player's. With 50 points
    // each, (50, true) comes before (50, false). Other entries that tie keep the order in which
    // the backend gave them.
    std::ranges::stable_sort(entries, std::greater(), [&](const LeaderboardData& entry) {
        return std::pair(entry.Score, entry.Id == playerId);
    });

    _slotsContainer->DestroyChildren();
    Ref<RectTransform> playerSlot;
    for (size_t i = 0; i < entries.size(); ++i) {
        bool isMe = entries[i].Id == playerId;
        std::shared_ptr<PlayerProfileData> profile = backend->CacheModule->GetProfileData(entries[i].Id);
        Ref<UIInGameLeaderboardSlot> slot = _slotTemplate.Instantiate(_slotsContainer);
        // Ranks start at 1, so index 0 is rank 1 and takes the first medal; an index past the end
        // of the medals gets none. A player whose profile is not cached still gets a row, filled
        // from a default profile.
        slot->Populate(int(i) + 1, entries[i].Score, i < _medals.size() ? _medals[i] : nullptr,
                       profile ? *profile : PlayerProfileData(), isMe);
        if (isMe) playerSlot = slot->Get<RectTransform>();
    }
    // The rows were created in this frame; waiting for the next gives the layout a chance to place
    // them before the scroll position is taken.
    co_await NextFrame();
    if (playerSlot) ScrollViewFocusFunctions::FocusOnItem(_scrollRect, playerSlot);
}

void UIInGameLeaderboard::OnDisable() {
    // The callback holds a bare pointer to this component, so it must not stay registered. The
    // manager may already be gone, for instance at shutdown, hence the check.
    if (PlayfabManager::HasInstance()) PlayfabManager::Instance()->UnregisterTimerCallback(this);
}

void UIInGameLeaderboard::SetCountDown(DateTime now) {
    const auto& events = PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData;
    auto found = events.find(IPlayfabConfigs::PoolLeaderboardEventKey);
    // A missing or null event ends "now", which is not later than now and therefore reads as
    // finished.
    DateTime end = found != events.end() && found->second ? DateTime::FromBinary(found->second->EndDate) : now;
    _chronoText->SetText(end > now ? TimeSpanUtils::ToReadableTimerString(end - now) : "Finished!");
}

} // namespace pitfold
