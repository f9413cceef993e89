/*
 * Builds the manager that game code reads tunables from, and holds the getters that weigh more
 * than the editor's value against the remote one. Create publishes the new manager; Initialize
 * then subscribes its cached records to their remote variables and runs the functions gathered by
 * WhenMade. From then on a remote change rewrites the cache, and getters read it without parsing.
 */
#include "core/Environment.h"
#include "game/config/tunables/ABTestManagerInternals.h"
#include "game/config/tunables/FeatureSwitches.h"

namespace pitfold {

using namespace tunables;

namespace {

constexpr const char* ParametersKey = "config/ABTestParameters";

/// Keeps `record` at the last value of `variable` that could be read. A key with no value at all leaves it as it is.
template <class T>
void Follow(Owner owner, Observable<std::string>& variable, T& record) {
    // The capture is a reference, so `record` must live as long as the subscription does.
    const auto read = [&record](const std::string& text) {
        TryRead(text, record, "Error deserializing " + TypeName(typeid(T)));
    };
    variable.Subscribe(owner, read, !variable.Value().empty());
}

std::vector<void (*)(const ABTestManager&)>& Starts() {
    // A local static is made on the first call, so static initializers in other files can register
    // whatever order they run in.
    static std::vector<void (*)(const ABTestManager&)> starts;
    return starts;
}

} // namespace

std::shared_ptr<ABTestManager> ABTestManager::Create() {
    Instance = std::make_shared<ABTestManager>();
    // Instance is set first, so the start functions can already reach this manager through it.
    Instance->Initialize();
    return Instance;
}

ABTestManager::ABTestManager()
    : LocalParameters(Assets::Exists(ParametersKey) ? Assets::Load<ABTestParameters>(ParametersKey)
                                                    : std::make_shared<ABTestParameters>()),
      _cache(std::make_unique<Cache>()) {}

// Defined here because Cache is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
ABTestManager::~ABTestManager() = default;

void ABTestManager::Initialize() {
    Follow(this, DVR::BoostersConfig(), _cache->Boosters);
    Follow(this, DVR::MetaFeatureBadgesConfig(), _cache->BadgePositions);
    for (const auto start : Starts())
        start(*this);
}

bool ABTestManager::IsEditorEnvironment() {
    return Environment::Current().IsEditor();
}

std::vector<int> ABTestManager::GetIntArrayFromUnderscoreSeparatedValues(std::string_view text) {
    return Ints(text);
}

bool ABTestManager::IsOn(LegacyFeatureId feature) {
    return !FeatureSwitches::IsMetaFeatureDisabled(feature);
}

bool ABTestManager::IsSocialOn(LegacyFeatureId feature) const {
    return IsOn(feature) && !LocalParameters->forceDisableSocialMeta;
}

bool ABTestManager::UseBonusInCoinLevels() const {
    return FeatureSwitches::IsOn(FeatureSwitches::DebugFlag::UseBonusInCoinLevels) ||
           LocalParameters->useBonusInCoinLevels;
}

bool ABTestManager::InterstitialsEnabled() const {
    if (IsEditorEnvironment()) return LocalParameters->interstitialsEnabled;
    // The debug flag counts in development only; in other environments outside the editor the
    // remote variable alone decides.
    if (Environment::Current().IsDevelopment() &&
        FeatureSwitches::IsOn(FeatureSwitches::DebugFlag::DisableInterstitials))
        return false;
    return DVR::IsEnabled();
}

void ABTestManager::WhenMade(void (*start)(const ABTestManager& tunables)) {
    // A function added after Create has run is not called for the manager that already exists.
    Starts().push_back(start);
}

std::shared_ptr<void>& ABTestManager::KeptSlot(const std::type_info& type) const {
    return _cache->Kept[type];
}

} // namespace pitfold
