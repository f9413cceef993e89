#pragma once

#include "core/object/Pool.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Sprite;
class SpritesheetAnimationModel;
class SpritesheetPlayer;
class TextLabel;
class Timeline;

/// One goal's card: what to swallow, and how many more.
class UIRecipeItem final : public Component {
public:
    void Describe(Fields& fields) override;

    const std::string& Id() const { return _id; }
    /// Of its icon, on the screen.
    Vec3 SpritePosition() const;

    void SetGoal(std::string id, AssetRef<Sprite> icon, int count);
    void SetCount(int count, bool shake);
    void SetValidated(bool state);
    void Shake();
    /// Called by the clip that plays when it is validated.
    void OnRemoveCard();

    std::shared_ptr<SpritesheetAnimationModel> CollectAnimation;

private:
    void OnCreate() override;
    void PlayBurst();

    Ref<Image> _icon;
    Ref<TextLabel> _countText;
    Ref<Node> _validatedItem;
    Ref<SpritesheetPlayer> _bumpFXTemplate;
    Ref<Timeline> _bumpAnimation;
    Ref<Timeline> _validateAnimation;

    std::string _id;
    Pool<Ref<SpritesheetPlayer>> _bursts;
    std::optional<double> _lastShakeTime;
};

} // namespace pitfold
