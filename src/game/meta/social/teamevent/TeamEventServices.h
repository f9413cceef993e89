#pragma once

#include <memory>

#include "core/object/Ref.h"
#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class TeamEventButton;
class TeamEventInfoPopup;
class TeamEventJoinPopUp;
class TeamEventManager;
class TeamEventUI;

/// Where the team event finds each service it uses: those that several features share, and these of its own.
/// Each is looked up when asked and never kept; every getter may answer null.
struct TeamEventServices : FeatureServices {
    /// The event of this scene, when the feature manager has it.
    static std::shared_ptr<TeamEventManager> Manager();
    /// The badge on the home screen.
    static Ref<TeamEventButton> Badge();
    /// The event's window, with the leaderboard and the team's rewards.
    static Ref<TeamEventUI> Window();
    static Ref<TeamEventJoinPopUp> JoinPopup();
    static Ref<TeamEventInfoPopup> InfoPopup();
};

} // namespace pitfold
