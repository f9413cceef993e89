#include "game/save/PfdSaveGame.h"

#include "game/registry/FeatureRegistration.h"
#include "game/registry/IFeatureManager.h"
#include "game/save/PlacedState.h"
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

/// One of the game's own states, or a slot that a feature's registration fills with one of its states.
struct Listing {
    Listing(StateType type, OldFile file = Shared) : Type(type), File(file) {}
    Listing(const char* slot) : Slot(slot) {}
    /// The slot of one of the game's own states that a folder above the save places.
    static Listing Placed(const char* slot, OldFile file = Shared) {
        Listing listing(slot);
        listing.IsPlaced = true;
        listing.File = file;
        return listing;
    }

    std::optional<StateType> Type;
    const char* Slot = nullptr;
    bool IsPlaced = false;
    OldFile File = Shared;
};

/// The game's own states and the slots of the features' states that load among them, in the order of loading; the
/// features' other states follow. A new state needs a line here, or in its feature's registration, and a
/// `ServerStateKey` if it is to be synced. A slot that no feature fills is passed over.
const Listing Catalogue[] = {
    {StateType::Of<PlayerState>()},
    Listing::Placed("PlayFab"),
    {StateType::Of<AccountState>()},
    Listing::Placed("PlayFabChat"),
    Listing::Placed("PlayFabLeaderboard"),
    Listing::Placed("PlayFabTeam"),
    Listing::Placed("PlayFabCacheModule", Own),
    Listing::Placed("PlayFabSocialEvents"),
    Listing::Placed("Meta"),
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
    Listing::Placed("PopupManager"),
};

const FeatureSlots StateSlots(FeatureHookList::StateOrder, [] {
    std::vector<std::string> slots;
    for (const Listing& listing : Catalogue)
        if (listing.Slot && !listing.IsPlaced) slots.emplace_back(listing.Slot);
    return slots;
}());

/// The state that fills the slot, or none.
const FeatureRegistration::SavedState* Filling(const char* slot) {
    const FeatureRegistration* feature = FeatureRegistry::Global().Filling(FeatureHookList::StateOrder, slot);
    if (!feature) return nullptr;
    const auto state =
        std::ranges::find(feature->States, std::string_view(slot), &FeatureRegistration::SavedState::Slot);
    return state != feature->States.end() ? &*state : nullptr;
}

/// The catalogue's states in order, its slots filled; with `ownFilesOnly`, those kept in files of their own.
std::vector<StateType> Listed(bool ownFilesOnly) {
    std::vector<StateType> types;
    for (const Listing& listing : Catalogue)
        if (listing.Type) {
            if (listing.File == Own || !ownFilesOnly) types.push_back(*listing.Type);
        } else if (listing.IsPlaced) {
            const PlacedState* placed = PlacedState::In(listing.Slot);
            if (placed && (listing.File == Own || !ownFilesOnly)) types.push_back(placed->Type);
        } else if (const FeatureRegistration::SavedState* state = Filling(listing.Slot)) {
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
