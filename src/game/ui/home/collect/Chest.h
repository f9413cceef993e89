#pragma once

#include "engine/assets/AssetRef.h"
#include "game/config/RewardsForward.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class Animator;
class Jiggle;
class Sprite;

enum class CHEST_TYPE { GREY, PURPLE, RED, GIFT_TIER_1, GIFT_TIER_2, GIFT_TIER_3, GIFT_TIER_4, GIFT_TIER_5, NONE };

/// A chest that drops in, wiggles until it is opened, and then has the reward screen reveal what it holds.
class Chest : public SingletonMB<Chest> {
public:
    /// One reward, as the reward screens show it. Timed ones count in minutes.
    struct RewardObject {
        RewardType Type{};
        AssetRef<pitfold::Sprite> Sprite;
        int Quantity = 0;
    };

    void Describe(Fields& fields) override;

    void Show(CHEST_TYPE type);
    void ChestAppears(float duration);
    void LaunchOpenAnim();
    void EndAnimation();
    /// Holds the chest on the first frame of its opening.
    void ResetChest();
    void CloseChest();
    void Hide() { StartRoutine(HideRoutine()); }
    void OnChestJiggle();

    Ref<Node> ChestContainer() const { return _chestContainer; }
    bool IsOpened() const { return _isOpened; }

private:
    void Start() override;
    Routine Land();
    Routine Open();
    Routine HideRoutine();
    void ShowEffects(bool shown);

    Ref<Jiggle> _jiggle;
    Ref<Node> _container;
    /// One for each look, on that look's node.
    std::vector<Ref<Animator>> _animators;
    Ref<Node> _outsideVFX;
    std::vector<Ref<Node>> _VFXs;
    Ref<Node> _chestContainer;

    Vec3 _destination;
    bool _isOpened = false;
    /// Scales the pace of the opening.
    float _timeCoeff = 0.7f;
    Ref<Animator> _animator;
    double _timeSpawnChest = 0;
};

} // namespace pitfold
