#pragma once

#include "game/meta/template/MetaFeatureController.h"

namespace pitfold {

/// A small feature that proves the template: the player joins from its onboarding screen, gathers stars by winning
/// levels, and wins the cycle, with a reward, at three; its levels hold flowers to swallow, counted on the HUD. It is
/// switched on by the same remote values as any feature. It is built into the tests and into a driver of their own,
/// never into the game.
class TestFeatureController : public MetaFeatureController {
public:
    /// `FeatureId::TeamGardening`, which no shipped feature uses, unless a test needs a second one.
    explicit TestFeatureController(FeatureId featureId = FeatureId::TeamGardening);

    /// Registers it, so that every feature manager made from now on has one, with its content in the catalogue. Its
    /// badge and screens need the game's home screen.
    static void Register(FeatureId featureId = FeatureId::TeamGardening, bool withScreens = false);
    static void MountContent(bool withScreens = false);

    StateType GetStateType() const override;

protected:
    std::shared_ptr<MetaFeatureConfig> CreateConfig() override;
    std::shared_ptr<MetaFeatureModel> CreateModel() override;
    std::shared_ptr<MetaFeatureAnalyticsHandler> CreateAnalyticsHandler() override;
    std::shared_ptr<MetaFeatureLogicService> CreateLogicService() override;
    std::shared_ptr<MetaFeatureItemHandler>
    CreateItemHandler(const std::shared_ptr<MetaFeatureAssetProvider>& assetProvider,
                      const std::shared_ptr<MetaFeatureModel>& model) override;
    std::shared_ptr<MetaFeatureNotificationsHandler> CreateNotificationsHandler() override;
};

} // namespace pitfold
