#include "game/meta/offers/chainoffers/ChainOffersState.h"

#include "core/Log.h"
#include "core/data/ValueBounds.h"
#include "core/text/Text.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersAnalyticsHandler.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "game/meta/offers/chainoffers/ChainOffersStateProvider.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "game/util/schedule/ClockSetBack.h"

namespace pitfold {

using ChainOffersLogger::LogError;
using ChainOffersLogger::LogWarning;

namespace {

/// Windows are a week long: this covers a clock that went a couple of months either way.
constexpr size_t MaxKeptChains = 8;
/// A window's length where the schedule no longer tells it.
constexpr int DaysInAWindow = 7;

/// How the chain held ends as it stands: completed once every slot is claimed, else expired.
EventEndAnalyticsData::EndReasonType EndReason(const ChainOffersState& state) {
    using Reason = EventEndAnalyticsData::EndReasonType;
    return state.IsCompleted() ? Reason::Completed : Reason::Expired;
}

/// The end of a kept chain's window. A chain kept aside by the build before `EndDate` has none: the schedule's end
/// for its start, or a week on from it.
DateTime WindowEndOf(const ChainOffersKeptChain& chain) {
    if (chain.EndDate != DateTime()) return chain.EndDate;
    try {
        const auto [start, end] =
            ChainOffersScheduleProcessor::GetStartAndEndDate(ChainOffersProxy::ScheduleString(), chain.StartDate);
        if (start == chain.StartDate) return end;
    } catch (const std::exception& error) {
        LogWarning(fmt::format("[State] The schedule cannot be read: {}", error.what()));
    }
    return chain.StartDate.AddDays(DaysInAWindow);
}

} // namespace

void ChainOffersEndSent::Describe(Fields& fields) {
    fields("ChainOfferId", ChainOfferId);
    fields("StartDate", StartDate);
}

void ChainOffersKeptChain::Describe(Fields& fields) {
    fields("StartDate", StartDate);
    fields("ChainOfferId", ChainOfferId);
    fields("CurrentSlotIndex", CurrentSlotIndex);
    fields("NumberOfSlotsClaimed", NumberOfSlotsClaimed);
    fields("HasSeenAutomaticScreen", HasSeenAutomaticScreen);
    fields("EnrollmentDate", EnrollmentDate);
    fields("StartReported", StartReported);
    fields("EndReported", EndReported);
    fields("EndDate", EndDate);
    fields("EndRecord", EndRecord);
    fields("EndFoundAt", EndFoundAt);
    fields("MadeOnAClockAhead", MadeOnAClockAhead);
    fields("MadeOnTheDevicesOwnClock", MadeOnTheDevicesOwnClock);
}

void ChainOffersClaimsSent::Describe(Fields& fields) {
    fields("StartDate", StartDate);
    fields("ChainOfferId", ChainOfferId);
    fields("CurrentSlotIndex", CurrentSlotIndex);
    fields("NumberOfSlotsClaimed", NumberOfSlotsClaimed);
}

void ChainOffersBackendState::Describe(Fields& fields) {
    fields("CurrentSlotIndex", CurrentSlotIndex);
    fields("NumberOfSlotsClaimed", NumberOfSlotsClaimed);
    fields("EnrollmentDate", EnrollmentDate);
    fields("ChainOfferId", ChainOfferId);
    fields("EndReported", EndReported);
    fields("EndsSent", EndsSent, Mark::Replace);
}

void ChainOffersState::Describe(Fields& fields) {
    fields("ChainOfferId", ChainOfferId);
    fields("StartDate", StartDate);
    fields("EndDate", EndDate);
    fields("DebugTimeOffsetSeconds", DebugTimeOffsetSeconds);
    fields("Slots", Slots, Mark::Replace);
    fields("CurrentSlotIndex", CurrentSlotIndex);
    fields("NumberOfSlotsClaimed", NumberOfSlotsClaimed);
    fields("LoopStartIndex", LoopStartIndex);
    fields("LayoutType", LayoutType);
    fields("HasSeenAutomaticScreen", HasSeenAutomaticScreen);
    fields("EnrollmentDate", EnrollmentDate);
    fields("KeptChains", KeptChains, Mark::Replace);
    fields("StartReported", StartReported);
    fields("EndReported", EndReported);
    fields("EndFoundAt", EndFoundAt);
    fields("MadeOnAClockAhead", MadeOnAClockAhead);
    fields("MadeOnTheDevicesOwnClock", MadeOnTheDevicesOwnClock);
    fields("EndRecords", EndRecords, Mark::LocalOnly | Mark::Replace);
    fields("ClaimsSent", ClaimsSent, Mark::LocalOnly);
    fields("EndsSent", EndsSent, Mark::Replace);
}

void ChainOffersState::OnAfterDeserialize() {
    std::ranges::sort(EndsSent, std::greater{}, &ChainOffersEndSent::StartDate);
    if (EndsSent.size() > MaxEndsSent) EndsSent.resize(MaxEndsSent);
}

std::optional<Json> ChainOffersState::CreateServerSnapshot() {
    ChainOffersBackendState backend{.CurrentSlotIndex = CurrentSlotIndex,
                                    .NumberOfSlotsClaimed = NumberOfSlotsClaimed,
                                    .EnrollmentDate = EnrollmentDate,
                                    .ChainOfferId = ChainOfferId,
                                    .EndReported = true};
    // An end kept here goes up only once the write that keeps its record holds it. Sent before, a kill would leave
    // the disk without the end, to be found again at the next start, while another device that took the mark drops
    // its own record, and a download of this copy here would drop the one found again: no device would send it.
    // One whose own write failed is held by a later write, if any: it goes now, and the copy names it.
    if (const std::shared_ptr<ISaveGame> save = ChainOffersServices::Save();
        save && save->Get<ChainOffersState>().get() == this &&
        KeptEndRecords::LetGoWhatLaterWritesHold(save, typeid(ChainOffersState)))
        EndRecordsKeptIn<ChainOffersState>::SendKept(save);
    const auto written = [this](const ChainOffersEndSent& sent) {
        if (sent.RecordId.empty()) return true;
        const auto record = std::ranges::find(EndRecords, sent.RecordId, &KeptEndRecord::Id);
        return record == EndRecords.end() || !KeptEndRecords::AnyUnwritten({*record});
    };
    bool heldEnded = !Slots.empty() && HasReportedEnd();
    for (const ChainOffersEndSent& sent : EndsSent) {
        if (written(sent))
            backend.EndsSent.push_back(sent);
        else if (sent.ChainOfferId == ChainOfferId && sent.StartDate == StartDate)
            heldEnded = false;
    }
    Json copy = ToJson(backend);
    // Only a chain whose end went carries the mark: the copy of any other is as older versions write it.
    if (!heldEnded) copy.Remove("EndReported");
    if (backend.EndsSent.empty()) copy.Remove("EndsSent");
    return copy;
}

void ChainOffersState::ProcessServerSnapshot(const std::string& json) { TakeServerSnapshot(json, false); }

void ChainOffersState::TakeServerSnapshotWhole(const std::string& json) { TakeServerSnapshot(json, true); }

void ChainOffersState::TakeServerSnapshot(const std::string& json, bool whole) {
    _readOutOfBounds = false;
    try {
        const Json document = Json::Parse(json);
        // No chain is that long: such a count is damage, and taken it would be sent back and refused at every sync.
        if (!ValueBounds::FirstOutOfBounds(BoundsName(), document).empty()) {
            _readOutOfBounds = true;
            return LogWarning("[State] The backend's chain progress is out of bounds and is not taken.");
        }
        const auto snapshot = FromJson<ChainOffersBackendState>(document);
        // Before the chain held can go aside with an end record to send, which the other device sent already.
        if (TakeTheEndSentElsewhere(snapshot)) PfdSaveGame::SetDirty<ChainOffersState>();
        const std::optional<ChainOffersConfigObject> config = ChainOffersProxy::GetConfigObject();
        if (!config) throw std::runtime_error("There is no chain offers configuration.");
        // Only a snapshot enrolled within this window is of this window's chain: one enrolled after its end is of a
        // later chain, brought back by a clock set back.
        if (snapshot.EnrollmentDate >= config->StartDate.ToUnixSeconds() &&
            snapshot.EnrollmentDate < config->EndDate.ToUnixSeconds()) {
            ChainOffersStateProvider::HydrateStateFromBackend(*this, *config, snapshot, whole);
        } else if (MarkTheChainsOfAClockAhead(config->StartDate), IsAWindowPassedBy(config->StartDate)) {
            // The clock stands in a week that this chain's week came after: no chain is taken up there, and the chain
            // held stays as it is until the clock is back.
            return ChainOffersLogger::Log("[State] The clock stands before the chain's week: the chain is left as it is.");
        } else {
            // A snapshot of another week says nothing of this one: the progress made here stays if it was already
            // this week's, and otherwise comes back from what was kept of this week's chain, if anything.
            ChainOffersStateProvider::HydrateStateFromConfig(*this, *config);
            if (whole) TakeTheClaimsNotSentBack();
            // The fresh slots start Claimable at the front; only the kept current one may be.
            Validate();
            if (!Slots.empty()) ForceCurrentIndex(CurrentSlotIndex);
        }
        Initialize();
        PfdSaveGame::SetDirty<ChainOffersState>();
    } catch (const std::exception& error) {
        Log::Exception(error, "ChainOffersState.ProcessServerSnapshot");
    }
}

void ChainOffersState::TakeTheClaimsNotSentBack() {
    if (Slots.empty() || !ClaimsSent || ClaimsSent->StartDate != StartDate || ClaimsSent->ChainOfferId != ChainOfferId ||
        ClaimsSent->NumberOfSlotsClaimed >= NumberOfSlotsClaimed)
        return;
    ChainOffersLogger::Log(fmt::format("[State] {} claims made here never went up and are to be had again.",
                                       NumberOfSlotsClaimed - ClaimsSent->NumberOfSlotsClaimed));
    CurrentSlotIndex = ClaimsSent->CurrentSlotIndex;
    NumberOfSlotsClaimed = ClaimsSent->NumberOfSlotsClaimed;
}

void ChainOffersState::NoteTheServicesCopy(const Json& copy) {
    if (Slots.empty() || !copy.IsObject()) return;
    ChainOffersBackendState held;
    try {
        held = FromJson<ChainOffersBackendState>(copy);
    } catch (const std::exception&) {
        return;
    }
    // The services' copy keeps the enrolment of the device that first took the chain up: it is of the chain held when
    // it falls in its window.
    if (held.ChainOfferId != ChainOfferId || held.EnrollmentDate < StartDate.ToUnixSeconds() ||
        held.EnrollmentDate >= EndDate.ToUnixSeconds())
        return;
    const ChainOffersClaimsSent sent{.StartDate = StartDate,
                                     .ChainOfferId = ChainOfferId,
                                     .CurrentSlotIndex = held.CurrentSlotIndex,
                                     .NumberOfSlotsClaimed = held.NumberOfSlotsClaimed};
    if (ClaimsSent && ClaimsSent->StartDate == sent.StartDate && ClaimsSent->ChainOfferId == sent.ChainOfferId &&
        ClaimsSent->NumberOfSlotsClaimed == sent.NumberOfSlotsClaimed && ClaimsSent->CurrentSlotIndex == sent.CurrentSlotIndex)
        return;
    ClaimsSent = sent;
    PfdSaveGame::SetDirty<ChainOffersState>();
}

std::function<void()> ChainOffersState::NoteTheServicesCopyToCome(const Json& copy) {
    const std::optional<ChainOffersClaimsSent> before = ClaimsSent;
    NoteTheServicesCopy(copy);
    const auto same = [](const std::optional<ChainOffersClaimsSent>& one, const std::optional<ChainOffersClaimsSent>& other) {
        return one.has_value() == other.has_value() &&
               (!one || (one->StartDate == other->StartDate && one->ChainOfferId == other->ChainOfferId &&
                         one->NumberOfSlotsClaimed == other->NumberOfSlotsClaimed &&
                         one->CurrentSlotIndex == other->CurrentSlotIndex));
    };
    if (same(before, ClaimsSent)) return {};
    return [this, before, noted = ClaimsSent, same] {
        // Only the mark noted for this upload is put back, if nothing has noted another since.
        if (!same(ClaimsSent, noted)) return;
        ClaimsSent = before;
        PfdSaveGame::SetDirty<ChainOffersState>();
    };
}

void ChainOffersState::Initialize() {
    if (Slots.empty()) return;
    Validate();
    if (const auto current = GetCurrentSlot(); current && !current->IsClaimable())
        current->SetState(ChainOfferSlotState::Claimable);
}

void ChainOffersState::Validate() {
    if (Slots.empty()) {
        CurrentSlotIndex = LoopStartIndex = 0;
        return;
    }
    const int count = int(Slots.size());
    if (LoopStartIndex < 0 || LoopStartIndex >= count) LoopStartIndex = 0;
    if (CurrentSlotIndex < 0) CurrentSlotIndex = 0;
    if (CurrentSlotIndex >= count) CurrentSlotIndex = LoopStartIndex;
    if (EndDate < StartDate) EndDate = StartDate;
}

int ChainOffersState::GetLoopedIndex(int visualIndex, int loopStartIndex, int totalSlots) {
    if (totalSlots < 1) return 0;
    if (loopStartIndex >= 1 && loopStartIndex < totalSlots) {
        if (visualIndex < loopStartIndex) return visualIndex;
        const int loopLength = totalSlots - loopStartIndex;
        return loopStartIndex + ((visualIndex - loopStartIndex) % loopLength + loopLength) % loopLength;
    }
    return (visualIndex % totalSlots + totalSlots) % totalSlots;
}

std::shared_ptr<ChainOfferSlot> ChainOffersState::GetCurrentSlot() const {
    if (CurrentSlotIndex < 0 || CurrentSlotIndex >= int(Slots.size())) return nullptr;
    return Slots[size_t(CurrentSlotIndex)];
}

std::vector<std::shared_ptr<ChainOfferSlot>> ChainOffersState::GetVisibleSlots(int maxVisible) const {
    std::vector<std::shared_ptr<ChainOfferSlot>> visible;
    if (Slots.empty() || maxVisible <= 0) return visible;
    for (int i = 0; i < maxVisible; ++i)
        visible.push_back(Slots[size_t(GetLoopedIndex(CurrentSlotIndex + i, LoopStartIndex, int(Slots.size())))]);
    return visible;
}

std::shared_ptr<ChainOfferSlot> ChainOffersState::GetLastSlotInVisibleRange(int visibleCount) const {
    if (Slots.empty()) return nullptr;
    if (visibleCount < 1) return GetCurrentSlot();
    return Slots[size_t(GetLoopedIndex(CurrentSlotIndex + visibleCount - 1, LoopStartIndex, int(Slots.size())))];
}

bool ChainOffersState::IsHeldForTheServicesCopy() {
    return ChainOffersServices::AwaitsTheServicesCopy(ChainOffersState().ServerStateKey());
}

void ChainOffersState::ClaimRewardFromSlot(const std::shared_ptr<ChainOfferSlot>& slot) {
    if (!slot) return LogError("[State] ClaimRewardFromSlot called with null");
    if (Slots.empty()) return LogError("[State] ClaimRewardFromSlot called with empty model");
    // The slot offered by a chain that stands in for a lost one may well have been paid before the loss, and a claim
    // here would be undone by the copy, which then offers the slot again.
    if (IsHeldForTheServicesCopy())
        return ChainOffersLogger::Log("[State] The chain waits for the services' copy; no slot is claimed.");
    ChainOffersLogger::Log("State. Claim slot " + slot->SlotId());

    const auto found = std::ranges::find(Slots, slot);
    const int claimedIndex = found == Slots.end() ? -1 : int(found - Slots.begin());
    ChainOffersLogger::Log(fmt::format("[Chain Offers Screen]: [State] ClaimedIndex: {}, CurrentSlotIndex(before): {}",
                                       claimedIndex, CurrentSlotIndex));
    if (claimedIndex < 0) return LogError("[State] Slot not part of the model");

    // The index follows the claim only once the slot has taken it: a refused claim, such as a second tap on a slot
    // that is being bought, leaves the chain where it was.
    if (!slot->TryChangeState(ChainOfferSlotState::Claimed)) return LogError("Can't claim reward from this slot");
    if (claimedIndex != CurrentSlotIndex) {
        ChainOffersLogger::Log(fmt::format("[Chain Offers Screen]: [State] Sync CurrentSlotIndex -> {}", claimedIndex));
        CurrentSlotIndex = claimedIndex;
    }
    ChainOffersLogger::Log("State. On successful slot claimed " + slot->SlotId());
    AdvanceToNextSlot();
}

void ChainOffersState::AdvanceToNextSlot() {
    ChainOffersLogger::Log("Advance to next slot");
    if (Slots.empty()) return;
    const int claimed = CurrentSlotIndex;
    CurrentSlotIndex = claimed + 1 >= int(Slots.size()) ? LoopStartIndex : claimed + 1;
    const std::shared_ptr<ChainOfferSlot> claimedSlot = Slots[size_t(claimed)];
    const std::shared_ptr<ChainOfferSlot> next = GetCurrentSlot();
    if (!claimedSlot->TryChangeState(ChainOfferSlotState::Locked))
        LogError("[State] Failed to lock slot " + claimedSlot->SlotId());
    if (next && !next->TryChangeState(ChainOfferSlotState::Claimable))
        LogError("[State] Failed to mark claimable slot " + next->SlotId());

    ChainOffersLogger::Log(*this);
    if (next) {
        ChainOffersLogger::Log(
            fmt::format("[Loop Debug] Jumped to slot at index {}, with ID: {}", CurrentSlotIndex, next->SlotId()));
        const std::string& id = next->SlotId();
        if (const size_t underscore = id.rfind('_'); underscore != std::string::npos)
            if (const std::optional<int> number = Text::ParseInt(id.substr(underscore + 1)))
                ChainOffersLogger::Log(
                    fmt::format("[Loop Debug] Sanity Check | SlotId:{} -> numeric:{} | Expected zero-based:{} | "
                                "CurrentSlotIndex:{}",
                                id, *number, *number - 1, CurrentSlotIndex));
    }
    ++NumberOfSlotsClaimed;
    OnSuccessfulSlotClaim.Raise(claimedSlot);
    if (next) next->TryRaisePresentedProductAnalyticsEvent();
}

void ChainOffersState::ForceCurrentIndex(int index) {
    if (index >= int(Slots.size()) || index < 0) {
        return LogWarning(fmt::format("Force new index can't be performed because the index is greater than the Slots "
                                      "count. Please set an index between 0 and {}",
                                      int(Slots.size()) - 1));
    }
    for (size_t i = 0; i < Slots.size(); ++i)
        Slots[i]->SetState(int(i) == index ? ChainOfferSlotState::Claimable : ChainOfferSlotState::Locked);
    CurrentSlotIndex = index;
    ChainOffersLogger::Log(fmt::format("Force current slot index to {}", index));
}

void ChainOffersState::KeepChainProgress() {
    if (Slots.empty() && NumberOfSlotsClaimed == 0) return;
    std::erase_if(KeptChains, [&](const ChainOffersKeptChain& kept) {
        return kept.StartDate == StartDate && kept.ChainOfferId == ChainOfferId;
    });
    // Put aside, the chain keeps what it has until it comes back: its end record, should it end there, says so.
    std::optional<Json> endRecord;
    if (!Slots.empty() && HasReportedStart() && !HasReportedEnd())
        endRecord = ChainOffersAnalyticsHandler::EventEndRecord(*this, EndReason(*this));
    KeptChains.push_back({.StartDate = StartDate,
                          .ChainOfferId = ChainOfferId,
                          .CurrentSlotIndex = CurrentSlotIndex,
                          .NumberOfSlotsClaimed = NumberOfSlotsClaimed,
                          .HasSeenAutomaticScreen = HasSeenAutomaticScreen,
                          .EnrollmentDate = EnrollmentDate,
                          .StartReported = HasReportedStart(),
                          .EndReported = HasReportedEnd(),
                          .EndDate = EndDate,
                          .EndRecord = std::move(endRecord),
                          .EndFoundAt = EndFoundAt,
                          .MadeOnAClockAhead = MadeOnAClockAhead,
                          .MadeOnTheDevicesOwnClock = MadeOnTheDevicesOwnClock});
    // The windows furthest back go first. A chain that goes can never come back, so it ends there.
    std::ranges::sort(KeptChains, std::greater{}, &ChainOffersKeptChain::StartDate);
    std::vector<ChainOffersKeptChain> ending;
    for (size_t i = MaxKeptChains; i < KeptChains.size(); ++i)
        if (KeptChains[i].EndRecord) ending.push_back(KeptChains[i]);
    for (const ChainOffersKeptChain& chain : ending) {
        KeptEndRecords::Keep(EndRecords, *chain.EndRecord);
        NoteEndSent(chain.ChainOfferId, chain.StartDate, EndRecords.back().Id);
    }
    if (KeptChains.size() > MaxKeptChains) KeptChains.resize(MaxKeptChains);
}

std::optional<ChainOffersKeptChain> ChainOffersState::TakeKeptChain(DateTime startDate,
                                                                    std::string_view chainOfferId) {
    const auto found = std::ranges::find_if(KeptChains, [&](const ChainOffersKeptChain& kept) {
        return kept.StartDate == startDate && kept.ChainOfferId == chainOfferId;
    });
    if (found == KeptChains.end()) return std::nullopt;
    ChainOffersKeptChain kept = *found;
    KeptChains.erase(found);
    return kept;
}

bool ChainOffersState::IsAWindowPassedBy(DateTime startDate) const {
    const bool holdsAChain = !Slots.empty();
    if (holdsAChain && StartDate == startDate) return false;
    if (std::ranges::any_of(KeptChains, [&](const ChainOffersKeptChain& kept) { return kept.StartDate == startDate; }))
        return false;
    // A window whose chain's end went, of which this device holds nothing, has closed: what was claimed in it is not
    // known here, and a chain made afresh would pay its slots again.
    if (std::ranges::any_of(EndsSent, [&](const ChainOffersEndSent& sent) { return sent.StartDate == startDate; }))
        return true;
    return (holdsAChain && !MadeOnAClockAhead && StartDate > startDate) ||
           std::ranges::any_of(KeptChains, [&](const ChainOffersKeptChain& kept) {
               return !kept.MadeOnAClockAhead && kept.StartDate > startDate;
           });
}

bool ChainOffersState::IsOnTheServicesClock() {
    const std::shared_ptr<ITime>& clock = ChainOffersServices::Clock();
    return clock && clock->IsTheBackendsTime() && !clock->HasTheDevicesClockMoved();
}

bool ChainOffersState::MarkTheChainsOfAClockAhead(DateTime startDate) {
    if (!IsOnTheServicesClock()) return false;
    bool marked = false;
    const auto mark = [&](DateTime start, bool ownClock, bool& ahead) {
        if (!ownClock || ahead || start <= startDate) return;
        ahead = true;
        marked = true;
    };
    if (!Slots.empty()) mark(StartDate, MadeOnTheDevicesOwnClock, MadeOnAClockAhead);
    for (ChainOffersKeptChain& kept : KeptChains)
        mark(kept.StartDate, kept.MadeOnTheDevicesOwnClock, kept.MadeOnAClockAhead);
    if (marked) PfdSaveGame::SetDirty<ChainOffersState>();
    return marked;
}

bool ChainOffersState::HasReportedStart() const {
    return StartReported.value_or(true);
}

bool ChainOffersState::HasReportedEnd() const {
    return EndReported.value_or(IsCompleted());
}

bool ChainOffersState::KeepEndRecord() {
    if (Slots.empty() || !HasReportedStart() || HasReportedEnd()) return false;
    EndReported = true;
    EndFoundAt.reset();
    KeptEndRecords::Keep(EndRecords, ChainOffersAnalyticsHandler::EventEndRecord(*this, EndReason(*this)));
    NoteEndSent(ChainOfferId, StartDate, EndRecords.back().Id);
    return true;
}

bool ChainOffersState::EndTheChainsOfClosedWindows(DateTime now) {
    bool changed = GiveOlderKeptChainsTheirEnd();
    bool kept = false;
    // Found past its window again a day on, the chain's end stands: every level builds the scene again, on the clock
    // that found it, which says nothing of the right clock, while a clock that has stood there a day is the one the
    // player lives by. The clock back inside the window brings the chain back.
    const auto follow = [&](DateTime start, DateTime end, std::optional<DateTime>& foundAt, const auto& endTheChain) {
        if (now > end) {
            if (!foundAt || now < *foundAt) {
                foundAt = now;
                changed = true;
                return;
            }
            if (now - *foundAt < ClockSetBack::LongestStay()) return;
            changed = true;
            foundAt.reset();
            endTheChain();
            kept = true;
        } else if (foundAt && now >= start) {
            foundAt.reset();
            changed = true;
        }
    };
    if (!Slots.empty() && HasReportedStart() && !HasReportedEnd())
        follow(StartDate, EndDate, EndFoundAt, [this] { KeepEndRecord(); });
    for (ChainOffersKeptChain& chain : KeptChains)
        if (chain.EndRecord)
            follow(chain.StartDate, chain.EndDate, chain.EndFoundAt, [&] {
                KeptEndRecords::Keep(EndRecords, *chain.EndRecord);
                NoteEndSent(chain.ChainOfferId, chain.StartDate, EndRecords.back().Id);
                chain.EndRecord.reset();
                chain.EndReported = true;
            });
    if (changed) PfdSaveGame::SetDirty<ChainOffersState>();
    return kept;
}

bool ChainOffersState::GiveOlderKeptChainsTheirEnd() {
    // The build that marked a chain's records, before it kept the window's end and the end record with a chain put
    // aside, put aside unended only a chain whose window was still open, as a clock set back does. Its end is owed,
    // with what the chain holds, once its window closes for good. A chain of a file older still, with no marks, may
    // have sent its end as its window closed while the game ran, which nothing in the file tells: it is left as it is.
    const auto owed = [](const ChainOffersKeptChain& chain) {
        return chain.EndReported == false && chain.StartReported.value_or(true) && !chain.EndRecord &&
               chain.EndDate == DateTime();
    };
    if (std::ranges::none_of(KeptChains, owed)) return false;
    std::optional<ChainOffersConfigObject> config;
    try {
        config = ChainOffersProxy::GetConfigObject();
    } catch (const std::exception& error) {
        LogWarning(fmt::format("[State] There is no configuration for the slots of a kept chain: {}", error.what()));
    }
    for (ChainOffersKeptChain& chain : KeptChains) {
        if (!owed(chain)) continue;
        chain.EndDate = WindowEndOf(chain);
        // The chain as it stood, with its slots if the configuration still has it, so that its end lists what it paid.
        ChainOffersState ended;
        ended.StartDate = chain.StartDate;
        ended.EndDate = chain.EndDate;
        ended.ChainOfferId = chain.ChainOfferId;
        ended.NumberOfSlotsClaimed = chain.NumberOfSlotsClaimed;
        ended.CurrentSlotIndex = chain.CurrentSlotIndex;
        ended.EnrollmentDate = chain.EnrollmentDate;
        if (config)
            for (const ChainOffersConfigObjectByLayout& layout : config->ChainOffersConfigs)
                if (layout.ChainOfferId == chain.ChainOfferId) {
                    try {
                        ended.Slots = ChainOffersStateProvider::CreateSlotsFromConfig(layout.Slots);
                    } catch (const std::exception& error) {
                        LogWarning(fmt::format("[State] The slots of a kept chain cannot be made: {}", error.what()));
                    }
                    break;
                }
        chain.EndRecord = ChainOffersAnalyticsHandler::EventEndRecord(ended, EndReason(ended));
    }
    return true;
}

bool ChainOffersState::TakeTheEndSentElsewhere(const ChainOffersBackendState& copy) {
    bool changed = false;
    // The ends that went are passed on with each copy, so that the next device to take it learns of them too.
    for (const ChainOffersEndSent& sent : copy.EndsSent)
        if (!IsEndNotedSent(sent.ChainOfferId, sent.StartDate)) {
            NoteEndSent(sent.ChainOfferId, sent.StartDate);
            changed = changed || IsEndNotedSent(sent.ChainOfferId, sent.StartDate);
        }
    // The copy's mark names its chain by its id and its enrolment, which lies in the chain's window.
    const DateTime enrolled = DateTime::FromUnixSeconds(copy.EnrollmentDate);
    const auto marked = [&](std::string_view id, DateTime start, DateTime end) {
        return copy.EndReported.value_or(false) && id == copy.ChainOfferId && start <= enrolled && enrolled < end;
    };
    if (!Slots.empty() && !HasReportedEnd() &&
        (marked(ChainOfferId, StartDate, EndDate) || IsEndNotedSent(ChainOfferId, StartDate))) {
        ChainOffersLogger::Log("[State] The chain's end went from another device.");
        EndReported = true;
        EndFoundAt.reset();
        NoteEndSent(ChainOfferId, StartDate);
        changed = true;
    }
    for (ChainOffersKeptChain& chain : KeptChains)
        if (chain.EndReported != true && (marked(chain.ChainOfferId, chain.StartDate, WindowEndOf(chain)) ||
                                          IsEndNotedSent(chain.ChainOfferId, chain.StartDate))) {
            ChainOffersLogger::Log("[State] The end of a chain kept aside went from another device.");
            chain.EndReported = true;
            chain.EndRecord.reset();
            chain.EndFoundAt.reset();
            NoteEndSent(chain.ChainOfferId, chain.StartDate);
            changed = true;
        }
    return changed;
}

void ChainOffersState::NoteEndSent(std::string_view chainOfferId, DateTime startDate, EventId recordId) {
    if (IsEndNotedSent(chainOfferId, startDate)) return;
    EndsSent.push_back(
        {.ChainOfferId = std::string(chainOfferId), .StartDate = startDate, .RecordId = std::move(recordId)});
    // The windows furthest back go first.
    OnAfterDeserialize();
}

bool ChainOffersState::IsEndNotedSent(std::string_view chainOfferId, DateTime startDate) const {
    return std::ranges::any_of(EndsSent, [&](const ChainOffersEndSent& sent) {
        return sent.ChainOfferId == chainOfferId && sent.StartDate == startDate;
    });
}

void ChainOffersState::SaveAndSyncWithBackend() {
    PfdSaveGame::Get<PlayerState>().AddToRecordData(GameRecordType::UpdateChainOffersState,
                                                    ChainOffersServices::ServerTime());
    PfdSaveGame::SetDirty<ChainOffersState>();
    PfdSaveGame::SetDirty<PlayerState>();
    if (IPlayfabManager* manager = ChainOffersServices::Backend(); manager && manager->Inventory())
        manager->Inventory()->SendCurrentInventoryChanges();
    ChainOffersLogger::Log("Chain Offers state saved and synced with backend.");
}

} // namespace pitfold
