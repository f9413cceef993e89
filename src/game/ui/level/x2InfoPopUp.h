#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class CanvasGroup;

/// A bubble that says that weekly items count double, and hides by itself.
class x2InfoPopUp final : public Component {
public:
    void Describe(Fields& fields) override;

    void ShowPopUp();
    void HideInfoPopUp();

private:
    void OnEnable() override;

    Ref<CanvasGroup> _canvasGroup;
    bool _showingInfoPopUp = false;
};

} // namespace pitfold
