#pragma once

#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"
#include "game/config/tunables/TunableRecords.h"

namespace pitfold {

/// A feature's button in one of the home page's two columns.
class IMetaFeatureBadge {
public:
    virtual ~IMetaFeatureBadge() = default;
    /// For the badge manager, which decides what is shown where.
    virtual void SetVisible(bool active, Ref<Node> parent, int siblingIndex) = 0;
    virtual MetaFeatureBadgePosition Position() const = 0;
    virtual bool ShouldBeVisible() const = 0;
};

class UIMetaFeatureBadgeBase : public Component, public IMetaFeatureBadge {
public:
    void SetVisible(bool active, Ref<Node> parent, int siblingIndex) override;
    bool ShouldBeVisible() const override { return _shouldBeVisible; }
    /// A change has the columns laid out again.
    virtual void SetShouldBeVisible(bool visible);
    void TriggerManualRefresh();
    /// Keeps what the badge was made from loaded for as long as it lives.
    void SetHandle(std::shared_ptr<Asset> handle) { _assetHandle = std::move(handle); }

protected:
    void OnDestroy() override;

private:
    bool _shouldBeVisible = false;
    std::shared_ptr<Asset> _assetHandle;
};

/// A badge that lies in the home page from the start, and decides by itself when it shows.
class UILegacyFeatureBadge : public UIMetaFeatureBadgeBase {
public:
    virtual void Init() = 0;

    /// Tells `unlockAction` whether the player has reached `level`, and if not, tells it again when they do.
    bool LevelUnlock(int level, std::function<void(bool unlocked)> unlockAction);

    Event<> OnDestroyEvent;

protected:
    void OnDestroy() override;
};

} // namespace pitfold
