#pragma once

#include <typeinfo>

#include "core/async/Task.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

class ISaveGame;

/// An event's end record that the event keeps in its own saved state, under an id of its own, from the write that
/// holds its end until the collector confirms it. It is sent only once that write stands, and again at each start
/// until it is confirmed, always under the same id, so that the collector counts it once: a kill can neither send it
/// for an end that the disk does not hold nor lose it once the disk holds the end.
class KeptEndRecords {
public:
    enum class Sending {
        /// On its way now.
        Sent,
        /// This process sent it already, and it is on its way.
        OnItsWay,
        /// The collector has it: the event may forget it.
        Delivered,
        /// The text kept cannot be read as a record: the event forgets it.
        Unreadable,
    };

    /// Sends the record kept under `id` as the event's end, unless this process has sent it already. The game's flow
    /// starts again within the process now and then, with a new logic each time: a record that an earlier one sent is
    /// on its way, and one confirmed after that logic went is sent no more.
    static Sending Send(const EventId& id, const std::string& record);

    /// Writes every dirty state now; true once that write holds the state of `type` as it stands at the call. A write
    /// that failed leaves the end off the disk: a start after a crash works it out again, and one after a later save
    /// that succeeded sends the kept record.
    static Task<bool> WriteNowAsync(std::shared_ptr<ISaveGame> save, const std::type_info& type, std::string reason);
};

} // namespace pitfold
