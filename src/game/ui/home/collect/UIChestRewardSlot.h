#pragma once

#include "game/ui/home/collect/Chest.h"

namespace pitfold {

class Image;
class TextLabel;

/// One reward that has come out of a chest.
class UIChestRewardSlot : public Component {
public:
    /// "x2", "+100", "30 min" or "2h".
    static std::string QuantityText(const Chest::RewardObject& reward);

    void Describe(Fields& fields) override;
    void Populate(const Chest::RewardObject& reward);
    void PlayVFX();
    const Chest::RewardObject& Reward() const { return _reward; }

private:
    Ref<Image> _iconImage;
    Ref<TextLabel> _quantity;
    Ref<Node> _vfxContainer;
    Chest::RewardObject _reward;
};

} // namespace pitfold
