#include "game/telemetry/liveops/AnalyticsEvents.h"

#include "engine/ui/controls/Button.h"

namespace pitfold {

REGISTER_TYPE(CtaAnalyticsRaiser);

void CtaAnalyticsRaiser::OnCreate() {
    if (const Ref<Button> button = Get<Button>()) button->OnClick.Subscribe(this, AnalyticsEvents::RaiseCtaClicked);
}

} // namespace pitfold
