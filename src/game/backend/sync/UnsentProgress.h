#pragma once

#include "game/backend/sync/StateModels.h"

namespace pitfold {

class IGameState;

/// Whether this device holds progress that the services lack: anything played, paid or claimed here since the services
/// last took this device's states. A start that finds another device further on takes that device's progress without
/// asking when there is none, and asks which to keep when there is.
///
/// The device keeps a hash of each synced state's form as the services last held it (`PlayerState::FormsSent`), and a
/// state whose form differs from it holds something new, whatever road changed it. The game's own bookkeeping is left
/// out: the members that a start or a session counts of itself, and the changes that `Bookkeeping` makes. The hashes
/// are written with the revisions, so that a game killed anywhere finds either its states as they were when the
/// services took them, or something new.
namespace UnsentProgress {

/// The hash of a state's form as it goes up, without the members that are the game's own bookkeeping.
std::string HashOf(const std::string& key, const std::optional<Json>& form);
/// Of each synced state in `map` (what the services hold once an exchange is over), and of each loaded one that sends
/// nothing and is not in `except`.
OrderedMap<std::string, std::string> FormsOf(const SerializedStatesMap& map, const std::vector<std::string>& except);
/// The services hold those forms.
void Acknowledged(const OrderedMap<std::string, std::string>& held);
/// The keys of the synced states that hold what the services lack. All of them in a save from before the hashes were
/// kept.
std::vector<std::string> Changed();
inline bool Any() {
    return !Changed().empty();
}

/// Whether that synced state holds nothing that the services lack.
bool IsUnchanged(IGameState& state);
/// That synced state, as it stands, holds nothing that the services lack: they handed it down.
void Taken(IGameState& state);
/// A change of that synced state that is the game's own, not the player's, such as the timers following the clock:
/// a state that held nothing new before it holds nothing new after it. With `taken`, what it leaves is what the
/// services hold, whatever stood before.
void Bookkeeping(IGameState& state, const std::function<void()>& change, bool taken = false);

} // namespace UnsentProgress
} // namespace pitfold
