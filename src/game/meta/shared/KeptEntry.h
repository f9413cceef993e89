#pragma once

#include "core/time/DateTime.h"
#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

/// When an entry of an event was found over, and its competition's record as it stood just before: the device's clock
/// is the player's to move, so an end found by a start whose clock stood past the entry's window may be that clock's
/// alone. Put right inside the window, and before the moment of that end, the entry comes back as it was. The end paid
/// nothing by itself; whatever pays after it, or joins anew, forgets what is kept.
struct KeptEntry {
    DateTime FoundAt;
    DateTime JoinedAt;
    DateTime WindowEnd;
    /// Participants stay on the device, so one downloaded comes without them, as the record itself would.
    std::shared_ptr<SocialEventData> Record;

    void Describe(Fields& fields);

    /// Only an end found past the window is kept: one found inside it is the window's own, on any clock.
    static bool IsFoundPastTheWindow(DateTime now, DateTime windowEnd) { return now >= windowEnd; }
    /// The clock stands again where the entry ran, before the end was found.
    bool ComesBack(DateTime now) const { return now >= JoinedAt && now < WindowEnd && now < FoundAt; }

    /// A copy of the social event of that id as it stands, or none.
    static std::shared_ptr<SocialEventData> CopyOfRecord(const std::string& id);
    /// Puts the kept record back among the social events, in place of what the end left of it.
    void PutBackRecord() const;
};

} // namespace pitfold
