#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class TextLabel;
class UiParticles;

/// The HUD's counter of one special item.
class UISpecialItemDisplay final : public Component {
public:
    void Describe(Fields& fields) override;
    /// With a burst and a bump.
    void ShowCount(int count);

    /// The id or the family of the items that it counts.
    std::string Id;
    Ref<Node> MainObject;
    /// Where flying items land.
    Ref<Image> ImageTarget;
    Ref<TextLabel> Text;
    Ref<UiParticles> EndVfx;
};

} // namespace pitfold
