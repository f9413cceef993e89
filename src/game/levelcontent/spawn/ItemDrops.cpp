/*
 * Creates items in a running level and records them in its LevelState. Drop() does the creating,
 * and the other two methods work out where an item starts, taking a host off the shared list as
 * they go.
 */
#include "game/levelcontent/spawn/ItemDrops.h"

#include "core/math/Random.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/SpawnSettings.h"

namespace pitfold {
namespace {

constexpr float ClearanceOverHost = 1;
constexpr float MinDropScale = 2;
constexpr float MaxDropScale = 5;

} // namespace

Ref<FallingItem> ItemDrops::Drop(Ref<FallingItem> original, Vec3 position, Quat rotation,
                                 std::optional<float> scale) const {
    const Ref<FallingItem> item = Instantiate(original, {position, rotation, _container});
    item->Initialize();
    if (scale) item->SetSpawningScale(*scale);
    item->WakeUp(true);
    _state.Items.push_back(item);
    return item;
}

void ItemDrops::DropOverHost(Ref<FallingItem> original, int index) const {
    const Vec3 point = TakePointOverHost(index);
    const float scale = Random::Range(MinDropScale, MaxDropScale);
    // Raised by its own scale as well, so a larger item starts further above its host.
    Drop(original, point + Math::Up * scale, Random::Rotation(), scale);
}

// The list must not be empty, so check HostCount() first. A host 2 high at height 0 gives, for
// index 3, a point at 2 + 1 + 15 = 18.
Vec3 ItemDrops::TakePointOverHost(int index) const {
    std::vector<Ref<FallingItem>>& hosts = _state.AvailableItemsToSpawnOn;
    const Ref<FallingItem> host = Random::Pick(hosts);
    std::erase(hosts, host);
    return host->Position() +
           Math::Up * (host->SpawnSettings()->Dimensions.y + ClearanceOverHost + HeightStep * float(index));
}

} // namespace pitfold
