/*
 * Runs each chest as one step of the animation queue. Show queues a request, Begin resets the
 * screen for it, and the Reveal routine brings out the slots, either from a chest or as loose
 * loot. A claim, or the end of the reveal when no confirmation is asked, leads to Hide, which
 * completes the slots and starts the giving. That part fades the screen, sends the rewards off,
 * queues the close callback, ends the queue step and at last deactivates the screen. _canCollect,
 * _claimedEarly and _isClosing decide what a tap or a repeated Hide may do.
 */
#include "game/ui/home/collect/UIChestReward.h"

#include "core/math/Random.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ChestType.h"
#include "game/config/IApp.h"
#include "game/config/RewardType.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/home/collect/UIChestRewardSlot.h"
#include "game/ui/home/start/UIPlayHomeButton.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

using namespace HomeFeedback;
using Sfx = SoundParameters;

namespace {

constexpr float FadeSeconds = 0.2f;
constexpr float SlotScale = 3;
/// Between one slot leaving and the next.
constexpr float StaggerSeconds = 0.15f;

// The sort key of SortRewards: lower groups come out first, and a type not named here falls into
// group 0.
int GroupOf(const Chest::RewardObject& reward) {
    switch (reward.Type) {
    case RewardType::UnlimitedBonus:
    case RewardType::UnlimitedBonusChrono:
    case RewardType::UnlimitedBonusLightning: return 1;
    case RewardType::Coin: return 2;
    case RewardType::UnlimitedLives: return 3;
    default: return 0;
    }
}

bool HasGlow(ChestType type) {
    return type != ChestType::GOLD && type != ChestType::SILVER && type != ChestType::BRONZE;
}

void Settle(int& pending, double amount) {
    // Never goes below zero: 50 pending less 80 leaves 0.
    pending = std::max(Math::TruncateToInt(pending - amount), 0);
}

} // namespace

REGISTER_TYPE(UIChestReward);
REGISTER_HANDLER(UIChestReward, CALLBACK_OnClickClaim);

void UIChestReward::Describe(Fields& fields) {
    fields("_slotTemplate", _slotTemplate);
    fields("_rewardContainer", _rewardContainer);
    fields("_rewardStartPositionTransform", _rewardStartPositionTransform);
    fields("_chestGlow", _chestGlow);
    fields("_chestImage", _chestImage);
    fields("_particlesVFX", _particlesVFX);
    fields("_tapToCollectObject", _tapToCollectObject);
    fields("_fade", _fade);
    fields("_titleTmp", _titleTmp);
}

UIChestReward::Rewards UIChestReward::SortRewards(Rewards rewards) {
    // Stable, so rewards of one group keep the order they were given in.
    std::ranges::stable_sort(rewards, {}, GroupOf);
    return rewards;
}

void UIChestReward::Show(ChestType type, Rewards rewards, std::string title, Action onCloseChest,
                         bool askConfirmToClose, bool showCollectAnimation) {
    Enqueue({type, SortRewards(std::move(rewards)), std::move(title), std::move(onCloseChest), askConfirmToClose,
             showCollectAnimation});
}

Task<> UIChestReward::ShowAsync(ChestType type, Rewards rewards, std::string title, bool askConfirmToClose,
                                bool showCollectAnimation) {
    const CompletionSource<> closed;
    // The task completes when the close callback runs, which is a queue step of its own after the
    // rewards were sent off.
    Show(
        type, std::move(rewards), std::move(title), [closed] { closed.SetResult(); }, askConfirmToClose,
        showCollectAnimation);
    return closed.GetTask();
}

void UIChestReward::Enqueue(Request request) {
    UIManager::Instance()->AnimationQueue->AddCallback(this, "Chest Opening", [this, request](Action end) {
        // AnimateGivingReward ends its step before it deactivates the screen, so the next request
        // can arrive while the last one is still leaving. It then queues itself again and ends its
        // step, which keeps the queue moving.
        if (!GetNode()->IsActiveSelf()) return Begin(request, std::move(end));
        Enqueue(request);
        end();
    });
}

void UIChestReward::Begin(Request request, Action end) {
    _request = std::move(request);
    _endCallback = std::move(end);
    _canCollect = false;
    _claimedEarly = false;
    _isClosing = false;
    // Slots of the previous request may sit outside this screen by now, so they are destroyed one
    // by one. The list has to be empty before the reveal, as its size says which reward comes
    // next.
    for (const Ref<UIChestRewardSlot>& slot : std::exchange(_rewardSlots, {}))
        slot->GetNode()->Destroy();

    const bool isLoot = _request.Type == ChestType::NONE;
    SetActive(true);
    _titleTmp->SetText(_request.Title);
    _titleTmp->SetActive(!_request.Title.empty());
    _rewardContainer->SetAnchoredPosition({0, isLoot ? 100 : 210});
    _tapToCollectObject->SetActive(isLoot && _request.AskConfirmToClose);
    _chestGlow->SetActive(false);
    _chestImage->SetActive(false);
    _fade->Alpha = 0;
    _fade->BlocksRaycasts = true;
    // Held until AnimateGivingReward has deactivated the screen.
    _footerLock.Take("Chest Reward");
    // The handle lets Hide cut the reveal short.
    _reveal = StartRoutine(Reveal());
}

Routine UIChestReward::Reveal() {
    co_await UiTween::Fade(_fade, 1, FadeSeconds);
    co_await (_request.Type == ChestType::NONE ? ShowLoot() : ShowChest());
    // With no rewards there is nothing to claim, and in the chest case _canCollect would stay
    // false and taps would not close the screen. If the reveal has already closed it, this call
    // does nothing.
    if (_request.Contents.empty()) Hide();
}

Routine UIChestReward::ShowChest() {
    constexpr float DropHeight = 1400;
    const auto [open, closed] = IApp::Settings().GetChestSprite(_request.Type);
    const Ref<Node> chest = _chestImage->GetNode();
    _chestImage->SetSprite(closed);
    _chestImage->GetRect()->SetAnchoredPosition({0, DropHeight});
    chest->SetActive(true);
    Tween::Sequence(chest)
        .Append(UiTween::AnchoredMoveY(_chestImage->GetRect(), 0, 0.65f).Ease(Ease::OutBounce))
        .Append(Tween::PunchRotation(chest, {0, 0, 9}, 0.4f, 14))
        .Append(Tween::Scale(chest, Vec3(1.15f, 0.8f, 1), 0.12f))
        .Append(Tween::Scale(chest, 1, 0.3f).Ease(Ease::OutBack, 4));

    co_await WaitSeconds(0.1);
    PlaySound(&Sfx::SFX_Menu_Reward_ChestFall);
    // The open sprite appears 1.2 s after the drop begins, just after the squash ends at 0.65 +
    // 0.4 + 0.12 = 1.17 s, so the chest opens as it springs back.
    co_await WaitSeconds(1.1);
    PlaySound(&Sfx::SFX_Menu_Reward_ChestOpening);
    _chestImage->SetSprite(open);
    _chestGlow->SetActive(HasGlow(_request.Type));

    for (bool hasMore = true; hasMore;) {
        hasMore = AddNextReward();
        co_await WaitSeconds(0.28);
    }
    ChangeTextFromOpenToCollect();
}

Routine UIChestReward::ShowLoot() {
    PlaySound(&Sfx::SFX_Menu_Reward_ChestOpening);
    while (const Ref<UIChestRewardSlot> slot = CreateNextSlot()) {
        // CreateNextSlot has already added the slot, so its index is the size less one.
        RectTransform::Of(slot->GetNode())->SetAnchoredPosition(SlotPosition(_rewardSlots.size() - 1));
        Tween::Scale(slot->GetNode(), SlotScale, 0.3f).Ease(Ease::OutBack).OnComplete([slot] { slot->PlayVFX(); });
        co_await WaitSeconds(0.1);
    }
    _particlesVFX->Play();
    _canCollect = true;
    if (_request.AskConfirmToClose) {
        WaitForTheClaim();
        co_return;
    }
    co_await WaitSeconds(0.2);
    Hide();
}

// Spreads the slots evenly on a circle, going round by falling angle. Four rewards get radius 200
// + 180 * 0.4 = 272 and the angles 90, 0, -90 and -180. Two start at -180 instead and so lie side
// by side at radius 236. A single one sits in the centre, and from ten on the radius stays at 380.
Vec2 UIChestReward::SlotPosition(size_t index) const {
    const auto count = float(_request.Contents.size());
    if (count <= 1) return {};
    const float radius = 200 + 180 * std::min(count / 10, 1.0f);
    const float firstAngle = count == 2 ? -180 : 90;
    const float angle = (firstAngle - 360 * float(index) / count) * Math::DegToRad;
    return radius * Vec2(std::cos(angle), std::sin(angle));
}

Ref<UIChestRewardSlot> UIChestReward::CreateNextSlot() {
    // The number of slots made is also the index of the next reward; an empty result means that
    // all are out.
    if (_rewardSlots.size() >= _request.Contents.size()) return {};
    const Ref<UIChestRewardSlot> slot = _slotTemplate.Instantiate(_rewardContainer->GetNode());
    slot->Populate(_request.Contents[_rewardSlots.size()]);
    _rewardSlots.push_back(slot);
    Pulse();
    return slot;
}

bool UIChestReward::AddNextReward() {
    const Ref<UIChestRewardSlot> slot = CreateNextSlot();
    if (!slot) return false;

    const Ref<Node> node = slot->GetNode();
    // The slot starts at the chest's mouth position and moves from there to its place on the
    // circle.
    node->SetPosition(_rewardStartPositionTransform->Position());
    Tween::PunchScale(_rewardStartPositionTransform, Vec3(0.1f), 0.25f);
    Tween::Scale(node, SlotScale, 0.8f).Ease(Ease::OutBack);
    UiTween::AnchoredMove(RectTransform::Of(node), SlotPosition(_rewardSlots.size() - 1), 1)
        .Ease(Ease::OutBack)
        .OnComplete([slot] { slot->PlayVFX(); });

    // Claiming opens as soon as the last slot is made, while it is still on its way.
    _canCollect = _rewardSlots.size() == _request.Contents.size();
    if (_canCollect) _particlesVFX->Play();
    // False already with the last reward, so callers need no extra call: three rewards give true,
    // true, false.
    return !_canCollect;
}

void UIChestReward::ChangeTextFromOpenToCollect() {
    // Without a confirmation the screen closes by itself at this point.
    if (!_request.AskConfirmToClose) return Hide();
    _tapToCollectObject->SetActive(true);
    WaitForTheClaim();
}

void UIChestReward::WaitForTheClaim() {
    // A tap made during the reveal counts now, so the player need not tap again.
    if (_claimedEarly) return Hide();
    UIManager::Instance()->AnimationQueue->WaitForThePlayer();
}

void UIChestReward::CALLBACK_OnClickClaim() {
    if (!_canCollect) {
        // Remembered only while the reveal runs; once closing has begun, _canCollect is false too,
        // but a tap no longer means a claim.
        _claimedEarly = IsActive() && !_isClosing;
        return;
    }
    Invoke("Claim", Random::Range(0.02f, 0.15f), [this] {
        // Checked again because Hide may have run during the delay.
        if (_canCollect) Hide();
    });
}

void UIChestReward::Hide() {
    // The first call wins. An inactive screen returns before the exchange, so the flag is not set
    // by a call that closes nothing.
    if (!IsActive() || std::exchange(_isClosing, true)) return;
    // Otherwise the reveal could go on making slots while they are being given out.
    _reveal.Stop();
    _canCollect = false;
    // Whatever has not come out yet is still owed to the counters.
    while (CreateNextSlot()) {
    }
    for (size_t index = 0; index < _rewardSlots.size(); ++index) {
        const Ref<Node> slot = _rewardSlots[index]->GetNode();
        // Slots caught in the middle of their pop, and those made just above, are put at their
        // final place and size, from which the flights start.
        Tween::Kill(slot);
        RectTransform::Of(slot)->SetAnchoredPosition(SlotPosition(index));
        slot->SetLocalScale(SlotScale);
    }
    _particlesVFX->Stop();
    AnimateGivingReward();
}

Task<> UIChestReward::AnimateGivingReward() {
    Tween::Kill(_fade);
    co_await UiTween::Fade(_fade, 0, FadeSeconds);

    int leaving = 0;
    Log::Guarded([&] { leaving = _request.ShowCollectAnimation ? FlyRewardsToCounters() : SettleRewardsAtOnce(); });
    // Queued while this chest's step is still open, as the step ends on the next line.
    ExecuteCloseChestCallback();
    Log::Guarded(std::exchange(_endCallback, {}));

    // Gives the slots that still need the screen time to leave. For four settled slots the last
    // one starts shrinking at 0.55 s and is gone at 0.75 s, which is (4 + 1) * 0.15.
    co_await WaitSeconds(float(leaving + 1) * StaggerSeconds);
    SetActive(false);
    _footerLock.Release();
}

int UIChestReward::FlyRewardsToCounters() {
    const Ref<UIHomeCollectAnimations> layer = UIManager::Instance()->HomeCollectAnimations;
    const Ref<Node> heart = UIManager::Instance()->Home->LivesIconTransform();
    // Counts only the jumps to the play button, which this class times itself; the coins and lives
    // go to the collect layer. Two boosters and a coin give 2.
    int jumps = 0;
    for (size_t index = 0; index < _rewardSlots.size(); ++index) {
        const Chest::RewardObject& reward = _rewardSlots[index]->Reward();
        const Ref<Node> slot = _rewardSlots[index]->GetNode();
        // It has to outlast this screen, until its own flight's turn comes.
        slot->SetParent(GetNode()->Parent());
        const Action hide = Guard(slot, [slot] { slot->SetActive(false); });

        switch (reward.Type) {
        case RewardType::Coin:
            layer->GiveCoins(layer->GetNode()->ToLocalPoint(slot->Position()), reward.Quantity, hide);
            break;
        case RewardType::UnlimitedLives: layer->GiveUnlimitedLives(reward.Quantity, slot, heart, hide); break;
        case RewardType::FreeLife: layer->GiveFreeLives(reward.Quantity, slot, heart, hide); break;
        case RewardType::LifeRefill: layer->GiveLives(reward.Quantity, slot, heart, hide); break;
        // The shrink is timed by the slot's index and the jump by the number of jumps before it.
        // After a life refill in slot 0, a booster in slot 1 jumps at once but shrinks from 0.25
        // s.
        default: JumpToPlayButton(slot, int(index), jumps++);
        }
    }
    return jumps;
}

Task<> UIChestReward::JumpToPlayButton(Ref<Node> slot, int slotIndex, int jumpIndex) {
    Tween::Scale(slot, 1, 0.2f).Delay(StaggerSeconds * float(slotIndex) + 0.1f);
    co_await WaitSeconds(StaggerSeconds * float(jumpIndex));
    // The next request destroys old slots, so the slot may be gone after any wait.
    if (!slot) co_return;

    const Ref<UIPlayHomeButton> button = UIManager::Instance()->Home->PlayButton();
    const Vec3 landing = RectTransform::Of(button->GetNode())->WorldCenter();
    // A slot above the button adds its height over it: 300 above gives 300 plus the scaled 100.
    // One below it adds nothing.
    const float height = 100 * Canvas::ScaleFactor() + std::max(slot->Position().y - landing.y, 0.0f);
    PlaySound(&Sfx::SFX_Menu_Reward_ChestCollectReward_P1);
    co_await Tween::Jump(slot, landing, height, 1, 0.5f);

    button->Bump();
    PlaySound(&Sfx::SFX_Menu_Reward_ChestCollectReward_P2);
    if (slot) slot->SetActive(false);
}

int UIChestReward::SettleRewardsAtOnce() {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    for (size_t index = 0; index < _rewardSlots.size(); ++index) {
        const Chest::RewardObject& reward = _rewardSlots[index]->Reward();
        // Setting a total to what it is has the counters show it again.
        if (reward.Type == RewardType::UnlimitedLives) {
            // The reward counts minutes and is settled in seconds: 30 takes off 1800.
            Settle(UIHome::PendingLivesTimer, reward.Quantity * 60.0);
        } else if (reward.Type == RewardType::Coin) {
            // The pending amount is lowered before the total is set, so the refreshed counter
            // already finds it reduced.
            Settle(UIHome::PendingCoins, reward.Quantity);
            player.SetCoins(player.Coins());
        } else if (reward.Type == RewardType::LifeRefill) {
            Settle(UIHome::PendingLives, reward.Quantity);
            player.SetLives(player.Lives());
        }

        Tween::Scale(_rewardSlots[index]->GetNode(), 0, 0.2f)
            .Delay(StaggerSeconds * float(index) + 0.1f)
            .Ease(Ease::InBack)
            .OnComplete([] { PlaySound(&Sfx::SFX_Menu_Reward_ChestCollectReward_P2); });
    }
    // Every slot counts here, since they stay children of this screen and shrink only while it is
    // up.
    return int(_rewardSlots.size());
}

void UIChestReward::ExecuteCloseChestCallback() {
    if (!_request.OnCloseChest) return;
    const Ref<UIHome> home = UIManager::Instance()->Home;
    // Read before the lock below, so that a button locked by something else is still locked
    // afterwards.
    const bool wasLocked = !home->PlayButton()->GetButton()->Interactable;
    home->LockStartButton(true);
    UIManager::Instance()->AnimationQueue->AddCallback(
        "Chest OnClose Callback", [home, wasLocked, onClose = std::exchange(_request.OnCloseChest, {})](Action end) {
            // The former state is restored before onClose runs, so a lock that onClose sets itself
            // is kept.
            home->LockStartButton(wasLocked);
            onClose();
            end();
        });
}

} // namespace pitfold
