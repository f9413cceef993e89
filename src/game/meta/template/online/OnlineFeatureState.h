#pragma once

#include "game/meta/template/MetaFeatureState.h"
#include "game/meta/template/online/OnlineFeatureRecords.h"

namespace pitfold {

/// The saved state of a feature whose events come from the backend: the event that the player joined, and their
/// progress in each event. The last fetched event, and how the last fetch went, live only in memory.
class OnlineFeatureState : public MetaFeatureState {
public:
    void Describe(Fields& fields) override;

    /// A new record of the feature's own type of progress.
    virtual std::shared_ptr<OnlineFeatureEventData> CreateEventData() const {
        return std::make_shared<OnlineFeatureEventData>();
    }

    /// Null while the player is in no event; otherwise that event's progress, made when it is missing.
    std::shared_ptr<OnlineFeatureEventData> CurrentEventData();
    /// Drops the player's event and every record of progress.
    void Clear();
    /// Drops the player's event and its record, and keeps the records of events set aside.
    void DropCurrentEvent();
    /// Forgets the last fetch, and keeps the player's event.
    void InvalidateCache();
    /// Whether the event ends no later than the last one whose end the player has had: it is over for them, whatever
    /// the clock shows.
    bool HasSeenTheEndOf(const OnlineFeatureDTO& event) const;

    std::string CurrentEventId;
    std::map<std::string, std::shared_ptr<OnlineFeatureEventData>> EventsData;
    /// The end of the last event whose end the player has had. Its record goes once the end is seen through, and a
    /// clock that ran ahead past the end and then went back stands in its window again: this keeps it from being
    /// joined, and its ladder and places paid, a second time.
    DateTime LastEndedEventExpiresAt;

    std::string CachedRejectedEventId;
    std::optional<int> CachedResponseCode;
    std::shared_ptr<OnlineFeatureDTO> CachedDTO;
};

} // namespace pitfold
