#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/GameManager.h"
#include "game/gameflow/UIManager.h"
#include "game/meta/framework/FeatureRegistration.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/UIClassicRaceButton.h"
#include "game/meta/races/classicrace/UISubmarineRaceBanner.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIScreenId.h"

namespace pitfold {
namespace {

const Prefab<UIClassicRaceButton> ButtonTemplate(std::string("screens/races/classic/home_button"));
const Prefab<UISubmarineRaceBanner> BannerTemplate(std::string("screens/races/classic/banner"));

/// What the race puts into one game scene: its home button and its start-game banner. The manager itself outlives
/// the scene.
class ClassicRaceScene final : public Object, public IBootedFeature {
public:
    ClassicRaceScene() {
        const Ref<UIManager> screens = UIManager::Instance();
        if (!screens || !screens->Home || !screens->Home->BadgeManager()) return;
        _button = ButtonTemplate.Instantiate();
        _button->GetNode()->SetName("ClassicRaceButton");
        _button->Init();
        screens->Home->BadgeManager()->RegisterBadge(_button, true);
        if (const Ref<UIBannerManager> banners = UIBannerManager::Instance()) {
            _banner = BannerTemplate.Instantiate();
            _banner->GetNode()->SetActive(false);
            banners->RegisterBanner(BannerPlacement::StartLevel, _banner);
        }
        if (const Ref<ClassicRaceManager> manager = ClassicRaceManager::Instance())
            manager->IsEventAvailableWithoutConsideringConnectivityChanged.Subscribe(
                this, [this](bool) { OnAvailabilityChanged(); });
    }

    void Dispose() override {
        if (_banner && UIBannerManager::HasInstance())
            UIBannerManager::Instance()->UnregisterBanner(BannerPlacement::StartLevel, _banner);
        if (_banner) _banner->GetNode()->Destroy();
        if (_button) _button->GetNode()->Destroy();
    }

private:
    /// On the home screen only, once its own checks are done.
    void OnAvailabilityChanged() {
        const Ref<GameManager> game = GameManager::Instance();
        const Ref<ClassicRaceManager> manager = ClassicRaceManager::Instance();
        if (!game || !manager || !_button || game->HasGameStarted || game->IsInHomeAnimationsLoop()) return;
        manager->UpdateButtonAndLeaveEventIfAppropriate(_button);
        manager->UpdateAndDisplayProgression();
    }

    Ref<UIClassicRaceButton> _button;
    Ref<UISubmarineRaceBanner> _banner;
};

Task<> CheckSubmarine() {
    if (const Ref<ClassicRaceManager> manager = ClassicRaceManager::Instance()) co_await manager->CheckSubmarine();
}

Task<> CheckScreensToOpen() {
    if (const Ref<ClassicRaceManager> manager = ClassicRaceManager::Instance()) co_await manager->CheckScreensToOpen();
}

/// Two hours into a race's window for a player who has not joined it, or else into the next one.
void ProposeRaceStart(DateTime utcNow, std::vector<Notification>& notifications) {
    const Ref<ClassicRaceManager> manager = ClassicRaceManager::Instance();
    if (!manager || !manager->IsEventAvailable()) return;
    NotificationProcessorUtils::TryCreateEventStartOrNext(
        utcNow, PfdNotificationIDs::SubmarineRaceStart, manager->GetEventStartTime(utcNow), manager->IsParticipating(),
        manager->HasOnboardingPopupEverBeenShown(), manager->GetNextEventStartTime(utcNow), notifications);
}

bool WillDisplayClassicRacePopup() {
    const Ref<ClassicRaceManager> manager = ClassicRaceManager::Instance();
    return ABTestManager::Instance && ABTestManager::Instance->ClassicRaceEnabled() && manager &&
           manager->WillDisplayClassicRacePopup();
}

const FeatureRegistrar Registered({
    .Name = "ClassicRace",
    .Boot = [] { return std::make_shared<ClassicRaceScene>(); },
    .Screens = {{UIScreenId::SubmarineRaceOnboarding, "screens/races/classic/onboarding"},
                {UIScreenId::SubmarineRaceProgression, "screens/races/classic/progression"},
                {UIScreenId::SubmarineRaceInfo, "screens/races/classic/info"}},
    .HomeChecks = {{"CheckSubmarine", CheckSubmarine}},
    .ScreensToOpen = {{"ClassicRace", CheckScreensToOpen}},
    .PlayLocks = {{"ClassicRace", WillDisplayClassicRacePopup}},
    .EventNotifications = {{"ClassicRace", ProposeRaceStart}},
});

} // namespace
} // namespace pitfold
