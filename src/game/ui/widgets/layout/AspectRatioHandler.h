#pragma once

#include "engine/scene/Component.h"
#include "game/ui/widgets/BoundEvent.h"

namespace pitfold {

/// Fires one of its events, chosen by the window's shape, when it is enabled and whenever the window changes.
class AspectRatioHandler final : public Component {
public:
    struct RatioEvent {
        void Describe(Fields& fields);

        float MaxAspectRatio = 1;
        BoundEvent OnAspectRatioChanged;
    };

    /// Width over height.
    static float AspectRatio();
    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    BoundEvent OnAspectRatioLesserOrEqual;
    BoundEvent OnAspectRatioGreater;

private:
    void OnEnable() override;
    void Synchronize();

    float _minimumAspectRatio = 1;
    std::vector<RatioEvent> _ranges;
};

} // namespace pitfold
