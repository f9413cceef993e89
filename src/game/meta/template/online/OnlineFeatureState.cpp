/*
 * Writes out the joined event, the progress records and the last end seen, and gives the different
 * ways of dropping them.
 */
#include "game/meta/template/online/OnlineFeatureState.h"

namespace pitfold {

void OnlineFeatureState::Describe(Fields& fields) {
    MetaFeatureState::Describe(fields);
    fields("CurrentEventId", CurrentEventId);
    fields("EventsData", EventsData, Mark::Replace);
    fields("LastEndedEventExpiresAt", LastEndedEventExpiresAt);
}

bool OnlineFeatureState::HasSeenTheEndOf(const OnlineFeatureDTO& event) const {
    // A default date means that no end was seen. With a last end of 10:00, an event ending at
    // 10:00 is over and one ending at 10:01 is not.
    return LastEndedEventExpiresAt != DateTime() && event.ExpiresAt <= LastEndedEventExpiresAt;
}

std::shared_ptr<OnlineFeatureEventData> OnlineFeatureState::CurrentEventData() {
    if (CurrentEventId.empty()) return nullptr;
    auto& data = EventsData[CurrentEventId];
    if (!data) data = CreateEventData();
    return data;
}

void OnlineFeatureState::Clear() {
    EventsData.clear();
    CurrentEventId.clear();
    InvalidateCache();
}

void OnlineFeatureState::DropCurrentEvent() {
    // The id is the key, so the record must go before the id is cleared.
    EventsData.erase(CurrentEventId);
    CurrentEventId.clear();
    InvalidateCache();
}

void OnlineFeatureState::InvalidateCache() {
    CachedDTO.reset();
    CachedRejectedEventId.clear();
    CachedResponseCode.reset();
}

} // namespace pitfold
