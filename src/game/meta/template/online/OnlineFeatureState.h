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
    /// Forgets the last fetch, and keeps the player's event.
    void InvalidateCache();

    std::string CurrentEventId;
    std::map<std::string, std::shared_ptr<OnlineFeatureEventData>> EventsData;

    std::string CachedRejectedEventId;
    std::optional<int> CachedResponseCode;
    std::shared_ptr<OnlineFeatureDTO> CachedDTO;
};

} // namespace pitfold
