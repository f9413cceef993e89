/*
 * Runs an item's life from resting scenery to falling body to collected. Initialize must come
 * first: it completes the definition, gathers renderers and colliders and sets their layers. Items
 * may rest as kinematic bodies until the hole or a magnet wakes them, and a wake-up can spread to
 * the items above and below. The colliders' layer and the kinematic flag together decide whether
 * an item may wake. A slow watch and a height check collect items that left the level, while
 * influencers change scale and level as long as the item ticks.
 */
#include "game/levelcontent/items/FallingItem.h"

#include "core/math/Random.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelcontent/items/LevelLayers.h"
#include "game/levelcontent/items/Mechanic_Balloon.h"
#include "game/levelcontent/items/SpawnSettings.h"

namespace pitfold {

REGISTER_TYPE(FallingItem);

namespace {

/// Below the first height an item has fallen out of the level; below the second no magnet moves it.
constexpr float LostHeight = -25;
constexpr float OutOfReachHeight = -1;
constexpr float SecondsUntilDestroyed = 2;
constexpr float WatchPeriod = 2;

/// How far up and down a wake-up reaches, and by how much a neighbour may touch the footprint without being woken.
constexpr float SpreadReach = 200;
constexpr float SpreadInset = 0.01f;

constexpr size_t MaxWallsTested = 4;
constexpr float StuckSquaredSpeed = 0.1f;
constexpr float StuckDepth = 0.1f;

constexpr float GiantGrowSeconds = 0.5f;
constexpr float GiantHoldSeconds = 5;
constexpr float GiantReturnSeconds = 15;
constexpr float GiantReturnStep = 0.1f;

bool IsLeftAlone(const Component& part) {
    return part.GetNode()->Tag() == FallingItem::IgnoreSetLayerTag;
}

void TagAsItem(Node& node) {
    if (node.Tag() != FallingItem::PhysicsOnlyTag) node.SetTag(std::string(FallingItem::ItemTag));
}

/// Adds an influencer, or resets the one of its id when it does not stack.
template <class Influencer>
void AddOrReset(std::vector<std::shared_ptr<Influencer>>& influencers, std::shared_ptr<Influencer> added) {
    // A stackable influencer is matched by identity, so adding the same object twice changes
    // nothing. Others are matched by id: the one already held is reset and the new one dropped.
    const auto same = std::ranges::find_if(influencers, [&](const auto& other) {
        return added->Stackable() ? other == added : other->Id() == added->Id();
    });
    if (same == influencers.end())
        influencers.push_back(std::move(added));
    else if (!added->Stackable())
        (*same)->Reset();
}

} // namespace

// Null when the collider is null or lacks the item tag, even if an item sits above it.
Ref<FallingItem> FallingItem::OfTagged(Ref<Collider> collider) {
    return collider && collider->Tag() == ItemTag ? collider->GetInParents<FallingItem>() : nullptr;
}

void FallingItem::Describe(Fields& fields) {
    fields("Definition", _authoredDefinition);
    fields("StartAsKinematic", StartAsKinematic);
    fields("alwaysStatic", alwaysStatic);
    fields("SpreadsOnlyUpwards", SpreadsOnlyUpwards);
    fields("MainRenderer", MainRenderer, Mark::Optional);
}

const std::shared_ptr<FallingItemDefinition>& FallingItem::Definition() const {
    // Taken from the authored definition on first use and kept, so later calls share one object.
    if (!_definition) _definition = _authoredDefinition.Shared();
    return Require(_definition, "an item's definition");
}

void FallingItem::SetDefinition(std::shared_ptr<FallingItemDefinition> definition) {
    _authoredDefinition = _definition = std::move(definition);
}

Ref<SpawnSettings> FallingItem::SpawnSettings() const {
    return Get<pitfold::SpawnSettings>();
}

void FallingItem::CompleteFromModel() {
    SpawnSettings()->FitToModel();
    FallingItemDefinition& definition = *Definition();
    // A definition with an ID counts as complete; without this check, its authored icons and
    // reference could be replaced.
    if (!definition.ID.empty()) return;
    // "Apple(Clone)" becomes "Apple". When the suffix is missing, find returns npos and the whole
    // name is kept.
    definition.ID = NodeName().substr(0, NodeName().find("(Clone)"));
    definition.PrefabReference = FallingItemDefinition::AddressOf(definition.ID);

    const Ref<MeshRenderer> model = GetInChildren<MeshRenderer>(Search::IncludeInactive);
    if (definition.Icon3DPrefab.empty() && model) definition.Icon3DPrefab = model->GetMesh().Key();
    // A model that is written inside the template goes by the template's key.
    if (definition.Icon3DPrefab.empty()) definition.Icon3DPrefab = definition.PrefabReference;
    if (!definition.Icon) definition.Icon = "icon:" + definition.Icon3DPrefab;
    if (!definition.IconSDF) definition.IconSDF = definition.Icon;
}

void FallingItem::Initialize() {
    SetUp();
    SetUpPhysics();
}

// Runs once. The definition is completed first because Level() below reads it, and `_initialized`
// is set last because WakeAlone refuses an item until then.
void FallingItem::SetUp() {
    if (_initialized) return;
    CompleteFromModel();
    const LevelLayers& layers = LevelLayers::Get();
    _rigidbody = Get<pitfold::Rigidbody>();
    GetNode()->SetTag(std::string(ItemTag));

    _renderers = GetAllInChildren<Renderer>(Search::IncludeInactive);
    for (const Ref<Renderer>& renderer : _renderers) {
        if (IsLeftAlone(*renderer)) continue;
        Node& part = *renderer->GetNode();
        TagAsItem(part);
        // This comes before the colliders get their layer, so a node with both a renderer and a
        // collider ends up in MainWorld.
        if (part.Layer() != layers.Bomb) part.SetLayer(layers.TransitionWorld);
    }
    if (const std::optional<Bounds> model = SpawnSettings()->MeasureModel()) {
        _localCenter = model->Center;
        _minLocalSize = std::min({model->Size().x, model->Size().y, model->Size().z});
    }

    _colliders = GetAllInChildren<Collider>(Search::IncludeInactive);
    for (const Ref<Collider>& collider : _colliders)
        if (!IsLeftAlone(*collider)) TagAsItem(*collider->GetNode());
    SetCollidersLayer(layers.MainWorld);
    SetSimulated(!StartAsKinematic);

    const Vec3 dimensions = SpawnSettings()->Dimensions;
    // The authored depth holds unless the item is larger: a depth of 1 with dimensions 2, 3 and 1
    // becomes 3.
    ValidationDepth = std::max({ValidationDepth, dimensions.x, dimensions.y, dimensions.z});
    _lastSeenLevel = Level();
    // Influencers may have been added before the set-up, and they need the tick to take effect.
    SetTicking(!_scaleInfluencers.empty() || !_levelInfluencers.empty());
    _initialized = true;
}

// Has a flag apart from that of SetUp, so that either step can run alone and Initialize can be
// repeated without resetting a woken body.
void FallingItem::SetUpPhysics() {
    if (std::exchange(_physicsInitialized, true)) return;
    SetSimulated(!StartAsKinematic);
}

void FallingItem::OnEnable() {
    if (!alwaysStatic && !IsKinematic() && IsItemActive()) StartOutOfLevelWatch();
}

void FallingItem::OnDisable() {
    Tween::Kill(GetNode());
    _outOfLevelWatch.Stop();
    // A copy, because unregistering may call RemoveItemInfluencer and change the list during the
    // walk. The latest influencer goes first.
    const std::vector<Ref<IItemInfluencer>> influencers = _itemInfluencers;
    for (auto influencer = influencers.rbegin(); influencer != influencers.rend(); ++influencer)
        if (*influencer) (*influencer)->UnregisterItem(this);
}

int FallingItem::Level() const {
    // Rounded down but at least 1: level 5 at half strength gives 2, and level 1 stays 1.
    return std::max(1, Math::FloorToInt(_levelMultiplier * float(Definition()->Level)));
}

int FallingItem::ActivationLevel() const {
    return std::max(1, Math::FloorToInt(_levelMultiplier * float(Definition()->ActivationLevel())));
}

bool FallingItem::IsKinematic() const {
    return _rigidbody->IsKinematic();
}

// Judged by the first collider alone. The layers set for blocking the player or ignoring
// collisions make the item inactive, and so keep it from waking.
bool FallingItem::IsItemActive() const {
    if (_colliders.empty() || !_colliders.front()) return false;
    const int layer = _colliders.front()->Layer();
    return layer == LevelLayers::Get().MainWorld || layer == LevelLayers::Get().HoleWorld;
}

Bounds FallingItem::ColliderBounds() const {
    // Starts unset rather than as an empty box, which would stretch the result to the origin.
    // Without colliders the result is a box of no size at the item's position.
    std::optional<Bounds> combined;
    for (const Ref<Collider>& collider : _colliders) {
        if (!collider) continue;
        if (combined)
            combined->Encapsulate(collider->WorldBounds());
        else
            combined = collider->WorldBounds();
    }
    return combined.value_or(Bounds{Position(), {}});
}

void FallingItem::SetCollidersLayer(int layer) {
    for (const Ref<Collider>& collider : _colliders)
        if (collider && !IsLeftAlone(*collider)) collider->GetNode()->SetLayer(layer);
}

int FallingItem::LayerOfBody() const {
    return IsKinematic() ? LevelLayers::Get().MainWorld : LevelLayers::Get().HoleWorld;
}

void FallingItem::SetSimulated(bool simulated) {
    _rigidbody->SetKinematic(!simulated);
    _rigidbody->SetUseGravity(simulated);
}

void FallingItem::OnEnterHole() {
    if (alwaysStatic) return;
    // Touches are counted because they can overlap: after two entries and one exit the count is 1,
    // and the item is still inside.
    ++_holeTouchCount;
    SetInsideHole(true);
}

void FallingItem::OnExitHole() {
    if (alwaysStatic) return;
    // An item that was too big leaves without having entered.
    _holeTouchCount = std::max(_holeTouchCount - 1, 0);
    SetInsideHole(_holeTouchCount > 0);
}

void FallingItem::SetInsideHole(bool state) {
    // Repeated calls with the same state stop here, so the layer change, the wake-up and the event
    // happen once per change.
    if (std::exchange(_insideHole, state) == state) return;
    // The layer changes before the wake-up, since WakeAlone checks it.
    SetCollidersLayer(state ? LevelLayers::Get().HoleWorld : LevelLayers::Get().MainWorld);
    if (state)
        WakeUp(true);
    else if (IsStuckInWall())
        ItemCollected();
    InsideHoleChanged.Raise(state);
}

void FallingItem::OnUpdate() {
    if (Position().y < LostHeight) ItemCollected();
}

void FallingItem::OnFixedUpdate() {
    // Physics does not move a sleeping body, so one that dozed off in the hole would hang there.
    if (_insideHole && _rigidbody->IsSleeping()) _rigidbody->WakeUp();
}

void FallingItem::WakeUp(bool spreadWakeUp) {
    // An item that cannot wake, or is awake already, spreads nothing.
    if (!WakeAlone() || !spreadWakeUp) return;
    // A list in place of recursion: one wall can be thousands of items.
    std::vector<Ref<FallingItem>> spreaders{this};
    while (!spreaders.empty()) {
        const Ref<FallingItem> spreader = spreaders.back();
        spreaders.pop_back();
        if (!spreader->SpreadsWakeUp()) continue;
        // A neighbour wakes in any case; the second test decides whether it spreads further.
        // Waking normally ends the kinematic state, so an item listed once per collider, or met
        // again from another column, is refused the second time.
        for (const Ref<FallingItem>& other : spreader->ItemsInColumn())
            if (other->WakeAlone() && spreader->PassesWakeUpOnTo(*other)) spreaders.push_back(other);
    }
}

bool FallingItem::WakeAlone() {
    if (alwaysStatic || !_initialized || !IsKinematic() || !IsItemActive()) return false;
    const Ref<ILevelManager> levelManager = RunningLevel::Manager();
    if (levelManager && levelManager->HoldsItemsForEnd()) {
        // Near the end the manager takes the item over, and it stays kinematic.
        levelManager->AddEndGameFrozenItem(this);
        return false;
    }

    if (!_physicsDisabled) SetSimulated(true);
    _rigidbody->SetInterpolate(true);
    if (levelManager) _rigidbody->SetCollisionDetection(levelManager->ItemCollisions());
    OnWakeUp.Raise();
    StartOutOfLevelWatch();
    return true;
}

bool FallingItem::SpreadsWakeUp() const {
    return Definition()->PhysicsType != PhysicFallingItemType::None || Definition()->IsContainer;
}

std::vector<Ref<FallingItem>> FallingItem::ItemsInColumn() const {
    Bounds footprint = ColliderBounds();
    Quat turn{1, 0, 0, 0};
    if (SpreadsOnlyUpwards) {
        // Raised by its own reach, the box runs from about the item's centre to 400 above it and
        // leaves out what lies below.
        footprint.Center.y += SpreadReach;
        // The upright box around a turned brick would reach into its neighbours, and so along a whole curved wall.
        if (Math::Approximately(GetNode()->Up().y, 1)) {
            footprint.Extents = SpawnSettings()->Dimensions * GetNode()->WorldScale() / 2.0f;
            turn = GetNode()->Rotation();
        }
    }
    // The inset lets neighbours that merely touch the sides stay asleep, and the floor of 0 keeps
    // a very thin item from getting a negative extent.
    const Vec3 reach = glm::max(Vec3(footprint.Extents.x, SpreadReach, footprint.Extents.z) - SpreadInset, Vec3(0));

    std::vector<Ref<FallingItem>> items;
    for (const Ref<Collider>& collider : Physics::OverlapBox(footprint.Center, reach, turn)) {
        const Ref<FallingItem> item = collider->GetInParents<FallingItem>();
        if (item && (!SpreadsOnlyUpwards || item->Position().y > Position().y + SpreadInset)) items.push_back(item);
    }
    return items;
}

// Items of the same ID normally do not carry a wake-up on, which keeps it from running through a
// field of equal items. A shared family or a table lifts that, and the check for an empty FamilyID
// keeps items without a family from counting as one.
bool FallingItem::PassesWakeUpOnTo(const FallingItem& other) const {
    const FallingItemDefinition& own = *Definition();
    const FallingItemDefinition& its = *other.Definition();
    return SpreadsOnlyUpwards || its.ID != own.ID || (!own.FamilyID.empty() && its.FamilyID == own.FamilyID) ||
           its.PhysicsType == PhysicFallingItemType::Table;
}

void FallingItem::StartOutOfLevelWatch() {
    // The handle prevents a second watch while one is running. OnDisable stops it, and OnEnable
    // starts it again for a simulated item.
    if (!_outOfLevelWatch && IsActive()) _outOfLevelWatch = StartRoutine(WatchOutOfLevel());
}

Routine FallingItem::WatchOutOfLevel() {
    while (const Ref<ILevelManager> levelManager = RunningLevel::Manager()) {
        co_await WaitSeconds(WatchPeriod);
        // The level can end during the wait, so the reference is tested again before use.
        if (!levelManager) break;
        if ((!_insideHole && IsStuckInWall()) || levelManager->Ground()->CheckIfCoordinateAboveWater(Position()))
            co_return ItemCollected();
    }
}

bool FallingItem::IsStuckInWall() const {
    // The limit is a squared speed, so anything faster than about 0.32 units a second still counts
    // as moving.
    if (_colliders.empty() || Math::SquaredLength(_rigidbody->Velocity()) > StuckSquaredSpeed) return false;
    const Bounds bounds = ColliderBounds();
    const LayerMask wallLayer{1u << LevelLayers::Get().ItemWall};
    // The box test is a cheap first pass with an upright box; the exact depth is then measured for
    // at most four walls. A mere touch, up to 0.1 deep, does not count as stuck.
    std::vector<Ref<Collider>> walls = Physics::OverlapBox(bounds.Center, bounds.Extents, {1, 0, 0, 0}, wallLayer);
    walls.resize(std::min(walls.size(), MaxWallsTested));

    for (const Ref<Collider>& wall : walls) {
        for (const Ref<Collider>& own : _colliders) {
            const auto overlap = own ? Physics::ComputePenetration(own, wall) : std::nullopt;
            if (overlap && overlap->Depth > StuckDepth) return true;
        }
    }
    return false;
}

void FallingItem::MoveTowards(Vec3 position) {
    if (alwaysStatic) return;
    // Wakes the item even when it is too deep to be pulled, so that it goes on falling.
    WakeUp(true);
    const Vec3 from = _rigidbody->Position();
    if (from.y >= OutOfReachHeight)
        _rigidbody->MovePosition(Math::MoveTowards(from, position, AttractionSpeed * Time::Delta()));
}

// Leaves the node alive for two more seconds after the event, without shadows or collisions.
// ItemCollected, by contrast, reports to the level manager and deactivates the item at once.
void FallingItem::Collected() {
    EnableShadows(false, false);
    SetCollidersActive(false);
    OnCollected.Raise();
    GetNode()->DestroyAfter(SecondsUntilDestroyed);
}

void FallingItem::ItemCollected() {
    if (const Ref<ILevelManager> levelManager = RunningLevel::Manager()) levelManager->OnValidateItem(this);
    SetActive(false);
}

// Leaves the item inactive for WakeAlone until SetItemToNormalState puts its layer back.
void FallingItem::SetItemBlockingPlayer() {
    SetCollidersLayer(LevelLayers::Get().Wall);
    _rigidbody->SetKinematic(true);
}

void FallingItem::SetItemToNormalState(bool isKinematic) {
    SetCollidersLayer(LayerOfBody());
    SetSimulated(!isKinematic);
}

void FallingItem::SetItemPhysicActive(bool active) {
    _physicsDisabled = !active;
    SetCollidersLayer(active ? LayerOfBody() : LevelLayers::Get().IgnoreCollision);
    SetSimulated(active);
    // Cleared directly, so InsideHoleChanged is not raised. It fits the next activation, where the
    // still kinematic body gets the MainWorld layer.
    if (!active) _insideHole = false;
}

Task<> FallingItem::SetItemPhysicActiveDelayed(bool active, int delayMilliseconds) {
    co_await Delay(delayMilliseconds);
    SetItemPhysicActive(active);
}

void FallingItem::SetCollidersActive(bool active) {
    for (const Ref<Collider>& collider : _colliders)
        if (collider) collider->SetEnabled(active);
}

void FallingItem::EnableShadows(bool castShadows, bool receiveShadows) {
    for (const Ref<Renderer>& renderer : _renderers) {
        if (!renderer) continue;
        renderer->CastShadows = castShadows;
        renderer->ReceiveShadows = receiveShadows;
    }
}

void FallingItem::SetSpawningScale(float scale) {
    // Must come first, because SetUp raises ValidationDepth to the full dimensions and would undo
    // the reduction below. A depth of 4 at scale 0.5 becomes 2, while a scale above 1 leaves it
    // alone.
    Initialize();
    SpawningScale = scale;
    GetNode()->SetLocalScale(scale);
    if (scale < 1) ValidationDepth *= scale;
}

void FallingItem::DoScale(float size, float duration, float delay, Action onCompletedCallback) {
    // Two tweens on one node would fight over the scale. The size is relative to SpawningScale, so
    // 1 means the spawned size.
    Tween::Kill(GetNode());
    Tween::Scale(GetNode(), SpawningScale * size, duration).Delay(delay).OnComplete(std::move(onCompletedCallback));
}

void FallingItem::ActivateGiant(float scaleFactor) {
    if (scaleFactor == 0) return;
    IsGiant = true;
    // A negative factor shrinks: -2 becomes 0.5. Zero was turned away above, as it has no
    // reciprocal.
    StartRoutine(BeGiant(scaleFactor > 0 ? scaleFactor : -1 / scaleFactor));
}

Routine FallingItem::BeGiant(float factor) {
    DoScale(factor, GiantGrowSeconds, Random::Range(0.0f, 1.0f));
    // Counted from the start of the tween, whose random delay and growth take up to 1.5 seconds,
    // so the full size lasts at least 3.5.
    co_await WaitSeconds(GiantHoldSeconds);
    const int steps = Math::RoundToInt(GiantReturnSeconds / GiantReturnStep);
    // 150 steps of 0.1 seconds. With a factor of 2, `left` = 75 gives 1.5 times the spawned size,
    // and the last step, at 0, lands exactly on it.
    for (int left = steps - 1; left >= 0; --left) {
        co_await WaitSeconds(GiantReturnStep);
        GetNode()->SetLocalScale(SpawningScale * Math::Lerp(1.0f, factor, float(left) / float(steps)));
    }
}

Ref<Mechanic_Balloon> FallingItem::AddBalloon(Ref<Mechanic_Balloon> prefab, bool isTall) {
    // Searches the direct children until one has a mesh; a renderer set beforehand is kept.
    for (const Ref<Node>& child : GetNode()->Children())
        if (!MainRenderer) MainRenderer = child->Get<MeshRenderer>();
    if (!MainRenderer) return nullptr;

    Balloon = Instantiate(prefab, MainRenderer->GetNode()->ToWorldPoint(MainRenderer->LocalBounds().Center));
    Balloon->IsTall = isTall;
    // Scaled before it is attached with its world pose kept, so the item's own scale does not
    // change the balloon's size.
    Balloon->GetNode()->SetLocalScale(float(Level() + 1));
    Balloon->GetNode()->SetParent(GetNode(), Keep::WorldPose);
    return Balloon;
}

void FallingItem::AddItemInfluencer(Ref<IItemInfluencer> influencer) {
    if (std::ranges::find(_itemInfluencers, influencer) == _itemInfluencers.end())
        _itemInfluencers.push_back(influencer);
}

void FallingItem::RemoveItemInfluencer(Ref<IItemInfluencer> influencer) {
    std::erase(_itemInfluencers, influencer);
}

void FallingItem::AddScaleInfluencer(std::shared_ptr<IScaleInfluencer> influencer) {
    // Adding an influencer again cancels its pending removal, which would otherwise drop it at the
    // next update.
    std::erase(_scaleInfluencersToRemove, influencer);
    AddOrReset(_scaleInfluencers, std::move(influencer));
    SetTicking(true);
}

// Removal waits for ApplyScaleInfluencers, so an influencer can ask for it during the walk over
// the list. It also lets that method restore the scale once the last one is gone.
void FallingItem::RemoveScaleInfluencer(const std::shared_ptr<IScaleInfluencer>& influencer) {
    if (std::ranges::find(_scaleInfluencers, influencer) != _scaleInfluencers.end())
        _scaleInfluencersToRemove.push_back(influencer);
}

void FallingItem::AddItemLevelInfluencer(std::shared_ptr<ILevelInfluencer> influencer) {
    AddOrReset(_levelInfluencers, std::move(influencer));
    SetTicking(true);
}

void FallingItem::RemoveItemLevelInfluencer(const std::shared_ptr<ILevelInfluencer>& influencer) {
    std::erase(_levelInfluencers, influencer);
}

void FallingItem::Update() {
    ApplyScaleInfluencers();
    ApplyLevelInfluencers();
    // Tested after both passes, so the update that finds the lists empty has already put scale and
    // level back to normal.
    if (_scaleInfluencers.empty() && _levelInfluencers.empty()) SetTicking(false);
}

void FallingItem::ApplyScaleInfluencers() {
    // Tested before the pending removals are carried out: when these empty the list, the product
    // below is plain SpawningScale and the item returns to it.
    if (_scaleInfluencers.empty()) return;
    if (!_scaleInfluencersToRemove.empty())
        for (const auto& removed : std::exchange(_scaleInfluencersToRemove, {}))
            std::erase(_scaleInfluencers, removed);

    Vec3 target(SpawningScale);
    for (const auto& influencer : _scaleInfluencers)
        target *= influencer->GetScale();
    Node& node = *GetNode();
    const Vec3 current = node.LocalScale();
    if (target != current) node.SetLocalScale(target);
    if (_scaleInfluencers.empty()) return;

    // Growing in the shaft would wedge it there.
    const bool paused = node.Position().y < 0 && Math::SquaredLength(target) >= Math::SquaredLength(current);
    // Below the ground, an unchanged scale pauses the influencers just as growth does: from 1, a
    // target of 1 or 1.2 pauses and 0.8 resumes. The level influencers are held along with them.
    const auto hold = [paused](const auto& influencer) { paused ? influencer->Pause() : influencer->Resume(); };
    std::ranges::for_each(_scaleInfluencers, hold);
    std::ranges::for_each(_levelInfluencers, hold);
}

void FallingItem::ApplyLevelInfluencers() {
    // Rebuilt from 1 at each pass, so a removed influencer leaves no trace.
    _levelMultiplier = 1;
    for (const auto& influencer : _levelInfluencers)
        _levelMultiplier *= influencer->GetLevelMultiplier();
    const int level = Level();
    // The hole hears of it when the rounded level changes: level 5 times 1.1 is still 5 and passes
    // unnoticed, while 1.2 gives 6.
    if (std::exchange(_lastSeenLevel, level) == level) return;
    if (const Ref<IPlayerHole> hole = RunningLevel::Player()) hole->RetriggerLargeObjects();
}

} // namespace pitfold
