#pragma once

#include "core/object/Pool.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class FallingItem;
class GameVFX_ParticleImagePool;
class Image;

/// Flies the picture of a swallowed special item from above the hole to its place in the HUD, trailing sparkles.
class Icon3DTo2D final : public Component {
public:
    /// The one that was created last.
    static Ref<Icon3DTo2D> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    /// An item without a model for its icon completes at once.
    void ShowSpecialIcon(Ref<FallingItem> item, Vec3 screenPosition, Action onComplete = {});

private:
    void OnCreate() override;
    Ref<Image> CreateNewSpecialIcon(const std::string& model);
    Task<> DOAnimate(Ref<Image> slot, Vec2 target, Action onComplete);
    Task<> FollowWithSparkles(Ref<Image> slot);

    static inline Ref<Icon3DTo2D> _instance;

    /// Shown while an icon is in flight. Its middle is where the hole is.
    Ref<Node> _container;
    Prefab<Image> _slotTemplate;
    Ref<GameVFX_ParticleImagePool> _particlePool;
    /// These two are in lengths of about an icon.
    Vec3 _animationOffset{-3, 2, 0};
    float _animationSpeed = 10;

    std::vector<Ref<Image>> _pendingIcons;
    Pool<Ref<Image>> _slotPool;
};

} // namespace pitfold
