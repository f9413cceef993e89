/*
 * Builds a level, runs it and hands its items to the rest of the game. SpawnLevel loads the
 * layout, rebuilds the ground and starts SpawnLevelItems, which fills _levelState; OnGameStart
 * then starts the routine that ticks the items and reports the win. An item has to be in
 * _levelState->Items to be ticked, frozen at the end or collected. _levelState is replaced twice
 * while a level builds, so a pointer copied before the spawning task ends may go stale.
 */
#include "game/levelplay/level/LevelManager.h"

#include "core/math/Random.h"
#include "engine/anim/SplineFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/config/AssetsManager.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/DVR.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/levelcontent/items/FallingItemProvider.h"
#include "game/levelcontent/items/Mechanic_Balloon.h"
#include "game/levelcontent/spawn/IItemSpawnService.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/levelplay/balance/BalanceTunables.h"
#include "game/levelplay/balance/ClampedAt.h"
#include "game/levelplay/hole/FallingItemFollow.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/progression/download/LevelDataSource.h"
#include "game/progression/layout/Level.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/MetricsHelper.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold {

REGISTER_TYPE(LevelManager);

namespace {

constexpr float TickSeconds = 0.2f;
constexpr float RangeHeight = 200;
constexpr size_t MaxCollidersInRange = 500;
constexpr const char* BuildTimeName = "level.time.total";

// Constructing this global sets RunningLevel's manager hook during static initialization. The
// lambda looks up the instance on each call, since no LevelManager need exist yet.
const struct FillsRunningLevel {
    FillsRunningLevel() {
        RunningLevel::Filled().manager = [] { return Ref<ILevelManager>(LevelManager::Instance()); };
    }
} fillsRunningLevel;

} // namespace

LevelManager::LevelManager() : _fallingItemProvider(AddressableFallingItemProvider::Instance()) {}

void LevelManager::Describe(Fields& fields) {
    fields("SpecialPrefabsList", SpecialPrefabsList);
    fields("BonusPrefabsList", BonusPrefabsList);
    fields("MalusPrefabsList", MalusPrefabsList);
    fields("SoloEventPrefabsList", SoloEventPrefabsList);
    fields("TeamEventPrefabsList", TeamEventPrefabsList);
    fields("GroundBuilder", GroundBuilder);
    fields("_explosionParticles", _explosionParticles);
    fields("EnableBalloons", EnableBalloons);
    fields("EnableIceCube", EnableIceCube);
    fields("EnableMalus", EnableMalus);
}

// Runs from OnCreate and again from SpawnLevel. The service must be in place by the first call,
// since later ones do not look it up again.
void LevelManager::Initialize() {
    if (!std::exchange(_isInitialized, true)) _itemSpawnService = IItemSpawnService::Instance;
}

// A layout that is not ready throws before the ground or any item is touched, though CurrentLevel
// and LevelContainer already belong to the new level by then.
Task<> LevelManager::SpawnLevel(std::shared_ptr<LevelData> levelData, std::optional<DifficultyTier> difficultyTier) {
    Initialize();
    ItemCollisionDetectionMode = CollisionDetectionMode::Discrete;
    _spawnLevelStopwatch = ForegroundOnlyStopwatchSource::SharedInstance().Start(BuildTimeName);
    Log::Info("SpawnLevel {} with json path {}", levelData->Name, levelData->JsonFilePath);
    CurrentLevel = levelData;
    LevelContainer = Node::Create("Level", GetNode());

    const LevelInformation layout = co_await LevelDataSource::Instance()->LoadLevelLayout(levelData);
    if (!layout.Ready) throw std::runtime_error(layout.Error);
    const std::optional<GroundConfig> ground = Require(layout.Level, "the level's layout")->GroundConfig;
    co_await GroundBuilder->Rebuild(levelData->JsonFilePath, ground, levelData->GridUsed,
                                    ground ? ground->GroundSkin : "");

    // Kept in a member because SpawnLevel may return before it ends: with the tunable on, the wait
    // and any failure pass to whoever awaits ItemSpawningTask. IsLevelComplete reads it too.
    _itemSpawningTask = SpawnLevelItems(layout.Level, levelData, difficultyTier);
    if (!DVR::EnterMainMenuBeforeItemsSpawned().Value()) co_await _itemSpawningTask;
}

// Shared pointers taken by value keep the layout and level data alive when SpawnLevel has already
// returned. If the spawn service fails, the container stays inactive and no build time is
// recorded.
Task<> LevelManager::SpawnLevelItems(std::shared_ptr<Level> level, std::shared_ptr<LevelData> levelData,
                                     std::optional<DifficultyTier> difficultyTier) {
    const int playerLevel = PfdSaveGame::Get<PlayerState>().Level();
    LevelContainer->SetActive(false);
    // While the service works, _levelState points to this temporary state, so items pushed
    // meanwhile have a list to go to. The result then replaces it, and duringBuild keeps the
    // temporary one alive until its Items are copied over. Nothing but Items is carried across.
    const auto duringBuild = _levelState = std::make_shared<pitfold::LevelState>();
    _levelState = co_await Require(_itemSpawnService, "the item spawn service")
                      ->SpawnItems({.Level = level,
                                    .LevelData = levelData,
                                    .LevelContainer = LevelContainer,
                                    .DifficultyTier = difficultyTier,
                                    .CurrentPlayerLevel = playerLevel,
                                    .EnableBalloons = EnableBalloons,
                                    .FallingItemProvider = _fallingItemProvider,
                                    .BonusPrefabsList = BonusPrefabsList.Shared(),
                                    .MalusPrefabsList = MalusPrefabsList.Shared()});
    // Mechanics that bring items of their own, such as tracks, have spawned them meanwhile.
    std::ranges::copy(duringBuild->Items, std::back_inserter(_levelState->Items));

    // The first levels start without the home screen, and cost no lives.
    if (playerLevel < IApp::Settings().MaxLevelHomeSkip) {
        // With MaxLevelHomeSkip at 3, player levels below 3 show their items at once; from 3 on
        // this method leaves the container inactive.
        LevelContainer->SetActive(true);
        PfdSaveGame::Get<PlayerState>().SetLives(IApp::Settings().MaxLives());
        PfdSaveGame::SetDirty<PlayerState>();
    }
    co_await AssetsManager::ReleasePreviousLevelAssets();
    RecordBuildTime();
}

void LevelManager::RecordBuildTime() const {
    IMetricRecorderFactory::Default()
        ->CreateGauge(BuildTimeName, "s")
        ->Record(_spawnLevelStopwatch->Elapsed().TotalSeconds(), {std::make_shared<PackIdLabel>()});
}

// Passes on the current _levelState, so it belongs after the end of ItemSpawningTask; before that
// the pointer is to the temporary state or an older one.
Task<> LevelManager::SpawnSpecialItems() {
    return _itemSpawnService->SpawnSpecialItems({.State = _levelState,
                                                 .LevelContainer = LevelContainer,
                                                 .SpecialPrefabsList = SpecialPrefabsList.Shared(),
                                                 .TeamEventPrefabsList = TeamEventPrefabsList.Shared(),
                                                 .SoloEventPrefabsList = SoloEventPrefabsList.Shared()});
}

void LevelManager::OnGameStart() {
    StartRoutine(RunLevel());
}

// Has no exit of its own. In any state but Playing it just waits, so ticks and the win check stop
// together. After the last goal closes, another 0.2 s pass before GameWinLevel is called.
Routine LevelManager::RunLevel() {
    while (true) {
        if (GameplayProxy::GameState() == GameState::Playing) {
            TickItems();
            if (IsLevelComplete()) {
                co_await WaitSeconds(TickSeconds);
                IGameManager::Instance()->GameWinLevel(false);
            }
        }
        co_await WaitSeconds(TickSeconds);
    }
}

void LevelManager::TickItems() {
    // Backwards, and by index, since an item may leave the list during its own tick.
    const std::vector<Ref<FallingItem>>& items = _levelState->Items;
    // With five items, index runs from 4 to 0. If item 4 takes itself and another out, three are
    // left: index 3 is out of bounds and skipped, and the loop goes on at 2.
    for (size_t index = items.size(); index-- > 0;) {
        FallingItem* item = index < items.size() ? items[index].Get() : nullptr;
        if (!item || !item->IsAlive()) continue;
        item->OnFixedUpdate();
        item->OnUpdate();
    }
}

void LevelManager::Update() {
    if (!EnableBalloons) return;
    for (const Ref<Mechanic_Balloon>& balloon : _levelState->Balloons)
        if (balloon) balloon->OnUpdate();
}

// The second value of a goal is what is still wanted: counts of 2 and 0 are not complete, 0 and 0
// are, and so is a level that spawned well without goals.
bool LevelManager::IsLevelComplete() const {
    // A level whose items failed to spawn has no goals either, but that is no win.
    return _itemSpawningTask.IsSucceeded() &&
           std::ranges::none_of(_levelState->Goal, [](const auto& goal) { return goal.second > 0; });
}

bool LevelManager::IsGoalItem(Ref<FallingItem> item) const {
    return _levelState->IsGoalOpen(item->Id());
}

bool LevelManager::CanSpawnTeamEventItems() const {
    const auto& canCollect = LiveEventItems::PlayerCanCollectItemsForTeamEvent;
    return canCollect && canCollect() && !LevelScene::IsDebugForced() && !LevelScene::IsBreaktime();
}

// CurrentLevel must be set, so SpawnLevel comes first. An empty table gives no threshold rather
// than zero, which any defeat count would reach.
std::optional<int> LevelManager::LegacyEaseThreshold() const {
    const std::vector<int>& thresholds = BalanceTunables::EaseActivationLevelList(*ABTestManager::Instance);
    if (!thresholds.empty()) return ClampedAt(thresholds, CurrentLevel->FailNumberForActivation, 0);
    Log::Error("ABTestManager.Instance.EaseActivationLevelList is null");
    return std::nullopt;
}

// With a threshold of 5, four defeats leave the mechanic off and the fifth turns it on.
bool LevelManager::IsLegacyEaseMechanicActive() const {
    const std::optional<int> threshold = LegacyEaseThreshold();
    return threshold && BalanceTunables::EaseMechanicEnabled(*ABTestManager::Instance) &&
           PfdSaveGame::Get<PlayerState>().DefeatCount >= *threshold;
}

// Each round relies on OnValidateItem to take the front item out of Items, so the list is read
// afresh instead of being iterated.
void LevelManager::CollectAllItems() {
    while (!_levelState->Items.empty())
        OnValidateItem(_levelState->Items.front());
}

Task<Ref<FallingItem>> LevelManager::SpawnItem(std::string id, Vec3 position, Quat rotation) {
    const Ref<FallingItem> original = co_await LoadItemPrefabWithIdAsync(id);
    const Ref<FallingItem> item =
        Instantiate(Require(original, "the item to spawn"), {position, rotation, LevelContainer});
    item->StartAsKinematic = true;
    item->Initialize();
    _levelState->Items.push_back(item);
    co_return item;
}

// Returns empty before anything is created when the prefab is missing. Unlike the overload above,
// it adds the item's Xp to TotalPoints.
Task<Ref<FallingItem>> LevelManager::SpawnItem(std::string itemId, Vec3 position, Quat rotation, Vec3 scale,
                                               Vec3 maximumVelocity, bool follow) {
    const Ref<FallingItem> original = co_await LoadItemPrefabWithIdAsync(itemId);
    if (!original) co_return nullptr;
    const FallingItemDefinition& definition = *original->Definition();
    if (definition.StandsUpright()) rotation = {1, 0, 0, 0};

    const Ref<FallingItem> item = Instantiate(original, {position, rotation, LevelContainer});
    item->GetNode()->SetLocalScale(scale);
    if (definition.PhysicsType != PhysicFallingItemType::None) item->StartAsKinematic = true;
    item->Initialize();
    Launch(item, maximumVelocity, follow);
    _levelState->TotalPoints += definition.Xp;
    co_return item;
}

// Does nothing when the hook is unset or yields no item; once there is a definition, a missing
// prefab is an error. TotalPoints stays as it was.
Task<> LevelManager::SpawnSpecialItem(Vec3 position, Vec3 maximumVelocity, bool follow) {
    const std::shared_ptr<FallingItemDefinition> ladderItem =
        LiveEventItems::LadderItem ? LiveEventItems::LadderItem() : nullptr;
    if (!ladderItem) co_return;
    const Ref<FallingItem> original = co_await FallingItemList::LoadWithDefinitionAsync(ladderItem);
    const Ref<FallingItem> item =
        Instantiate(Require(original, "the ladder's item"), {position, Random::Rotation(), LevelContainer});
    item->SetSpawningScale(1);
    item->WakeUp(true);
    Launch(item, maximumVelocity, follow);
}

// A limit of (2, 5, 2) gives a push from -2 to 2 along x and z and from 0 to 5 upwards; a zero
// limit gives none. It is an impulse, so the resulting speed depends on the item's mass.
void LevelManager::Launch(Ref<FallingItem> item, Vec3 maximumVelocity, bool follow) {
    if (const Vec3 most = maximumVelocity; most != Vec3(0)) {
        const Vec3 impulse{Random::Range(-most.x, most.x), Random::Range(0.0f, most.y), Random::Range(-most.z, most.z)};
        item->Rigidbody()->AddForce(impulse, ForceMode::Impulse);
    }
    if (follow) item->GetNode()->GetOrAdd<FallingItemFollow>()->Initialize(LevelScene::Player());
    _levelState->Items.push_back(item);
}

std::shared_ptr<FallingItemDefinition> LevelManager::GetSpecialItemDefinitionWithId(const std::string& id) const {
    return SpecialPrefabsList->GetDefinitionWithID(id);
}

Task<Ref<FallingItem>> LevelManager::LoadSpecialItemPrefabWithIdAsync(const std::string& id) const {
    return SpecialPrefabsList->LoadPrefabWithIdAsync(id);
}

Task<std::shared_ptr<FallingItemDefinition>> LevelManager::GetItemDefinitionWithIdAsync(const std::string& id) const {
    return _fallingItemProvider->GetFallingItemDefinition(id);
}

Task<Ref<FallingItem>> LevelManager::LoadItemPrefabWithIdAsync(const std::string& id) const {
    return _fallingItemProvider->GetFallingItem(id);
}

void LevelManager::SetMalusActive(bool active) {
    _levelState->SetMalusActive(active);
}

// Freezing notes what is needed to undo it, and thawing empties both lists, so a second thaw does
// nothing. Items already kinematic are left out here, or the thaw would set resting ones loose.
void LevelManager::EndGameFreezeAllItems(bool freeze) {
    IsGameFrozenByEndGame = freeze;
    if (freeze) {
        for (const Ref<FallingItem>& item : _levelState->Items) {
            if (item && item->Initialized() && !item->IsKinematic()) AddEndGameFrozenItem(item);
            // What rides a track stops with the rest, and goes on from where it stood.
            if (const Ref<SplineFollower> ride = item ? item->Get<SplineFollower>() : nullptr;
                ride && ride->IsEnabled()) {
                // Noting only enabled rides keeps one that was already off from being started by
                // the thaw, and keeps a second freeze from listing a ride twice.
                ride->SetEnabled(false);
                _stoppedRides.push_back(ride);
            }
        }
        return;
    }
    for (const Ref<SplineFollower>& ride : std::exchange(_stoppedRides, {}))
        if (ride) ride->SetEnabled(true);
    for (const FreezeData& frozen : std::exchange(_freezeData, {})) {
        if (!frozen.Item) continue;
        Rigidbody& body = *frozen.Item->Rigidbody();
        body.SetKinematic(false);
        body.SetUseGravity(true);
        body.SetVelocity(frozen.Velocity);
        body.SetAngularVelocity(frozen.AngularVelocity);
    }
}

void LevelManager::AddEndGameFrozenItem(Ref<FallingItem> item) {
    Rigidbody& body = *item->Rigidbody();
    // A magnet asks again at every step; a second record would thaw the item with no speed.
    if (body.IsKinematic() && std::ranges::find(_freezeData, item, &FreezeData::Item) != _freezeData.end()) return;
    // The speeds are recorded before the next lines clear them; the other way round, the thaw
    // would restore zero.
    _freezeData.push_back({item, body.Velocity(), body.AngularVelocity()});
    body.SetVelocity({});
    body.SetAngularVelocity({});
    body.SetKinematic(true);
    body.SetUseGravity(false);
}

// Takes the colliders touching an upright capsule and climbs from each to its item. The result is
// in the order found, not by distance.
std::vector<Ref<FallingItem>> LevelManager::GetAllItemsInRange(float distance, Ref<Node> target,
                                                               LayerMask layerMask) const {
    const Vec3 foot = target ? target->Position() : LevelScene::Player()->Position();
    std::vector<Ref<Collider>> colliders =
        Physics::OverlapCapsule(foot, foot + Math::Up * RangeHeight, distance, layerMask);
    // Cuts and never pads: 30 colliders stay 30, while of 600 the last 100 are dropped, along with
    // any item that has no collider among the first 500.
    colliders.resize(std::min(colliders.size(), MaxCollidersInRange));

    std::vector<Ref<FallingItem>> items;
    for (const Ref<Collider>& collider : colliders) {
        const Ref<FallingItem> item = collider->GetInParents<FallingItem>();
        // An item with three colliders turns up three times; without the search,
        // ExplodeSurroundingItems would show its particles three times.
        if (item && item->IsAlive() && std::ranges::find(items, item) == items.end()) items.push_back(item);
    }
    return items;
}

// The action is held by value, so it lasts through the wait even when the caller is gone.
Routine LevelManager::DelayedCallCoroutine(float delay, Action action) {
    co_await WaitSeconds(delay);
    if (action) action();
}

} // namespace pitfold
