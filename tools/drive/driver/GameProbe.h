#pragma once

#include "core/data/Json.h"

/// Looks at the running game without touching it.
namespace pitfold::GameProbe {

/// "loading" (which includes a level's opening moves), "home", "playing", "won" or "lost".
std::string Phase();
int CompletedLevels();
/// The node names of the screens and popups that show, and the ids of those that have one.
std::vector<std::string> Screens();

Json State();
Json Ui();
Json Stats();

} // namespace pitfold::GameProbe
