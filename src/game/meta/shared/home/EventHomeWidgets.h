#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class IBanner;
class UILegacyFeatureBadge;

/// An event's badge on the home screen and its banner before a level, made for one game scene from their templates and
/// taken away with it. A scene without a home screen gets neither; one without a banner manager gets no banner.
class EventHomeWidgets {
public:
    EventHomeWidgets(const std::string& badgeTemplate, const std::string& badgeName, const std::string& bannerTemplate);

    void Dispose();

    template <class T>
    Ref<T> Badge() const {
        return _badge.template As<T>();
    }

private:
    Ref<UILegacyFeatureBadge> _badge;
    Ref<IBanner> _banner;
};

} // namespace pitfold
