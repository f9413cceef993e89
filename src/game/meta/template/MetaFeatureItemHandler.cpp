/*
 * Spawns a feature's collectibles into a level and hands the swallowed ones to the derived class.
 * TrySpawnItemsAsync asks ShouldSpawnItems first, takes one carrier per item out of the level's
 * list, works out a pose and instantiates a random kind from the provider's list. PickupItem
 * filters by id, calls OnItemPickup to count, then starts the HUD icon, whose callback reads the
 * count again.
 */
#include "game/meta/template/MetaFeatureItemHandler.h"

#include "core/math/Random.h"
#include "engine/scene/Template.h"
#include "game/config/AssetsManager.h"
#include "game/config/ISoundManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/levelcontent/items/SpawnSettings.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/meta/template/MetaFeatureAssetProvider.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/hud/UISpecialItemDisplay.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

/// In the player's first cycle, before they have found any, the first item stands on an arc in front of the hole.
constexpr float FirstItemRadius = 3;
constexpr float MinFirstItemScale = 1.5f;
constexpr float MaxFirstItemScale = 2;
/// The others fall onto their carriers, each of a series from higher up, so that they land in turn.
constexpr float ClearanceOverCarrier = 1;
constexpr float HeightStep = 5;
constexpr float MinDropScale = 1;
constexpr float MaxDropScale = 3;

struct Pose {
    Vec3 Position;
    Quat Rotation;
    float Scale;
};

// Angle 0 points along +z and the arc starts at -45 degrees, so index 0 gives x = 3 * sin(-45°),
// about -2.12, and z of about 2.12. `count` is a divisor and must not be 0.
Pose FirstItemPose(int index, int count) {
    const float angle = float(index) * Math::Pi / float(count) - Math::Pi / 4;
    return {{FirstItemRadius * std::sin(angle), 0, FirstItemRadius * std::cos(angle)},
            Quat(1, 0, 0, 0),
            Random::Range(MinFirstItemScale, MaxFirstItemScale)};
}

// The lift is the carrier's height, the clearance, the item's own scale and 5 per index. A carrier
// 2 high, index 2 and scale 1.5 give 2 + 1 + 1.5 + 10 = 14.5 above the carrier's position.
Pose PoseOverCarrier(const FallingItem& carrier, int index) {
    Vec3 position = carrier.Position() + Math::Up * (carrier.SpawnSettings()->Dimensions.y + ClearanceOverCarrier);
    const Quat rotation = Random::Rotation();
    const float scale = Random::Range(MinDropScale, MaxDropScale);
    position += Math::Up * (scale + HeightStep * float(index));
    return {position, rotation, scale};
}

} // namespace

MetaFeatureItemHandler::MetaFeatureItemHandler(std::shared_ptr<MetaFeatureAssetProvider> assetProvider,
                                               std::shared_ptr<MetaFeatureModel> model)
    : AssetProvider(std::move(assetProvider)), Model(std::move(model)) {}

MetaFeatureItemHandler::~MetaFeatureItemHandler() = default;

bool MetaFeatureItemHandler::ShouldSpawnItems(int availableItems) const {
    const MetaFeatureStatus status = Model->GetCurrentFeatureStatus();
    if (!AssetProvider->SpecialItemList || LevelScene::IsDebugForced() || LevelScene::IsBreaktime()) return false;
    return availableItems >= ItemsAmountPerLevel() && status == MetaFeatureStatus::Ongoing;
}

Task<std::vector<Ref<FallingItem>>> MetaFeatureItemHandler::TrySpawnItemsAsync(std::shared_ptr<LevelState> level,
                                                                               Ref<Node> parent) {
    // A reference into the level's own list, so carriers taken here are gone for its next user.
    // `level` is held by value, which keeps the list alive across the co_await below.
    std::vector<Ref<FallingItem>>& carriers = level->AvailableItemsToSpawnOn;
    if (!ShouldSpawnItems(int(carriers.size()))) co_return {};
    bool firstTime = Model->IsFirstEventPlayed(true) && Model->GetCollectedSpecialItems() == 0;
    const int spawnAmount = ItemsAmountPerLevel();
    const FallingItemList& kinds = *AssetProvider->SpecialItemList;
    std::vector<Ref<FallingItem>> spawned;
    for (int i = 0; i < spawnAmount; ++i) {
        // The item that gets the arc pose uses up a carrier too. The erase drops every entry equal
        // to the pick, so no two items share one.
        const Ref<FallingItem> carrier = Random::Pick(carriers);
        std::erase(carriers, carrier);
        // The exchange clears firstTime on its first use: with 3 items in the first cycle, item 0
        // stands on the arc while items 1 and 2 fall with their own index.
        const Pose pose =
            std::exchange(firstTime, false) ? FirstItemPose(i, spawnAmount) : PoseOverCarrier(*carrier, i);
        const auto definition = kinds.GetDefinitionAt(Random::Range(0, kinds.ItemsCount()));
        const Ref<FallingItem> original = co_await FallingItemList::LoadWithDefinitionAsync(definition);
        if (!original) throw std::runtime_error("A special item of the list has no template");
        const Ref<FallingItem> item = Instantiate(original, {pose.Position, pose.Rotation, parent});
        item->Initialize();
        item->SetSpawningScale(pose.Scale);
        item->WakeUp(true);
        spawned.push_back(item);
    }
    co_return spawned;
}

Task<Ref<UISpecialItemDisplay>> MetaFeatureItemHandler::TrySpawnItemUIDisplay() {
    if (!AssetProvider->SpecialItemUIDisplayReference) co_return nullptr;
    const Ref<UISpecialItemDisplay> original =
        co_await AssetsManager::LoadLevelBoundAssetAsync(AssetProvider->SpecialItemUIDisplayReference);
    co_return original ? Instantiate(original) : nullptr;
}

void MetaFeatureItemHandler::PickupItem(Ref<FallingItem> item) {
    if (item->Definition()->ID != ItemId()) return;
    // Counting comes before the HUD check, so an item counts even when there is no game screen.
    OnItemPickup(item);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SwallowSpecialItem);
    // The counter shows the count as it stands when the icon lands, not when the item fell.
    const Ref<UIGame> hud = MetaFeatureServices::HasScreens() ? MetaFeatureServices::Screens()->Game : Ref<UIGame>();
    if (!hud) return;
    // The icon can land after the feature is gone, so the callback holds the handler weakly. The
    // handler must be owned by a shared_ptr; otherwise the weak pointer is empty and the counter
    // is not updated.
    hud->ShowSpecialItemIcon(Forever, item, [hud, handler = weak_from_this(), definition = item->Definition()] {
        if (const auto alive = handler.lock(); alive && hud)
            hud->SetSpecialItemCount(*definition, alive->CurrentCollectedItems());
    });
}

} // namespace pitfold
