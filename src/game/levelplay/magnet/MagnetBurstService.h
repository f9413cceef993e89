#pragma once

#include "engine/scene/Node.h"
#include "game/levelplay/magnet/HoleMagnetJob.h"

namespace pitfold {

class FallingItem;
class ImprovedHoleController;

/// Runs the magnet's job over all caught items at once, on flat arrays that it keeps between steps.
class MagnetBurstService {
public:
    MagnetBurstService(const HoleMagnetModel& model, Ref<ImprovedHoleController> holeController, Ref<Node> magnet);

    /// One physics step. Every item must be alive.
    void Update(const std::vector<Ref<FallingItem>>& items);

private:
    HoleMagnetJob _job;
    float _attractionDistance;
    Ref<ImprovedHoleController> _holeController;
    Ref<Node> _magnetTransform;
    std::vector<MagnetInputModel> _itemInputData;
    std::vector<MagnetOutputModel> _itemOutputData;
};

} // namespace pitfold
