#pragma once

#include "game/levelplay/magnet/MagnetBase.h"

namespace pitfold {

/// The plain magnet: it slides each caught item straight at the hole.
class HoleMagnet final : public MagnetBase {
private:
    float DrawAttractionSpeed() const override;
    void OnLeft(Ref<FallingItem> item) override;
    void FixedUpdate() override;
};

} // namespace pitfold
