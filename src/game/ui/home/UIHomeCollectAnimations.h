#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

class GameVFX_ParticleImagePool;
class Image;
class Sprite;
class TextLabel;
class UIHomeTreasureItemAnimation;
class UiParticles;

/// The layer over the home screen on which rewards fly into their counters. Each flight is a step of the animation
/// queue: `onStart` runs when its turn comes, and `onComplete` when the queue moves on.
class UIHomeCollectAnimations : public Component {
public:
    /// An item that an event has collected, on its way to that event's button. Positions are in the world.
    struct TreasureFlight {
        AssetRef<Sprite> Icon;
        int Amount = 0;
        Vec3 Destination;
        std::optional<Vec3> StartPosition;
        std::optional<Vec3> ItemScale;
    };

    void Describe(Fields& fields) override;
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }

    /// `sourcePosition` is from the middle of the layer.
    void GiveCoins(Vec2 sourcePosition, int count, Action onStart = {}, Action onComplete = {});
    /// Without a source, these start in the middle.
    void GiveLives(int count, Ref<Node> source, Ref<Node> target, Action onStart = {}, Action onComplete = {});
    void GiveFreeLives(int count, Ref<Node> source, Ref<Node> target, Action onStart = {}, Action onComplete = {},
                       float duration = 0.5f);
    void GiveUnlimitedLives(int minutes, Ref<Node> source, Ref<Node> target, Action onStart = {},
                            Action onComplete = {}, float duration = 0.3f);
    void GiveUnlimitedLivesInSeconds(int seconds, Ref<Node> source, Ref<Node> target, Action onStart = {},
                                     Action onComplete = {});
    void PlayTreasureItemsGivingAnimation(std::string tagName, TreasureFlight flight, Action onStart = {},
                                          Action onComplete = {});
    /// Set once an event's items of the last won level have flown during this visit to home.
    bool SpecialItemsAnimAlreadyDone = false;
    /// Stars won in a level, to the button of the tournament that counts them.
    void GiveStarTournament(int stars, Ref<Node> target, Action onComplete = {});

    Ref<Node> MainParticleContainer() const { return _mainParticleContainer; }
    Ref<GameVFX_ParticleImagePool> MainCollectParticlePool() const { return _mainCollectParticlePool; }

private:
    struct HeartFlight {
        Prefab<> Template;
        std::string Label;
        Ref<Node> Source;
        Ref<Node> Target;
        float Seconds = 0;
        float Scale = 1;
        float JumpHeight = 0;
        Action OnLanded;
    };

    void Queue(std::string step, Action onStart, std::function<void(Action end)> play, Action onComplete);
    Task<> FlyCoins(Vec2 sourcePosition, int count, Action end);
    Task<> FlyHeart(HeartFlight flight);
    Task<> FlyTreasure(TreasureFlight flight, Action end);
    Task<> FlyStars(int stars, Ref<Node> target);
    Task<> FlyStar(Ref<Node> star, Ref<Node> target);
    void ShowRisingLabel(Ref<TextLabel> label, int count);

    Ref<Node> _mainParticleContainer;
    Ref<GameVFX_ParticleImagePool> _mainCollectParticlePool;
    Ref<GameVFX_ParticleImagePool> _livesCollectParticlePool;
    Ref<GameVFX_ParticleImagePool> _coinHitParticlePool;
    Prefab<> _livesTemplate;
    Prefab<> _freeLivesTemplate;
    Prefab<> _unlimitedLivesTemplate;
    Prefab<Image> _starTemplate;
    Prefab<TextLabel> _starQuantityTemplate;
    Prefab<UIHomeTreasureItemAnimation> _treasureItemTemplate;
    Ref<Node> _coinAnimationSource;
    Ref<UiParticles> _coinAnimationParticles;
    Ref<TextLabel> _coinAnimationQuantityText;
};

namespace RewardAnimationUtils {

/// Flies each reward to where it shows on the home page; what has no counter lands on Play.
void ShowRewardsToHUD(const std::vector<RewardSettings>& rewards, Ref<Node> source, float timePerReward,
                      bool animateSequentially, Action onComplete = {});

} // namespace RewardAnimationUtils

} // namespace pitfold
