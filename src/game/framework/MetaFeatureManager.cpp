/*
 * Takes the features from construction to teardown over two lists: `_features` holds those that
 * were made, `_registered` those that take part. `Initialize` fills the second from the
 * configuration, narrows it by each feature's own answer and then by group, and starts whatever is
 * left. The hooks for the home screen and the backend work from `_registered`, so what they reach
 * depends on how far that has come. Template features go ahead of legacy ones throughout.
 */
#include "game/framework/MetaFeatureManager.h"

#include "core/async/Wait.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/DebugState.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

using FeatureList = MetaFeatureManager::FeatureList;

// Legacy features drop out in the cast, and the order of the rest is kept.
std::vector<std::shared_ptr<IMetaFeatureController>> TemplateFeaturesOf(const FeatureList& features) {
    std::vector<std::shared_ptr<IMetaFeatureController>> controllers;
    for (const auto& feature : features)
        if (auto controller = std::dynamic_pointer_cast<IMetaFeatureController>(feature))
            controllers.push_back(controller);
    return controllers;
}

// The list is taken by value, so that the coroutine itself keeps the features alive until every
// task has ended, whatever happens to the manager's lists meanwhile.
Task<> RunTogether(FeatureList features, Task<> (IManagedFeature::*stage)()) {
    std::vector<Task<>> running;
    for (const auto& feature : features)
        running.push_back((*feature.*stage)());
    co_await WhenAll(std::move(running));
}

/// Unclaimed rewards first, so that they are not lost; then whichever began earlier.
bool Outranks(const std::shared_ptr<IManagedFeature>& a, const std::shared_ptr<IManagedFeature>& b) {
    // False sorts before true, hence the negation. A feature with rewards that began on day 5
    // gives (false, 5) and comes before one without that began on day 1, (true, 1); the dates
    // decide only when the first halves are equal.
    return std::pair(!a->HasPendingRewards(), a->StartDate()) < std::pair(!b->HasPendingRewards(), b->StartDate());
}

// The save, the backend and the level reach the manager through its interface.
[[maybe_unused]] const bool Reachable =
    (IFeatureManager::Filled() = {
         .current = []() -> IFeatureManager* { return MetaFeatureManager::Instance.get(); },
         .getOrCreate = []() -> IFeatureManager& { return MetaFeatureManager::GetOrCreate(); },
     },
     true);

} // namespace

MetaFeatureManager& MetaFeatureManager::GetOrCreate() {
    if (!Instance) {
        Log::Info("MetaFeatureManager: Setup...");
        Instance = std::make_shared<MetaFeatureManager>();
    }
    return *Instance;
}

MetaFeatureManager::MetaFeatureManager() {
    for (const FeatureRegistration& registration : FeatureRegistry::Global().Features())
        if (registration.Factory) _features.push_back(registration.Factory());
    // Stable, so that registration order survives within both halves. That order later settles
    // ties in a group: a template feature wins over a legacy one, and then the one registered
    // first.
    std::ranges::stable_partition(_features, [](const auto& feature) { return !feature->IsLegacy(); });
}

Task<> MetaFeatureManager::LoadOrCreateStatesAsync() {
    // Goes through `_features`, not `_registered`, so it does not depend on `Initialize` having
    // chosen who takes part.
    for (const auto& feature : TemplateFeaturesOf(_features))
        co_await feature->LoadOrCreateStateAsync();
}

Task<> MetaFeatureManager::Initialize() {
    Log::Info("MetaFeatureManager: Initializing features...");
    co_await WaitUntil([] { return Config::Initialized; });
    // Has to come before the restoring, which reaches only features that are already in
    // `_registered`.
    RegisterEnabledFeatures();
    // An empty set of restored data is enough to go on; only the lack of any answer holds the
    // start back.
    co_await WaitUntil([] { return _backendRestoredData.has_value(); });
    ApplyRestoredStates();

    co_await PreInitialize(Registered(false));
    // Legacy features join only now, after the template features have finished their first stage.
    // Until then `Registered(true)` is empty.
    std::ranges::copy_if(_features, std::back_inserter(_registered), &IManagedFeature::IsLegacy);
    co_await PreInitialize(Registered(true));
    // After both first stages, so that a feature that has bowed out cannot hold its group's place,
    // and before the second, so that a blocked feature is never initialised.
    ApplyFeatureGrouping();
    co_await RunTogether(Registered(false), &IManagedFeature::InitializeAsync);
    co_await RunTogether(Registered(true), &IManagedFeature::InitializeAsync);
}

void MetaFeatureManager::RegisterEnabledFeatures() {
    _registered.clear();
    std::erase_if(_features, [](const auto& feature) {
        const FeatureRegistration* registration = FeatureRegistry::Global().Find(feature->Name());
        // A feature without a registration under its name is kept, as there is no switch to
        // consult.
        if (!registration || FeatureRegistry::Global().IsSwitchedOn(*registration)) return false;
        Log::Info("MetaFeatureManager: {} is disabled in Config", feature->Name());
        return true;
    });
    // One that reports itself disabled is left out of `_registered` but stays in `_features`, so
    // `Dispose` still ends its lifetime.
    for (const auto& feature : TemplateFeaturesOf(_features)) {
        if (feature->IsEnabled())
            _registered.push_back(feature);
        else
            Log::Info("MetaFeatureManager: {} is disabled in Config", feature->Name());
    }
}

void MetaFeatureManager::ApplyRestoredStates() {
    for (const auto& feature : Features())
        if (const auto snapshot = _backendRestoredData->find(feature->BackendIdentifier());
            snapshot != _backendRestoredData->end())
            feature->RestoreFromBackend(snapshot->second);
    // Empties the data but leaves the optional set: no snapshot is applied twice, and the wait in
    // `Initialize` still counts as answered.
    _backendRestoredData->clear();
}

// Works on its own copy of the list, which lets it erase from `_registered` while looping.
// `ShouldBeInitialized` is asked only when the whole batch has finished, so an answer may rest on
// what another feature prepared.
Task<> MetaFeatureManager::PreInitialize(FeatureList features) {
    co_await RunTogether(features, &IManagedFeature::PreInitializeAsync);
    for (const auto& feature : features)
        if (!feature->ShouldBeInitialized()) std::erase(_registered, feature);
}

void MetaFeatureManager::ApplyFeatureGrouping() {
    // Without debug state the grouping applies.
    if (const auto debug = PfdSaveGame::TryGet<DebugState>(); debug && debug->FeatureGroupingDisabled) return;
    OrderedMap<int, FeatureList> groups;
    for (const auto& feature : _registered)
        groups[feature->FeatureGroupId()].push_back(feature);

    for (auto& [id, members] : groups) {
        // Group 0 means ungrouped, so its members never compete, and a lone member has nobody to
        // block.
        if (id == 0 || members.size() < 2) continue;
        Log::Info("MetaFeatureManager: Grouping features with ID {}", id);
        std::ranges::stable_sort(members, Outranks);
        Log::Info("MetaFeatureManager: Feature {} has highest priority in group {}.", members.front()->Name(), id);
        // All but the first lose their place. If A, B and C share group 3 and sort as B, A, C,
        // then B stays and A and C are erased from `_registered`.
        for (const auto& blocked : std::span(members).subspan(1)) {
            Log::Info("MetaFeatureManager: Blocking feature {} from group {}", blocked->Name(), id);
            std::erase(_registered, blocked);
        }
    }
}

void MetaFeatureManager::Dispose() {
    // Holds the manager until the end of the method, since `Instance` may be its last owner and is
    // reset below.
    const auto self = Shared(this);
    for (const auto& feature : _features)
        Log::Guarded([&] { feature->EndLifetime(); }, feature->Name());
    _registered.clear();
    // Only if it is still this manager, so that disposing of an old one does not drop its
    // successor.
    if (Instance == self) Instance.reset();
}

FeatureList MetaFeatureManager::Registered(bool legacy) const {
    FeatureList features = _registered;
    std::erase_if(features, [legacy](const auto& feature) { return feature->IsLegacy() != legacy; });
    return features;
}

std::vector<std::shared_ptr<IMetaFeatureController>> MetaFeatureManager::Features() const {
    return TemplateFeaturesOf(_registered);
}

FeatureList MetaFeatureManager::LegacyFeatures() const {
    return Registered(true);
}

std::vector<StateType> MetaFeatureManager::GetStandaloneStateTypes() const {
    std::vector<StateType> types;
    for (const auto& feature : Features())
        types.push_back(feature->GetStateType());
    return types;
}

std::vector<std::shared_ptr<IFeatureItems>> MetaFeatureManager::ItemHandlers() const {
    std::vector<std::shared_ptr<IFeatureItems>> handlers;
    // Both a feature that is not initialised and one without a handler come out as null here, so
    // callers get no null entries.
    for (const auto& feature : Features())
        if (auto handler = feature->IsInitialized() ? feature->ItemHandler() : nullptr)
            handlers.push_back(std::move(handler));
    return handlers;
}

std::vector<std::shared_ptr<FeatureLifetime>> MetaFeatureManager::TakingPart() const {
    return {_registered.begin(), _registered.end()};
}

Task<> MetaFeatureManager::OnHomeScreenEnterAsync() {
    // One after another, each refresh ending before the next begins. `Features` returns a fresh
    // list, so changes to `_registered` during a wait do not disturb the loop, and `IsInitialized`
    // is asked just before each turn.
    for (const auto& feature : Features())
        if (feature->IsInitialized()) co_await feature->OnHomeScreenRefreshAsync(false);
}

Task<> MetaFeatureManager::CheckScreensToOpenAsync() {
    for (const auto& feature : Features())
        if (feature->IsInitialized()) co_await feature->CheckScreensToOpenAsync();
}

void MetaFeatureManager::OnPlayerSetTeamData(SetTeamDataMode mode) {
    for (const auto& feature : Features())
        if (feature->IsInitialized()) feature->OnPlayerSetTeamData(mode);
}

void MetaFeatureManager::PrepareBackendData(PlayerData& data) {
    // The set is emptied before any snapshot is taken, so a change registered while they are being
    // made is kept for the next sync.
    const std::set<FeatureId> pending = std::exchange(_pendingFeaturesForBackendSync, {});
    for (const auto& feature : Features())
        if (pending.contains(std::get<FeatureId>(feature->Id())))
            data[feature->BackendIdentifier()] = feature->GetBackendSnapshot();
}

// The scores of all features are merged into one flat object, without the feature's identifier, so
// their keys must differ from one another and from those already in `arguments`.
void MetaFeatureManager::AddBackendScores(Json& arguments) const {
    for (const auto& feature : Features()) {
        const Json score = feature->IsInitialized() ? feature->GetBackendScore() : Json();
        for (const auto& [key, value] : score.Members())
            arguments.Set(key, value);
    }
}

} // namespace pitfold
