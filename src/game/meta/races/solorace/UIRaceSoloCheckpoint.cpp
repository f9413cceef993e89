/*
 * Presents one chamber of the climb and reports taps on its chest and claim button through events.
 * SetSettings fills it for a climb and may be called again when the chamber is reused, while
 * SetPoints moves the holes along with the driller. The claim button depends on IsRewardClaimed,
 * the points and the rewards, and follows a change in them only when
 * UpdateClaimAndRewardButtonsVisibility runs. OpenChestAsync plays a claim granted elsewhere: it
 * opens the chest, takes the rewards out of the home screen's pending amounts and lets their icons
 * fly.
 */
#include "game/meta/races/solorace/UIRaceSoloCheckpoint.h"

#include "core/async/Wait.h"
#include "core/math/Random.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/widgets/rewards/RewardsListView.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"

namespace pitfold {
namespace {

constexpr double ChestOpeningSeconds = 0.35;
constexpr float BubbleSeconds = 3;
/// Closer than this (squared, in world units) the floor opens for the driller.
constexpr float EntranceReachSquared = 30000;
// Also the last row of the table in FlightsFor; raising it without adding a row would index past
// the table's end.
constexpr size_t MostFlyingRewards = 3;
constexpr float FlightSeconds = 0.3f;
constexpr float FlyingIconLingerSeconds = 1;

struct Flight {
    Vec2 Offset;
    float Power;
};

/// Where each of one, two or three rewards jumps to from the chest.
const std::vector<Flight>& FlightsFor(size_t count) {
    static const std::vector<Flight> flights[] = {
        {},
        {{{25, 100}, 100}},
        {{{-50, 100}, 100}, {{75, 100}, 100}},
        {{{-140, 100}, 100}, {{0, 120}, 120}, {{140, 100}, 100}},
    };
    // The row number is the reward count. Larger counts get the row for three, which
    // AnimateRewardVisuals notices by its differing size.
    return flights[std::min(count, MostFlyingRewards)];
}

void Show(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

} // namespace

REGISTER_TYPE(UIRaceSoloCheckpoint);
REGISTER_HANDLER(UIRaceSoloCheckpoint, OnRewardButtonClicked);
REGISTER_HANDLER(UIRaceSoloCheckpoint, OnClaimButtonClicked);

void UIRaceSoloCheckpoint::Describe(Fields& fields) {
    fields("claimButton", claimButton);
    fields("rewardsBubbleUp", rewardsBubbleUp);
    fields("rewardsBubbleDown", rewardsBubbleDown);
    fields("rockPatterns", rockPatterns);
    fields("caveContainer", caveContainer);
    fields("outsideContainer", outsideContainer);
    fields("chestAnimators", chestAnimators);
    fields("rewardTemplate", rewardTemplate);
    fields("caveEntranceBotOpen", caveEntranceBotOpen);
    fields("caveEntranceBotClosed", caveEntranceBotClosed);
    fields("caveEntranceTop", caveEntranceTop);
    fields("outsideEntranceOpen", outsideEntranceOpen);
    fields("chestShut", chestShut, Mark::Optional);
    fields("chestOpen", chestOpen, Mark::Optional);
    fields("chestLooks", chestLooks);
    fields("openChestLooks", openChestLooks);
}

void UIRaceSoloCheckpoint::ChooseChestLook(bool isLast) {
    // Shut and open pictures are used in pairs, so only indices present in both lists count.
    const size_t looks = std::min(chestLooks.size(), openChestLooks.size());
    if (!chestShut || !chestOpen || looks == 0) return;
    constexpr int ChambersPerLook = 3;
    // The last look is kept for the last chamber. With four looks, chambers 0 to 2 get look 0, 3
    // to 5 look 1 and later ones look 2, while the last chamber gets look 3. A single look serves
    // them all.
    const size_t look = isLast ? looks - 1 : std::min(size_t(Index / ChambersPerLook), looks > 1 ? looks - 2 : 0);
    chestShut->SetSprite(chestLooks[look]);
    chestOpen->SetSprite(openChestLooks[look]);
}

void UIRaceSoloCheckpoint::OnCreate() {
    if (claimButton) ClaimButton = claimButton->Get<Button>();
}

Ref<RectTransform> UIRaceSoloCheckpoint::Rect() const {
    return GetNode()->Get<RectTransform>();
}

void UIRaceSoloCheckpoint::SetSettings(int index, int min, int max, const std::vector<RewardSettings>& rewards,
                                       bool isLast) {
    Index = index;
    MinValue = min;
    PointsRequired = max;
    _rewards = rewards;
    // Needs PointsRequired and _rewards from the lines above, and uses the points and claimed mark
    // the chamber holds at this moment.
    UpdateClaimAndRewardButtonsVisibility();
    if (rewardsBubbleUp) rewardsBubbleUp->SetRewards(rewards);
    if (rewardsBubbleDown) rewardsBubbleDown->SetRewards(rewards);
    if (_rockPattern < 0 && !rockPatterns.empty()) {
        // Chosen once, so that a chamber keeps its look when a new climb reuses it.
        _rockPattern = Random::Range(0, int(rockPatterns.size()));
        for (int i = 0; i < int(rockPatterns.size()); ++i)
            Show(rockPatterns[size_t(i)], i == _rockPattern);
    }
    ChooseChestLook(isLast);
    Show(outsideContainer, isLast);
    Show(caveContainer, !isLast);
    if (LevelObject)
        if (const Ref<TextLabel> label = LevelObject->GetInChildren<TextLabel>()) label->SetText(std::to_string(max));
}

// With 10 points required, 9 shows neither hole, 10 the one in the floor and 11 the one in the
// ceiling as well. The claim button is not touched here.
void UIRaceSoloCheckpoint::SetPoints(int value) {
    _points = value;
    Show(caveEntranceBotClosed, value >= PointsRequired);
    Show(caveEntranceTop, value > PointsRequired);
}

void UIRaceSoloCheckpoint::UpdateClaimAndRewardButtonsVisibility() {
    if (IsRewardClaimed) {
        PlayChest("Opened");
        Show(claimButton, false);
        return;
    }
    PlayChest("Closed");
    // A chest whose rewards could not be read owes nothing: the climb counts no claim for it, and none is offered.
    Show(claimButton, _points >= PointsRequired && !_rewards.empty());
}

// Animators on inactive nodes are passed over; one activated later needs another call to get its
// state.
void UIRaceSoloCheckpoint::PlayChest(std::string_view state) {
    for (const Ref<Animator>& animator : chestAnimators)
        if (animator && animator->GetNode()->IsActive()) animator->Play(state);
}

void UIRaceSoloCheckpoint::ShowRewardsBubble(bool up) {
    if (!rewardsBubbleUp || !rewardsBubbleDown) return;
    const bool upShown = rewardsBubbleUp->GetNode()->IsActiveSelf();
    const bool downShown = rewardsBubbleDown->GetNode()->IsActiveSelf();
    // A bubble already on show is shown again whatever `up` says, so that the two don't open
    // together: with the lower one visible, a call with `up` true still goes to the lower.
    if (upShown || (!downShown && up))
        rewardsBubbleUp->Show(BubbleSeconds);
    else
        rewardsBubbleDown->Show(BubbleSeconds);
}

void UIRaceSoloCheckpoint::HideRewardsBubble() {
    if (rewardsBubbleUp) rewardsBubbleUp->Hide();
    if (rewardsBubbleDown) rewardsBubbleDown->Hide();
}

Task<> UIRaceSoloCheckpoint::OpenChestAsync() {
    // Hidden before the wait, so that the chest can't be tapped again while it opens.
    Show(claimButton, false);
    PlayChest("Opening");
    co_await Delay(int64_t(ChestOpeningSeconds * 1000));
    // With more than three rewards nothing flies, and the pending amounts stay as they are for the
    // home counters.
    if (_rewards.size() > MostFlyingRewards) co_return;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Reward_ChestOpening);
    // The grant raised the home counters' pending amounts; these rewards are shown here instead.
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    for (const RewardSettings& reward : _rewards) {
        if (reward.Type == RewardType::Coin) {
            UIHome::PendingCoins -= reward.Quantity;
            // The balance is written back unchanged, as the grant has already been made; only the
            // pending amount differs.
            player.SetCoins(player.Coins());
        } else if (reward.Type == RewardType::LifeRefill) {
            UIHome::PendingLives -= reward.Quantity;
            player.SetLives(player.Lives());
        } else if (reward.Type == RewardType::UnlimitedLives) {
            // This counter holds sixty for each unit of the reward, so a quantity of 15 takes off
            // 900.
            UIHome::PendingLivesTimer -= reward.Quantity * 60;
        }
    }
    AnimateRewardVisuals();
}

void UIRaceSoloCheckpoint::AnimateRewardVisuals() {
    if (!rewardTemplate) return;
    const std::vector<Flight>& flights = FlightsFor(_rewards.size());
    // Guarantees a flight for each reward index in the loop below.
    if (flights.size() != _rewards.size()) return;
    const Ref<Node> origin = rewardTemplate->GetNode();
    const Vec3 from = origin->Position();
    for (size_t i = 0; i < _rewards.size(); ++i) {
        const Ref<VisualRewardInLeaderboard> icon = Instantiate(rewardTemplate, {origin->Parent()});
        icon->GetNode()->SetActive(true);
        icon->SetReward(IApp::Settings().GetRewardSprite(_rewards[i].Type, ContainerStyle::None),
                        RewardQuantityTextHelper::GetRewardQuantityText(_rewards[i]));
        const Ref<Node> node = icon->GetNode();
        const Vec3 to = from + Vec3(flights[i].Offset, 0);
        Tween::Jump(node, to, flights[i].Power, 1, FlightSeconds);
        // The delay runs alongside the jump: the icon lands after 0.3 seconds, stands until 1
        // second, then shrinks for 0.3 and is destroyed.
        Tween::Scale(node, 0.0f, FlightSeconds).Delay(FlyingIconLingerSeconds).Ease(Ease::InBack).OnComplete([node] {
            if (node) node->Destroy();
        });
    }
}

// Acts only within about 173 units, the root of 30000. An offset of (100, 100) gives 20000 and
// switches the entrance; (150, 100) gives 32500 and leaves it as it is. Closing is therefore bound
// to the same reach as opening.
void UIRaceSoloCheckpoint::OpenBottomEntrance(Vec3 worldPosition, bool state) {
    if (!caveEntranceBotOpen) return;
    const Vec3 delta = worldPosition - caveEntranceBotOpen->Position();
    if (glm::dot(delta, delta) >= EntranceReachSquared) return;
    Show(caveEntranceBotOpen, state);
    Show(outsideEntranceOpen, state);
}

} // namespace pitfold
