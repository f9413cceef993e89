#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/math/Math.h"
#include "core/object/Event.h"
#include "engine/assets/AssetRef.h"
#include "game/config/RewardType.h"

namespace pitfold {

class FallingItem;
class FallingItemDefinition;
class Node;
class Sprite;

/// What the level shows on its HUD. `UIGame` is the one, and it decides nothing. Positions given to it are in the
/// world, and those it returns are on the screen.
class ILevelHud {
public:
    /// The running game's HUD, from the screens, which fill in how to find it. Empty until they have.
    static Ref<ILevelHud> Current();
    static std::function<Ref<ILevelHud>()>& Filled();

    // Goals
    virtual void AddGoal(const std::string& id, AssetRef<Sprite> icon, int count) = 0;
    virtual void ResetGoals() = 0;
    /// At 0 the card is ticked, and leaves.
    virtual void UpdateGoal(std::string_view id, int count) = 0;
    virtual void UpdateGoalOnly(std::string_view id, int count, bool shake) = 0;
    /// Flies the picture from beside the hole to the goal's card. Without such a card it completes at once. The
    /// flights call back only while `owner` lives.
    virtual void ShowRecipeIcon(Owner owner, Vec3 position, std::string_view id, AssetRef<Sprite> picture,
                                Action onComplete) = 0;

    // Floating texts
    /// `itemLevel` is -1 for none, and `color` is "#RRGGBB" or empty.
    virtual void ShowXpText(Vec3 position, int xp, int itemLevel, float sizeMultiplier, std::string_view color) = 0;
    virtual void ShowSizeUp(Vec3 position) = 0;
    virtual void ShowLevelUp(Vec3 position, int level) = 0;

    // Counters
    /// Does nothing, and never completes, for an item without a counter.
    virtual void ShowSpecialItemIcon(Owner owner, Ref<FallingItem> item, Action onComplete) = 0;
    virtual void SetSpecialItemCount(const FallingItemDefinition& item, int count) = 0;
    virtual void SetWeeklyItemCount(int count) = 0;
    virtual void ShowWeeklyIcon(Owner owner, Ref<FallingItem> item, Action onComplete) = 0;
    virtual void SetReward(RewardType type, int quantity) = 0;

    // The super hole's gauge
    /// Without a label it shows the percentage.
    virtual void UpdateSBHFill(float fillAmount, const std::string& labelContent = {}) = 0;
    /// Gives the swirl's length in seconds.
    virtual float PlaySBHSwirlAnimation() = 0;
    virtual void SetSBHImageVisible(bool visible) = 0;
    virtual void SetSBHFillVisible(bool visible) = 0;
    virtual Ref<Node> SBHAnimationFinalPosition() const = 0;

    // The timer
    virtual void ShowFreezeTime() = 0;
    virtual void HideFreezeTime() = 0;
    virtual void ShowRedFlag() = 0;

    // Layout
    /// The band of the screen between the bars at its top and its bottom, once they have slid in, in pixels from the
    /// bottom left: what shows there is seen whole.
    virtual Rect ClearView() const = 0;

    // Tutorials
    virtual void FirstTutoPlayerHasMoved() = 0;
    virtual void FirstTutoPlayerHasLevelUp() = 0;
    virtual void FirstTutoPlayerHasCollectAll() = 0;

    /// The first level's lessons are over.
    bool TutoHasCollectAll = false;

protected:
    ~ILevelHud() = default;
};

} // namespace pitfold
