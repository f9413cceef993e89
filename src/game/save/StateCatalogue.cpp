#include "game/save/PfdSaveGame.h"

#include "game/registry/FeatureRegistration.h"
#include "game/registry/IFeatureManager.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/DebugState.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SaveMigrationsState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/save/states/SystemsState.h"

namespace pitfold {
namespace {

/// Where the older layout kept a state.
enum OldFile { Shared, Own };

/// One of the game's own states, or a slot that a registration fills with a state: a feature's, or one of the game's
/// own that a folder above the save keeps.
struct Listing {
    Listing(StateType type, OldFile file = Shared) : Type(type), File(file) {}
    Listing(const char* slot) : Slot(slot) {}

    std::optional<StateType> Type;
    const char* Slot = nullptr;
    OldFile File = Shared;
};

/// The game's own states and the slots of the registered states that load among them, in the order of loading; the
/// features' other states follow. A new state needs a line here, or in its registration, and a `ServerStateKey` if it
/// is to be synced. A slot that no registration fills is passed over.
const Listing Catalogue[] = {
    {StateType::Of<PlayerState>()},
    {"PlayFab"},
    {StateType::Of<AccountState>()},
    {"PlayFabChat"},
    {"PlayFabLeaderboard"},
    {"PlayFabTeam"},
    {"PlayFabCacheModule"},
    {"PlayFabSocialEvents"},
    {"Meta"},
    {"StarTournament"},
    {"ClassicRace"},
    {"RaceSolo"},
    {"SoloEvent"},
    {"FlashEvent"},
    {"Ladder"},
    {"TeamEvent"},
    {"BattleRoyale"},
    {StateType::Of<AnalyticsState>()},
    {StateType::Of<SegmentationState>()},
    {StateType::Of<StoreState>()},
    {StateType::Of<ApplicationState>()},
    {StateType::Of<SystemsState>()},
    {StateType::Of<DebugState>(), Own},
    {StateType::Of<SaveMigrationsState>()},
    {"PopupManager"},
};

const FeatureSlots StateSlots(FeatureHookList::StateOrder, [] {
    std::vector<std::string> slots;
    for (const Listing& listing : Catalogue)
        if (listing.Slot) slots.emplace_back(listing.Slot);
    return slots;
}());

/// The catalogue's states in order, its slots filled; with `ownFilesOnly`, those kept in files of their own.
std::vector<StateType> Listed(bool ownFilesOnly) {
    std::vector<StateType> types;
    for (const Listing& listing : Catalogue)
        if (listing.Type) {
            if (listing.File == Own || !ownFilesOnly) types.push_back(*listing.Type);
        } else if (const FeatureRegistration::SavedState* state = FeatureRegistry::Global().StateIn(listing.Slot)) {
            if (state->OwnFile || !ownFilesOnly) types.push_back(state->Type);
        }
    return types;
}

std::vector<StateType> WithFeatureStates(std::vector<StateType> types, bool ownFilesOnly) {
    // A template feature may list its state in its registration as well as answer it to the manager.
    const auto add = [&](StateType type) {
        if (std::ranges::find(types, type) == types.end()) types.push_back(type);
    };
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        for (const FeatureRegistration::SavedState& state : feature.States)
            if (state.OwnFile || !ownFilesOnly) add(state.Type);
    std::ranges::for_each(IFeatureManager::GetOrCreate().GetStandaloneStateTypes(), add);
    return types;
}

} // namespace

std::vector<StateType> PfdSaveGame::AllStateTypes() {
    return WithFeatureStates(Listed(false), false);
}

std::vector<StateType> PfdSaveGame::StandaloneStateTypes() {
    return WithFeatureStates(Listed(true), true);
}

} // namespace pitfold
