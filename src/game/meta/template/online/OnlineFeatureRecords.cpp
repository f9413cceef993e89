/*
 * Names the fields that are written out for a player's progress and for an event, and checks an
 * event's end against the clock.
 */
#include "game/meta/template/online/OnlineFeatureRecords.h"

#include "game/meta/template/MetaFeatureServices.h"
#include "game/util/ITime.h"

namespace pitfold {

REGISTER_TYPE(OnlineFeatureEventData);

void OnlineFeatureEventData::Describe(Fields& fields) {
    fields("EventStatus", EventStatus);
    fields("Onboarded", Onboarded);
}

void OnlineFeatureDTO::Describe(Fields& fields) {
    fields("EventId", EventId);
    fields("CreatedAt", CreatedAt);
    fields("ExpiresAt", ExpiresAt);
}

bool OnlineFeatureDTO::HasEventExpired() const {
    // The end itself counts: an event ending at 12:00:00 has expired at 12:00:00.
    return MetaFeatureServices::Clock()->UtcNow() >= ExpiresAt;
}

} // namespace pitfold
