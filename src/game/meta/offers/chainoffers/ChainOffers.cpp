/*
 * Plugs the chain offers into the game through one registration at the end, which names the boot
 * feature, the saved state, the screens, the switch, the schedule tunable, the home check and the
 * reminders. At each boot the feature builds a controller, if the offers are available, and gives
 * it a badge when there is a home screen to carry one. The home check later finds that controller
 * through the booted feature. The reminders work without the controller, from the tunables and the
 * saved state alone.
 */
#include "game/gameflow/Bootstrapper.h"
#include "game/meta/offers/chainoffers/ChainOffersController.h"
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/chainoffers/ChainOffersStateProvider.h"
#include "game/meta/offers/chainoffers/UIChainOfferBadge.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIScreenId.h"

namespace pitfold {
namespace {

const Prefab<UIChainOfferBadge> BadgeTemplate(std::string("screens/chain/badge"));

/// The chain offers for this boot of the game scene: a controller once the player has reached them, and its badge.
class ChainOffersFeature final : public IBootedFeature {
public:
    ChainOffersFeature() {
        // Leaves both members empty, which is why Dispose and the home check test them before use.
        if (!ChainOffersProxy::IsAvailable()) return;
        _controller = std::make_shared<ChainOffersController>(Lifetime());
        const Ref<UIManager> screens = ChainOffersServices::Screens();
        if (!screens || !screens->Home || !screens->Home->BadgeManager()) {
            // The controller still gets its call when there is nowhere to put a badge, with an
            // empty reference in its place.
            _controller->InitializeViews({});
            return;
        }
        _badge = BadgeTemplate.Instantiate();
        _badge->GetNode()->SetName("ChainOffersButton");
        // The badge is initialised before the manager and the controller receive it, so neither is
        // handed a half-built one.
        _badge->Init();
        screens->Home->BadgeManager()->RegisterBadge(_badge, true);
        _controller->InitializeViews(_badge);
    }

    void Dispose() override {
        // The controller goes first, since it was given the badge and could otherwise still reach
        // for a destroyed node.
        if (_controller) _controller->Dispose();
        if (_badge) _badge->GetNode()->Destroy();
    }

    const std::shared_ptr<ChainOffersController>& Controller() const { return _controller; }

private:
    std::shared_ptr<ChainOffersController> _controller;
    Ref<UIChainOfferBadge> _badge;
};

Task<> CheckChainOffers() {
    const auto feature = ChainOffersServices::Boot()->Feature<ChainOffersFeature>();
    // Availability is asked again because it may have changed since boot, and a controller made
    // then says nothing about now.
    if (feature && feature->Controller() && ChainOffersProxy::IsAvailable())
        co_await feature->Controller()->TryShowScreenAutomatically();
}

/// The next week's chain when it opens, in the look that its layout gives it; and a day before this one ends.
void ProposeChainReminders(DateTime utcNow, std::vector<Notification>& notifications) {
    if (const std::string schedule = ChainOffersProxy::ScheduleString(); !schedule.empty()) {
        const DateTime start = ChainOffersScheduleProcessor::GetStartAndEndDate(schedule, utcNow).first;
        // Only a start still ahead is announced; when the schedule gives the start of a running
        // chain, that moment has passed and no reminder is added.
        if (utcNow < start) {
            // The layout is looked up for the start date, not for today, since the reminder must
            // name the look of the chain that will open then. Index 0 is the jungle look, and any
            // other index counts as endless.
            const bool isEndless =
                ChainOffersStateProvider::GetLayoutIndexFromConfig(ChainOffersProxy::LayoutConfigString(), start) != 0;
            notifications.emplace_back(isEndless ? PfdNotificationIDs::EndlessTreasureOfferAvailable
                                                 : PfdNotificationIDs::JungleTreasureOfferAvailable,
                                       start);
        }
    }
    // The ending comes from the saved chain rather than the schedule, so a player with no saved
    // state gets no such reminder. The look is likewise the saved one.
    if (const std::shared_ptr<ChainOffersState> state = PfdSaveGame::TryGet<ChainOffersState>())
        NotificationProcessorUtils::TryCreateEventEnding(utcNow,
                                                         state->LayoutType == ChainOfferLayoutType::JungleTreasure
                                                             ? PfdNotificationIDs::JungleTreasureEndingSoon
                                                             : PfdNotificationIDs::EndlessTreasureEndingSoon,
                                                         state->EndDate, notifications);
}

// Runs the schedule through the same reader that the reminders use and drops the dates. The fixed
// moment keeps the result independent of the day on which the check runs.
void CheckSchedule(const std::string& schedule) {
    (void)ChainOffersScheduleProcessor::GetStartAndEndDate(schedule, DateTime::UnixEpoch());
}

// Nothing refers to this object by name: constructing it during static initialisation is what
// registers the feature. The entries are therefore functions to be called later, and the feature
// itself is first built when Boot is called.
const FeatureRegistrar Registered({
    .Name = "ChainOffers",
    .Boot = [] { return std::make_shared<ChainOffersFeature>(); },
    .States = {{.Type = StateType::Of<ChainOffersState>(),
                .OwnFile = true,
                .PlayerDataKey = ChainOffersController::USER_DATA_CHAIN_OFFERS_STATE,
                .Record = GameRecordType::UpdateChainOffersState}},
    .Screens = {{UIScreenId::ChainOffersJungleTreasureScreen, "screens/chain/jungle"},
                {UIScreenId::ChainOffersEndlessTreasureScreen, "screens/chain/endless"}},
    .KillSwitch = "CHAIN_OFFERS_ENABLED",
    .Tunables = {{"CHAIN_OFFERS_SCHEDULE_CONFIG", "1_8_168", CheckSchedule}},
    .HomeChecks = {{"CheckChainOffers", CheckChainOffers}},
    .PreloadPlayerData = ChainOffersController::PreloadData,
    .EventNotifications = {{"ChainOffers", ProposeChainReminders}},
});

} // namespace
} // namespace pitfold
