/*
 * Flies rewards from where they were won to their counters on the home screen. Each `Give` method
 * puts a step on the shared `AnimationQueue` through `Queue`, and the step starts a coroutine that
 * moves the objects. Coins, lives and unlimited time were held back from the display in static
 * pending counts of `UIHome`; a landing lowers the count and redraws the number. Coins hold the
 * queue until the flight is over, while the other flights release it earlier and finish on their
 * own. `RewardAnimationUtils` picks the flight for each kind of reward.
 */
#include "game/ui/home/UIHomeCollectAnimations.h"

#include "core/math/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/IGameManager.h"
#include "game/config/Rewards.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/collect/UIHomeTreasureItemAnimation.h"
#include "game/ui/home/start/UIPlayHomeButton.h"
#include "game/ui/screens/HomeSequence.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/effects/GameVFX_ParticleImagePool.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {

using namespace HomeFeedback;
using Sfx = SoundParameters;

namespace {

// Larger amounts still send ten coins, each then standing for a share of the total.
constexpr int MaxFlyingCoins = 10;
constexpr double CoinSpreadSeconds = 0.3;
// Jump heights are multiplied by the canvas scale in `FlyHeart`, so the arc looks the same at any
// resolution.
constexpr float HighJump = 200;
constexpr float LowJump = 1;

void Burst(Ref<GameVFX_ParticleImagePool> pool, Vec3 position) {
    const Ref<UiParticles> burst = pool->Get();
    burst->GetNode()->SetPosition(position);
    burst->Play();
}

void RefreshCoins() {
    UIManager::Instance()->ForceCoinsUI(PfdSaveGame::Get<PlayerState>().Coins());
}

// A count of 3 gives "x3"; a single item or none gives an empty label.
std::string CountLabel(int count) {
    return count > 1 ? fmt::format("x{}", count) : "";
}

} // namespace

REGISTER_TYPE(UIHomeCollectAnimations);

void UIHomeCollectAnimations::Describe(Fields& fields) {
    fields("_mainParticleContainer", _mainParticleContainer);
    fields("_mainCollectParticlePool", _mainCollectParticlePool);
    fields("_livesCollectParticlePool", _livesCollectParticlePool);
    fields("_coinHitParticlePool", _coinHitParticlePool);
    fields("_livesTemplate", _livesTemplate);
    fields("_freeLivesTemplate", _freeLivesTemplate);
    fields("_unlimitedLivesTemplate", _unlimitedLivesTemplate);
    fields("_starTemplate", _starTemplate);
    fields("_starQuantityTemplate", _starQuantityTemplate);
    fields("_treasureItemTemplate", _treasureItemTemplate);
    fields("_coinAnimationSource", _coinAnimationSource);
    fields("_coinAnimationParticles", _coinAnimationParticles);
    fields("_coinAnimationQuantityText", _coinAnimationQuantityText);
}

// `onStart` runs when the step's turn comes, not when it is queued. `play` must call the `end` it
// receives, since that is what finishes the step.
void UIHomeCollectAnimations::Queue(std::string step, Action onStart, std::function<void(Action)> play,
                                    Action onComplete) {
    const auto start = [onStart = std::move(onStart), play = std::move(play)](Action end) {
        if (onStart) onStart();
        play(std::move(end));
    };
    UIManager::Instance()->AnimationQueue->AddCallback(this, std::move(step), start, std::move(onComplete));
}

void UIHomeCollectAnimations::GiveCoins(Vec2 sourcePosition, int count, Action onStart, Action onComplete) {
    Queue(
        "Coins", std::move(onStart), [=, this](Action end) { FlyCoins(sourcePosition, count, std::move(end)); },
        std::move(onComplete));
}

// Holds home still while the coins fly, lowers the pending count as they land and then gives back
// the earlier lock. `end` is called last, so the next step meets the button in its final state.
Task<> UIHomeCollectAnimations::FlyCoins(Vec2 sourcePosition, int count, Action end) {
    const Ref<UIHome> home = UIManager::Instance()->Home;
    const bool wasLocked = home->IsStartButtonLocked();
    home->LockStartButton(true);
    auto sequence = std::make_unique<HomeSequence>();

    // The position is an anchored one, so an empty vector starts the coins at the anchor itself.
    RectTransform::Of(_coinAnimationSource)->SetAnchoredPosition(sourcePosition);
    _coinAnimationSource->SetActive(true);
    ShowRisingLabel(_coinAnimationQuantityText, count);
    RefreshCoins();
    PlaySound(&Sfx::SFX_Menu_CoinAppear);

    // What this flight has yet to take off the pending count. Coins granted meanwhile stay pending for their own.
    const auto owed = std::make_shared<int>(Math::Clamp(count, 0, std::max(UIHome::PendingCoins, 0)));
    // Takes no more than is still owed, so landings and the final call can overlap without paying
    // anything twice.
    const auto settle = [owed](int coins) {
        const int paid = std::min(coins, *owed);
        *owed -= paid;
        UIHome::PendingCoins -= paid;
        RefreshCoins();
    };
    // For 23 coins the share is 2: ten landings pay 20 and the last `settle` pays 3. For 37 the
    // share is 4: nine landings pay 36 and the tenth only the 1 still owed.
    const int share = count <= MaxFlyingCoins ? 1 : Math::RoundToInt(double(count) / MaxFlyingCoins);
    {
        // The landings are counted while this flight lasts.
        const Object flight;
        // All coin flights use the same particle system. The subscription ends with the block, or
        // this handler would also answer the landings of the next flight.
        _coinAnimationParticles->ParticleArrived.Subscribe(&flight, [=, this] {
            settle(share);
            home->DoBumpCoins();
            Play(&Sfx::SFX_Menu_CoinCollect);
            Burst(_coinHitParticlePool, home->CoinTransform()->Position());
        });

        _coinAnimationParticles->Attractor = home->CoinTransform();
        const int coins = std::min(count, MaxFlyingCoins);
        for (int coin = 0; coin < coins; ++coin) {
            _coinAnimationParticles->Emit(1);
            // The spread is 0.3 seconds in all: 3 coins leave 0.1 seconds apart, 10 coins 0.03.
            // With a count of 0 the loop is never entered and nothing is divided.
            co_await WaitSeconds(CoinSpreadSeconds / coins);
        }
        // Particles that were switched off may never report that they finished, so being inactive
        // ends the wait as well.
        co_await WaitUntil(
            [this] { return !_coinAnimationParticles->IsActive() || !_coinAnimationParticles->IsPlaying(); });
    }
    // Pays whatever rounding left over or coins that never arrived did not pay, so nothing of this
    // flight stays pending.
    settle(count);
    _coinAnimationSource->SetActive(false);
    // The sequence has to end before the lock is set, because `LockStartButton` looks for running
    // sequences when it decides what can be pressed.
    sequence.reset();
    IGameManager* const game = IGameManager::Instance();
    // A lock found at the start is put back only if home's animation loop has not finished
    // meanwhile; otherwise it would outlast the loop. A button found free is freed again.
    home->LockStartButton(wasLocked && !(game && game->HasFinishedAnimationsLoop()));
    end();
}

void UIHomeCollectAnimations::ShowRisingLabel(Ref<TextLabel> label, int count) {
    // An earlier flight's fade and rise would fight the new ones, so they are stopped before the
    // colour and position are reset. The label then stays opaque for 1 second and is gone at 1.8,
    // shortly before its 2-second rise ends.
    Tween::Kill(label->GetNode());
    label->SetText(fmt::format("+{}", count));
    label->Tint = Color::White();
    label->GetRect()->SetAnchoredPosition({});
    UiTween::Fade(label, 0, 0.8f).Delay(1);
    UiTween::AnchoredMoveY(label->GetRect(), 50, 2);
}

void UIHomeCollectAnimations::GiveLives(int count, Ref<Node> source, Ref<Node> target, Action onStart,
                                        Action onComplete) {
    // `UIHome::SetLives` shows the saved lives less the pending ones: with 5 saved and 3 pending
    // it reads 2, and this landing brings it to 5. The redraw therefore has to follow the
    // subtraction.
    const auto onLanded = [count] {
        UIHome::PendingLives = std::max(UIHome::PendingLives - count, 0);
        UIManager::Instance()->ForceLivesUI(PfdSaveGame::Get<PlayerState>().Lives());
    };
    const auto play = [=, this](Action end) {
        FlyHeart({_livesTemplate, CountLabel(count), source, target, 0.3f, 1, HighJump, onLanded});
        // The step ends as soon as the heart has taken off, so `onComplete` does not mean that it
        // has landed.
        end();
    };
    Queue("Lives", std::move(onStart), play, std::move(onComplete));
}

void UIHomeCollectAnimations::GiveFreeLives(int count, Ref<Node> source, Ref<Node> target, Action onStart,
                                            Action onComplete, float duration) {
    // Gifted lives wait in the team's bank and are not part of the stock, so no pending count
    // changes here and only the footer's notification is refreshed.
    const auto onLanded = [] { UIManager::Instance()->Footer->SetPendingLivesNotification(); };
    const auto play = [=, this](Action end) {
        FlyHeart({_freeLivesTemplate, CountLabel(count), source, target, duration, 0.95f, LowJump, onLanded});
        end();
    };
    Queue("FreeLives", std::move(onStart), play, std::move(onComplete));
}

void UIHomeCollectAnimations::GiveUnlimitedLives(int minutes, Ref<Node> source, Ref<Node> target, Action onStart,
                                                 Action onComplete, float duration) {
    // An hour exactly still reads in minutes here.
    const std::string label = "+" + TimeSpanUtils::ToRewardMinutesString(minutes, 60);
    // The pending time is in seconds: 5400 pending less a reward of 30 minutes leaves 3600. The
    // timer is then run by hand, so the countdown need not wait for its next tick.
    const auto onLanded = [minutes] {
        UIHome::PendingLivesTimer = std::max(Math::TruncateToInt(UIHome::PendingLivesTimer - minutes * 60.0), 0);
        if (IGameManager* const game = IGameManager::Instance())
            game->OnLivesTimer(IPlayfabManager::GetSecuredDateTime());
    };
    const auto play = [=, this](Action end) {
        FlyHeart({_unlimitedLivesTemplate, label, source, target, duration, 1, HighJump, onLanded});
        // The queue is held for a fixed half second, whatever the flight's duration.
        Tween::After(this, 0.5f, std::move(end));
    };
    Queue("Unlimited Lives", std::move(onStart), play, std::move(onComplete));
}

void UIHomeCollectAnimations::GiveUnlimitedLivesInSeconds(int seconds, Ref<Node> source, Ref<Node> target,
                                                          Action onStart, Action onComplete) {
    // Only whole minutes are passed on: 150 seconds fly as 2 minutes.
    GiveUnlimitedLives(seconds / 60, source, target, std::move(onStart), std::move(onComplete));
}

// The flight is taken by value because the callers pass a temporary and do not wait, so the
// coroutine needs its own copy after the first suspension.
Task<> UIHomeCollectAnimations::FlyHeart(HeartFlight flight) {
    const Ref<Node> heart = flight.Template.Instantiate(_mainParticleContainer);
    heart->GetInChildren<TextLabel>(Search::IncludeInactive)->SetText(flight.Label);
    // Without a source the heart starts where the template places it in the container.
    if (flight.Source) heart->SetPosition(flight.Source->Position());
    heart->SetLocalScale(flight.Scale);
    PlaySound(&Sfx::SFX_Menu_Reward_ChestCollectReward_P1);

    // Read once, so the jump and the burst share one point even if the target moves meanwhile.
    const Vec3 landing = flight.Target->Position();
    // A heart that starts above its target gets the difference added: 300 above it, with a jump of
    // 200 and a scale of 1, the height is 500. From below nothing is added.
    const float height = flight.JumpHeight * Canvas::ScaleFactor() + std::max(heart->Position().y - landing.y, 0.0f);
    Tween::Scale(heart, 0.5f, 0.2f);
    co_await Tween::Jump(heart, landing, height, 1, flight.Seconds);

    flight.OnLanded();
    heart->Destroy();
    Play(&Sfx::SFX_Menu_Reward_ChestCollectReward_P2);
    Burst(_livesCollectParticlePool, landing);
}

void UIHomeCollectAnimations::PlayTreasureItemsGivingAnimation(std::string tagName, TreasureFlight flight,
                                                               Action onStart, Action onComplete) {
    Queue(
        std::move(tagName), std::move(onStart), [this, flight](Action end) { FlyTreasure(flight, std::move(end)); },
        std::move(onComplete));
}

// Presents the item, sends it along a curve to its destination and squashes it on arrival.
Task<> UIHomeCollectAnimations::FlyTreasure(TreasureFlight flight, Action end) {
    constexpr float FlightSeconds = 0.5f;
    const Ref<UIHomeTreasureItemAnimation> view = _treasureItemTemplate.Instantiate(_mainParticleContainer);
    const Ref<Node> item = view->container;
    if (flight.ItemScale) view->scaleContainer->SetLocalScale(*flight.ItemScale);
    if (flight.StartPosition) item->SetPosition(*flight.StartPosition);
    item->SetLocalScale(2);
    PlaySound(&Sfx::SFX_Menu_TreasureItem_IconSpawn);
    co_await view->Present(flight.Icon, flight.Amount, PfdSaveGame::Get<PlayerState>().IsSpecialItemX2BonusActive());

    PlaySound(&Sfx::SFX_Menu_TreasureItem_FillBarCollect_P1);
    // Read only after `Present` has finished, so the curve begins where the item then stands.
    const Vec3 start = item->Position();
    // The path first sags 25 scaled units below the start at 80% of the way across: from x 0 to x
    // 100 the dip lies at 80.
    const Vec3 dip(Math::Lerp(start.x, flight.Destination.x, 0.8f), start.y - 25 * Canvas::ScaleFactor(), 0);
    Tween::Scale(item, 1, FlightSeconds).Ease(Ease::Linear);
    const Tween path =
        Tween::Path(item, {dip, flight.Destination}, FlightSeconds, PathType::CatmullRom).Ease(Ease::InQuad);
    // The queue moves on as the item takes off, so several treasures can be in the air together.
    end();
    co_await path;

    Play(&Sfx::SFX_Menu_TreasureItem_FillBarCollect_P2);
    Burst(_mainCollectParticlePool, flight.Destination);
    // Two yoyo loops squash the item and bring it back, 0.2 seconds in all, before the view is
    // destroyed.
    co_await Tween::Scale(item, Vec3(1.1f, 0.8f, 1), 0.1f).Loops(2, LoopType::Yoyo);
    view->GetNode()->Destroy();
}

void UIHomeCollectAnimations::GiveStarTournament(int stars, Ref<Node> target, Action onComplete) {
    const auto play = [=, this](Action end) {
        FlyStars(stars, target);
        // The step ends 0.2 seconds after the stars begin to appear, and the rest plays alongside
        // the steps that follow.
        Tween::After(this, 0.2f, std::move(end));
    };
    Queue("Stars", {}, play, std::move(onComplete));
}

// Lays the stars out one by one and then sends them off in the same order. A single star gets no
// number.
Task<> UIHomeCollectAnimations::FlyStars(int stars, Ref<Node> target) {
    const Ref<TextLabel> quantity = _starQuantityTemplate.Instantiate(_mainParticleContainer);
    quantity->SetText(stars < 2 ? "" : fmt::format("+{}", stars));
    UiTween::Fade(quantity, 0, 0.4f).From();

    std::vector<Ref<Node>> shown;
    for (int number = 1; number <= stars; ++number) {
        const Ref<Image> image = _starTemplate.Instantiate(_mainParticleContainer);
        const Ref<Node> star = shown.emplace_back(image->GetNode());
        // Even stars sit up to 20 above the line and odd ones up to 20 below, which makes a loose
        // zigzag with about 20 between neighbours.
        const int y = number % 2 == 0 ? Random::Range(0, 20) : Random::Range(-20, 0);
        star->SetAsFirstSibling();
        image->GetRect()->SetAnchoredPosition(Vec2(20 * number + Random::Range(-5, 5), y));
        star->SetLocalScale(1.4f);
        UiTween::Fade(image, 0, 0.05f).From();
        // The delay keeps two scale tweens apart: the stretch awaited below is over at 0.1
        // seconds, and this one brings the star back from 0.15 to 0.35.
        Tween::Scale(star, 1.4f, 0.2f).Delay(0.15f).Ease(Ease::OutBack, 10).OnComplete([] {
            PlaySound(&Sfx::SFX_Menu_Progression_IconSpawn);
        });
        co_await Tween::Scale(star, Vec3(1.8f, 1, 1), 0.05f).Delay(0.05f).Ease(Ease::Linear);
    }
    co_await WaitSeconds(0.25);

    for (const Ref<Node>& star : shown) {
        // Not awaited, so the stars follow each other 0.02 seconds apart instead of each waiting
        // for the last to land.
        FlyStar(star, target);
        co_await WaitSeconds(0.02);
    }
    co_await UiTween::Fade(quantity, 0, 0.3f);
    quantity->GetNode()->Destroy();
}

Task<> UIHomeCollectAnimations::FlyStar(Ref<Node> star, Ref<Node> target) {
    const Vec3 landing = target->Position();
    PlaySound(&Sfx::SFX_Menu_Progression_IconJump_P1);
    // The last star may only just be ending its settling tween when it is sent off, and that would
    // overwrite the scale set next.
    Tween::Kill(star);
    star->SetLocalScale({1.6f, 1.2f, 1});
    Tween::Scale(star, 1, 0.2f);
    Tween::LocalRotate(star, target->LocalRotation(), 0.2f).Delay(0.1f);
    // The move starts 0.1 seconds late, together with the turn, and `InBack` makes the star draw
    // back before it darts to the target.
    co_await Tween::Move(star, landing, 0.3f).Delay(0.1f).Ease(Ease::InBack);

    star->Destroy();
    Play(&Sfx::SFX_Menu_Progression_IconJump_P2);
    Burst(_mainCollectParticlePool, landing);
}

// Starts one flight for each reward, in order. `onComplete` follows the last start and its
// interval, and does not wait for landings or for the queue.
void RewardAnimationUtils::ShowRewardsToHUD(const std::vector<RewardSettings>& rewards, Ref<Node> source,
                                            float timePerReward, bool animateSequentially, Action onComplete) {
    const Ref<UIHomeCollectAnimations> layer = UIManager::Instance()->HomeCollectAnimations;
    const Ref<UIHome> home = UIManager::Instance()->Home;
    const auto fly = [=](const RewardSettings& reward) {
        const Ref<Node> heart = home->LivesIconTransform();
        switch (reward.Type) {
        case RewardType::UnlimitedLives:
            return layer->GiveUnlimitedLives(reward.Quantity, source, heart, {}, {}, timePerReward);
        // Coins ignore `source` and the time per reward, and rise from their own anchor.
        case RewardType::Coin: return layer->GiveCoins({}, reward.Quantity);
        case RewardType::FreeLife: return layer->GiveFreeLives(reward.Quantity, source, heart, {}, {}, timePerReward);
        case RewardType::LifeRefill: return layer->GiveLives(reward.Quantity, source, heart);
        // Other rewards have no counter to fly to, so the Play button bumps half a second later in
        // their place.
        default:
            PlaySound(&Sfx::SFX_Menu_Reward_ChestCollectReward_P1);
            Tween::After(home, 0.5f, [home] {
                home->PlayButton()->Bump();
                PlaySound(&Sfx::SFX_Menu_Reward_ChestCollectReward_P2);
            });
        }
    };

    const Tween sequence = Tween::Sequence(layer).OnComplete(std::move(onComplete));
    for (const RewardSettings& reward : rewards) {
        // The callback runs later, when the caller's list may be gone, so it keeps its own copy of
        // the reward.
        sequence.AppendCallback([fly, reward] { fly(reward); });
        // Without the interval the callbacks fire together, but the flights they queue still take
        // their turns on the `AnimationQueue`.
        if (animateSequentially) sequence.AppendInterval(timePerReward);
    }
}

} // namespace pitfold
