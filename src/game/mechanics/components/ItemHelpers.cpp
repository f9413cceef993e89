// Small components that only templates name.
#include "engine/ui/Image.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelplay/hole/Hole.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"
#include "game/mechanics/effects/ItemStateEffects.h"
#include "game/mechanics/effects/SpawnEffects.h"

namespace pitfold {
namespace {

// Puts its node at the hole's position plus a fixed offset in each frame. With no local hole the
// node stays where it was.
class FollowHoleWithOffset final : public Component {
public:
    void Describe(Fields& fields) override { fields("_offset", _offset); }

private:
    void Update() override {
        if (const Ref<Hole> hole = MechanicsWorld::LocalHole()) GetNode()->SetPosition(hole->Position() + _offset);
    }

    Vec3 _offset;
};

/// A blob that stays on the ground under its parent, and shrinks as that rises.
class Shadow final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("maxScale", _maxScale);
        fields("minScale", _minScale);
        fields("maxHeight", _maxHeight);
    }

private:
    void Update() override {
        constexpr float Lift = 0.04f;
        Node& node = *GetNode();
        // The world position is set first, because the local height read below results from it.
        // Under an unrotated, unscaled parent at height 2, the local y becomes 0.04 - 2 = -1.96.
        node.SetPosition(Math::Flat(node.Parent()->Position()) + Math::Up * Lift);
        // The shadow lies below a raised parent, so its local y is negative and needs the absolute
        // value. With the default fields a distance of 2.5 is half of the range, which gives a
        // scale of 0.75.
        const float scale =
            Math::Lerp(_maxScale, _minScale, Math::InverseLerp(0, _maxHeight, std::abs(node.LocalPosition().y)));
        node.SetLocalScale({scale, 1, scale});
    }

    float _maxScale = 1;
    float _minScale = 0.5f;
    float _maxHeight = 5;
};

/// Shows what a spawner will make, and fills that picture as the moment comes nearer.
class SpawnZone final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("spawnEffectController", _spawnEffectController, Mark::Optional);
        fields("timerEffectController", _timerEffectController, Mark::Optional);
        fields("objectIcon", _objectIcon);
        fields("objectIconBackground", _objectIconBackground);
    }

private:
    void Start() override {
        // Stored before the early return below, so Update goes on filling the icon even when no
        // definition is found and the sprites stay as they were.
        if (_timerEffectController) _timerEffect = _timerEffectController->FirstEffect<Effect_IncreaseTimer>();
        const auto spawnEffect =
            _spawnEffectController ? _spawnEffectController->FirstEffect<Effect_SpawnItem>() : nullptr;
        const auto definition = spawnEffect ? FallingItemDefinition::Find(spawnEffect->ItemToSpawn) : nullptr;
        if (!definition) return;
        _objectIcon->SetSprite(definition->Icon);
        _objectIconBackground->SetSprite(definition->Icon);
        // Empty until Update copies the timer's progress into it; without a timer effect it stays
        // empty.
        _objectIcon->FillAmount = 0;
    }

    void Update() override {
        if (_timerEffect) _objectIcon->FillAmount = _timerEffect->Progress();
    }

    Ref<EffectController> _spawnEffectController;
    Ref<EffectController> _timerEffectController;
    Ref<Image> _objectIcon;
    Ref<Image> _objectIconBackground;
    std::shared_ptr<Effect_IncreaseTimer> _timerEffect;
};

/// Keeps its node, such as a label, the same size while an ancestor is scaled.
class WorldSpaceScaleView final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_trackingTransform", _trackingTransform);
        fields("_scaleFactor", _scaleFactor);
    }

private:
    // Taken once, because LateUpdate overwrites the local scale and would otherwise build on its
    // own result.
    void OnCreate() override { _initialScale = GetNode()->LocalScale(); }
    void LateUpdate() override {
        // Divides axis by axis: with a factor of 1 and an initial scale of 1, a tracked scale of 2
        // gives 0.5, and the two multiply back to 1. This counts the tracked node's own local
        // scale, not that of other nodes in between.
        GetNode()->SetLocalScale(_scaleFactor * _initialScale / _trackingTransform->LocalScale());
    }

    Ref<Node> _trackingTransform;
    float _scaleFactor = 1;
    Vec3 _initialScale;
};

} // namespace

REGISTER_TYPE(FollowHoleWithOffset);
REGISTER_TYPE(Shadow);
REGISTER_TYPE(SpawnZone);
REGISTER_TYPE(WorldSpaceScaleView);

} // namespace pitfold
