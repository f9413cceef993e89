#pragma once

#include "game/meta/seasonpass/ui/SeasonPassSavedModels.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"

namespace pitfold {

/// The season pass: this season's and the one before, and the enrolment dates of the passes whose premium path was
/// bought. The backend keeps a compact snapshot of it, from which the configuration rebuilds the rest.
class SeasonPassState : public IGameState, public ISnapshotGameState {
public:
    void Describe(Fields& fields) override;
    std::string_view ServerStateKey() const override { return "SeasonPass"; }
    std::string_view LegacyNamespace() const override { return "Tarvo.Pitfold"; }

    std::optional<Json> CreateServerSnapshot() override;
    /// Never throws: a snapshot that cannot be used is logged and changes nothing.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The copy's seasons as they stand, with nothing of the seasons played here folded in; only a pass bought here
    /// and an end found here stay.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// A start that has nothing new takes the services' seasons as they stand, as the player who keeps the other device's
    /// progress does: what it claimed went up, and a copy kept over it elsewhere comes with a wallet without those goods.
    void TakeServerSnapshotOverWhatWasSent(const std::string& json) override { TakeServerSnapshot(json, true); }

    bool IsFirstSeasonPass() const { return !PreviousSeasonPass; }
    /// The season kept as the previous one, if it is over on this clock. One that begins after the current season was
    /// joined on a clock that ran ahead, and waits for the clock to come to it again: it is no last season, and none
    /// of its rewards are offered as left behind.
    std::shared_ptr<SeasonPassModel> LastSeasonOver() const;

    std::shared_ptr<SeasonPassModel> PreviousSeasonPass;
    std::shared_ptr<SeasonPassModel> CurrentSeasonPass;
    std::vector<int64_t> PurchasedSeasonPasses;

private:
    void TakeServerSnapshot(const std::string& json, bool whole);
};

/// What the season pass's screens showed last. It never leaves the device.
class SeasonPassLocalViewState : public IGameState {
public:
    void Describe(Fields& fields) override;
    std::string_view LegacyNamespace() const override { return "Tarvo.Pitfold"; }

    std::optional<SeasonPassViewModelSavedModel> ViewModelSavedModel;
    std::optional<SeasonPassBadgeViewModelSavedModel> BadgeViewModelSavedModel;
    /// The start of the season whose invitation has shown, so that only its first showing takes a home visit.
    std::optional<DateTime> InvitationShownForSeason;
};

} // namespace pitfold
