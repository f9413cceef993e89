#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Sprite;
class TextLabel;

/// The banner that celebrates a new pack of levels.
class UIWorldUnlock final : public Component {
public:
    void Describe(Fields& fields) override;

    void ShowLevelPackUnlock(AssetRef<Sprite> worldIcon, const std::string& packId, float delay);
    void Close();

private:
    void OnCreate() override { Close(); }

    Ref<Image> _worldIcon;
    Ref<TextLabel> _packName;
    /// Its animation plays when it is switched on.
    Ref<Node> _container;
};

} // namespace pitfold
