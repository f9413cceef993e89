/*
 * Draws one participant's lane in the race: a player panel, a marker placed by score divided by
 * maximum score, and the medal, prize and buttons at the finish. The track hands the same lane
 * data to its player panel and its styler, then fills the reward bubbles from the place. An
 * animated update first draws the old score, runs the marker to the new one and ends by drawing
 * the final state the plain way. Places count from zero throughout, except in the reward lookup,
 * which counts from one. Clicks leave through callbacks set from outside, so the lane itself
 * grants nothing.
 */
#include "game/meta/races/classicrace/UIClassicRaceTrack.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ISoundManager.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/shared/GiftSpritesContainer.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIPlayerName.h"
#include "game/ui/widgets/rewards/RewardsListView.h"

namespace pitfold {
namespace {

// The duration is the same for any distance, so lanes started together also arrive together and a
// longer run simply moves faster.
constexpr float MarkerRunSeconds = 1;
// Must match the number of entries in the medal array of GetMedalAndPrizeIcons, which is indexed
// up to this bound.
constexpr int PodiumPlaces = 3;

// Gives the fraction of the lane covered: 15 of 20 is 0.75, and 25 of 20 is held at 1. A maximum
// of zero or less counts as a full lane, which also avoids dividing by zero.
float Progress(float value, float maxValue) {
    return maxValue > 0 ? std::clamp(value / maxValue, 0.0f, 1.0f) : 1.0f;
}

} // namespace

REGISTER_TYPE(UIClassicRacePlayerInfo);
REGISTER_TYPE(UIClassicRaceTrackRaceStyler);
REGISTER_TYPE(UIClassicRaceTrack);
REGISTER_HANDLER(UIClassicRaceTrack, OnClaimButtonClicked);
REGISTER_HANDLER(UIClassicRaceTrack, OnShowRewardsButtonClicked);

// Fields marked Optional may be absent from a layout and need a null check before use. The two
// optional score sprites are read only when scoreBackground is set.
void UIClassicRacePlayerInfo::Describe(Fields& fields) {
    fields("background", background);
    fields("scoreBackground", scoreBackground, Mark::Optional);
    fields("nameLabel", nameLabel);
    fields("avatar", avatar);
    fields("medalIcons", medalIcons);
    fields("positionLabel", positionLabel, Mark::Optional);
    fields("scoreLabel", scoreLabel, Mark::Optional);
    fields("localPlayerBackgroundSprite", localPlayerBackgroundSprite);
    fields("otherPlayersBackgroundSprite", otherPlayersBackgroundSprite);
    fields("localPlayerScoreBackgroundSprite", localPlayerScoreBackgroundSprite, Mark::Optional);
    fields("otherPlayersScoreBackgroundSprite", otherPlayersScoreBackgroundSprite, Mark::Optional);
}

void UIClassicRacePlayerInfo::Display(const MetaEventParticipant& participant, int maxScore) {
    const bool local = ClassicRaceManager::IsLocalPlayer(participant.Id);
    background->SetSprite(local ? localPlayerBackgroundSprite : otherPlayersBackgroundSprite);
    if (scoreBackground)
        scoreBackground->SetSprite(local ? localPlayerScoreBackgroundSprite : otherPlayersScoreBackgroundSprite);
    // The local player's name and picture come from the saved account, not from the participant
    // record.
    if (local) {
        const AccountState& account = PfdSaveGame::Get<AccountState>();
        nameLabel->SetPlayerData(account.DisplayName(), true, false);
        avatar->SetPicture(account.AvatarPictureId());
        avatar->SetFrame(account.AvatarFrameId());
    } else {
        nameLabel->SetPlayerData(participant.Nickname, false, participant.Source && participant.Source->HasSeasonPass);
        avatar->FromMetaEventParticipant(participant);
    }
    // The shown score is capped at the goal, so 23 points in a race to 20 read as 20/20.
    if (scoreLabel) scoreLabel->SetText(fmt::format("{}/{}", std::min(participant.Score, maxScore), maxScore));
}

// Takes a zero-based place. With three medal icons, place 1 lights the second icon and hides the
// number, while place 3 lights none and shows "4". A negative place shows neither.
void UIClassicRacePlayerInfo::SetPosition(int value) {
    for (size_t index = 0; index < medalIcons.size(); ++index) medalIcons[index]->SetActive(int(index) == value);
    if (!positionLabel) return;
    positionLabel->SetText(std::to_string(value + 1));
    positionLabel->SetActive(value >= int(medalIcons.size()));
}

void UIClassicRaceTrackRaceStyler::Describe(Fields& fields) {
    fields("racingItem", racingItem);
    fields("playerRepresentation", playerRepresentation);
    fields("scoreLabel", scoreLabel);
    fields("finishLineMedalIconsContainer", finishLineMedalIconsContainer);
    fields("prizeContainer", prizeContainer);
    fields("prizeInfoButton", prizeInfoButton);
    fields("claimButton", claimButton);
    fields("medalIcons", medalIcons);
    fields("prizeIcons", prizeIcons);
    fields("localPlayerSprite", localPlayerSprite);
    fields("otherPlayersSprites", otherPlayersSprites);
    fields("prizeSpritesContainer", prizeSpritesContainer);
    fields("goldMedalIcon", goldMedalIcon);
    fields("silverMedalIcon", silverMedalIcon);
    fields("bronzeMedalIcon", bronzeMedalIcon);
    fields("ropeObject", ropeObject);
}

// Both horizontal anchors get the same fraction, so the marker's place follows the width of its
// parent; the vertical anchors are kept.
void UIClassicRaceTrackRaceStyler::SetRacingItemPosition(float value, float maxValue) {
    const float progress = Progress(value, maxValue);
    racingItem->SetAnchors({progress, racingItem->AnchorMin().y}, {progress, racingItem->AnchorMax().y});
}

// A place outside the podium yields an empty medal, but the prize is still looked up by chest type
// for any place.
std::pair<AssetRef<Sprite>, AssetRef<Sprite>> UIClassicRaceTrackRaceStyler::GetMedalAndPrizeIcons(int position) const {
    const AssetRef<Sprite> medals[] = {goldMedalIcon, silverMedalIcon, bronzeMedalIcon};
    const AssetRef<Sprite> medal = position >= 0 && position < PodiumPlaces ? medals[position] : AssetRef<Sprite>();
    const AssetRef<Sprite> prize =
        prizeSpritesContainer ? prizeSpritesContainer->Get(ClassicRaceManager::GetChestType(position)) : AssetRef<Sprite>();
    return {medal, prize};
}

// Draws a lane at rest. Reaching the maximum score hides the marker and swaps the finish line
// medals for the prize.
void UIClassicRaceTrackRaceStyler::Display(int score, int maxScore, int position, bool isLocalPlayer,
                                           bool isRewardClaimed, int botIndex) {
    const bool finished = score >= maxScore;
    racingItem->SetActive(!finished);
    if (!finished) SetRacingItemPosition(float(score), float(maxScore));
    // Bot indices wrap around the sprite list: with four sprites, index 5 uses sprite 1. A
    // negative index counts as 0, and an empty list falls back to the local player's sprite.
    if (isLocalPlayer || otherPlayersSprites.empty())
        playerRepresentation->SetSprite(localPlayerSprite);
    else
        playerRepresentation->SetSprite(
            otherPlayersSprites[size_t(std::max(botIndex, 0)) % otherPlayersSprites.size()]);
    scoreLabel->SetText(std::to_string(score));
    for (size_t index = 0; index < medalIcons.size(); ++index) medalIcons[index]->SetActive(int(index) == position);
    const AssetRef<Sprite> prize = GetMedalAndPrizeIcons(position).second;
    for (const Ref<Image>& icon : prizeIcons) {
        // An icon without a prize is hidden, so a sprite from an earlier place can't stay visible.
        icon->SetActive(bool(prize));
        if (prize) icon->SetSprite(prize);
    }
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    // Without a manager the podium places are taken as the rewarded ones.
    const bool rewarded = manager ? manager->IsPositionRewarded(position) : position < PodiumPlaces;
    if (!finished) {
        finishLineMedalIconsContainer->SetActive(rewarded);
        prizeContainer->SetActive(false);
        return;
    }
    finishLineMedalIconsContainer->SetActive(false);
    prizeContainer->SetActive(true);
    const bool claimable = isLocalPlayer && !isRewardClaimed;
    // A reward that waits must always be claimable, even for a place between two paid ones that pays nothing:
    // otherwise the screen could neither be claimed nor closed.
    const bool waiting = isLocalPlayer && manager && manager->CurrentEntryIsRewardAvailable();
    claimButton->SetActive((claimable && rewarded) || waiting);
    // Shown at a rewarded place for other finishers, and for the local player once the reward is
    // claimed.
    prizeInfoButton->SetActive(!claimable && rewarded);
}

// Draws the lane at previousScore but with the final place, so medal and prize are already the new
// ones while the marker runs. From 5 to 15 of 20 it moves from 0.25 to 0.75.
void UIClassicRaceTrackRaceStyler::DisplayWithAnimation(const ClassicRaceTrackUIData& data, int previousScore,
                                                        Action onComplete) {
    if (currentAnimation.IsActive()) {
        Log::Warning("{}Starting animation while another is in progress could cause problems.",
                     ClassicRaceManager::LogTag);
        StopAnimation();
    }
    Display(previousScore, data.MaxScore, data.Position, data.IsLocalPlayer, data.IsRewardClaimed, data.BotIndex);
    // A marker that starts at the finish line has to be on the lane to run.
    racingItem->SetActive(true);
    const float target = Progress(float(data.PlayerData.Score), float(data.MaxScore));
    // The completion step captures the lane data by value, because the caller's reference may be
    // gone when the run ends.
    currentAnimation =
        Tween::To<float>(
            racingItem, [this] { return racingItem->AnchorMin().x; },
            [this](float x) { racingItem->SetAnchors({x, racingItem->AnchorMin().y}, {x, racingItem->AnchorMax().y}); },
            target, MarkerRunSeconds)
            .Target(this)
            .OnComplete([this, data, onComplete] {
                if (data.IsLocalPlayer) ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Progression_BarFill);
                Display(data);
                // The handle is cleared before the callback, so a callback that starts another run
                // doesn't find this one still active.
                currentAnimation = {};
                if (onComplete) onComplete();
            });
}

void UIClassicRaceTrackRaceStyler::StopAnimation() {
    currentAnimation.Kill(false);
    currentAnimation = {};
}

void UIClassicRaceTrackRaceStyler::SetRopeVisible(bool visible) {
    if (ropeObject) ropeObject->SetActive(visible);
}

void UIClassicRaceTrack::Describe(Fields& fields) {
    fields("playerView", playerView);
    fields("trackStyler", trackStyler);
    fields("bubbles", bubbles);
    fields("particlesPosition", particlesPosition);
    fields("rewardListView", rewardListView);
    fields("claimButton", claimButton);
}

void UIClassicRaceTrack::Display(const ClassicRaceTrackUIData& data) {
    _data = data;
    playerView->Display(data.PlayerData, data.MaxScore);
    playerView->SetPosition(data.Position);
    trackStyler->Display(data);
    DisplayBubbles(data.Position);
}

// Both paths use the wrapped callback, whether it runs at once or after the marker's run.
void UIClassicRaceTrack::DisplayWithAnimation(Owner owner, const ClassicRaceTrackUIData& data, int previousScore,
                                              Action onComplete) {
    onComplete = Owned(owner, std::move(onComplete));
    _data = data;
    playerView->Display(data.PlayerData, data.MaxScore);
    playerView->SetPosition(data.Position);
    // With an unchanged score nothing runs and the callback fires before this method returns, so a
    // caller counting finished lanes must have its count ready beforehand.
    if (previousScore == data.PlayerData.Score) {
        trackStyler->Display(data);
        if (onComplete) onComplete();
    } else {
        trackStyler->DisplayWithAnimation(data, previousScore, std::move(onComplete));
    }
    DisplayBubbles(data.Position);
}

// The reward lookup counts places from one: position 0 asks for the rewards of place 1.
void UIClassicRaceTrack::DisplayBubbles(int position) {
    const HeldRewardList rewards = ClassicRaceManager::GetRewardsForUIDisplay(position + 1);
    for (const Ref<RewardsListView>& bubble : bubbles) bubble->SetRewards(rewards);
    if (rewardListView) rewardListView->SetRewards(rewards);
}

Task<> UIClassicRaceTrack::OnClaimButtonClicked() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Reward_ClaimEventReward);
    if (!ClaimButtonClicked) co_return;
    // Disabled before the wait so that a second click can't start another claim while the first is
    // pending.
    claimButton->Interactable = false;
    try {
        co_await ClaimButtonClicked();
        const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
        // The button comes back only if the manager still exists and the current entry's reward
        // remains unclaimed.
        claimButton->Interactable = manager && !manager->CurrentEntryIsRewardClaimed();
    } catch (const TaskCancelled&) {
        // Cancellation goes on to the awaiting code and leaves the button disabled; other errors
        // are logged and enable it again for a retry.
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
        claimButton->Interactable = true;
    }
}

// Passes the lane itself so that the listener can tell which one was clicked.
void UIClassicRaceTrack::OnShowRewardsButtonClicked() {
    ShowRewardsButtonClicked.Raise(Ref<UIClassicRaceTrack>(this));
}

} // namespace pitfold
