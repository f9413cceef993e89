/*
 * Steers all caught items for one physics step in three stages: it copies their state into plain
 * inputs, runs HoleMagnetJob over these in batches, and writes the results back to the bodies.
 * Items and bodies are touched only outside the batches. Both buffers are members, so their memory
 * serves again at the next step.
 */
#include "game/levelplay/magnet/MagnetBurstService.h"

#include "core/async/Workers.h"
#include "engine/physics/Rigidbody.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/ImprovedHoleController.h"

namespace pitfold {
namespace {

constexpr size_t BatchSize = 32;

} // namespace

MagnetBurstService::MagnetBurstService(const HoleMagnetModel& model, Ref<ImprovedHoleController> holeController,
                                       Ref<Node> magnet)
    : _job(model),
      _attractionDistance(model.AttractionDistance),
      _holeController(holeController),
      _magnetTransform(magnet) {}

void MagnetBurstService::Update(const std::vector<Ref<FallingItem>>& items) {
    if (items.empty()) return;
    // Index i means the same item in `items` and in both buffers, so the list must not change
    // during the update.
    _itemInputData.clear();
    for (const Ref<FallingItem>& item : items)
        _itemInputData.push_back(
            {item->CenterPosition(), item->Rigidbody()->Velocity(), item->AttractionSpeed, item->MinWorldSize()});
    _itemOutputData.resize(items.size());

    // The trigger grows with the node's scale, and the reach has to match it: a distance of 0.5 at
    // scale 3 gives 1.5, squared 2.25. Only x is read, so the scale is taken as equal on all axes.
    const float reach = _attractionDistance * _magnetTransform->WorldScale().x;
    _job.HolePosition = _holeController->GetNode()->Position();
    _job.HoleVelocity = _holeController->ComputeVelocity();
    _job.AttractionDistanceSquared = reach * reach;
    // The shared job is complete by now, and each index is written by one batch only, so no lock
    // is needed.
    ParallelFor(items.size(), BatchSize, [this](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            _itemOutputData[i] = _job.Execute(_itemInputData[i]);
    });

    for (size_t i = 0; i < items.size(); ++i) {
        Rigidbody& body = *items[i]->Rigidbody();
        body.SetVelocity(_itemOutputData[i].NewVelocity);
        // Applied as an acceleration, so the item's mass does not change the pull.
        body.AddForce(_itemOutputData[i].Force, ForceMode::Acceleration);
    }
}

} // namespace pitfold
