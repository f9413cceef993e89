/*
 * Reports each click of its `Button` as a "button" design event, keyed by the id set in content.
 * The component needs a `Button` beside it.
 */
#include "game/ui/widgets/buttons/AnalyticsButton.h"

#include "engine/ui/controls/Button.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

REGISTER_TYPE(AnalyticsButton);

void AnalyticsButton::Describe(Fields& fields) {
    fields("_analyticsId", AnalyticsId);
}

void AnalyticsButton::OnCreate() {
    Get<Button>()->OnClick.Subscribe(this, &AnalyticsButton::TrackClick);
}

void AnalyticsButton::TrackClick() {
    Analytics::DesignEvent("button", {.Key1 = AnalyticsId});
}

} // namespace pitfold
