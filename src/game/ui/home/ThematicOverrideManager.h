#pragma once

#include "engine/assets/AssetRef.h"
#include "game/util/SingletonMB.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

class FallingItemList;
class Sprite;

enum class OverridableFeature { Unassigned, TreasureHunt };
enum class OverridableElement { ItemTemplateList, BackgroundSprite };
enum class ThematicEvent { Unassigned, JapanWeek, Easter };
ENUM_NAMES(ThematicEvent, Unassigned, JapanWeek, Easter)

/// What one seasonal theme dresses features in.
class ThematicOverrideEvent : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Logs an error if none was set.
    ThematicEvent GetThematicEvent() const;
    /// Null when the theme has nothing for that.
    virtual std::shared_ptr<Asset> GetAssetFromFeature(OverridableFeature feature,
                                                       OverridableElement element) const = 0;

private:
    ThematicEvent thematicEvent = ThematicEvent::Unassigned;
};

class TreasureHuntOverride : public ThematicOverrideEvent {
public:
    void Describe(Fields& fields) override;
    std::shared_ptr<Asset> GetAssetFromFeature(OverridableFeature feature, OverridableElement element) const override;

private:
    AssetRef<Sprite> backgroundSprite;
    AssetRef<FallingItemList> itemTemplatesList;
};

/// Knows, from a remote schedule, which features are themed just now.
class ThematicOverrideManager : public SingletonMB<ThematicOverrideManager> {
public:
    void Describe(Fields& fields) override;

    /// Raises `OnInitialized` whatever comes of it.
    void Initialize();
    /// `theme` is `Unassigned` when it is not.
    bool IsFeatureOverriden(OverridableFeature feature, ThematicEvent& theme) const;

    /// Null unless the feature is themed, and the theme has a `T` for that element.
    template <class T>
    std::shared_ptr<T> TryGetAsset(OverridableFeature feature, OverridableElement element, ThematicEvent& theme) const {
        auto asset = std::dynamic_pointer_cast<T>(FindAsset(feature, element, theme));
        if (!asset) theme = ThematicEvent::Unassigned;
        return asset;
    }

    Event<> OnInitialized;

private:
    struct LeanThematicOverrideConfig {
        OverridableFeature featureId{};
        ThematicEvent thematicId{};
        /// Indexed by the ISO week.
        std::vector<int> week;
        EventSchedule startDate;
    };

    static std::vector<LeanThematicOverrideConfig> ParseConfig(const std::string& text);
    std::shared_ptr<Asset> FindAsset(OverridableFeature feature, OverridableElement element,
                                     ThematicEvent& theme) const;

    std::vector<std::shared_ptr<ThematicOverrideEvent>> thematicOverrides;
    std::map<ThematicEvent, std::shared_ptr<ThematicOverrideEvent>> thematicOverrideDict;
    /// The first that applies wins.
    std::vector<LeanThematicOverrideConfig> leanConfig;
};

} // namespace pitfold
