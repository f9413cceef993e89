#pragma once

#include "core/data/ValueBounds.h"
#include "core/object/Event.h"
#include "core/time/DateTime.h"
#include "game/meta/offers/chainoffers/ChainOffersConfig.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

class ChainOfferSlot;

/// A chain whose end record went, named by its id and the start of its window.
struct ChainOffersEndSent {
    std::string ChainOfferId;
    DateTime StartDate;
    /// The id of the end record kept for it here, until a write holds it; not saved. Empty for an end that went
    /// elsewhere, or that a write of an earlier start holds.
    EventId RecordId;

    void Describe(Fields& fields);
};

/// What the backend keeps of the chain: the progress, not the slots, which the configuration gives again.
struct ChainOffersBackendState {
    int CurrentSlotIndex = 0;
    int NumberOfSlotsClaimed = 0;
    /// Unix seconds, on the server's clock, at which the chain was built from the configuration.
    int64_t EnrollmentDate = 0;
    std::string ChainOfferId;
    /// Whether the chain's end record went, from the device that sent it, so that another device sends it no second
    /// time. A copy written by an older version holds none, and an older version reading it passes it by.
    std::optional<bool> EndReported;
    /// The latest chains whose end went, from whichever device, so that a device still holding one of them, or keeping
    /// it aside, sends no end of its own once the copy has moved on to a later chain. A copy of an older version holds
    /// none.
    std::vector<ChainOffersEndSent> EndsSent;

    void Describe(Fields& fields);
};

/// The progress of a chain that another has taken the place of, kept by its window, so that a clock that comes back
/// into that window finds the chain where it was left and pays none of its slots again.
struct ChainOffersKeptChain {
    DateTime StartDate;
    std::string ChainOfferId;
    int CurrentSlotIndex = 0;
    int NumberOfSlotsClaimed = 0;
    bool HasSeenAutomaticScreen = false;
    int64_t EnrollmentDate = 0;
    /// Whether its start record and its end record have been kept; a chain kept by an older file had sent its start.
    std::optional<bool> StartReported;
    std::optional<bool> EndReported;
    /// The end of its window.
    DateTime EndDate;
    /// Its end record as the chain stood when another took its place, for a chain that had started and not ended: it
    /// goes once the chain's window has closed for good, and is dropped if the chain comes back.
    std::optional<Json> EndRecord;
    /// When a start first found the clock past its window, as `ChainOffersState::EndFoundAt`.
    std::optional<DateTime> EndFoundAt;
    /// As `ChainOffersState::MadeOnAClockAhead` and `MadeOnTheDevicesOwnClock`.
    bool MadeOnAClockAhead = false;
    bool MadeOnTheDevicesOwnClock = false;

    void Describe(Fields& fields);
};

/// Where the chain of a window stood when the services last held it, as far as this device knows.
struct ChainOffersClaimsSent {
    DateTime StartDate;
    std::string ChainOfferId;
    int CurrentSlotIndex = 0;
    int NumberOfSlotsClaimed = 0;

    void Describe(Fields& fields);
};

/// The chain of offer slots of the current week, and the walk along it: the current slot, claiming, and coming round
/// again from the loop start after the last slot.
class ChainOffersState : public IGameState, public ISnapshotGameState, public IGameStateSerializationListener {
public:
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Keeps only the latest `MaxEndsSent` of a file.
    void OnAfterDeserialize() override;
    std::string_view ServerStateKey() const override { return "ChainOffers"; }
    std::string_view LegacyNamespace() const override { return "Pitfold.Game.LocalSave.States.Meta"; }

    std::optional<Json> CreateServerSnapshot() override;
    /// Never throws: a snapshot that cannot be applied is logged and leaves the state as far as it got.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The same with the copy that the player chose over this device's progress: the chain of its window comes down
    /// with the copy's claims alone, since what was claimed here went with the rest of this device's progress.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// Whether the last snapshot taken in was refused for a count out of bounds; the state is then left as it was.
    bool WasReadOutOfBounds() const override { return _readOutOfBounds || IGameState::WasReadOutOfBounds(); }
    /// Keeps, for the chain held, how far the services' copy has it (`ClaimsSent`).
    void NoteTheServicesCopy(const Json& copy) override;
    std::function<void()> NoteTheServicesCopyToCome(const Json& copy) override;

    /// Validates, and makes the current slot Claimable.
    void Initialize();
    void Validate();
    /// Where the window position `visualIndex` falls in a chain of `totalSlots` that starts again at `loopStartIndex`.
    static int GetLoopedIndex(int visualIndex, int loopStartIndex, int totalSlots);
    std::shared_ptr<ChainOfferSlot> GetCurrentSlot() const;
    /// Exactly `maxVisible` slots from the current one on; a short loop repeats.
    std::vector<std::shared_ptr<ChainOfferSlot>> GetVisibleSlots(int maxVisible) const;
    std::shared_ptr<ChainOfferSlot> GetLastSlotInVisibleRange(int visibleCount) const;
    /// Claims the current slot and moves on; a slot that cannot be claimed changes nothing, nor does any while the
    /// chain waits for the services' copy.
    void ClaimRewardFromSlot(const std::shared_ptr<ChainOfferSlot>& slot);
    /// Whether the chain's own file was lost and the services' copy of it has not come yet: the chain held stands in
    /// for the player's, and knows nothing of the slots paid in it, so none is offered or paid until the copy comes.
    static bool IsHeldForTheServicesCopy();
    void ForceCurrentIndex(int index);
    /// Keeps the progress of the chain held now aside, before another takes its place.
    void KeepChainProgress();
    /// Takes the kept progress of that window's chain, if there is one.
    std::optional<ChainOffersKeptChain> TakeKeptChain(DateTime startDate, std::string_view chainOfferId);
    /// Whether the window starting at `startDate` never had a chain here while a later window did: a clock set back
    /// from that later window shows it. Its chain is a chain the player would never have been offered, and is not.
    /// So is a window whose chain's end went, as `EndsSent` names it, where this device holds or keeps no chain of it.
    /// A later chain taken up on a clock that ran ahead passes no window by: the weeks before it are still to come.
    bool IsAWindowPassedBy(DateTime startDate) const;
    /// On the services' clock, at a start in the window from `startDate`: a chain, held or kept aside, that was taken
    /// up on the device's own clock in a later window was taken up on a clock that ran ahead, and is marked so. True if
    /// it marked one.
    bool MarkTheChainsOfAClockAhead(DateTime startDate);
    /// Whether the game's clock is the services' own, as they last answered, with the device's clock not moved since.
    static bool IsOnTheServicesClock();
    /// Marks the state for the next upload, and asks the backend's inventory to send what is pending.
    static void SaveAndSyncWithBackend();
    /// Whether the chain held has kept its start record, and its end record. A file of an older version, which marked
    /// neither, sent the start as it made the chain and the end at the claim that took it to its last slot; it also
    /// sent the end of a window that closed while the game ran, which nothing in the file tells.
    bool HasReportedStart() const;
    bool HasReportedEnd() const;
    bool IsCompleted() const { return !Slots.empty() && NumberOfSlotsClaimed >= int(Slots.size()); }
    /// Keeps the end record of the chain held, once, where its start went and its end has not: marked, and held back
    /// until a write of the state lets it go, as completed once every slot is claimed and else as expired. True if it
    /// kept one.
    bool KeepEndRecord();
    /// At a start: ends the chains, held or kept aside, whose windows have closed for good. The clock is the player's
    /// to move, so a start that finds the clock past a chain's window only marks when it did: the clock may have run
    /// ahead, and put right it brings the chain back to be claimed on. A later start that finds the clock past the
    /// window still, a day on from that mark, ends the chain with what it had then. True if it kept an end record.
    bool EndTheChainsOfClosedWindows(DateTime now);
    /// Marks as ended the chain, held or kept aside, that the services' copy says has sent its end from another
    /// device, or names among the latest whose end went. True if it marked one.
    bool TakeTheEndSentElsewhere(const ChainOffersBackendState& copy);
    /// Notes that the end of the chain of `chainOfferId` in the window from `startDate` went, here under the record
    /// `recordId` or elsewhere, keeping the latest `MaxEndsSent` windows.
    void NoteEndSent(std::string_view chainOfferId, DateTime startDate, EventId recordId = {});
    /// Whether the end of that chain is noted as sent.
    bool IsEndNotedSent(std::string_view chainOfferId, DateTime startDate) const;

    std::string ChainOfferId;
    DateTime StartDate;
    DateTime EndDate;
    float DebugTimeOffsetSeconds = 0;
    std::vector<std::shared_ptr<ChainOfferSlot>> Slots;
    int CurrentSlotIndex = 0;
    int NumberOfSlotsClaimed = 0;
    int LoopStartIndex = 0;
    ChainOfferLayoutType LayoutType = ChainOfferLayoutType::JungleTreasure;
    bool HasSeenAutomaticScreen = false;
    int64_t EnrollmentDate = 0;
    /// The chains of other windows that the player has claimed in or seen, the latest few; kept on this device only.
    std::vector<ChainOffersKeptChain> KeptChains;
    std::optional<bool> StartReported;
    std::optional<bool> EndReported;
    /// When a start first found the clock past the window of the chain held, which has not ended yet.
    std::optional<DateTime> EndFoundAt;
    /// Whether the chain held was taken up a month or more past the window of the chain held before it, as a clock
    /// that ran ahead takes one up (the bound the events judge a join ahead by): its claims stay with it for when its
    /// week really comes, while the weeks before it get their own chains. One taken up from the week before is not.
    bool MadeOnAClockAhead = false;
    /// Whether the chain held was taken up on the device's own clock, before the services answered or with the clock
    /// moved since: nothing then told whether it stood ahead, as it may on a device's very first chain.
    bool MadeOnTheDevicesOwnClock = false;
    /// How far the services last held the chain held, kept on this device only: claims past it never went up. None for
    /// a chain made before this was kept, or brought back from aside, whose claims count as sent.
    std::optional<ChainOffersClaimsSent> ClaimsSent;
    /// The start and end records of the chains, kept from the write that holds their marks until the collector has
    /// them.
    std::vector<KeptEndRecord> EndRecords;
    /// The latest chains whose end went, from here or from another device, as the services' copy carries them.
    std::vector<ChainOffersEndSent> EndsSent;
    static constexpr size_t MaxEndsSent = ValueBounds::MaxItemsOf("ChainOffers", "EndsSent");

    /// After a claim, once the chain has moved on, with the slot that was claimed.
    Event<std::shared_ptr<ChainOfferSlot>> OnSuccessfulSlotClaim;

private:
    void TakeServerSnapshot(const std::string& json, bool whole);
    /// On the other device's progress, chosen with its chain of another window: the claims made here on the chain held
    /// that never went up are to be had again, since their goods went with this device's progress.
    void TakeTheClaimsNotSentBack();
    void AdvanceToNextSlot();
    /// Gives a chain kept aside unended by an older file the window's end and the end record that it lacks. True if
    /// it gave any.
    bool GiveOlderKeptChainsTheirEnd();

    bool _readOutOfBounds = false;
};

} // namespace pitfold
