#include "game/save/PfdSaveGame.h"

#include "game/framework/FeatureRegistration.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/framework/popups/PopupManagerState.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/DebugState.h"
#include "game/save/states/LadderEventState.h"
#include "game/save/states/MetaState.h"
#include "game/save/states/PlayFabCacheModuleState.h"
#include "game/save/states/PlayFabChatState.h"
#include "game/save/states/PlayFabLeaderboardsState.h"
#include "game/save/states/PlayFabSocialEventsState.h"
#include "game/save/states/PlayFabState.h"
#include "game/save/states/PlayFabTeamState.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SaveMigrationsState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StarTournamentState.h"
#include "game/save/states/StoreState.h"
#include "game/save/states/SystemsState.h"
#include "game/save/states/TeamEventState.h"

namespace pitfold {
namespace {

/// Where the older layout kept a state.
enum OldFile { Shared, Own };

struct Listing {
    StateType Type;
    OldFile File = Shared;
};

/// The game's own states, in the order of loading; those of features follow. A new state needs a line here, or in its
/// feature's registration, and a `ServerStateKey` if it is to be synced.
const Listing Catalogue[] = {
    {StateType::Of<PlayerState>()},
    {StateType::Of<PlayFabState>()},
    {StateType::Of<AccountState>()},
    {StateType::Of<PlayFabChatState>()},
    {StateType::Of<PlayFabLeaderboardsState>()},
    {StateType::Of<PlayFabTeamState>()},
    {StateType::Of<PlayFabCacheModuleState>(), Own},
    {StateType::Of<PlayFabSocialEventsState>()},
    {StateType::Of<MetaState>()},
    {StateType::Of<StarTournamentState>()},
    {StateType::Of<ClassicRaceEventState>()},
    {StateType::Of<RaceSoloEventState>()},
    {StateType::Of<SoloEventState>()},
    {StateType::Of<FlashEventState>()},
    {StateType::Of<LadderEventState>()},
    {StateType::Of<TeamEventState>()},
    {StateType::Of<BattleRoyaleState>(), Own},
    {StateType::Of<AnalyticsState>()},
    {StateType::Of<SegmentationState>()},
    {StateType::Of<StoreState>()},
    {StateType::Of<ApplicationState>()},
    {StateType::Of<SystemsState>()},
    {StateType::Of<DebugState>(), Own},
    {StateType::Of<SaveMigrationsState>()},
    {StateType::Of<PopupManagerState>()},
};

std::vector<StateType> WithFeatureStates(std::vector<StateType> types, bool ownFilesOnly) {
    // A template feature may list its state in its registration as well as answer it to the manager.
    const auto add = [&](StateType type) {
        if (std::ranges::find(types, type) == types.end()) types.push_back(type);
    };
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        for (const FeatureRegistration::SavedState& state : feature.States)
            if (state.OwnFile || !ownFilesOnly) add(state.Type);
    std::ranges::for_each(MetaFeatureManager::GetOrCreate().GetStandaloneStateTypes(), add);
    return types;
}

} // namespace

std::vector<StateType> PfdSaveGame::AllStateTypes() {
    std::vector<StateType> types;
    for (const Listing& listing : Catalogue)
        types.push_back(listing.Type);
    return WithFeatureStates(std::move(types), false);
}

std::vector<StateType> PfdSaveGame::StandaloneStateTypes() {
    std::vector<StateType> types;
    for (const Listing& listing : Catalogue)
        if (listing.File == Own) types.push_back(listing.Type);
    return WithFeatureStates(std::move(types), true);
}

} // namespace pitfold
