#pragma once

#include <memory>

#include "core/object/Ref.h"
#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class StarTournamentHomeButton;
class StarTournamentLeaderboard;
class StarTournamentManager;
class StarTournamentPopUp;

/// Where the star tournament finds each service it uses: those that several features share, and these of its own.
/// Each is looked up when asked and never kept; every getter may answer null.
struct StarTournamentServices : FeatureServices {
    /// The tournament of this scene, when the feature manager has it.
    static std::shared_ptr<StarTournamentManager> Manager();
    /// The tournament's ranking screen, which also keeps the players' places.
    static Ref<StarTournamentLeaderboard> Leaderboard();
    /// The badge on the home screen.
    static Ref<StarTournamentHomeButton> Badge();
    /// The popup that asks the player to join.
    static Ref<StarTournamentPopUp> JoinPopup();
};

} // namespace pitfold
