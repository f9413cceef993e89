#pragma once

#include "game/meta/template/MetaFeatureServices.h"

namespace pitfold {

class BackendService;

/// Where the team battle finds each service it uses: those of the template, and the client of the game's own
/// backend, which serves the battle. Each is looked up when asked and never kept; every getter may answer null.
struct TeamBattleServices : MetaFeatureServices {
    static const Ref<BackendService>& GameBackend();
};

} // namespace pitfold
