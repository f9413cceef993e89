/*
 * Copies an event's social record out of the live ones and back, and queues analytics reports
 * while an end may still be taken back. The queue is emptied either by sending it here or by
 * handing the parameters to the caller.
 */
#include "game/meta/shared/KeptEntry.h"

#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/save/PfdSaveGame.h"
#include "game/telemetry/liveops/BaseLiveOpsAnalytics.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

void HeldRecord::Describe(Fields& fields) {
    fields("Name", Name);
    fields("Parameters", Parameters);
}

void KeptEntry::Describe(Fields& fields) {
    fields("FoundAt", FoundAt);
    fields("JoinedAt", JoinedAt);
    fields("WindowEnd", WindowEnd);
    fields("Record", Record);
    fields("HeldRecords", HeldRecords);
}

std::shared_ptr<SocialEventData> KeptEntry::CopyOfRecord(const std::string& id) {
    const std::shared_ptr<SocialEventData> record = SocialEventManager::FindEvent(id);
    // A deep copy, so what the end does to the live record leaves the kept one as it was.
    return record ? std::make_shared<SocialEventData>(DeepCopy(*record)) : nullptr;
}

void KeptEntry::PutBackRecord() const {
    // The id is the key in the map, so a record without one has no place to go back to.
    if (!Record || Record->Id.empty()) return;
    // Copied once more, so the live record and the kept one never share an object.
    PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData[Record->Id] =
        std::make_shared<SocialEventData>(DeepCopy(*Record));
    PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
}

void KeptEntry::Hold(const BaseLiveOpsAnalytics& report) {
    HeldRecords.push_back({.Name = report.AnalyticEventName(), .Parameters = report.Parameters()});
}

void KeptEntry::SendHeldRecords() {
    // The list is emptied before the first report goes out, so a second call finds nothing to
    // send.
    for (HeldRecord& held : std::exchange(HeldRecords, {}))
        Analytics::CustomEvent(held.Name, std::move(held.Parameters));
}

std::vector<Json> KeptEntry::TakeHeldRecords() {
    std::vector<Json> records;
    // Names are dropped here, so the caller must know which event the parameters belong to.
    for (HeldRecord& held : std::exchange(HeldRecords, {}))
        records.push_back(std::move(held.Parameters));
    return records;
}

void KeptEntry::SendOrHold(const BaseLiveOpsAnalytics& report, KeptEntry* kept) {
    if (kept)
        kept->Hold(report);
    else
        report.Track();
}

} // namespace pitfold
