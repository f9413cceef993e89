/*
 * Wires the test feature into the template: registration adds an entry to the global registry, and
 * its factory mounts the content and then makes a controller. The controller's Create methods
 * supply the template with this feature's own config, model, handlers and logic service. They work
 * on one chain of types: GetStateType chooses the saved state, CreateModel joins that state with a
 * new config, and the other parts take the model. The pointer casts along the chain are unchecked,
 * so a change to what one method returns has to be matched in those that cast it.
 */
#include "features/testfeature/TestFeatureController.h"

#include "engine/assets/Assets.h"
#include "features/testfeature/TestFeatureItemHandler.h"
#include "features/testfeature/TestFeatureLogicService.h"
#include "features/testfeature/TestFeatureModel.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureNotificationsHandler.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

struct TestFeatureAnalyticsHandler final : MetaFeatureAnalyticsHandler {
    using MetaFeatureAnalyticsHandler::MetaFeatureAnalyticsHandler;
    // Does not depend on the FeatureId, so both copies of the feature report under the same name.
    std::string FeatureAnalyticsId() const override { return "test_feature"; }
};

/// A reminder two hours into a window that the player has not joined, or else into the next one; for a player who
/// has joined, one a day before the end.
struct TestFeatureNotificationsHandler final : MetaFeatureNotificationsHandler {
    using MetaFeatureNotificationsHandler::MetaFeatureNotificationsHandler;

    std::vector<Notification> ScheduleNotifications(DateTime nowUtc, bool isParticipating) override {
        std::vector<Notification> notifications;
        // Called for joined players too: the helper gets the flag and both start dates and does
        // the choosing, while the ending reminder is held back here by the if.
        NotificationProcessorUtils::TryCreateEventStartOrNext(nowUtc, PfdNotificationIDs::TeamGardeningStart,
                                                              Model->StartDate, isParticipating, false,
                                                              Model->NextStartDate, notifications);
        if (isParticipating)
            NotificationProcessorUtils::TryCreateEventEnding(nowUtc, PfdNotificationIDs::TeamGardeningEnding,
                                                             Model->EndDate, notifications);
        return notifications;
    }
};

/// Both copies of the feature share one look: a flower and its counter and, in the driver, the template's screens and
/// a badge with a star. Without a home screen to stand on, as in most tests, a badge would keep the feature off.
std::vector<std::pair<std::string, std::string>> Content(bool withScreens) {
    // This fragment is spliced into the middle of the provider's JSON object, so it has to end
    // with a comma. Without screens an empty string takes its place and the object still parses.
    const std::string screens = R"("badge": "features/test/badge",
        "onboardingScreen": "screens/meta/template/onboarding", "infoScreen": "screens/meta/template/info",
        "mainScreen": "screens/meta/template/main", "cooldownScreen": "screens/meta/template/cooldown",
        "finishedScreen": "screens/meta/template/finished", "rewardScreen": "screens/meta/template/reward", )";
    // The files refer to each other by path or id: the provider names the flower list and the
    // counter, and both of these name S_GardenFlower, which has to match
    // TestFeatureItemHandler::FlowerId. The badge file is in the list even without screens, but
    // then the provider does not point to it.
    return {
        {"features/test/labels.json", R"(["Meta-TeamGardening", "Meta-TeamBattle", "Theme-Default", "Theme-Test"])"},
        {"features/test/provider.json", R"({"$type": "MetaFeatureAssetProvider", )" + (withScreens ? screens : "") +
                                            R"("specialItemList": "features/test/flowers",
            "SpecialItemUIDisplayReference": "features/test/counter"})"},
        {"features/test/badge.json",
         R"({"use": "screens/meta/template/badge", "icon": "emoji:⭐", "feature": "Team Gardening"})"},
        {"features/test/flowers.json", R"({ "ItemDefinitions": ["S_GardenFlower"] })"},
        {"features/test/counter.json", R"({ "use": "screens/level/hud/counter", "id": "S_GardenFlower",
            "icon": "icon:items/features/test/S_GardenFlower" })"},
        {"items/features/test/S_GardenFlower.json", R"({ "use": "level/items/pickup", "size": 0.4,
            "model": { "parts": [
              { "cylinder": [0.05, 0.3], "color": "#3f9a2a" },
              { "sphere": [0.16, 0.06, 0.09], "at": [0, 0.34, 0.13], "ring": 6, "color": ["#ff7ab8", "#ffd0e6"] },
              { "sphere": 0.08, "at": [0, 0.36, 0], "color": "#ffcf26" } ] } })"},
    };
}

} // namespace

TestFeatureController::TestFeatureController(FeatureId featureId) : MetaFeatureController(featureId) {}

void TestFeatureController::Register(FeatureId featureId, bool withScreens) {
    // The entry is named after the id, so the two copies register under different names. A
    // temporary controller is made just to ask which state type belongs to the id, which keeps
    // that choice in GetStateType alone.
    FeatureRegistry::Global().Add({
        .Name = EnumName(featureId),
        .Factory = [featureId, withScreens]() -> std::shared_ptr<IManagedFeature> {
            // Mounting waits until the factory runs and comes before the controller is made, so
            // the content is in place for whatever the controller loads. It is repeated each time
            // the factory is called.
            MountContent(withScreens);
            return std::make_shared<TestFeatureController>(featureId);
        },
        .States = {{TestFeatureController(featureId).GetStateType(), true}},
    });
}

void TestFeatureController::MountContent(bool withScreens) {
    std::vector<AssetFile> files;
    // Each loader keeps its own copy of the text, because the vector that Content returns lives
    // only as long as this loop.
    for (const auto& [path, text] : Content(withScreens))
        files.push_back({path, [text] { return text; }});
    Assets::Mount("test feature", std::move(files));
}

// Two copies running side by side need different state types, or they would share one save. Any id
// other than TeamGardening gets the second type, so a third copy would need a type and a branch of
// its own.
StateType TestFeatureController::GetStateType() const {
    return GetFeatureId() == FeatureId::TeamGardening ? StateType::Of<TestFeatureState>()
                                                      : StateType::Of<SecondTestFeatureState>();
}

// Init has to run before the config is handed out, since the ladder is empty until then and the
// model takes its last step.
std::shared_ptr<MetaFeatureConfig> TestFeatureController::CreateConfig() {
    auto config = std::make_shared<TestFeatureConfig>();
    config->Init(GetFeatureId());
    return config;
}

// Builds its own config through CreateConfig, so each model starts from values read at that
// moment. The state cast holds for both ids because SecondTestFeatureState derives from
// TestFeatureState.
std::shared_ptr<MetaFeatureModel> TestFeatureController::CreateModel() {
    return std::make_shared<TestFeatureModel>(std::static_pointer_cast<TestFeatureConfig>(CreateConfig()),
                                              std::static_pointer_cast<TestFeatureState>(State()));
}

std::shared_ptr<MetaFeatureAnalyticsHandler> TestFeatureController::CreateAnalyticsHandler() {
    return std::make_shared<TestFeatureAnalyticsHandler>(Model());
}

std::shared_ptr<MetaFeatureItemHandler>
TestFeatureController::CreateItemHandler(const std::shared_ptr<MetaFeatureAssetProvider>& assetProvider,
                                         const std::shared_ptr<MetaFeatureModel>& model) {
    // The cast expects a model that came from CreateModel, the only kind this controller makes.
    return std::make_shared<TestFeatureItemHandler>(assetProvider, std::static_pointer_cast<TestFeatureModel>(model));
}

std::shared_ptr<MetaFeatureNotificationsHandler> TestFeatureController::CreateNotificationsHandler() {
    return std::make_shared<TestFeatureNotificationsHandler>(Model());
}

std::shared_ptr<MetaFeatureLogicService> TestFeatureController::CreateLogicService() {
    return std::make_shared<TestFeatureLogicService>(std::static_pointer_cast<TestFeatureModel>(Model()),
                                                     AnalyticsHandler());
}

} // namespace pitfold
