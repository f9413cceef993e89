#include "features/testfeature/TestFeatureController.h"

#include "engine/assets/Assets.h"
#include "features/testfeature/TestFeatureLogicService.h"
#include "features/testfeature/TestFeatureModel.h"
#include "game/meta/framework/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

struct TestFeatureAnalyticsHandler final : MetaFeatureAnalyticsHandler {
    using MetaFeatureAnalyticsHandler::MetaFeatureAnalyticsHandler;
    std::string FeatureAnalyticsId() const override { return "test_feature"; }
};

/// Both copies of the feature share one look.
const std::vector<std::pair<std::string, std::string>> Content = {
    {"features/test/labels.json", R"(["Meta-TeamGardening", "Meta-TeamBattle", "Theme-Default"])"},
    {"features/test/provider.json", R"({"$type": "MetaFeatureAssetProvider"})"},
};

} // namespace

TestFeatureController::TestFeatureController(FeatureId featureId) : MetaFeatureController(featureId) {}

void TestFeatureController::Register(FeatureId featureId) {
    FeatureRegistry::Global().Add({
        .Name = EnumName(featureId),
        .Factory = [featureId]() -> std::shared_ptr<IManagedFeature> {
            MountContent();
            return std::make_shared<TestFeatureController>(featureId);
        },
        .States = {{TestFeatureController(featureId).GetStateType(), true}},
    });
}

void TestFeatureController::MountContent() {
    std::vector<AssetFile> files;
    for (const auto& [path, text] : Content)
        files.push_back({path, [text] { return text; }});
    Assets::Mount("test feature", std::move(files));
}

StateType TestFeatureController::GetStateType() const {
    return GetFeatureId() == FeatureId::TeamGardening ? StateType::Of<TestFeatureState>()
                                                      : StateType::Of<SecondTestFeatureState>();
}

std::shared_ptr<MetaFeatureModel> TestFeatureController::CreateModel() {
    return std::make_shared<TestFeatureModel>(CreateConfig(), std::static_pointer_cast<TestFeatureState>(State()));
}

std::shared_ptr<MetaFeatureAnalyticsHandler> TestFeatureController::CreateAnalyticsHandler() {
    return std::make_shared<TestFeatureAnalyticsHandler>(Model());
}

std::shared_ptr<MetaFeatureLogicService> TestFeatureController::CreateLogicService() {
    return std::make_shared<TestFeatureLogicService>(std::static_pointer_cast<TestFeatureModel>(Model()),
                                                     AnalyticsHandler());
}

} // namespace pitfold
