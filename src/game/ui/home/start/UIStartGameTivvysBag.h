#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Slider;
class Sprite;
class TextLabel;

/// How full the bag is that a winning streak brings into the next level.
class UIStartGameTivvysBag : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateBonusBag() { UpdateBagDisplay(); }
    void UpdateBagDisplay();
    /// Shows the locked look.
    void SetOnboardingActive(int unlockLevel);

private:
    Ref<Slider> _tivvysBagProgressBar;
    Ref<TextLabel> _tivvysBagProgressText;
    Ref<Image> _tivvysBagImage;
    /// One for each length of streak, from 0.
    std::vector<AssetRef<Sprite>> _tivvyFillBagTiersSprites;
    Ref<TextLabel> _tivvysBagUnlockLevelText;
    Ref<Node> _tivvyLockedObject;
    Ref<Node> _tivvyUnlockedObject;
    Ref<Node> _tivvyRays;
};

} // namespace pitfold
