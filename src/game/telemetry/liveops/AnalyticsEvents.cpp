#include "game/telemetry/liveops/AnalyticsEvents.h"

#include "engine/scene/Component.h"
#include "engine/ui/controls/Button.h"

namespace pitfold {

/// Marks the button on its node as a call to action.
class CtaAnalyticsRaiser final : public Component {
private:
    void OnCreate() override;
};

REGISTER_TYPE(CtaAnalyticsRaiser);

void CtaAnalyticsRaiser::OnCreate() {
    if (const Ref<Button> button = Get<Button>()) button->OnClick.Subscribe(this, AnalyticsEvents::RaiseCtaClicked);
}

} // namespace pitfold
