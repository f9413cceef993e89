#pragma once

#include <cstddef>
#include <string_view>

/// How far the counters of a player's saved state may go. Far beyond any real play, and far enough from the end of
/// their type that the sums and level numbers worked out from them cannot overflow. The game keeps to them when it
/// reads a state, and the services refuse a state that does not.
namespace pitfold::CountLimits {

/// Levels completed.
constexpr int MaxLevel = 1'000'000;
/// Coins, lives, boosters, stars, streaks and the like.
constexpr int MaxCount = 1'000'000'000;
/// One more than a count that came from a save or the services, which may hold any number.
constexpr int OneMore(int count) {
    return count < 0 ? 1 : count >= MaxCount ? MaxCount : count + 1;
}

/// Past this no number of a state is exact, and no count or time that the game writes comes near it.
constexpr double MaxExactNumber = 9'007'199'254'740'992.0;

/// The longest text of a state: far beyond any id, name, description or address that the game writes, and far short
/// of what would fill a state past what the services take.
constexpr size_t MaxTextBytes = 16 * 1024;

/// The longest record that a state keeps to send on, under a member named `Record` or `EndRecord`: an event's end
/// record names each reward it paid, and a chain of offers claimed through names about a hundred (some 19 KB). Far
/// beyond that, and still short of what would fill a state past what the services take.
constexpr size_t MaxRecordBytes = 256 * 1024;

/// The longest text that a member of this name may hold.
constexpr size_t MaxTextBytesOf(std::string_view member) {
    return member == "Record" || member == "EndRecord" ? MaxRecordBytes : MaxTextBytes;
}

/// The most that an id, a name or a key may take as a member of a request to the services, which refuse a longer one.
constexpr size_t MaxShortTextBytes = 256;

/// The most ids that one request to the services may name, such as the gifts a device keeps or has paid; the services
/// refuse a longer list.
constexpr size_t MaxIdsPerRequest = 500;

/// The longest list of a state: far beyond any that play fills, such as the levels lost or the gifts waiting, and
/// short of what would make a state too big for the services.
constexpr size_t MaxListItems = 50'000;

/// All the states of one player together, as text: what the services keep of a player and hand back to a device.
/// A player at level 150 has about 20 KB of states, none of them above 3 KB.
constexpr size_t MaxStatesBytes = 1 << 20;

} // namespace pitfold::CountLimits
