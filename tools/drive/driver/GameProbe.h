#pragma once

#include "core/data/Json.h"
#include "core/object/Ref.h"
#include "core/time/DateTime.h"

namespace pitfold {
class Node;
}

/// Looks at the running game without touching it.
namespace pitfold::GameProbe {

/// "loading" (which includes a level's opening moves), "home", "playing", "won" or "lost".
std::string Phase();
int CompletedLevels();
/// The node names of the screens and popups that show, and the ids of those that have one.
std::vector<std::string> Screens();
/// Whether the screens that hold `node` act on a press on it: a screen may let its buttons be while it opens, or while
/// a flow of its own runs.
bool TakesPresses(Ref<Node> node);

Json State();
Json Ui();
Json Stats();

/// When the instance of the event of that analytics name that the game holds now ends, as the game has it saved:
/// nothing for an event that it does not know or that is not under way.
std::optional<DateTime> EventEnd(const std::string& eventName);

} // namespace pitfold::GameProbe
