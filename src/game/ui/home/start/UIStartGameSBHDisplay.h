#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class TextLabel;
class UIStartGameTivvysBag;

/// How near the player's streak is to the super hole.
class UIStartGameSBHDisplay : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateBonusBag();
    void UpdateProgress();

private:
    Ref<UIStartGameTivvysBag> _tivvyBagDisplay;
    Ref<TextLabel> _amountLabel;
    Ref<Image> _progressBar;
    Ref<Node> _activeImage;
    Ref<Node> _inactiveImage;
};

} // namespace pitfold
