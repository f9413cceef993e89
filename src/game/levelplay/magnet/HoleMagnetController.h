#pragma once

#include "game/levelplay/magnet/MagnetBase.h"
#include "game/levelplay/magnet/MagnetBurstService.h"

namespace pitfold {

class SphereCollider;

/// The improved magnet: it carries caught items along with the hole, and steers them in by force. While it is on,
/// items in the opening pass through each other.
class HoleMagnetController final : public MagnetBase {
public:
    void Describe(Fields& fields) override;
    void Initialize() override;

    void RegisterItem(Ref<FallingItem> item) override;
    void RegisterBomb(Ref<FallingItem> bomb);
    void UnregisterBomb(Ref<FallingItem> bomb);
    void UnregisterAll();

private:
    float DrawAttractionSpeed() const override;
    void OnBombEntered(Ref<FallingItem> bomb) override { RegisterBomb(bomb); }
    void OnLeft(Ref<FallingItem> item) override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    Ref<SphereCollider> _trigger;
    HoleMagnetModel _holeMagnetModel;
    std::optional<MagnetBurstService> _burstService;
    std::set<Ref<FallingItem>> _bombsHashed;
};

} // namespace pitfold
