#include "game/meta/seasonpass/SeasonPassState.h"

#include "core/Log.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/config/SeasonPassConfig.h"
#include "game/meta/seasonpass/model/ModelProvider.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {

void SeasonPassState::Describe(Fields& fields) {
    fields("PreviousSeasonPass", PreviousSeasonPass, Mark::OmitNull);
    fields("CurrentSeasonPass", CurrentSeasonPass, Mark::OmitNull);
    fields("PurchasedSeasonPasses", PurchasedSeasonPasses, Mark::Replace);
}

std::optional<Json> SeasonPassState::CreateServerSnapshot() {
    const std::optional<SeasonPassBackendModel> snapshot =
        BackendModelConvertor::ToBackendModel(this, PurchasedSeasonPasses);
    if (!snapshot) return std::nullopt;
    return ToJson(*snapshot);
}

namespace {

/// Past the month after the clock's month: no season of the right clock begins that far on.
constexpr int SeasonAheadDays = 62;

/// A season joined here that the chosen progress never joined: its stages go with the wallet they paid into, but the
/// join stays, and with it a pass bought here and an end that the right clock found here. Without the join the season
/// would be made afresh at the next start, with the pass that was paid for on sale again.
std::shared_ptr<SeasonPassModel> JoinedAfresh(const SeasonPassModel& played) {
    auto season = ModelProvider::CreateModel(ConfigProvider::GetConfigObjectAt(played.StartDate));
    if (!season || season->StartDate != played.StartDate) return nullptr;
    season->EnrollmentDate = played.EnrollmentDate;
    season->SetIsEnrolled(true);
    if (played.EndStands()) season->EndFoundAt = played.EndFoundAt;
    return season;
}

/// A season that begins further on than the month after the clock's: only a clock that ran ahead can have joined it.
/// The next month's season is not one: a device whose month turned first may have joined it.
bool IsASeasonAhead(const SeasonPassModel& pass, DateTime now) {
    return pass.StartDate > now + TimeSpan::FromDays(SeasonAheadDays);
}

} // namespace

std::shared_ptr<SeasonPassModel> SeasonPassState::LastSeasonOver() const {
    // Nor is one of the same month: that is the season running now, whose rewards are claimed where it runs.
    if (PreviousSeasonPass && CurrentSeasonPass && PreviousSeasonPass->StartDate >= CurrentSeasonPass->StartDate)
        return nullptr;
    return PreviousSeasonPass;
}

void SeasonPassState::ProcessServerSnapshot(const std::string& json) { TakeServerSnapshot(json, false); }

void SeasonPassState::TakeServerSnapshotWhole(const std::string& json) { TakeServerSnapshot(json, true); }

void SeasonPassState::TakeServerSnapshot(const std::string& json, bool whole) {
    try {
        if (json.empty()) return;
        const auto snapshot = FromJson<SeasonPassBackendModel>(Json::Parse(json));
        // A pass that was never joined is never brought back. The one before it, joined, is: it may have ended on
        // the right clock, and a device without it would make that month's season afresh.
        const bool currentJoined = !snapshot.MilestoneRewardStates.empty() && snapshot.EnrollmentDate != 0;
        const bool previousJoined = snapshot.PreviousPass && !snapshot.PreviousPass->MilestoneRewardStates.empty() &&
                                    snapshot.PreviousPass->EnrollmentDate != 0;
        // Taken whole, a copy that was never joined still says that the wallet coming down with it has nothing of
        // the seasons played here.
        if (!currentJoined && !previousJoined && !whole) return;

        const bool hadPremium = CurrentSeasonPass && CurrentSeasonPass->IsPremiumActive();
        const std::vector<int64_t> ids = snapshot.PurchasedSeasonPassIds.value_or(std::vector<int64_t>{});
        // Each pass is of the season it was joined in, whatever month the clock shows.
        std::shared_ptr<SeasonPassModel> current;
        if (currentJoined) {
            const std::optional<SeasonPassConfigObject> joinedIn =
                ConfigProvider::GetConfigObjectAt(DateTime::FromUnixSeconds(snapshot.EnrollmentDate));
            current = ModelProvider::CreateModelFromBackendModel(
                joinedIn, snapshot, SeasonPassStateExtensions::IsInPurchasedPasses(&ids, joinedIn));
            if (!current) return;
        }
        std::shared_ptr<SeasonPassModel> previous;
        if (previousJoined) {
            const bool previousPremium = std::ranges::count(ids, snapshot.PreviousPass->EnrollmentDate) > 0;
            previous = ModelProvider::CreateModelFromBackendModel(
                ConfigProvider::GetConfigObjectAt(DateTime::FromUnixSeconds(snapshot.PreviousPass->EnrollmentDate)),
                *snapshot.PreviousPass, previousPremium);
        }
        if (!current && !previous && (!whole || previousJoined)) return;

        // One season is held once: a season of the copy that is held here too is folded into the one held here, with
        // every claim of both, the stage the further and the end found anywhere; the newest season is the current one
        // and the newest joined one of the rest the previous one, so a copy of an older month replaces nothing.
        // Taken whole, the copy's seasons come first and stand as they are: the wallet and the rest of the player's
        // progress come from the same device, so a stage claimed only here is still to be claimed over there. A
        // season that this device joined and the copy lacks is kept joined and afresh.
        std::vector<std::shared_ptr<SeasonPassModel>> seasons;
        const DateTime now = SeasonPassProxy::GetSecuredDateTime();
        const std::initializer_list<std::shared_ptr<SeasonPassModel>> order =
            whole ? std::initializer_list<std::shared_ptr<SeasonPassModel>>{current, previous, CurrentSeasonPass,
                                                                            PreviousSeasonPass}
                  : std::initializer_list<std::shared_ptr<SeasonPassModel>>{CurrentSeasonPass, PreviousSeasonPass,
                                                                            current, previous};
        for (const auto& pass : order) {
            if (!pass) continue;
            const bool fromCopy = pass == current || pass == previous;
            const auto held = std::ranges::find(seasons, pass->StartDate, &SeasonPassModel::StartDate);
            if (held == seasons.end() && !whole && fromCopy && IsASeasonAhead(*pass, now)) {
                // A season joined on a clock ahead is paid by the device that holds it when it makes way, and then
                // it is gone from there: an older copy that still holds it would bring it back to be paid again.
                // Only the device that joined it keeps it; it does not come in by an exchange.
                SeasonPassLogger::Log("<b>A copy holds a season of a clock ahead that is not held here: left out</b>");
                continue;
            }
            if (held == seasons.end()) {
                if (!whole || fromCopy || !pass->IsEnrolled())
                    seasons.push_back(pass);
                else if (const auto joined = JoinedAfresh(*pass))
                    seasons.push_back(joined);
            } else if (!whole) {
                SeasonPassStateExtensions::FoldSameSeason(**held, *pass);
            } else if (!fromCopy && pass->EndStands() && !(*held)->EndStands()) {
                // The end that a clock that was right found here stands over any copy.
                (*held)->EndFoundAt = pass->EndFoundAt;
            }
        }
        if (seasons.empty()) return;
        std::ranges::stable_sort(seasons, std::ranges::greater{}, &SeasonPassModel::StartDate);
        // The season of the clock's month stays the current one, whatever later season the copy or this device holds:
        // the game runs it, and a season joined on a clock ahead waits as the previous one for the clock to come to it.
        const auto ofTheClock = std::ranges::find_if(
            seasons, [now](const auto& pass) { return pass->StartDate <= now && now <= pass->EndDate; });
        if (ofTheClock != seasons.end()) std::rotate(seasons.begin(), ofTheClock, ofTheClock + 1);
        CurrentSeasonPass = seasons.front();
        const auto joinedBefore =
            std::ranges::find_if(seasons.begin() + 1, seasons.end(), [](const auto& pass) { return pass->IsEnrolled(); });
        PreviousSeasonPass = joinedBefore == seasons.end() ? nullptr : *joinedBefore;
        // What was bought anywhere stays bought.
        for (const int64_t id : ids)
            if (std::ranges::count(PurchasedSeasonPasses, id) == 0) PurchasedSeasonPasses.push_back(id);
        // A pass bought here holds in the copy's season too.
        if (whole)
            for (const auto& season : seasons)
                if (!season->IsPremiumActive() &&
                    SeasonPassStateExtensions::IsInPurchasedPasses(&PurchasedSeasonPasses, season->StartDate,
                                                                   season->EndDate))
                    SeasonPassStateExtensions::ActivatePremium(*season);
        const bool isPremium = CurrentSeasonPass->IsPremiumActive();
        PfdSaveGame::SetDirty<SeasonPassState>();
        SeasonPassController::ResetSavedViewModel();
        if (isPremium && !hadPremium) SeasonPassController::RegisterEventTrigger();
    } catch (const std::exception& error) {
        Log::Exception(error, "SeasonPassState.ProcessServerSnapshot");
    }
}

void SeasonPassLocalViewState::Describe(Fields& fields) {
    fields("ViewModelSavedModel", ViewModelSavedModel, Mark::OmitNull);
    fields("BadgeViewModelSavedModel", BadgeViewModelSavedModel, Mark::OmitNull);
    fields("InvitationShownForSeason", InvitationShownForSeason, Mark::OmitNull);
}

} // namespace pitfold
